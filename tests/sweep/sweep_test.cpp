// Every menu command that opens a window or changes the table, on each of a
// set of awkward tables: select all, run the command, press its compute
// buttons, answer every question with its default, close its windows. A
// command fails when it throws, when it shows neither a window nor a message
// and leaves the table as it was, or when it is still computing after the
// time limit; on the large random table a command may compute longer, and is
// then cancelled by closing its window, which must stop it. A sanitizer
// report ends the program.
//
// On the small tables the figures each window prints are read through the
// driver's dump and checked (figurechecks.h): bounded quantities in their
// bounds, no p value from constant data or beside an undefined statistic,
// tick labels that read as their ticks, and the same refusals, missing
// values and unit-free figures for the twins of a table in whole numbers,
// tenths and millionths, or shifted and in another unit (or with only the
// dependent columns of a fit shifted), where the figures that move with the
// data move by the offset or scale with the unit in every twin. The
// equation or line a window prints beside the fit it draws gives that fit
// back, and twins whose x alone moved draw the same fit (printedlines.h).
// On the tables of one family of measurements (OptionPlan: the same
// however the sweep is split), each command runs again with each choice its
// windows offer (offeredRuns: statistics, methods, models, bootstraps), and
// those runs' twins are compared as the default run's are.
// Every command starts from the same state of the random generators, so that the
// twins' Monte Carlo p values are drawn alike.
#include "app/window/mainUnit.h"
#include "app/window/menucommands.h"
#include "drivesupport.h"
#include "figurechecks.h"
#include "menuwalk.h"
#include "platform/desktop.h"
#include "platform/graphexport.h"
#include "printedlines.h"
#include "sweepplan.h"
#include "sweeptables.h"
#include "table/editcommands.h"
#include "testsupport.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QSpinBox>
#include <gtest/gtest.h>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <exception>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <string_view>

namespace sweep_test {

namespace {

using namespace sweeptables;

// Commands the sweep leaves out, with the reason.
const std::map<QString, const char *> &leftOut()
{
    static const std::map<QString, const char *> commands = {
        {"File > Open ...", "asks only for a file name, which the sweep cancels; the readers are fuzzed"},
        {"File > Save", "asks only for a file name on an untitled table, which the sweep cancels"},
        {"File > Save as ...", "asks only for a file name, which the sweep cancels"},
        {"File > Exit", "ends the run"},
        {"Edit > Undo", "a freshly loaded table has nothing to undo"},
        {"Edit > Redo", "a freshly loaded table has nothing to redo"},
        {"Edit > Copy", "neither opens a window nor changes the table"},
        {"Edit > Paste", "pastes the desktop's clipboard, which the sweep does not fill"},
        {"Edit > Select all", "neither opens a window nor changes the table (the sweep selects all before each command)"},
        {"Edit > Counter ...", "counts the clicks on the cells of one selected row; the sweep selects whole tables"},
        {"Transform > Evaluate expression", "computes the expression typed into its window, which the sweep leaves empty; the evaluator has tests of its own"},
        {"Timeseries > Insolation", "reads the orbital solution file the user supplies; its reader is tested on synthetic files"},
        {"Multivariate > Calibration > Reconstruction from CABFAC",
         "asks first for a transfer function file, which the sweep cancels; the file's reader is fuzzed"},
    };
    return commands;
}

// The processor time a command and then its compute buttons may take on a
// small table, each, and that a window's computation may take to stop once
// the window is gone: bounds for a run that hangs (HangLimit, with its
// wall-clock backstop), far above what any working window spends on these
// tables however loaded the machine; how long one may run on the large
// table before its window is closed (wall clock, not a failure).
constexpr int TimeLimitMs = 120000;
constexpr int LargeTableCutMs = 1500;
constexpr int StopLimitMs = 120000;

QList<QStringList> repeatedRows(int count, const QStringList &row) { return QList<QStringList>(count, row); }

// Numbers with some spread and no pattern a computation would refuse.
double spread(int r, int c) { return (r * 37 + c * 11 + r * c) % 23 + ((r + 2 * c) % 4) * 0.25; }
QString ordinary(int r, int c) { return QString::number(spread(r, c)); }
// Small whole counts with many ties.
QString smallcount(int r, int c) { return QString::number((r * 7 + c * 3 + r * c) % 5); }

// Rows of a table whose later rows repeat its first ones: duplicated
// points, specimens or outlines.
QString repeating(int r, int c, int period) { return ordinary(r % period, c); }

// Two sections of four levels, the taxa's ranges overlapping in steps; the
// last taxon is found nowhere.
QString taxonRanges(int r, int c)
{
    const int level = r % 4;
    return QString::number(c < 4 && level >= c && level <= std::min(c + 1, 3));
}

QString presence(int r, int c) { return r == 3 ? QStringLiteral("0") : c == 5 ? QStringLiteral("1") : QString::number((r + c) % 3 == 0); }

// A positive size, then landmarks; the last specimen repeats the first.
QString sizeThenLandmarks(int r, int c) { return c == 0 ? QString::number(10 + r % 7) : repeating(r, c, 7); }

// Two crossed factors of three levels.
QString crossedGroups(int r, int g) { return QString(QChar('a' + (g == 0 ? r % 3 : r / 3 % 3))); }

// A symmetric distance matrix of six objects, two of which coincide.
QByteArray distanceMatrix()
{
    return numeric(6, 6, [](int r, int c) {
        const int a = std::max(r, 1), b = std::max(c, 1); // objects 0 and 1 are one place
        return r == c || a == b ? QStringLiteral("0") : QString::number(std::abs(spread(a, 0) - spread(b, 0)) + 1);
    });
}


// How a twin is made from the first table of its family: each number v
// becomes v * factor + shift, or only those of its dependent columns, and
// which commands run on it (all when none are named).
struct Twin {
    const char *suffix;
    sweepchecks::TwinKind kind;
    double factor = 1, shift = 0;
    std::vector<int> dependents = {}; // numeric columns from 0
    std::vector<QString> commands = {};
    int digits = 15; // significant digits of the twin's numbers
};

// The text of a numeric cell in one twin of a table, given its column
// where the twin moves some columns only; any other text stays.
struct Scale {
    Twin twin;
    QString operator()(const QString &text, int column = -1) const
    {
        bool number = false;
        const double v = text.toDouble(&number);
        const auto &d = twin.dependents;
        if (!number || twin.kind == sweepchecks::TwinKind::Base || (!d.empty() && std::find(d.begin(), d.end(), column) == d.end()))
            return text;
        return QString::number(v * twin.factor + twin.shift, 'g', twin.digits);
    }
};

// A table of whole numbers, and the same in millionths: whole numbers no
// longer, and far below any cut-off written in the data's unit.
const std::vector<Twin> unitTwins = {
    {"Whole", sweepchecks::TwinKind::Base},
    {"Millionths", sweepchecks::TwinKind::Unit, 1e-6},
};

// A table of measurements, then the same far from 0 (Julian dates, Unix
// times, map coordinates, frequencies: offsets of either sign, multiples of
// a power of ten above the spread) and in another unit. Each family has one
// of each, the offsets and units varied over the families.
std::vector<Twin> measuredTwins(const char *offset, double shift, const char *unit, double factor,
                                const std::vector<Twin> &dependentTwins = {})
{
    std::vector<Twin> twins = {{"Base", sweepchecks::TwinKind::Base},
                               {offset, sweepchecks::TwinKind::Offset, 1, shift},
                               {unit, sweepchecks::TwinKind::Scaled, factor}};
    twins.insert(twins.end(), dependentTwins.begin(), dependentTwins.end());
    return twins;
}

// A table of measurements and the same at two offsets.
std::vector<Twin> offsetTwins(const char *first, double firstShift, const char *second, double secondShift)
{
    return {{"Base", sweepchecks::TwinKind::Base},
            {first, sweepchecks::TwinKind::Offset, 1, firstShift},
            {second, sweepchecks::TwinKind::Offset, 1, secondShift}};
}

// A twin whose dependent columns alone are shifted, for the commands that
// read them as such: their slopes stay and their intercepts move by the
// offset, to the digits of the dependent's spread.
Twin dependentTwin(const char *suffix, double shift, std::vector<int> dependents, std::vector<QString> commands)
{
    return {suffix, sweepchecks::TwinKind::Offset, 1, shift, std::move(dependents), std::move(commands)};
}

// The commands that fit y (the second column) on x.
const std::vector<QString> xyFits = {"Model > Linear > Bivariate",     "Model > Generalized Linear Model",
                                     "Model > Polynomial",             "Model > Nonlinear fit",
                                     "Model > Sum-of-sinusoids",       "Model > LOESS smoothing"};

// The commands that draw a curve of y on x beside its printed equation.
const std::vector<QString> xCurves = {"Model > Linear > Bivariate", "Model > Generalized Linear Model",
                                      "Model > Polynomial", "Model > Nonlinear fit"};

// Whole numbers with some spread and no pattern a computation would refuse.
QString whole(int r, int c) { return QString::number(int(spread(r, c) * 4)); }

// Whether a table's commands may run with the options their windows offer:
// each option met once, on the tables of one family of measurements far
// from 0 and in another unit (OptionPlan).
enum class Offered {
    Never,
    FirstFamily,
};

struct Fixture {
    std::string name;
    QByteArray table;
    bool large = false; // commands may be cut at LargeTableCutMs
    bool empty = false; // the table commands may leave it as it is
    bool dataOnly = false; // its data cells are selected, not the whole grid
    std::string family = {}; // the name its twins share; empty for a table without twins
    int twin = 0;       // its place among the twins
    int twins = 0;      // how many twins the family has
    sweepchecks::TwinKind kind = sweepchecks::TwinKind::Base;
    double factor = 1, shift = 0;
    // Only its first column, a gradient, differs among its twins: only the
    // commands that read a gradient run on it.
    bool gradientOnly = false;
    std::vector<int> dependents = {}; // the columns moved, when only the dependents were
    std::vector<QString> commands = {}; // the commands run on it, all when empty
    // Made for its offsets: the commands that compare no shifted twin do
    // not run on it (the other families meet them far from 0).
    bool offsetsOnly = false;
    // Only x or y moved among its twins, as a whole: the fits drawn and their
    // R^2 are compared (fitTwinFindings), not its figures.
    bool fitsOnly = false;
    // Where each command also runs with each option its windows offer
    // (offeredRuns).
    Offered offered = Offered::Never;
};

void PrintTo(const Fixture &fixture, std::ostream *os) { *os << fixture.name; }

// A table and its twins, made by table(scale) with each numeric cell
// passed through scale.
std::vector<Fixture> family(const std::string &name, const std::function<QByteArray(const Scale &)> &table,
                            const std::vector<Twin> &twins = unitTwins)
{
    std::vector<Fixture> out;
    for (size_t k = 0; k < twins.size(); ++k) {
        Fixture f{name + twins[k].suffix, table(Scale{twins[k]})};
        f.family = name;
        f.twin = int(k);
        f.twins = int(twins.size());
        f.kind = twins[k].kind;
        f.factor = twins[k].factor;
        f.shift = twins[k].shift;
        f.dependents = twins[k].dependents;
        f.commands = twins[k].commands;
        out.push_back(f);
    }
    return out;
}

// The tables with constant columns, or columns constant within groups, and
// the tables of the faults found in such data, each with its twins: the
// same refusals, missing values and unit-free figures are due for all three.
std::vector<Fixture> twinFixtures()
{
    const QStringList four(4, QStringLiteral("-"));
    const auto groupOfFive = [](int r, int) { return QString(QChar('a' + r / 5)); };
    // Whole numbers in rows x cols, one column at one value.
    const auto constantColumn = [](int rows, int cols, int column, const char *value) {
        return [=](const Scale &s) {
            return numeric(rows, cols, [&](int r, int c) { return s(c == column ? QString::fromLatin1(value) : whole(r, c)); });
        };
    };
    std::vector<std::vector<Fixture>> families = {
        // Every column constant, the whole grid selected.
        family("ConstantColumns", [&](const Scale &s) { return nativeTable(four, repeatedRows(8, {s("2"), s("2"), s("2"), s("2")})); }),
        family("ConstantSeries", [&](const Scale &s) { return numeric(10, 1, [&](int, int) { return s("1"); }); }),
        family("ConstantX", constantColumn(10, 2, 0, "1")),
        // A constant y over varied x (a fit of a constant).
        family("ConstantY", constantColumn(10, 2, 1, "7")),
        // Two constant samples at different values (ten rows: more equal
        // taxa keep the parsimony search going for minutes).
        family("TwoConstantSamples", [&](const Scale &s) {
            return numeric(10, 2, [&](int, int c) { return s(c == 0 ? QStringLiteral("1") : QStringLiteral("3")); });
        }),
        family("ConstantZ", constantColumn(10, 3, 2, "1")),
        // Every column constant, its data cells selected.
        family("ConstantBlock", [&](const Scale &s) { return numeric(10, 4, [&](int, int) { return s("1"); }); }),
        family("OneConstantColumn", constantColumn(10, 4, 1, "1")),
        // A constant dependent beside a varied one, then two independents.
        family("ConstantDependent", constantColumn(8, 4, 1, "7")),
        // A table without association: every row a multiple of (1, 2, 7, 3).
        family("NoAssociation", [&](const Scale &s) {
            return numeric(6, 4, [&](int r, int c) { return s(QString::number((r + 1) * std::array{1, 2, 7, 3}[c])); });
        }),
        // Cover values with sites in rows: few, small and often absent.
        family("CoverValues", [&](const Scale &s) {
            return numeric(10, 5, [&](int r, int c) { return s(QString::number((r * 5 + c * 3 + r * c) % 7 / 2)); });
        }),
        // Eight specimens of three landmarks, those of one specimen on one point.
        family("CoincidentLandmarks", [&](const Scale &s) {
            return numeric(8, 6, [&](int r, int c) { return s(r == 2 ? QString::number(c % 2 ? 7 : 1) : whole(r, c)); });
        }),
        // Three groups, the first and last constant at two values.
        family("GroupsOfConstants", [&](const Scale &s) {
            return withGroups(15, 3, [&](int r, int c) {
                return s(r < 5 ? QStringLiteral("1") : r >= 10 ? QStringLiteral("3") : whole(r, c));
            }, {"Group"}, groupOfFive);
        }),
        // Two groups, one column constant within each at different values.
        family("GroupConstantColumn", [&](const Scale &s) {
            return withGroups(10, 3, [&](int r, int c) {
                return s(c == 0 ? QString::number(r < 5 ? 1 : 3) : whole(r, c));
            }, {"Group"}, groupOfFive);
        }),
        // Two groups of the same rows.
        family("IdenticalGroups", [&](const Scale &s) {
            return withGroups(8, 3, [&](int r, int c) {
                static const int rows[4][3] = {{1, 2, 3}, {1, 5, 1}, {7, 4, 2}, {3, 6, 8}};
                return s(QString::number(rows[r % 4][c]));
            }, {"Group"}, [](int r, int) { return QString(QChar('a' + r / 4)); });
        }),
        // A value and two factors, one cell of the design holding equal values.
        family("TwoFactorsConstantCell", [&](const Scale &s) {
            return withGroups(8, 1, [&](int r, int c) { return s(r < 2 ? QStringLiteral("1") : whole(r, c)); },
                              {"Group", "Group"}, [](int r, int g) {
                                  return QString::number(g == 0 ? r / 4 + 1 : r / 2 % 2 + 1);
                              });
        }),
    };
    std::vector<Fixture> all;
    for (std::vector<Fixture> &f : families)
        for (Fixture &twin : f) {
            twin.dataOnly = twin.family != "ConstantColumns";
            all.push_back(twin);
        }
    return all;
}

// A measurement as recorded: `decimals` places.
QString measured(double v, int decimals) { return QString::number(v, 'f', decimals); }

std::vector<Fixture> gradientFixtures();

// Tables of measurements with decimals and spread, one per shape a command
// may ask for, each with its twins shifted far from 0 and in large units:
// whatever does not depend on where the data lie or on their unit must come
// out alike. Counts, states, angles and presence-absence are not among them:
// shifted or in another unit they are other data (twinsNotCompared).
std::vector<Fixture> measuredFixtures()
{
    const double pi = 3.14159265358979;
    // Points spread evenly and without pattern over [0, 1): the fractional
    // parts of multiples of an irrational.
    const auto even = [](int i, double step) { return std::fmod(i * step, 1.0); };
    std::vector<std::vector<Fixture>> families = {
        // Monthly temperatures: a season, a drift and noise.
        family("Temperatures", [&](const Scale &s) {
            return numeric(40, 1, [&](int r, int) {
                return s(measured(14.2 + 3.1 * std::sin(2 * pi * r / 12) + 0.9 * std::sin(2.9 * r + 0.4) + 0.02 * r, 3));
            });
        }, measuredTwins("Plus1e9", 1e9, "Times1e6", 1e6)),
        // x and y of a scattered linear relation.
        family("Scatter", [&](const Scale &s) {
            return numeric(30, 2, [&](int r, int c) {
                const double x = 20 + 30 * even(r + 1, 0.6180339887);
                return s(measured(c == 0 ? x : 3.5 + 0.42 * x + 2.2 * std::sin(1.9 * r), 3), c);
            });
        }, measuredTwins("Minus1e6", -1e6, "Times1e9", 1e9, {dependentTwin("YPlus1e9", 1e9, {1}, xyFits)})),
        // Places (km) and an elevation (m): points with a value.
        family("Elevations", [&](const Scale &s) {
            return numeric(25, 3, [&](int r, int c) {
                const double x = 10 * even(r + 1, 0.7548776662), y = 10 * even(r + 1, 0.5698402910);
                return s(c == 0   ? measured(x, 3)
                         : c == 1 ? measured(y, 3)
                                  : measured(120 + 15 * std::sin(x / 3) + 10 * std::cos(y / 4) + 1.5 * std::sin(5.1 * r), 2));
            });
        }, measuredTwins("Minus1e9", -1e9, "Times1e6", 1e6)),
        // Two oscillators read in Hz, 8 and 7 readings spread by 0.002 Hz:
        // beside 1e6 they still differ in their ninth digit.
        family("Oscillators", [&](const Scale &s) {
            static const double a[8] = {0.00312, 0.00085, 0.00401, 0.00227, 0.00158, 0.00469, 0.00063, 0.00295};
            static const double b[7] = {0.00021, -0.00126, 0.00102, -0.00042, 0.00139, -0.00188, 0.00047};
            return numeric(8, 2, [&](int r, int c) {
                return c == 1 && r == 7 ? QString() : s(measured(10 + (c == 0 ? a[r] : b[r]), 5));
            });
        }, measuredTwins("Plus1e6", 1e6, "Times1e9", 1e9)),
        // Lengths, widths, heights and weights of 30 animals: len depends on
        // the others (a multiple regression of R^2 0.6831).
        family("Body", [&](const Scale &s) {
            return numeric(30, 4, [&](int r, int c) {
                const int i = r + 1;
                const double hgt = 170 + 10 * std::sin(i), wt = 70 + 8 * std::cos(1.7 * i), wid = 30 + 3 * std::sin(2.3 * i);
                const double len = 5 + 0.2 * hgt + 0.1 * wt + 0.5 * wid + 2 * std::sin(3.1 * i);
                return s(measured(std::array{len, wid, hgt, wt}[size_t(c)], 3), c);
            });
        }, measuredTwins("Plus25e6", 2.5e7, "Times1e9", 1e9,
                         // The length as UTM northings, length and width as
                         // Julian days, the rest 7.3e9 below 0: the dependents
                         // of the multiple, multivariate multiple (two, as the
                         // sweep answers) and multivariate regressions.
                         {dependentTwin("LengthPlus65e5", 6.5e6, {0}, {"Model > Linear > Multiple (1 dependent, n independent)"}),
                          dependentTwin("LengthWidthPlus2455e3", 2.455e6, {0, 1},
                                        {"Model > Linear > Multivariate multiple (m indep., n dep.)"}),
                          dependentTwin("OthersMinus73e8", -7.3e9, {1, 2, 3},
                                        {"Model > Linear > Multivariate (1 independent, n dependent)",
                                         "Geometry > Landmarks (3D) > Linear regression, 1 indep."})})),
        // Times of minima of two eclipsing binaries (days after a Julian
        // date) against their cycle numbers: two lines met to 1e-4 days.
        family("Minima", [&](const Scale &s) {
            return numeric(20, 4, [&](int r, int c) {
                const int cycle = c < 2 ? r : 2 * r + 3 + (r % 3 == 0);
                const double noise = 1e-4 * (std::sin(12.9898 * (r + 1) + 7.1 * c) + std::sin(4.1414 * (r + 1) * (c + 2)));
                const double time = c < 2 ? 0.1234 + 0.8453217 * cycle : 0.4321 + 1.2345678 * cycle;
                return s(c % 2 == 0 ? QString::number(cycle) : measured(time + noise, 5));
            });
        }, measuredTwins("Minus1e6", -1e6, "Times1e6", 1e6)),
        // Three measurements of three species, eight specimens each.
        family("Species", [&](const Scale &s) {
            return withGroups(24, 3, [&](int r, int c) {
                const int g = r / 8;
                const double v = c == 0   ? 5.0 + 0.6 * g + 0.35 * std::sin(2.1 * r)
                                 : c == 1 ? 3.4 - 0.3 * g + 0.3 * std::sin(3.7 * r + 1)
                                          : 1.5 + 1.8 * g + 0.25 * std::sin(1.3 * r + 2);
                return s(measured(v, 3));
            }, {"Group"}, [](int r, int) { return QString(QChar('a' + r / 8)); });
        }, measuredTwins("Minus1e9", -1e9, "Times1e9", 1e9)),
        // A yield under two crossed factors of three and two levels, four
        // replicates each.
        family("Yields", [&](const Scale &s) {
            return withGroups(24, 1, [&](int r, int) {
                const int a = r / 8, b = r / 4 % 2;
                return s(measured(5.2 + 0.8 * a + 0.5 * b + 0.3 * a * b + 0.4 * std::sin(2.7 * r), 3));
            }, {"Group", "Group"}, [](int r, int g) { return QString::number(g == 0 ? r / 8 + 1 : r / 4 % 2 + 1); });
        }, measuredTwins("Plus1e6", 1e6, "Over1e5", 1e-5)),
        // Ten specimens of five landmarks (mm): a pentagon moved, turned,
        // sized and bent a little.
        family("Landmarks2D", [&](const Scale &s) {
            return numeric(10, 10, [&](int r, int c) {
                const int k = c / 2;
                const double size = 20 * (1 + 0.05 * std::sin(r)), turn = 2 * pi * k / 5 + 0.1 * std::sin(1.7 * r);
                const double at = c % 2 ? size * std::sin(turn) + 2 * std::cos(1.1 * r) : size * std::cos(turn) + 3 * std::sin(2.3 * r);
                return s(measured(at + 0.4 * std::sin(3.1 * r + 1.7 * k + 0.5 * c), 3));
            });
        }, measuredTwins("Plus1e9", 1e9, "Times1e6", 1e6)),
        // Eight specimens of four landmarks in 3D (mm): a tetrahedron
        // moved, sized and bent a little.
        family("Landmarks3D", [&](const Scale &s) {
            return numeric(8, 12, [&](int r, int c) {
                static const double corner[4][3] = {{1, 1, 1}, {1, -1, -1}, {-1, 1, -1}, {-1, -1, 1}};
                const int k = c / 3, axis = c % 3;
                const double at = 15 * (1 + 0.04 * std::sin(1.3 * r)) * corner[k][axis] + 2 * std::sin(0.7 * r + axis);
                return s(measured(at + 0.5 * std::sin(2.9 * r + 1.3 * k + 0.7 * axis), 3));
            });
        }, measuredTwins("Plus3e8", 3e8, "Over1e9", 1e-9)),
        // Eight outlines of sixteen points (mm): x then y of each point.
        family("Outlines", [&](const Scale &s) {
            return numeric(8, 32, [&](int r, int c) {
                const double angle = (c / 2) * 2 * pi / 16;
                const double radius = 10 + 2 * std::cos(2 * angle) + 0.8 * std::sin(3 * angle + r) + 0.3 * std::sin(1.7 * r * (c / 2));
                return s(measured(c % 2 ? radius * std::sin(angle) : radius * std::cos(angle), 3));
            });
        }, measuredTwins("Plus1e9", 1e9, "Times1e9", 1e9)),
        // Two concentrations ending just above 0, skewed, in small units.
        family("Concentrations", [&](const Scale &s) {
            return numeric(30, 2, [&](int r, int c) {
                const double x = 0.0042 + 12 * std::pow(even(r + 1, 0.6180339887), 2);
                return s(measured(c == 0 ? x : 0.0017 + 0.3 * x * (1 + 0.3 * std::sin(2.3 * r)), 4));
            });
        }, {{"Base", sweepchecks::TwinKind::Base}, {"Over1e5", sweepchecks::TwinKind::Scaled, 1e-5},
            {"Over1e9", sweepchecks::TwinKind::Scaled, 1e-9}}),
        // Times of events (s) and their durations, beyond the range of a
        // 32-bit integer (2.1e9) on either side once shifted.
        family("Timestamps", [&](const Scale &s) {
            return numeric(24, 2, [&](int r, int c) {
                return s(measured(c == 0 ? 3600 * r + 900 * std::sin(1.3 * r)
                                         : 40000 + 20000 * std::sin(0.4 * r) + 3000 * std::sin(2.1 * r), 1));
            });
        }, {{"Base", sweepchecks::TwinKind::Base}, {"Plus3e9", sweepchecks::TwinKind::Offset, 1, 3e9},
            {"Minus5e9", sweepchecks::TwinKind::Offset, 1, -5e9}}),
        // Three columns of 1e-6, 1 and 1e6: a figure of each column keeps the
        // digits of its own spread.
        family("Magnitudes", [&](const Scale &s) {
            return numeric(20, 3, [&](int r, int c) {
                const double v = std::array{1e-6, 1.0, 1e6}[size_t(c)] * (1 + 0.3 * std::sin(1.7 * r + 2.1 * c));
                return s(QString::number(v, 'g', 6));
            });
        }, measuredTwins("Minus1e3", -1e3, "Times1e9", 1e9)),
        // Paired tenths whose differences tie in size (0.3, -0.3, 0.5, ...):
        // beside 3.7e7 and 1e9 the doubles hold them to 1e-8, and ties stay
        // ties.
        family("TiedPairs", [&](const Scale &s) {
            static const double a[12] = {12.3, 10.8, 11.4, 13.1, 9.7, 12.2, 10.5, 11.9, 12.8, 10.2, 11.1, 12.6};
            static const double d[12] = {0.3, -0.3, 0.3, 0.5, -0.2, 0.2, 0.5, -0.5, 0.3, 0.2, -0.3, 0.7};
            return numeric(12, 2, [&](int r, int c) { return s(measured(a[r] + (c == 1 ? d[r] : 0), 1)); });
        }, offsetTwins("Plus37e6", 3.7e7, "Plus1e9", 1e9)),
        // Tenths in three groups, the first two of equal sums (22.0) and
        // sharing a value: permuted statistics tie with the observed one.
        family("TiedGroups", [&](const Scale &s) {
            static const double v[12] = {5.1, 6.3, 4.8, 5.8, 6.3, 5.2, 5.0, 5.5, 6.9, 7.4, 6.6, 7.1};
            return withGroups(12, 1, [&](int r, int) { return s(measured(v[r], 1)); }, {"Group"},
                              [](int r, int) { return QString(QChar('a' + r / 4)); });
        }, offsetTwins("Plus37e6", 3.7e7, "Plus1e9", 1e9)),
        // A column without spread (23 everywhere, 1700000023 shifted) beside
        // a varied one, and a column without spread in group b (0.1). (Ten
        // rows, as below: more taxa of few states keep the parsimony search
        // going for minutes.)
        family("NoSpread", [&](const Scale &s) {
            return withGroups(10, 3, [&](int r, int c) {
                const double v = c == 0 ? 21.5 + 2.3 * std::sin(1.7 * r) : c == 1 ? 23 : r >= 5 ? 0.1 : 0.4 + 0.25 * std::sin(2.3 * r);
                return s(measured(v, c == 1 ? 0 : 2));
            }, {"Group"}, [](int r, int) { return QString(QChar('a' + r / 5)); });
        }, measuredTwins("Plus17e8", 1.7e9, "Over1e9", 1e-9)),
        // Three measurements with a gap in two of them, in other rows: each
        // pair of columns has other rows in common.
        family("PairwiseGaps", [&](const Scale &s) {
            return numeric(8, 3, [&](int r, int c) {
                if ((c == 0 && r == 2) || (c == 2 && r == 5))
                    return QString();
                return s(measured(40 + 6 * std::sin(1.3 * r + c) + 2 * c * std::cos(2.9 * r), 2));
            });
        }, measuredTwins("Minus1e9", -1e9, "Times1e6", 1e6)),
        // Times of one night's exposures in days (three minutes to 6
        // decimals) and magnitudes, as Julian dates (an offset 1e9 times the
        // times' spread) and 2.5e8 days on (1e11 times it: the doubles keep 5
        // digits).
        family("OneNight", [&](const Scale &s) {
            return numeric(10, 2, [&](int r, int c) {
                const double t = 0.000137 + 0.00021 * r + 0.00004 * std::sin(2.2 * r);
                return s(c == 0 ? measured(t, 6) : measured(12.4 + 0.3 * std::sin(t * 2500) + 0.05 * std::sin(3.3 * r), 3));
            });
        }, offsetTwins("PlusJD", 2460000.5, "Plus25e7", 2.5e8)),
        // A series at uneven times (ascending) with a cycle of 9 time units
        // and noise, times and values both moved far from 0: 1.23e11 (the
        // doubles keep 5 decimals) and -4.2e7.
        family("UnevenSeries", [&](const Scale &s) {
            return numeric(40, 2, [&](int r, int c) {
                const double t = 1.5 * r + 0.6 * std::sin(2.3 * r);
                return s(measured(c == 0 ? t : 5 + 2 * std::sin(2 * pi * t / 9) + 0.8 * std::sin(1.7 * r), 3));
            });
        }, offsetTwins("Plus123e9", 1.23e11, "Minus42e6", -4.2e7)),
        // A rise to a plateau over 25 hours, then the same with x alone far
        // from 0: 7.3e9 below it, 4.4e11 and 4.2e7 on, and as heliocentric
        // Julian days by the hour. Each curve of y on x, and every model of
        // the nonlinear fit whose form does not hold x = 0 itself, draws the
        // same fit with the same R^2.
        family("FarX", [&](const Scale &s) {
            return numeric(25, 2, [&](int r, int c) {
                const double h = r + 1;
                return c == 0 ? s(QString::number(h), c) : measured(23.5 - 19 * std::exp(-0.11 * h) + 0.25 * std::sin(2.7 * h), 2);
            });
        }, {{"Base", sweepchecks::TwinKind::Base},
            dependentTwin("Minus73e8", -7.3e9, {0}, {}),
            dependentTwin("Plus44e10", 4.4e11, {0}, {}),
            dependentTwin("Minus42e6", -4.2e7, {0}, {}),
            {"HJDByTheHour", sweepchecks::TwinKind::Offset, 1.0 / 24, 2460310.5, {0}}}),
        // The same rise with y far from 0 (a weight, a pressure in Pa, an
        // absorbance on a baseline): 1e6 and 2^40 on (held to its hundredths),
        // and x and y both 1e6 on. Each curve of y on x, and every model of
        // the nonlinear fit whose constant takes up a shift of y, draws the
        // same fit moved with y, with the same R^2.
        family("FarY", [&](const Scale &s) {
            return numeric(25, 2, [&](int r, int c) {
                const double h = r + 1;
                return s(c == 0 ? QString::number(h) : measured(23.5 - 19 * std::exp(-0.11 * h) + 0.25 * std::sin(2.7 * h), 2), c);
            });
        }, {{"Base", sweepchecks::TwinKind::Base},
            dependentTwin("YPlus1e6", 1e6, {1}, {}),
            dependentTwin("YPlus2to40", std::ldexp(1.0, 40), {1}, {}),
            dependentTwin("XYPlus1e6", 1e6, {0, 1}, {})}),
    };
    // The families made for figures without spread and one night's times far
    // from 0: only what their twins compare runs on them; the ties serve the
    // tests whose p values are free of the unit, the gaps the grids compared
    // whole.
    static const std::set<std::string> offsetsOnly = {"NoSpread", "OneNight"};
    std::vector<Fixture> all;
    for (std::vector<Fixture> &f : families)
        for (Fixture &twin : f) {
            twin.dataOnly = true;
            twin.offsetsOnly = offsetsOnly.count(twin.family) > 0;
            if (twin.family == "TiedPairs" || twin.family == "TiedGroups")
                twin.commands = sweepchecks::unitFreeCommands();
            if (twin.family == "PairwiseGaps")
                twin.commands = sweepchecks::unitFreeGridCommands();
            if (twin.family == "UnevenSeries")
                twin.commands = sweepchecks::offsetFreeCommands();
            if (twin.family == "FarX" || twin.family == "FarY") {
                twin.fitsOnly = true;
                twin.commands = xCurves;
            }
            twin.offered = twin.fitsOnly ? Offered::Never : Offered::FirstFamily;
            all.push_back(twin);
        }
    for (Fixture &twin : gradientFixtures())
        all.push_back(twin);
    return all;
}

// Tables of taxa along an environmental gradient (the first column), whose
// twins shift or scale the gradient alone: the optima, fitted and
// reconstructed values move with it.
std::vector<Fixture> gradientFixtures()
{
    // Whole counts of a taxon with its optimum and tolerance at x.
    const auto count = [](double x, double optimum, double tolerance, int r, int c) {
        return QString::number(std::round(40 * std::exp(-std::pow(x - optimum, 2) / (2 * tolerance * tolerance))) +
                               (r + c) % 3 % 2);
    };
    std::vector<std::vector<Fixture>> families = {
        // A calibration set: 16 modern samples with a temperature and five
        // taxa, then 4 downcore samples without one.
        family("Calibration", [&](const Scale &s) {
            return numeric(20, 6, [&](int r, int c) {
                const double t = 4 + 1.2 * (r % 16) + 0.4 * std::sin(2.3 * r) + (r >= 16 ? 0.7 : 0);
                if (c == 0)
                    return s(r >= 16 ? QString() : measured(t, 2));
                return count(t, 2 + 4 * c, 4, r, c);
            });
        }, {{"Base", sweepchecks::TwinKind::Base}, {"Minus1e6", sweepchecks::TwinKind::Offset, 1, -1e6},
            {"Times1e6", sweepchecks::TwinKind::Scaled, 1e6}, {"Over1e9", sweepchecks::TwinKind::Scaled, 1e-9}}),
        // Four species' abundances at 30 depths (m).
        family("SpeciesGradient", [&](const Scale &s) {
            return numeric(30, 5, [&](int r, int c) {
                const double depth = 3.2 * r + 0.7 * std::sin(r);
                if (c == 0)
                    return s(measured(depth, 2));
                const double optimum = std::array{15.0, 40.0, 60.0, 85.0}[size_t(c - 1)];
                const double tolerance = std::array{8.0, 12.0, 10.0, 9.0}[size_t(c - 1)];
                const double a = 25 * std::exp(-std::pow(depth - optimum, 2) / (2 * tolerance * tolerance));
                return measured(std::max(0.0, a + 0.8 * std::sin(3.1 * r + c)), 1);
            });
        }, measuredTwins("Plus1e9", 1e9, "Over1e9", 1e-9)),
    };
    std::vector<Fixture> all;
    for (std::vector<Fixture> &f : families)
        for (Fixture &twin : f) {
            twin.dataOnly = true;
            twin.gradientOnly = true;
            twin.offered = Offered::FirstFamily;
            twin.commands = sweepchecks::gradientCommands();
            all.push_back(twin);
        }
    return all;
}

// The commands that rank or join distances: ties among them, and which
// row is nearest, follow the data's digits.
const std::vector<QString> rankAndJoinCommands = {
    "Multivariate > Tests > One-way ANOSIM",          "Multivariate > Tests > Two-way ANOSIM",
    "Multivariate > Tests > One-way PERMANOVA",       "Multivariate > Tests > Two-way PERMANOVA",
    "Multivariate > Clustering > Neighbour joining",  "Multivariate > Ordination > Non-metric MDS",
    "Multivariate > Ordination > Nonlinear (UMAP)",
};

// Twelve points on a lattice of tenths under two crossed factors, three rows
// a cell, beside 1e12 and 1e13: distances 1e13 times the data's resolution,
// equal ones (0.5 across and along the lattice) tied and those 0.0099 apart
// (0.5 and 0.5099) told apart as beside 0, where the doubles hold the
// tenths only to 2e-3.
std::vector<Fixture> distanceTieFixtures()
{
    static const int points[12][2] = {{1, 2}, {4, 3}, {2, 7}, {6, 5}, {0, 0}, {5, 8},
                                      {3, 1}, {7, 4}, {2, 5}, {6, 0}, {8, 6}, {1, 8}};
    std::vector<Fixture> all = family("DistanceTies", [&](const Scale &s) {
        return withGroups(12, 2, [&](int r, int c) { return s(measured(points[r][c] / 10.0, 1)); }, {"Group", "Group"},
                          [](int r, int g) { return QString(QChar('a' + (g == 0 ? r % 2 : r / 6))); });
    }, offsetTwins("Plus1e12", 1e12, "Plus1e13", 1e13));
    for (Fixture &twin : all) {
        twin.dataOnly = true;
        twin.commands = rankAndJoinCommands;
    }
    return all;
}

// The awkward tables of each shape a command may ask for: one, two or three
// columns (a series, points, points with a value), several columns, groups,
// a distance matrix, landmarks and outlines, presence and absence. Each holds
// one awkward feature amid ordinary numbers, so that a command that accepts
// its shape meets the feature in its computation. Tables of more than ten
// rows hold enough characters for the parsimony search to end quickly.
std::vector<Fixture> shapedFixtures()
{
    // Values near the largest double, whose differences and squares overflow.
    const auto huge = [](int r, int c) { return QString::number((spread(r, c) - 11) * 1.5e307); };
    const auto denormal = [](int r, int c) { return QString::number(spread(r, c) * 1e-320); };
    const auto negativeCounts = [](int r, int c) { return (r + c) % 5 == 3 ? QStringLiteral("-2") : smallcount(r, c); };
    return {
        {"BinarySeriesWithRuns", numeric(16, 1, [](int r, int) { return QString::number(r % 5 < 2); })},
        // Two clusters of whole numbers with many ties.
        {"TiedCountSeries", numeric(40, 1, [](int r, int) { return QString::number(r % 4 + (r < 20 ? 0 : 10)); })},
        {"HugeSeries", numeric(10, 1, [](int r, int c) { return r % 4 == 1 ? QStringLiteral("1.7e308") : ordinary(r, c); })},
        {"DuplicatedPoints", numeric(10, 2, [](int r, int c) { return repeating(r, c, 6); })},
        {"HugePoints", numeric(10, 2, huge)},
        {"DenormalPoints", numeric(10, 2, denormal)},
        {"NegativeCountPairs", numeric(10, 2, negativeCounts)},
        {"DuplicatedLocations", numeric(16, 3, [](int r, int c) { return c == 2 ? ordinary(r, c) : repeating(r, c, 5); })},
        {"HugeLocations", numeric(10, 3, [](int r, int c) { return c == 2 ? ordinary(r, c) : QString::number((spread(r, c) - 11) * 1.5e307); })},
        {"NegativeCounts", numeric(10, 5, negativeCounts)},
        {"GroupsFewerRowsThanColumns", withGroups(10, 3, ordinary, {"Group"}, [](int r, int) { return QString(QChar('a' + std::min(r / 3, 2))); })},
        {"DistanceMatrixWithTies", distanceMatrix()},
        {"DuplicatedLandmarks2D", numeric(10, 6, [](int r, int c) { return repeating(r, c, 7); })},
        {"DuplicatedLandmarks3D", numeric(10, 9, [](int r, int c) { return repeating(r, c, 7); })},
        {"DuplicatedOutlines", numeric(8, 32, [](int r, int c) {
             // Eight-cornered outlines, some repeated: x then y of each point.
             const double angle = (c / 2) * 3.14159265358979 / 8, radius = 5 + (r % 5) * 0.5 + (c / 2) % 3;
             return QString::number(c % 2 ? radius * std::sin(angle) : radius * std::cos(angle), 'g', 8);
         })},
        {"PresenceAbsence", numeric(8, 6, presence)},
        {"SectionsOfPresenceAbsence", withGroups(8, 5, taxonRanges, {"Group"},
                                                 [](int r, int) { return QStringLiteral("s%1").arg(r / 4 + 1); })},
        {"SizeAndLandmarks2D", numeric(8, 7, sizeThenLandmarks)},
        {"SizeAndLandmarks3D", numeric(8, 10, sizeThenLandmarks)},
        // A value with ties, then the subject and two factors.
        {"RepeatedMeasuresTies", withGroups(16, 1, smallcount, {"Group", "Group", "Group"}, [](int r, int g) {
             return QString::number(g == 0 ? r % 4 + 1 : g == 1 ? r / 8 + 1 : r / 4 % 2 + 1);
         })},
        {"TwoByTwoWithZero", numeric(2, 2, [](int r, int c) { return QString::number(r + c == 0 ? 0 : 3 * r + 5 * c); })},
        // Two groups whose values sit far from zero beside their spread (kept
        // to counts that the replicates of the count windows draw quickly).
        {"GroupsFarFromZero", withGroups(10, 3, [](int r, int c) { return QString::number(1000 + spread(r, c), 'g', 12); },
                                         {"Group"}, [](int r, int) { return QString(QChar('a' + r / 5)); })},
        {"TwoEqualGroupsDuplicatedRow", withGroups(10, 3, [](int r, int c) { return repeating(r, c, 9); },
                                                   {"Group"}, [](int r, int) { return QString(QChar('a' + r / 5)); })},
        // Two crossed factors of two levels, two rows each.
        {"TwoGroupColumns", withGroups(8, 3, [](int r, int c) { return repeating(r, c, 7); }, {"Group", "Group"},
                                       [](int r, int g) { return QString(QChar('a' + (g == 0 ? r % 2 : r / 2 % 2))); })},
        {"TwoGroupColumnsOneRowEach", withGroups(9, 3, [](int r, int c) { return repeating(r, c, 8); },
                                                 {"Group", "Group"}, crossedGroups)},
        // Modern samples (an environmental value, then taxa, one taxon absent
        // everywhere) above downcore samples with no environmental value.
        {"ModernAndDowncore", numeric(10, 5, [](int r, int c) {
             return c == 0 ? (r >= 7 ? QStringLiteral("?") : ordinary(r, c)) : c == 4 ? QStringLiteral("0") : smallcount(r, c);
         })},
        // A slowly varying series rounded to whole numbers at uneven times.
        {"TiedValuesUnevenTimes", numeric(40, 2, [](int r, int c) {
             return QString::number(c == 0 ? r * 3 + spread(r, 0) / 23 : std::round(5 + 3 * std::sin(r / 5.0)));
         })},
    };
}

// Whether the command runs on the table: every command, or those named,
// but on a table made for its offsets one that compares shifted twins.
bool runsOn(const Fixture &fixture, const MenuCommand &command)
{
    static const std::vector<QString> uncompared = sweepchecks::offsetsUncompared();
    const QString path = QString::fromUtf8(command.path);
    const auto among = [&](const std::vector<QString> &list) { return std::find(list.begin(), list.end(), path) != list.end(); };
    return (fixture.commands.empty() || among(fixture.commands)) && !(fixture.offsetsOnly && among(uncompared));
}

// Runs of a command with options its default run leaves off: those each
// window offers (offeredRuns), on the tables of measurements with their
// twins, and those listed here, whose figures have bounds too: the
// bootstraps ("None" by default) and the stacked chart's percentages; and
// the methods, models, orders, bands and options of the fits of y on x, each
// on the tables whose x or y alone is far from 0. Each sets the controls
// named (a combo box to the item of that text, a list to the first item that
// starts with it, a spin box to the number, a line edit to the text, a check
// box or radio button on, or a check box off) before the command computes
// again; the axes matching percentAxis, where one is named, must label
// percentages, within 0 and 100 and up to 100. A run for a family runs on
// its tables only; where it names why, the fits of its twins are not
// compared.
// Controls by name, each with the value to set.
using Settings = std::vector<std::pair<std::string, std::string>>;

struct OptionRun {
    const char *command;
    Settings settings;
    const char *percentAxis = nullptr;
    const char *family = nullptr;
    const char *twinsUncompared = nullptr;
};

const std::vector<OptionRun> &optionRuns()
{
    static const std::vector<OptionRun> runs = {
        {"Diversity > Diversity indices", {{"bootEdit", "999"}, {"bootCombo", "Boot, percentiles"}}},
        {"Diversity > Diversity indices", {{"bootEdit", "999"}, {"bootCombo", "Boot, centered"}}},
        {"Diversity > Diversity indices", {{"bootCombo", "Analytic"}}},
        {"Plot > Stacked chart", {{"percCheck", "on"}}, "PaintBox1, vertical axis$"},
    };
    static const std::vector<OptionRun> all = [] {
        std::vector<OptionRun> out = runs;
        const char *nonlinear = "Model > Nonlinear fit", *bivariate = "Model > Linear > Bivariate";
        const char *holdsx = "a power of x or a ratio with x holds x = 0 itself: x moved, it is another curve";
        const char *holdsy = "no constant takes up a shift of y: y moved, it is another curve";
        const char *origin = "through the origin: x or y moved, it is another line";
        // The first model, the line, is the default run's.
        for (const char *model : {"Quadratic", "Exponential", "von Bertalanffy", "Logistic", "Gompertz", "Gaussian"})
            out.push_back({nonlinear, {{"TMSFMXTableView1", model}}, nullptr, "FarX"});
        for (const char *model : {"Power", "Michaelis", "Hill"})
            out.push_back({nonlinear, {{"TMSFMXTableView1", model}}, nullptr, "FarX", holdsx});
        for (const char *model : {"Quadratic", "Exponential", "von Bertalanffy", "Power", "Hill"})
            out.push_back({nonlinear, {{"TMSFMXTableView1", model}}, nullptr, "FarY",
                           std::string_view(model) == "Power" || std::string_view(model) == "Hill" ? holdsx : nullptr});
        for (const char *model : {"Logistic", "Gompertz", "Gaussian", "Michaelis"})
            out.push_back({nonlinear, {{"TMSFMXTableView1", model}}, nullptr, "FarY", holdsy});
        out.push_back({nonlinear, {{"TMSFMXTableView1", "Exponential"}, {"confCheck", "on"}}, nullptr, "FarY"});
        out.push_back({nonlinear, {{"TMSFMXTableView1", "Exponential"}, {"zeroCheck", "on"}}, nullptr, "FarY", origin});
        for (const char *family : {"FarX", "FarY"}) {
            for (const char *method : {"RMAButton", "RobustButton", "praisButton"})
                out.push_back({bivariate, {{method, "on"}}, nullptr, family});
            out.push_back({"Model > Polynomial", {{"orderSpin", "3"}}, nullptr, family});
        }
        // The major axis turns with the unit of x against y's (x in days).
        out.push_back({bivariate, {{"MAButton", "on"}}, nullptr, "FarX", "the major axis of x in days is another line"});
        out.push_back({bivariate, {{"MAButton", "on"}}, nullptr, "FarY"});
        for (const char *band : {"confidenceCheck", "forecastCheck", "bootconfCheck"})
            out.push_back({bivariate, {{band, "on"}}, nullptr, "FarY"});
        out.push_back({bivariate, {{"zeroCheck", "on"}}, nullptr, "FarY", origin});
        out.push_back({"Model > Polynomial", {{"confCheck", "on"}}, nullptr, "FarY"});
        return out;
    }();
    return all;
}

std::string describe(const OptionRun &options)
{
    std::string text;
    for (const auto &[name, value] : options.settings)
        text += (text.empty() ? " with " : ", ") + name + " " + value;
    return text;
}

// The runs of the options the shown windows offer beyond those they show
// now, each choice once: the k-th run sets each combo box and list to its
// k-th other item, each group of radio buttons to its k-th unchecked one
// and turns the window's k-th check box the other way; the first also sets
// a bootstrap of no replicates to 99. (Each choice in a run of its own took
// several times as long.) Only named controls the window holds itself (not
// its graph's settings window), shown and enabled, are offered.
// The group a radio button is exclusive in: its button group, or its parent.
const QObject *groupOf(const QRadioButton *radio)
{
    return radio->group() ? static_cast<const QObject *>(radio->group()) : radio->parent();
}

// Options the offered runs leave as they are, per command, with the reason.
const std::map<std::pair<std::string_view, QString>, const char *> &optionsLeftOff()
{
    static const std::map<std::pair<std::string_view, QString>, const char *> options = {
        {{"Timeseries > Correlation > Autoassociation", "norepCheck"},
         "the exact test of a series of 40 runs for its minute and stops, saying so; it has tests of its own"},
        {{"Model > Linear > Bivariate", "RobustButton"},
         "the robust line takes 15 s a table under the sanitizers; the tables whose x or y alone moved run it"},
    };
    return options;
}

std::vector<OptionRun> offeredRuns(const char *command, const std::vector<QPointer<QWidget>> &windows)
{
    std::vector<OptionRun> runs;
    const auto put = [&](size_t k, const QWidget *control, const QString &value) {
        while (runs.size() <= k)
            runs.push_back({command, {}});
        runs[k].settings.emplace_back(control->objectName().toStdString(), value.toStdString());
    };
    const auto others = [&](const QWidget *control, const QStringList &items, int current) {
        size_t k = 0;
        for (qsizetype i = 0; i < items.size(); ++i)
            if (i != current)
                put(k++, control, items[i]);
    };
    for (const QPointer<QWidget> &window : windows) {
        if (!window)
            continue;
        std::map<const QObject *, size_t> unchecked; // per group of radio buttons, those offered so far
        size_t checks = 0;
        for (QWidget *control : window->findChildren<QWidget *>()) {
            if (control->objectName().isEmpty() || control->window() != window.data() || control->isHidden() ||
                !control->isEnabled() || optionsLeftOff().count({command, control->objectName()}))
                continue;
            if (auto *combo = qobject_cast<QComboBox *>(control); combo && !combo->isEditable()) {
                QStringList items;
                for (int i = 0; i < combo->count(); ++i)
                    items << combo->itemText(i);
                others(combo, items, combo->currentIndex());
            } else if (auto *list = qobject_cast<QListWidget *>(control);
                       list && list->selectionMode() == QAbstractItemView::SingleSelection) {
                QStringList items;
                for (int i = 0; i < list->count(); ++i)
                    items << list->item(i)->text();
                others(list, items, list->currentRow());
            } else if (auto *radio = qobject_cast<QRadioButton *>(control)) {
                if (!radio->isChecked())
                    put(unchecked[groupOf(radio)]++, radio, QStringLiteral("on"));
            } else if (auto *check = qobject_cast<QCheckBox *>(control)) {
                put(checks++, check, check->isChecked() ? QStringLiteral("off") : QStringLiteral("on"));
            } else if (auto *edit = qobject_cast<QLineEdit *>(control);
                       edit && edit->objectName().contains(QLatin1String("boot"), Qt::CaseInsensitive) &&
                       edit->text().trimmed() == QLatin1String("0")) {
                put(0, edit, QStringLiteral("99"));
            }
        }
    }
    return runs;
}

// Sets the controls of the shown windows as the run says; the names of
// those no shown window holds (or whose combo box has no such item).
QStringList applySettings(const TmainForm &main, const Settings &settings)
{
    QStringList missing;
    for (const auto &[name, value] : settings) {
        const QString text = QString::fromStdString(value);
        bool found = false;
        for (const QPointer<QWidget> &w : menuwalk::shownWindows(&main)) {
            QWidget *control = w ? w->findChild<QWidget *>(QString::fromStdString(name)) : nullptr;
            if (auto *combo = qobject_cast<QComboBox *>(control)) {
                const int at = combo->findText(text);
                found = found || at >= 0;
                if (at >= 0)
                    combo->setCurrentIndex(at);
            } else if (auto *list = qobject_cast<QListWidget *>(control)) {
                const QList<QListWidgetItem *> items = list->findItems(text, Qt::MatchStartsWith);
                found = found || !items.isEmpty();
                if (!items.isEmpty())
                    list->setCurrentItem(items.front());
            } else if (auto *spin = qobject_cast<QSpinBox *>(control)) {
                spin->setValue(text.toInt());
                found = true;
            } else if (auto *edit = qobject_cast<QLineEdit *>(control)) {
                edit->setText(text);
                found = true;
            } else if (auto *check = qobject_cast<QAbstractButton *>(control)) {
                check->setChecked(text != QLatin1String("off"));
                found = true;
            }
        }
        if (!found)
            missing << QString::fromStdString(name);
    }
    return missing;
}

// The settings that give the named controls of the shown windows back as
// they are now: a radio button by the one checked in its group. The windows
// of a command outlive its run, and the next table's run is the defaults'.
Settings currentSettings(const TmainForm &main, const Settings &named)
{
    Settings now;
    const auto keep = [&](const QObject *control, const QString &value) {
        if (control && !control->objectName().isEmpty())
            now.emplace_back(control->objectName().toStdString(), value.toStdString());
    };
    for (const auto &setting : named)
        for (const QPointer<QWidget> &w : menuwalk::shownWindows(&main)) {
            QWidget *control = w ? w->findChild<QWidget *>(QString::fromStdString(setting.first)) : nullptr;
            if (auto *combo = qobject_cast<QComboBox *>(control))
                keep(combo, combo->currentText());
            else if (auto *list = qobject_cast<QListWidget *>(control); list && list->currentItem())
                keep(list, list->currentItem()->text());
            else if (auto *spin = qobject_cast<QSpinBox *>(control))
                keep(spin, QString::number(spin->value()));
            else if (auto *edit = qobject_cast<QLineEdit *>(control))
                keep(edit, edit->text());
            else if (auto *radio = qobject_cast<QRadioButton *>(control)) {
                if (radio->group())
                    keep(radio->group()->checkedButton(), QStringLiteral("on"));
                else
                    for (const QRadioButton *other : radio->parent()->findChildren<QRadioButton *>(Qt::FindDirectChildrenOnly))
                        if (other->isChecked())
                            keep(other, QStringLiteral("on"));
            } else if (auto *check = qobject_cast<QAbstractButton *>(control))
                keep(check, check->isChecked() ? QStringLiteral("on") : QStringLiteral("off"));
        }
    return now;
}

bool swept(const MenuCommand &command) { return command.launch && !leftOut().count(QString::fromUtf8(command.path)); }

// Every command the sweep runs, in menu order.
std::vector<const MenuCommand *> allSwept()
{
    std::vector<const MenuCommand *> out;
    for (const MenuCommand &command : menuCommands())
        if (swept(command))
            out.push_back(&command);
    return out;
}

// Seconds per command, as the plan measured them.
using Costs = std::map<std::string, double, std::less<>>;

const Costs &plannedSeconds()
{
    static const Costs seconds = [] {
        Costs out;
        for (const sweepplan::Planned &p : sweepplan::planned)
            out.emplace(p.command, p.seconds);
        return out;
    }();
    return seconds;
}

// Share `index` (from 0) of `count` of the commands, in menu order: the
// commands dealt out from the costliest down, each to the share of the
// fewest seconds so far (of those, the fewest commands, then the first), so
// that the shares take about equally long. A command `seconds` does not
// know counts as their mean and lands in one share like any other.
std::vector<const MenuCommand *> shareOf(const std::vector<const MenuCommand *> &commands, int index, int count,
                                         const Costs &seconds)
{
    double mean = 0;
    for (const auto &[command, s] : seconds)
        mean += s / double(seconds.size());
    const auto cost = [&](const MenuCommand *command) {
        const auto found = seconds.find(std::string_view(command->path));
        return found != seconds.end() ? found->second : mean;
    };
    std::vector<size_t> order(commands.size());
    for (size_t k = 0; k < order.size(); ++k)
        order[k] = k;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return cost(commands[a]) > cost(commands[b]); });
    std::vector<std::pair<double, int>> load(size_t(std::max(count, 1))); // seconds and commands
    std::vector<bool> mine(commands.size(), false);
    for (const size_t k : order) {
        const auto least = std::min_element(load.begin(), load.end());
        *least = {least->first + cost(commands[k]), least->second + 1};
        mine[k] = least - load.begin() == index;
    }
    std::vector<const MenuCommand *> out;
    for (size_t k = 0; k < commands.size(); ++k)
        if (mine[k])
            out.push_back(commands[k]);
    return out;
}

// The commands of this run: all of them, or with VURN_SWEEP_COMMANDS=i/n
// share i (from 0) of n (shareOf), so that n programs side by side sweep
// them all in about equal times, each with every table and its twins.
// VURN_SWEEP_ONLY=text keeps the commands whose menu path contains the text,
// to rerun one window; VURN_SWEEP_SKIP=text;text... leaves out those whose
// path contains one of the texts, to rerun the others without the slow ones.
std::vector<const MenuCommand *> sweptCommands()
{
    int index = 0, count = 1;
    if (const char *share = std::getenv("VURN_SWEEP_COMMANDS"))
        std::sscanf(share, "%d/%d", &index, &count);
    const char *only = std::getenv("VURN_SWEEP_ONLY");
    const QStringList skip = QString::fromUtf8(std::getenv("VURN_SWEEP_SKIP")).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    std::vector<const MenuCommand *> out;
    for (const MenuCommand *command : shareOf(allSwept(), index, count, plannedSeconds())) {
        const QString path = QString::fromUtf8(command->path);
        if ((!only || path.contains(QString::fromUtf8(only))) &&
            std::none_of(skip.begin(), skip.end(), [&](const QString &text) { return path.contains(text); }))
            out.push_back(command);
    }
    return out;
}

// Whole numbers of thirds and of steps of the root of 2, written to 17
// digits as R's format(digits = 17) and Python's repr write them
// (0.33333333333333331, 1000000000.3333334): pairs whose differences tie
// in size and groups whose sums tie, near 0 and beside 1e9, -7.3e8 and
// 3.3e9. The texts have more places than the doubles hold, so the values
// are the doubles, each carrying half a unit in its last place (6e-8 beside
// 1e9): the tests with ties, their exact and permutation p above all, and
// every other figure must come out alike. (Written to 15 digits they would
// be other data: 1000000000.33333 is a decimal of its own, and three of
// them do not sum to 1000000001. Beside 1e13 the doubles hold a third to
// 1e-3 only, and figures of the doubles there differ from the thirds' in
// their fourth digit.)
std::vector<Fixture> fullLengthTextFixtures()
{
    const std::vector<QString> tiedCommands = {
        "Univariate > One-sample tests (t, Wilcoxon, single-case)",
        "Univariate > Two-sample tests > Two-sample tests (F, t, Mann-Wh, Kolm-Sm etc.)",
        "Univariate > Two-sample tests > Two-sample paired tests",
        "Univariate > ANOVA etc. (several samples) > Several-sample tests (ANOVA, Kruskal-Wallis)",
        "Univariate > ANOVA etc. (several samples) > Several-sample repeated measures tests",
        "Univariate > Correlation",
        "Model > Linear > Bivariate",
        "Multivariate > Tests > One-way PERMANOVA",
        "Multivariate > Tests > Paired Hotelling",
        "Multivariate > Tests > One-way ANOSIM",
        "Multivariate > Tests > Multivariate dispersion",
        "Timeseries > Runs test",
        "Timeseries > Mann-Kendall trend test",
        "Multivariate > Tests > Mantel test",
    };
    const auto written = [](double k, double step) { return QString::number(k * step, 'g', 17); };
    // The base and the same at two offsets, every number written to 17 digits.
    const auto fullLength = [](const char *first, double firstShift, const char *second, double secondShift) {
        std::vector<Twin> twins = offsetTwins(first, firstShift, second, secondShift);
        for (Twin &twin : twins)
            twin.digits = 17;
        return twins;
    };
    std::vector<Fixture> all;
    const auto add = [&](std::vector<Fixture> twins, const std::vector<QString> &commands) {
        for (Fixture &twin : twins) {
            twin.dataOnly = true;
            twin.commands = commands;
            all.push_back(twin);
        }
    };
    for (const auto &[name, step] : {std::pair{"Thirds", 1.0 / 3}, std::pair{"RootSteps", std::sqrt(2.0)}}) {
        // Twelve pairs, the differences 1, -1, 1, 2, ... steps.
        add(family(std::string("Written") + name + "Pairs", [&, step = step](const Scale &s) {
            static const int a[12] = {3, 8, 1, 12, 6, 10, 4, 14, 9, 2, 11, 7};
            static const int d[12] = {1, -1, 1, 2, -1, 1, 2, -2, 1, 1, -1, 3};
            return numeric(12, 2, [&](int r, int c) { return s(written(a[r] + (c == 1 ? d[r] : 0), step)); });
        }, fullLength("Plus1e9", 1e9, "Minus73e7", -7.3e8)), tiedCommands);
        // Three groups of four, the first two of equal sums (48 steps).
        add(family(std::string("Written") + name + "Groups", [&, step = step](const Scale &s) {
            static const int v[12] = {6, 18, 3, 21, 17, 7, 5, 19, 24, 29, 22, 26};
            return withGroups(12, 1, [&](int r, int) { return s(written(v[r], step)); }, {"Group"},
                              [](int r, int) { return QString(QChar('a' + r / 4)); });
        }, fullLength("Plus1e9", 1e9, "Plus33e8", 3.3e9)), tiedCommands);
    }
    return all;
}

// Measurements in units of 1e150 and 1e-150 (a table of lengths in
// parsecs' worth of Planck lengths, or the reverse): their squares are
// about 1e300 and 1e-300 and still doubles, but a product of two sums of
// squares is not, so a figure that does not depend on the unit (a
// correlation, R^2, a test, a spectral F, a share) comes out alike only
// where it is formed free of the unit. Times ascending in the first column,
// then three series that follow them with cycles and noise.
std::vector<Fixture> farUnitFixtures()
{
    std::vector<Fixture> all = family("FarUnits", [](const Scale &s) {
        return numeric(30, 4, [&](int r, int c) {
            const double t = 1.5 * r + 0.6 * std::sin(2.3 * r) + 1;
            const double v = c == 0   ? t
                             : c == 1 ? 5 + 2 * std::sin(2 * 3.14159265358979 * t / 9) + 0.8 * std::sin(1.7 * r) + 0.05 * t
                             : c == 2 ? 20 + 0.3 * t + 3 * std::sin(1.1 * r)
                                      : 8 + 4 * std::cos(0.7 * r) + 0.5 * std::sin(2.9 * r) + 0.1 * t;
            return s(measured(v, 3));
        });
    }, {{"Base", sweepchecks::TwinKind::Base}, {"Times1e150", sweepchecks::TwinKind::Scaled, 1e150},
        {"Over1e150", sweepchecks::TwinKind::Scaled, 1e-150}});
    std::vector<QString> commands;
    for (const MenuCommand &command : menuCommands())
        commands.push_back(QString::fromUtf8(command.path));
    for (Fixture &twin : all) {
        twin.dataOnly = true;
        twin.offered = Offered::FirstFamily;
        twin.commands = commands;
    }
    return all;
}

std::vector<Fixture> fixtures()
{
    const QStringList four(4, QStringLiteral("-"));
    std::vector<Fixture> all = {
        {"NothingSelected", nativeTable({}, {}), false, true},
        {"OneCell", nativeTable({"-"}, {{"5"}})},
        {"OneRow", nativeTable(four, {{"1", "2", "3", "4"}})},
        {"OneColumn", nativeTable({"-"}, {{"3"}, {"1"}, {"4"}, {"1"}, {"5"}, {"9"}, {"2"}, {"6"}})},
        {"TextInNumericColumns", nativeTable(four, {{"1", "a", "3", "4"}, {"x", "2", "y", "5"}, {"3", "4", "5", "z"},
                                                    {"2", "7", "1", "8"}, {"6", "2", "8", "1"}})},
        {"MissingCells", nativeTable(four, {{"1", "?", "3", ""}, {"?", "2", "", "5"}, {"3", "4", "5", "?"},
                                            {"2", "", "1", "8"}, {"6", "2", "?", "1"}, {"4", "1", "2", "2"}})},
        {"HugeAndDenormal", nativeTable(four, {{"1e308", "-1e308", "1e-320", "1.7e308"},
                                               {"-1.7e308", "1e308", "-1e-320", "4.9e-324"},
                                               {"1e308", "1e-320", "1e308", "-1e308"},
                                               {"5e-324", "-1.7e308", "1e308", "1e-320"}})},
        {"NaNLikeTexts", nativeTable(four, {{"NaN", "inf", "-inf", "1"}, {"nan", "1e999", "-1e999", "2"},
                                           {"Infinity", "NaN", "3", "#N/A"}, {"1", "2", "inf", "4"}})},
        {"OneGroup", nativeTable({"-", "-", "-", "Group"}, {{"1", "4", "2", "g"}, {"2", "3", "5", "g"},
                                                            {"3", "6", "1", "g"}, {"4", "2", "7", "g"},
                                                            {"5", "8", "3", "g"}})},
    };
    for (Fixture &f : twinFixtures())
        all.push_back(f);
    for (Fixture &f : shapedFixtures()) {
        f.dataOnly = true; // a command that asks for exactly so many columns counts the empty ones selected
        all.push_back(f);
    }
    for (Fixture &f : measuredFixtures())
        all.push_back(f);
    for (Fixture &f : distanceTieFixtures())
        all.push_back(f);
    for (Fixture &f : farUnitFixtures())
        all.push_back(f);
    for (Fixture &f : fullLengthTextFixtures())
        all.push_back(f);
    all.push_back({"Random1000x50", randomTable(1000, 50), true});
    return all;
}

// Where each command also runs with the options its windows offer: on
// every table of one family of measurements, the plan's (sweepplan.h: the
// first on whose base the command computed when the plan was recorded), or
// for a command the plan does not know the first family of measurements it
// runs on. The choice depends on the command and the tables alone, never on
// what ran before in the program, so that however the sweep is split (its
// commands shared out, GoogleTest's shards of its tables, one command
// alone) each command's options run on the same tables. (On every family,
// and on the far units too, the sweep took twice as long.)
class OptionPlan {
public:
    explicit OptionPlan(const std::vector<Fixture> &all)
    {
        for (const sweepplan::Planned &p : sweepplan::planned)
            families_.emplace(p.command, p.optionFamily);
        for (const MenuCommand *command : allSwept()) {
            if (families_.count(std::string_view(command->path)))
                continue;
            const auto first = std::find_if(all.begin(), all.end(), [&](const Fixture &f) {
                return f.offered == Offered::FirstFamily && runsOn(f, *command);
            });
            families_.emplace(command->path, first != all.end() ? first->family : std::string());
        }
    }

    // The family a command's options run on; empty for none.
    std::string_view family(const char *command) const
    {
        const auto found = families_.find(std::string_view(command));
        return found != families_.end() ? std::string_view(found->second) : std::string_view();
    }

    bool offers(const char *command, const Fixture &fixture) const
    {
        return fixture.offered == Offered::FirstFamily && !fixture.family.empty() && family(command) == fixture.family;
    }

private:
    std::map<std::string, std::string, std::less<>> families_;
};

const OptionPlan &optionPlan()
{
    static const OptionPlan plan(fixtures());
    return plan;
}

// What the figure checks need to know of a native table: its numeric
// columns, the levels of its first group column, and whether its numeric
// cells all hold one value, in three rows or more.
sweepchecks::TableFacts factsOf(const QByteArray &table)
{
    const QList<QByteArray> lines = table.trimmed().split('\n');
    const QList<QByteArray> types = lines[0].trimmed().split('\t').mid(3);
    sweepchecks::TableFacts facts;
    std::vector<std::set<QByteArray>> values(size_t(types.size()));
    for (qsizetype l = 2; l < lines.size(); ++l) {
        const QList<QByteArray> cells = lines[l].split('\t').mid(3);
        for (qsizetype c = 0; c < types.size() && c < cells.size(); ++c)
            if (!cells[c].trimmed().isEmpty())
                values[size_t(c)].insert(cells[c].trimmed());
    }
    std::set<QByteArray> numbers;
    for (qsizetype c = 0; c < types.size(); ++c) {
        if (types[c] == "-") {
            ++facts.columns;
            numbers.insert(values[size_t(c)].begin(), values[size_t(c)].end());
            double low = HUGE_VAL, high = -HUGE_VAL;
            for (const QByteArray &cell : values[size_t(c)]) {
                bool number = false;
                const double v = cell.toDouble(&number);
                if (number && std::isfinite(v)) {
                    low = std::min(low, v);
                    high = std::max(high, v);
                }
            }
            if (low <= high)
                facts.ranges.emplace_back(low, high);
        } else if (types[c] == "Group" && facts.groups == 0) {
            facts.groups = int(values[size_t(c)].size());
        }
    }
    facts.allConstant = numbers.size() == 1 && lines.size() - 2 >= 3;
    return facts;
}

// What a command did with a table: computed on it (it showed a window,
// changed the table or opened a page, with no error), refused it, or was
// cut short on the large table.
enum class Outcome { Ran, Refused, Cut };

// Per command, the tables it ran on and those it refused, over the tables
// of this run of the program.
struct Report {
    std::map<std::string, std::vector<std::string>> ran, refused;
    std::map<std::string, QString> lastRefusal; // the table and the last message
    std::set<std::string> tables;
    // Per command, the milliseconds of its runs on the small tables with the
    // checks of their figures, and of the comparisons of their twins.
    std::map<std::string, qint64> ms;
    // Per command, the first family of measurements on whose base it computed.
    std::map<std::string, std::string> firstComputed;

    void add(const std::string &command, const std::string &table, Outcome outcome, const QString &message)
    {
        tables.insert(table);
        if (outcome == Outcome::Ran)
            ran[command].push_back(table);
        else if (outcome == Outcome::Refused) {
            refused[command].push_back(table);
            lastRefusal[command] = QString::fromStdString(table) + QStringLiteral(": ") + message;
        }
    }
};

std::string failure(const char *command, const std::string &table, const sweepchecks::Finding &finding)
{
    return std::string(command) + " on " + table + ": " + finding.check.toStdString() + ": " + finding.text.toStdString();
}

// One set of windows for every table: a command's window, made on the first
// table, shows each later one.
class Sweep : public SessionTest<Fixture> {
protected:
    // A command and the options it ran with (describe, empty for its
    // defaults).
    using Run = std::pair<std::string, std::string>;

    static void TearDownTestSuite()
    {
        SessionTest::TearDownTestSuite();
        reportOutcomes();
    }

    // Once every small table has been swept: each command, the tables it ran
    // on and refused; a command that refused them all never met awkward data
    // it computes on, which is a gap in the sweep.
    static void reportOutcomes()
    {
        const std::vector<Fixture> all = fixtures();
        const auto small = std::count_if(all.begin(), all.end(), [](const Fixture &f) { return !f.large; });
        if (static_cast<qsizetype>(report.tables.size()) != small)
            return;
        for (const MenuCommand *command : sweptCommands()) {
            const std::vector<std::string> &ran = report.ran[command->path];
            std::printf("  %s: ran on %zu, refused %zu\n", command->path, ran.size(), report.refused[command->path].size());
            EXPECT_FALSE(ran.empty()) << command->path << " refused every table of the sweep, the last as "
                                      << report.lastRefusal[command->path].toStdString();
        }
        recordPlan();
    }

    // With VURN_SWEEP_RECORD=file, each command's milliseconds on the small
    // tables (its runs, their checks and the comparisons of their twins) and
    // the first family of measurements on whose base it computed,
    // a line each (TAB-separated) added to the file: sweepplan.py makes the
    // plan of the sweep from the files of a whole run.
    static void recordPlan()
    {
        const char *path = std::getenv("VURN_SWEEP_RECORD");
        if (!path || !*path)
            return;
        QFile file(QString::fromLocal8Bit(path));
        if (!file.open(QIODevice::Append | QIODevice::Text)) {
            ADD_FAILURE() << "cannot write " << path;
            return;
        }
        for (const MenuCommand *command : sweptCommands())
            file.write(QByteArray(command->path) + '\t' + QByteArray::number(report.ms[command->path]) + '\t' +
                       QByteArray::fromStdString(report.firstComputed[command->path]) + '\n');
    }

    Sweep() : table(GetParam().table, GetParam().dataOnly), facts(factsOf(GetParam().table)), previous_(platform::setUi(&answers))
    {
        answers.emptyAnswer = QStringLiteral("2"); // a count of variables or clusters, a value to fill with
        // A window that asks whether the first column is the gradient is told so.
        if (GetParam().gradientOnly)
            answers.answeredYes << QStringLiteral("Does first column contain environmental data?");
        platform::setExternalOpener([this](const QUrl &) { ++opened; });
    }
    ~Sweep() override
    {
        platform::setExternalOpener(nullptr);
        platform::setUi(previous_);
    }

    // Runs one command on the fixture, with the options given; failures name
    // the command. The figures its windows print on a small table are left in
    // `figures`, its last message in `message`, and the runs of the options
    // its windows offer in `offered`, where asked for.
    Outcome run(const MenuCommand &command, const OptionRun *options = nullptr, std::vector<OptionRun> *offered = nullptr)
    {
        TmainForm &main = windows->main();
        table.restore(main);
        const qsizetype messagesBefore = answers.messages.size();
        const int errorsBefore = answers.errors;
        const int openedBefore = opened;
        const auto limit = [&] {
            return GetParam().large ? HangLimit(LargeTableCutMs, LargeTableCutMs) : HangLimit(TimeLimitMs);
        };
        figures.clear();
        axes.clear();
        fits.clear();
        QElapsedTimer clock;
        clock.start();
        bool finished = false;
        Settings defaults; // of the controls the options set, given back before the windows close
        try {
            setrandomseed(-2);
            resetgausscache(0);
            runtimegenerator().seed(2);
            command.launch(main);
            finished = settle(limit());
            QStringList missing;
            if (finished && options && !menuwalk::shownWindows(&main).empty()) {
                defaults = currentSettings(main, options->settings);
                missing = applySettings(main, options->settings);
                finished = settle(limit());
            }
            for (const QPointer<QWidget> &w : menuwalk::shownWindows(&main))
                if (finished && w && menuwalk::clickComputeButtons(w) > 0)
                    finished = settle(limit());
            // A choice among the results (a component to show) is there once computed.
            if (finished && !missing.isEmpty()) {
                Settings after;
                for (const auto &setting : options->settings)
                    if (missing.contains(QString::fromStdString(setting.first)))
                        after.push_back(setting);
                missing = applySettings(main, after);
                finished = settle(limit());
            }
            EXPECT_TRUE(missing.isEmpty()) << "no control " << missing.join(QStringLiteral(", ")).toStdString()
                                           << (options ? describe(*options) : std::string());
            if (finished && !GetParam().large) {
                figures = resultfigures::readFigures(dump(main));
                axes = tickLabels(main);
                fits = sweepchecks::drawnFits(menuwalk::shownWindows(&main));
                if (offered)
                    *offered = offeredRuns(command.path, menuwalk::shownWindows(&main));
            }
            if (finished)
                restore(main, defaults);
        } catch (const std::exception &e) {
            ADD_FAILURE() << "exception: " << e.what();
        } catch (...) {
            ADD_FAILURE() << "unknown exception";
        }
        EXPECT_TRUE(finished || GetParam().large) << "still computing after " << limit().text();
        if (!finished)
            cut.push_back(command.path);
        const bool computed =
            !menuwalk::shownWindows(&main).empty() || opened > openedBefore || table.changed(main);
        const bool answered = computed || answers.messages.size() > messagesBefore;
        // Rearranging or transforming an empty table may rightly leave it empty.
        const bool tableCommand = QByteArray(command.path).startsWith("Edit >") ||
                                  QByteArray(command.path).startsWith("Transform >");
        // A command cut short on the large table is still at work: that is its answer so far.
        EXPECT_TRUE(answered || !finished || (GetParam().empty && tableCommand))
            << "neither a window, a message nor a change of the table";
        // A window that refuses to close while it computes goes all the same.
        for (const QPointer<QWidget> &w : menuwalk::closeWindows(&main))
            delete w.data();
        if (!settle(HangLimit(StopLimitMs))) {
            // A work that never ends keeps every later command from settling.
            stuck = true;
            ADD_FAILURE() << "still computing " << HangLimit(StopLimitMs).text() << " after its window closed";
        }
        menuwalk::closeWindows(&main); // a result that came in meanwhile
        settle(HangLimit(StopLimitMs));
        times.emplace(clock.elapsed(), command.path + (options ? describe(*options) : std::string()));
        message = answers.messages.size() > messagesBefore ? answers.messages.back() : QString();
        if (!finished)
            return Outcome::Cut;
        return computed && answers.errors == errorsBefore ? Outcome::Ran : Outcome::Refused;
    }

    // Gives the controls back their settings; what the windows then say or
    // compute is not the run's.
    void restore(const TmainForm &main, const Settings &settings)
    {
        const qsizetype messages = answers.messages.size();
        const int errors = answers.errors;
        applySettings(main, settings);
        answers.messages.resize(messages);
        answers.errors = errors;
    }

    // The driver's dump of every shown window.
    static QString dump(const TmainForm &main)
    {
        QString out;
        for (const QPointer<QWidget> &w : menuwalk::shownWindows(&main))
            if (w)
                out += QStringLiteral("== window %1 ==\n").arg(w->objectName()) + drive::dialogText(w);
        return out;
    }

    // The tick labels of each axis of each view the shown windows hold (a
    // window may be one itself; the windows a window owns, such as a graph's
    // settings, are not its views), as drawn and exported; a graph waiting
    // to be shown is drawn first.
    static std::vector<sweepchecks::Axis> tickLabels(const TmainForm &main)
    {
        std::vector<sweepchecks::Axis> out;
        for (const QPointer<QWidget> &w : menuwalk::shownWindows(&main)) {
            if (!w)
                continue;
            QList<QWidget *> views = w->findChildren<QWidget *>();
            views.prepend(w.data());
            for (QWidget *view : views) {
                auto *graph = dynamic_cast<platform::ExportableGraph *>(view);
                if (!graph || (view != w.data() && view->window() != w.data()))
                    continue;
                for (const platform::DrawnAxis &axis : graph->drawnAxes()) {
                    sweepchecks::Axis a{w->objectName() + QLatin1Char(' ') + view->objectName() + QStringLiteral(", ") + axis.name,
                                        {}, axis.crowded};
                    for (const platform::DrawnTick &t : axis.ticks)
                        a.ticks.push_back({t.value, t.step, t.logbase, t.text});
                    out.push_back(std::move(a));
                }
            }
        }
        return out;
    }

    // The bound and nothing-from-nothing checks of the command's figures on
    // this table, with the options given (where it ran with them); the
    // figures are kept for the comparison of the twins, under the command and
    // its options.
    void checkFigures(const MenuCommand &command, Outcome outcome, const OptionRun *options = nullptr)
    {
        const std::string &name = GetParam().name;
        const std::string with = options ? describe(*options) : std::string();
        if (!options || outcome == Outcome::Ran) {
            std::vector<sweepchecks::Finding> found = tableFindings(command);
            if (options && options->percentAxis)
                for (const sweepchecks::Finding &f : sweepchecks::percentAxisFindings(axes, QString::fromUtf8(options->percentAxis)))
                    found.push_back(f);
            for (const sweepchecks::Finding &f : found)
                if (!sweepchecks::optionExcused(QString::fromUtf8(command.path), QString::fromStdString(with), f.check))
                    ADD_FAILURE() << failure(command.path, name + with, f);
        }
        if (GetParam().family.empty())
            return;
        const Run run{command.path, with};
        if (!options || !options->twinsUncompared)
            recordFits(run, outcome);
        std::vector<sweepchecks::TwinAxes> &drawn = twinAxes[{run, GetParam().family}];
        drawn.resize(size_t(GetParam().twins));
        drawn[size_t(GetParam().twin)] = {name, outcome == Outcome::Ran, axes};
        if (GetParam().fitsOnly)
            return;
        std::vector<sweepchecks::TwinRecord> &records = twinRecords[{run, GetParam().family}];
        records.resize(size_t(GetParam().twins));
        records[size_t(GetParam().twin)] = {true,           name,          outcome != Outcome::Ran, message,
                                            figures,        GetParam().kind, facts.columns,         GetParam().shift,
                                            GetParam().factor, facts.ranges, GetParam().gradientOnly,
                                            GetParam().dependents};
    }

    // Whether the command runs with the options its windows offer on this
    // table (OptionPlan). It must compute on the first table of that family,
    // or its options would run on nothing. The first family on whose base it
    // computed is kept for the record of the plan.
    bool sweepsOffered(const MenuCommand &command, Outcome outcome) const
    {
        const Fixture &fixture = GetParam();
        if (fixture.offered == Offered::FirstFamily && fixture.twin == 0 && outcome == Outcome::Ran)
            report.firstComputed.emplace(command.path, fixture.family);
        if (!optionPlan().offers(command.path, fixture))
            return false;
        EXPECT_TRUE(fixture.twin != 0 || outcome == Outcome::Ran)
            << command.path << " refused " << fixture.name << ", the first table of the family its options run on: "
            << "record the sweep's plan again (tests/sweep/sweepplan.py)";
        return true;
    }

    // The range of the table's y (its second numeric column), the spread a
    // printed equation is read to; NaN without one.
    double ySpread() const
    {
        return facts.ranges.size() >= 2 ? facts.ranges[1].second - facts.ranges[1].first : std::nan("");
    }

    // On a table whose x or y moved among its twins, the fits the run drew
    // and its R^2, under the command and its options, for the comparison of
    // the twins.
    void recordFits(const Run &run, Outcome outcome)
    {
        if (!GetParam().fitsOnly)
            return;
        const std::vector<int> &moved = GetParam().dependents;
        const bool ymoved = moved.empty() || std::find(moved.begin(), moved.end(), 1) != moved.end();
        double r2 = std::nan("");
        for (const resultfigures::Figure &f : figures)
            if (f.block == QLatin1String("labels") && f.row == QLatin1String("R2"))
                r2 = f.value;
        std::vector<sweepchecks::FitRecord> &records = fitRecords[{run, GetParam().family}];
        records.resize(size_t(GetParam().twins));
        records[size_t(GetParam().twin)] = {true, GetParam().name, outcome != Outcome::Ran, message, fits, r2,
                                            ymoved ? GetParam().shift : 0.0};
    }

    // The checks of the figures and axes of the last run that need no twin.
    std::vector<sweepchecks::Finding> tableFindings(const MenuCommand &command) const
    {
        const QString path = QString::fromUtf8(command.path);
        std::vector<sweepchecks::Finding> found = sweepchecks::boundFindings(path, figures, facts);
        for (const std::vector<sweepchecks::Finding> &more :
             {sweepchecks::nothingFromNothingFindings(path, figures, facts), sweepchecks::tickFindings(path, axes),
              sweepchecks::printedLineFindings(fits, ySpread())})
            found.insert(found.end(), more.begin(), more.end());
        return found;
    }

    // Once the last twin of a family has been swept: each run's records of
    // the twins (figures, axes, fits) judged together by `judge`, under the
    // command's name, and let go.
    template <class Records, class Judge>
    static void compareTwins(const std::string &family, Records &records, Judge judge)
    {
        for (auto it = records.begin(); it != records.end();) {
            const auto &[run, of] = it->first;
            if (of != family) {
                ++it;
                continue;
            }
            const QString command = QString::fromStdString(run.first);
            QElapsedTimer clock;
            clock.start();
            for (const sweepchecks::Finding &f : judge(command, it->second))
                if (!sweepchecks::optionExcused(command, QString::fromStdString(run.second), f.check))
                    ADD_FAILURE() << failure(run.first.c_str(), family + run.second, f);
            report.ms[run.first] += clock.elapsed();
            it = records.erase(it);
        }
    }

    static inline Report report;
    // Per run and family, the axes each twin's windows drew.
    static inline std::map<std::pair<Run, std::string>, std::vector<sweepchecks::TwinAxes>> twinAxes;
    // Per run and family, what the command did with each twin.
    static inline std::map<std::pair<Run, std::string>, std::vector<sweepchecks::TwinRecord>> twinRecords;
    // Per run and family, what each twin whose x or y alone moved drew.
    static inline std::map<std::pair<Run, std::string>, std::vector<sweepchecks::FitRecord>> fitRecords;
    // A work of an earlier command never ended: every later one would wait for it.
    static inline bool stuck = false;
    LoadedTable table;
    sweepchecks::TableFacts facts;
    std::vector<resultfigures::Figure> figures;
    std::vector<sweepchecks::Axis> axes;
    std::vector<sweepchecks::DrawnFit> fits;
    QString message;
    menuwalk::DefaultAnswers answers;
    int opened = 0;
    std::multimap<qint64, std::string> times; // per run of a command with its options
    std::vector<const char *> cut; // cancelled at the large table's limit

private:
    platform::Modal *previous_;
};

} // namespace

TEST_P(Sweep, EveryCommandShowsAResultOrAMessage)
{
    if (stuck)
        GTEST_SKIP() << "a work of an earlier command never ended";
    // Counted also where none of this run's commands reads it (a gradient table).
    report.tables.insert(GetParam().name);
    for (const MenuCommand *command : sweptCommands()) {
        if (stuck)
            break;
        if (!runsOn(GetParam(), *command))
            continue;
        SCOPED_TRACE(command->path);
        QElapsedTimer clock;
        clock.start();
        std::vector<OptionRun> runs;
        const Outcome outcome = run(*command, nullptr, GetParam().offered != Offered::Never ? &runs : nullptr);
        report.add(command->path, GetParam().name, outcome, message);
        if (GetParam().large)
            continue;
        checkFigures(*command, outcome);
        if (!sweepsOffered(*command, outcome))
            runs.clear();
        for (const OptionRun &options : optionRuns())
            if (command->path == std::string_view(options.command) && (!options.family || GetParam().family == options.family))
                runs.push_back(options);
        for (const OptionRun &options : runs) {
            if (stuck)
                break;
            SCOPED_TRACE(describe(options));
            checkFigures(*command, run(*command, &options), &options);
        }
        report.ms[command->path] += clock.elapsed();
    }
    if (!GetParam().family.empty() && GetParam().twin == GetParam().twins - 1) {
        compareTwins(GetParam().family, twinRecords, sweepchecks::twinFindings);
        compareTwins(GetParam().family, twinAxes, sweepchecks::tickTwinFindings);
        const double yspread = ySpread();
        compareTwins(GetParam().family, fitRecords, [yspread](const QString &, const std::vector<sweepchecks::FitRecord> &twins) {
            return sweepchecks::fitTwinFindings(twins, yspread);
        });
    }
    // The slowest commands and those cut short, for whoever keeps the sweep short.
    auto slowest = times.rbegin();
    for (int i = 0; i < 5 && slowest != times.rend(); ++i, ++slowest)
        std::printf("  %s: %lld ms\n", slowest->second.c_str(), static_cast<long long>(slowest->first));
    for (const char *path : cut)
        std::printf("  cancelled at the limit: %s\n", path);
}

const auto fixtureName = [](const testing::TestParamInfo<Fixture> &info) { return info.param.name; };
INSTANTIATE_TEST_SUITE_P(AwkwardTables, Sweep, testing::ValuesIn(fixtures()), fixtureName);

// The lists of the figure checks name commands of the menu: a misspelt
// name would pass over a command unnoticed.
TEST(FigureChecks, NameCommandsOfTheMenu)
{
    std::set<QString> paths;
    for (const MenuCommand &command : menuCommands())
        paths.insert(QString::fromUtf8(command.path));
    for (const QString &command : sweepchecks::unitFreeCommands())
        EXPECT_TRUE(paths.count(command)) << command.toStdString();
    for (const QString &command : sweepchecks::offsetFreeCommands())
        EXPECT_TRUE(paths.count(command)) << command.toStdString();
    for (const QString &command : sweepchecks::gradientCommands())
        EXPECT_TRUE(paths.count(command)) << command.toStdString();
    for (const QString &command : sweepchecks::excusedCommands())
        EXPECT_TRUE(paths.count(command)) << command.toStdString();
    for (const Fixture &fixture : fixtures())
        for (const QString &command : fixture.commands)
            EXPECT_TRUE(paths.count(command)) << fixture.name << ": " << command.toStdString();
    for (const auto &[option, reason] : optionsLeftOff())
        EXPECT_TRUE(paths.count(QString::fromUtf8(option.first))) << option.first;
}

// The plan names commands the sweep runs, each with a family of
// measurements whose tables that command runs on (or none): a command
// renamed, or a family renamed or made for other commands, would leave the
// command's options unswept.
TEST(SweepPlan, NamesSweptCommandsAndTheirFamilies)
{
    const std::vector<Fixture> all = fixtures();
    std::map<std::string_view, const MenuCommand *> commands;
    for (const MenuCommand *command : allSwept())
        commands.emplace(command->path, command);
    for (const sweepplan::Planned &p : sweepplan::planned) {
        const auto command = commands.find(p.command);
        ASSERT_NE(command, commands.end()) << p.command << " is no command the sweep runs";
        if (*p.optionFamily)
            EXPECT_TRUE(std::any_of(all.begin(), all.end(), [&](const Fixture &f) {
                return f.offered == Offered::FirstFamily && f.family == p.optionFamily && runsOn(f, *command->second);
            })) << p.command << ": " << p.optionFamily << " is no family of measurements it runs on";
    }
}

// However the sweep is split, each command runs its options on the same
// tables: its commands shared out (CTest's shards), its tables dealt out
// in turn (GoogleTest's shards), or whole, each program asking its own plan
// table by table in the order it sweeps them.
TEST(SweepPlan, OptionsRunOnTheSameTablesHoweverSplit)
{
    const std::vector<Fixture> all = fixtures();
    const std::vector<const MenuCommand *> commands = allSwept();
    using Runs = std::set<std::pair<std::string, std::string>>;
    const auto program = [&](const std::vector<const MenuCommand *> &share, const std::function<bool(size_t)> &takes) {
        const OptionPlan plan(all);
        Runs runs;
        for (size_t t = 0; t < all.size(); ++t)
            if (takes(t) && !all[t].large)
                for (const MenuCommand *command : share)
                    if (runsOn(all[t], *command) && plan.offers(command->path, all[t]))
                        runs.emplace(command->path, all[t].name);
        return runs;
    };
    const Runs whole = program(commands, [](size_t) { return true; });
    EXPECT_GT(whole.size(), commands.size());
    const auto expectWhole = [&](const Runs &runs, const std::string &split) {
        std::vector<std::pair<std::string, std::string>> differ;
        std::set_symmetric_difference(runs.begin(), runs.end(), whole.begin(), whole.end(), std::back_inserter(differ));
        EXPECT_TRUE(differ.empty()) << split << ": " << differ.size() << " runs of options differ from the whole sweep's, "
                                    << "the first " << differ.front().first << " on " << differ.front().second;
    };
    for (const int count : {4, 8}) {
        Runs byCommands, byTables;
        for (int k = 0; k < count; ++k) {
            byCommands.merge(program(shareOf(commands, k, count, plannedSeconds()), [](size_t) { return true; }));
            byTables.merge(program(commands, [&](size_t t) { return int(t % size_t(count)) == k; }));
        }
        expectWhole(byCommands, "commands shared out in " + std::to_string(count));
        expectWhole(byTables, "tables dealt out in " + std::to_string(count));
    }
}

// The shares of the commands: each command in one share, a command the plan
// does not know too (or every command, without a plan), no share empty, and
// by the plan none much longer than the others (the longest within a
// twentieth of the mean, or the costliest command alone).
TEST(SweepPlan, SharesHoldEveryCommandOnceInAboutEqualTimes)
{
    const std::vector<const MenuCommand *> commands = allSwept();
    Costs partial = plannedSeconds();
    partial.erase(partial.begin());
    partial.erase(std::string(commands.front()->path));
    const Costs none;
    const Costs *plans[] = {&plannedSeconds(), &partial, &none};
    for (const Costs *seconds : plans)
        for (const int count : {1, 3, 4, 8}) {
            std::map<std::string_view, int> shares;
            std::vector<double> load;
            for (int k = 0; k < count; ++k) {
                load.push_back(0);
                const std::vector<const MenuCommand *> share = shareOf(commands, k, count, *seconds);
                EXPECT_FALSE(share.empty()) << "share " << k << " of " << count;
                for (const MenuCommand *command : share) {
                    ++shares[command->path];
                    const auto found = plannedSeconds().find(std::string_view(command->path));
                    load.back() += found != plannedSeconds().end() ? found->second : 0;
                }
            }
            for (const MenuCommand *command : commands)
                EXPECT_EQ(shares[command->path], 1) << command->path << " in " << count << " shares";
            if (seconds != &plannedSeconds())
                continue;
            double total = 0, costliest = 0;
            for (const auto &[command, s] : plannedSeconds()) {
                total += s;
                costliest = std::max(costliest, s);
            }
            EXPECT_LE(*std::max_element(load.begin(), load.end()), std::max(1.05 * total / count, costliest))
                << count << " shares";
        }
}

} // namespace sweep_test
