#include "figurechecks.h"

#include <QHash>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <set>

namespace sweepchecks {

namespace {

QRegularExpression pattern(const char *text, bool caseless = false)
{
    return QRegularExpression(QString::fromUtf8(text), caseless ? QRegularExpression::CaseInsensitiveOption
                                                                : QRegularExpression::NoPatternOption);
}

// A test's p value: "p", "p (same)", "Monte Carlo p", "p-value"; not "p1",
// "AR(p)", a p-distance ("Average p dist"), a setting ("s(y)@p=.5") or a
// threshold ("p<0.05 critical").
bool namesP(const QString &label)
{
    static const QRegularExpression p =
        pattern(R"((?<![\w^'.])p(?![\w'^]|\s*[=<>]|\s+dist)|\bp-?value\b)");
    return label.contains(p);
}

// A probability: "Prob", "prob", "Probability"; not "Prob. plot".
bool namesProbability(const QString &label)
{
    static const QRegularExpression prob = pattern(R"(\bprob(ability|\.)?(?!\w)(?!\s*plot))", true);
    return label.contains(prob);
}

// "%", "% variance", "Cumulative %", "Percent"; not a percentile ("2.5%",
// "K(d) 97.5 %").
bool namesPercent(const QString &label)
{
    static const QRegularExpression percent = pattern(R"((?<![\d.])(?<![\d.] )%|\bpercent(age)?\b)", true);
    return label.contains(percent);
}

// A variance, sum of squares, mean square, deviation, error or distance.
bool namesSpread(const QString &l)
{
    static const QRegularExpression nonnegative = pattern(
        R"((?<![\w])(variances?|var\.?|sum of squares|sum of sqrs|mean squares?|std\.? ?dev\.?|stand\.? ?dev\.?|standard deviation|stdev|s\.d\.|std\.? ?err(or)?\.?|standard error|s\.e\.|distances?|dist\.)(?![\w]))",
        true);
    static const QRegularExpression squares = pattern(R"(\bSS\b)");
    // Not a logarithm, nor a coefficient of variation.
    static const QRegularExpression not_ = pattern(R"(\blog|\bcoeff)", true);
    return (l.contains(nonnegative) || l.contains(squares)) && !l.contains(not_);
}

struct Bound {
    const char *quantity;
    std::function<bool(const QString &)> names;
    double low, high;
};

std::function<bool(const QString &)> matching(const char *text, bool caseless)
{
    const QRegularExpression re = pattern(text, caseless);
    return [re](const QString &label) { return label.contains(re); };
}

const std::vector<Bound> &bounds()
{
    const double inf = std::numeric_limits<double>::infinity();
    static const std::vector<Bound> all = {
        {"a p value", namesP, 0, 1},
        {"a probability", namesProbability, 0, 1},
        // Whole words only: "Rows", "Error", "R^2" and "r2" (a row's name)
        // are no correlations, nor is a resultant length ("Rayleigh's R").
        {"a correlation", [](const QString &l) {
             static const QRegularExpression symbol = pattern(R"((?<![\w^'.])(r|rs|r_s|tau|rho)(?![\w^']))");
             static const QRegularExpression named =
                 pattern(R"(^R$|\bmultiple R\b|\bcorr(\.|elation)?(?!\w)(?!\s*length))", true);
             return l.contains(symbol) || l.contains(named);
         }, -1, 1},
        {"R^2", [](const QString &l) {
             static const QRegularExpression r2 = pattern(R"((?<![\w])(R\^2|R2|r\^2|R²|r²)(?![\w]))");
             static const QRegularExpression adjusted = pattern(R"(\badj|R2adj)", true);
             return l.contains(r2) && !l.contains(adjusted);
         }, 0, 1},
        {"an adjusted R^2", matching(R"((R\^2|R2|R²).*\badj|\badj.*(R\^2|R2|R²)|R2adj)", true), -inf, 1},
        {"Wilks' lambda", matching(R"(\bwilks)", true), 0, 1},
        {"a dominance, Simpson, evenness or equitability index",
         matching(R"(\b(dominance|simpson|evenness|equitability|berger))", true), 0, 1},
        {"a percentage", namesPercent, 0, 100},
        {"an F or chi^2 statistic", matching(R"((?<![\w^'.])F(?![\w^'])|(?i)\bchi(\^?2|²))", false), 0, inf},
        {"a variance, sum of squares, mean square, deviation, error or distance", namesSpread, 0, inf},
    };
    return all;
}

// What a label names, found once for each label text (the sweep reads a
// few thousand labels, over and over).
struct Naming {
    bool p = false, percent = false, pillai = false;
    bool unitFree = false; // a figure that no unit or offset changes
    bool slope = false;
    bool spread = false;   // one that scales with the unit but no offset changes (a residual too)
    bool intercept = false; // its error an offset changes, and it moves by the offset times 1 - slope
    std::vector<const Bound *> bounds;
};

const Naming &naming(const QString &label)
{
    static QHash<QString, Naming> known;
    const auto found = known.constFind(label);
    if (found != known.constEnd())
        return *found;
    static const QRegularExpression pillai = pattern(R"(\bpillai)", true);
    Naming n;
    n.p = namesP(label);
    n.percent = namesPercent(label);
    n.pillai = label.contains(pillai);
    for (const Bound &b : bounds())
        if (b.names(label))
            n.bounds.push_back(&b);
    // The statistics of tests and fits that no unit changes: t, z, slopes
    // (of y on x in one unit) and the bounded quantities above but the
    // spreads and distances, which scale with the unit.
    static const QRegularExpression statistic = pattern(R"((?<![\w^'.])(t|z|Z)(?![\w^']))", true);
    static const QRegularExpression slope = pattern(R"(\bslopes?\b)", true);
    // An intercept, named or called b (y = ax + b).
    static const QRegularExpression intercept = pattern(R"(\b(intercept|int|constant|const)\b|(?<![\w^'.])b$)", true);
    static const QRegularExpression residual = pattern(R"(\bresid(ual)?s?\b)", true);
    n.spread = namesSpread(label) || label.contains(residual);
    n.slope = label.contains(slope);
    // Or a bound besides that of spreads.
    n.unitFree = label.contains(statistic) || n.slope || n.pillai || n.bounds.size() > size_t(namesSpread(label));
    n.intercept = label.contains(intercept);
    return *known.insert(label, n);
}

bool outside(double v, double low, double high)
{
    const double slack = 1e-12;
    return v < low - slack * std::max(1.0, std::fabs(low)) || v > high + slack * std::max(1.0, std::fabs(high));
}

QString shown(const Figure &f)
{
    return QStringLiteral("\"%1\" = %2 (%3)").arg(f.label(), f.text, f.where());
}

// The labels of a figure that a bound may name: its row words and its
// column header, each on its own ("Variance" of a row beside a column named
// after a sample).
std::vector<QString> parts(const Figure &f)
{
    std::vector<QString> out;
    if (!f.row.isEmpty())
        out.push_back(f.row);
    if (!f.column.isEmpty())
        out.push_back(f.column);
    return out;
}

bool isP(const Figure &f)
{
    return (!f.row.isEmpty() && naming(f.row).p) || (!f.column.isEmpty() && naming(f.column).p);
}

bool isPercent(const Figure &f)
{
    return f.percent || (!f.row.isEmpty() && naming(f.row).percent) ||
           (!f.column.isEmpty() && naming(f.column).percent);
}

// Commands whose p values and percentages do not depend on the unit of the
// data: rank and moment tests, correlations, ordinations of the data as
// given, tests on distances that scale with the data. Left out: the tests on
// counts (contingency tables, proportions, diversity, rarefaction), angles
// (directional statistics), times with censoring flags (survival) and the
// commands whose options carry a unit (a bin width, a kernel, a smoothing).
const std::set<QString> &unitFreeSet()
{
    static const std::set<QString> commands = {
        "Univariate > One-sample tests (t, Wilcoxon, single-case)",
        "Univariate > Two-sample tests > Two-sample tests (F, t, Mann-Wh, Kolm-Sm etc.)",
        "Univariate > Two-sample tests > Two-sample paired tests",
        "Univariate > ANOVA etc. (several samples) > Several-sample tests (ANOVA, Kruskal-Wallis)",
        "Univariate > ANOVA etc. (several samples) > Several-sample repeated measures tests",
        "Univariate > ANOVA etc. (several samples) > Two-way ANOVA",
        "Univariate > ANOVA etc. (several samples) > Two-way ANOVA without replication",
        "Univariate > ANOVA etc. (several samples) > Two-way repeated measures ANOVA",
        "Univariate > ANOVA etc. (several samples) > One-way ANCOVA",
        "Univariate > Correlation",
        "Univariate > Intraclass correlation",
        "Univariate > Normality tests",
        "Univariate > Outlier tests",
        "Multivariate > Ordination > Principal components (PCA)",
        "Multivariate > Ordination > Correspondence (CA)",
        "Multivariate > Ordination > Detrended correspondence (DCA)",
        "Multivariate > Ordination > Canonical correspondence (CCA)",
        "Multivariate > Ordination > Discriminant analysis (LDA)",
        "Multivariate > Ordination > Partial Least Squares (PLS)",
        "Multivariate > Ordination > Redundancy Analysis (RDA)",
        "Multivariate > Tests > Multivariate normality",
        "Multivariate > Tests > Box's M for equal var-covar",
        "Multivariate > Tests > MANOVA",
        "Multivariate > Tests > One-way ANOSIM",
        "Multivariate > Tests > One-way PERMANOVA",
        "Multivariate > Tests > Two-way ANOSIM",
        "Multivariate > Tests > Two-way ANOSIM without replication",
        "Multivariate > Tests > Two-way PERMANOVA",
        "Multivariate > Tests > Multivariate dispersion",
        "Multivariate > Tests > Mantel test",
        "Multivariate > Tests > Paired Hotelling",
        "Multivariate > Tests > SIMPER",
        "Model > Linear > Bivariate",
        "Model > Linear > Multivariate (1 independent, n dependent)",
        "Model > Linear > Multiple (1 dependent, n independent)",
        "Model > Linear > Multivariate multiple (m indep., n dep.)",
        "Model > Polynomial",
        "Timeseries > Correlation > Autocorrelation",
        "Timeseries > Correlation > Cross correlation",
        "Timeseries > Correlation > Mantel correlogram",
        "Timeseries > Runs test",
        "Timeseries > Mann-Kendall trend test",
        "Timeseries > Point events",
        "Geometry > Point pattern analysis (2D) > Nearest neighbours",
        "Geometry > Landmarks (2D) > PCA (relative warps)",
        "Geometry > Landmarks (3D) > PCA (relative warps)",
    };
    return commands;
}

// Commands that read the first column as a gradient, an environmental
// variable beside taxa (the factor analysis when it is told so, as the sweep
// tells it on these tables): their optima, fitted and reconstructed values
// move with the gradient while the taxa stay.
const std::set<QString> &gradientSet()
{
    static const std::set<QString> commands = {
        "Multivariate > Calibration > Modern Analog Technique",
        "Multivariate > Calibration > WA-PLS",
        "Multivariate > Ordination > Factor analysis (CABFAC)",
        "Model > Species packing (Gaussian)",
    };
    return commands;
}

// Commands whose twins are not compared: those that read counts, states
// or flags cut or rounded to whole numbers (the tenths and millionths of a
// table of counts are other tables of counts, mostly of zeros), and those
// that read angles (a tenth of an angle is another direction).
const std::map<QString, const char *> &twinsNotCompared()
{
    const char *counts = "reads counts, cut or rounded to whole numbers: counts in another unit or shifted are other counts";
    const char *angles = "reads angles: a tenth, a millionth, a multiple or a shift of an angle is another direction";
    static const std::map<QString, const char *> commands = {
        {"Univariate > Contingency table (chi^2 etc.)", counts},
        {"Univariate > Mantel-Cochran-Haenszel test", counts},
        {"Univariate > Risk/odds", counts},
        {"Univariate > Single proportion test", counts},
        {"Univariate > Multiple proportion CIs", counts},
        {"Univariate > Ratios of counts CI", counts},
        {"Diversity > Diversity indices", counts},
        {"Diversity > Quadrat richness", counts},
        {"Diversity > Beta diversity", counts},
        {"Diversity > Taxonomic distinctness", counts},
        {"Diversity > Individual rarefaction", counts},
        {"Diversity > Sample rarefaction (Mao's tau)", counts},
        {"Diversity > SHE analysis", counts},
        {"Diversity > Diversity permutation test", counts},
        {"Diversity > Diversity t test", counts},
        {"Diversity > Diversity profiles", counts},
        {"Model > Abundance distribution", counts},
        {"Geometry > Point pattern analysis (2D) > Quadrat counts", counts},
        {"Multivariate > Clustering > Parsimony (cladistic)",
         "reads character states, whole numbers from 0 to 31, a fraction cut to its whole part"},
        {"Timeseries > Spectral analysis > Walsh transform", "reads a binary series of 0 and 1"},
        {"Timeseries > Markov chain", "reads a sequence of states, whole numbers"},
        {"Multivariate > Genetic sequence stats", "reads nucleotides coded as whole numbers, states"},
        {"Univariate > Survival analysis", "reads censoring flags of 0 and 1 beside the times"},
        {"Geometry > Directional analysis > Circular, one sample", angles},
        {"Geometry > Directional analysis > Circular, two samples", angles},
        {"Geometry > Directional analysis > Circular correlation", angles},
        {"Geometry > Directional analysis > Spherical, one sample", angles},
    };
    return commands;
}

// Commands whose figures depend, by their definition, on where the data
// lie (shifted by 1e6 or 1e9), with the reason; their offset twins are not
// compared.
const std::map<QString, const char *> &offsetsNotCompared()
{
    const char *abundances = "reads abundances, weighing each by its size: a shift changes every weight";
    const char *levels = "reads the levels of events in sections, 0 or less for an event not found or refused: a shift "
                         "puts every event in every section";
    const char *logsizes = "takes the logarithms of the sizes (column 1) unless told not to: a shift changes them";
    static const std::map<QString, const char *> commands = {
        {"Multivariate > Ordination > Correspondence (CA)", abundances},
        {"Multivariate > Ordination > Detrended correspondence (DCA)", abundances},
        {"Multivariate > Ordination > Canonical correspondence (CCA)", abundances},
        {"Multivariate > Calibration > WA-PLS", abundances},
        {"Multivariate > Ordination > Seriation", "reads presence and absence, any value but 0 present: shifted, every taxon is everywhere"},
        {"Multivariate > Ordination > Factor analysis (CABFAC)",
         "scales each row to unit length: a shift turns every row towards the same direction"},
        {"Transform > Compositional data transforms",
         "reads parts of a whole, each row's values as proportions of their sum: a shift changes every proportion"},
        {"Stratigraphy > Ranking-Scaling", levels},
        {"Stratigraphy > Constrained optimization", levels},
        {"Stratigraphy > Unitary Associations", levels},
        {"Stratigraphy > Radiocarbon calibration",
         "ages and their sigmas are radiocarbon years: a shifted age is another date, which may lie off the calibration curve"},
        {"Model > Species packing (Gaussian)", abundances},
        {"Multivariate > Tests > Indicator species", abundances},
        {"Transform > Log", "takes logarithms, which need values above 0 and change under a shift"},
        {"Model > Smoothing spline",
         "reads the errors of y from column 3, which a shift changes: the fit weighs each point by its error"},
        {"Geometry > Landmarks (2D) > Common Allometric Component", logsizes},
        {"Geometry > Landmarks (3D) > Common Allometric Component", logsizes},
    };
    return commands;
}

// Commands whose figures depend, by their definition, on the unit of the
// data (times 1e6 or 1e9), with the reason; their large-unit twins are not
// compared.
const std::map<QString, const char *> &unitsNotCompared()
{
    static const std::map<QString, const char *> commands = {
        {"Stratigraphy > Radiocarbon calibration",
         "ages and their sigmas are radiocarbon years: a million times an age lies off the calibration curve"},
    };
    return commands;
}

const std::map<QString, const char *> &notCompared(TwinKind kind)
{
    static const std::map<QString, const char *> none;
    return kind == TwinKind::Offset ? offsetsNotCompared() : kind == TwinKind::Scaled ? unitsNotCompared() : none;
}

// (command, check, label) passed over, with the reason. The label is
// matched as a regular expression on either label of the figure or on the
// name of its result block.
struct Excuse {
    const char *command;
    const char *check;
    const char *label;
    const char *reason;
};

const std::vector<Excuse> &excuses()
{
    static const std::vector<Excuse> all = {
        {"Plot > Barchart/Boxplot", "ticks", ", vertical axis$",
         "bars stand on 0: the value axis runs from 0 to the data, so a shifted table's spans another range"},
        {"Plot > Stacked chart", "ticks", ", vertical axis$",
         "stacks add the values up from 0: a shifted table stacks other sums on an axis of another range"},
        {"Univariate > Two-sample tests > Two-sample paired tests", "bounds", "^r$",
         "the sign test's r counts the positive differences"},
        {"Univariate > Ratios of counts CI", "bounds", "^r$", "r is the ratio of the two counts"},
        {"Univariate > Outlier tests", "bounds", "^R$", "R is the outlier's distance from the mean in standard deviations"},
        {"Geometry > Point pattern analysis (2D) > Nearest neighbours", "bounds", "^R$",
         "R is Clark and Evans's ratio of the mean nearest-neighbour distance to its expectation"},
        {"Timeseries > Spectral analysis > REDFIT", "bounds", "^tau$", "tau is the red noise's time scale"},
        {"Geometry > Directional analysis > Circular, one sample", "nothing from nothing", "p \\(uniform\\)",
         "equal angles are as far from uniform as angles can be: the tests of uniformity rightly reject"},
        {"Geometry > Point pattern analysis (2D) > Quadrat counts", "nothing from nothing", "p \\((random|permut)\\)",
         "equal counts in every quadrat are as regular as counts can be: the test of randomness rightly rejects"},
        {"Univariate > ANOVA etc. (several samples) > Several-sample tests (ANOVA, Kruskal-Wallis)", "bounds",
         "^Var\\(group\\)$",
         "the moment estimate (MSB - MSW) / n0 of the between-group variance is negative when the groups differ "
         "less than the rows within them, and is shown as computed"},
        {"Univariate > One-sample tests (t, Wilcoxon, single-case)", "offsets",
         "^(t|p \\(same (mean|median)\\)|Normal appr\\. z|p \\(exact\\)|Z|p\\(two tailed\\))$",
         "the tests compare with a mean, a median or a single value typed in the data's unit (0 unless typed): a shift moves "
         "the data away from it"},
        {"Univariate > Summary statistics", "offsets", "^(Geom\\. mean|Harm\\. mean|Coeff\\. var)",
         "a geometric or harmonic mean is undefined for a value of 0 or less, which a shift may remove, and the "
         "coefficient of variation divides by the mean"},
        {"Univariate > Summary statistics", "shifts", "^Geom\\. mean",
         "the geometric mean of shifted data is not the shifted geometric mean: beside a large offset it comes near "
         "the arithmetic mean"},
        {"Univariate > Two-sample tests > Two-sample tests (F, t, Mann-Wh, Kolm-Sm etc.)", "offsets", "cvar_HTMLText$",
         "the test of equal coefficients of variation divides each spread by its mean"},
        {"Univariate > Two-sample tests > Two-sample tests (F, t, Mann-Wh, Kolm-Sm etc.)", "offsets",
         "^Monte Carlo permutation: p \\(same mean\\)$",
         "the coefficient of variation tab bootstraps only samples of positive values, and draws from the shared "
         "generator beside +3e9 where the base table, which holds a 0, draws nothing: the t test recomputed after it "
         "draws other permutations (from the same state its p is the same at 0, 3e9 and -5e9)"},
        {"Timeseries > Spectral analysis > REDFIT", "units", "^tau$", "tau is the red noise's time scale, in the unit of the times"},
        {"Geometry > Points with z values (2D+z) > Gridding", "offsets", "^z$", "z is the value at a point, a datum"},
        {"Geometry > Points with z values (2D+z) > Gridding", "units", "^z$", "z is the value at a point, a datum"},
        {"Geometry > Measure on image", "shifts", "^angle$",
         "an angle is a direction in degrees, printed to the digits of a full turn (a tenth of a degree from 100 up): "
         "a shifted angle column holds other directions"},
        {"Model > Polynomial", "units", "^chi2$",
         "chi2 is the sum of squared residuals, without errors given, in the data's unit squared"},
        {"Model > Sum-of-sinusoids", "units", "^chi2$",
         "chi2 is the sum of squared residuals, without errors given, in the data's unit squared"},
        {"Timeseries > Spectral analysis > REDFIT", "units", "^chi2 ",
         "the chi2 false-alarm levels are levels of spectral power, in the data's unit squared"},
        {"Plot > Pie chart", "offsets", "^Negative values in column",
         "a pie shows shares of values of 0 or more: a negative offset leaves none to show"},
        {"Plot > Mosaic plot", "offsets", "^Negative counts in",
         "a mosaic shows counts of 0 or more as areas: a negative offset makes counts negative"},
        {"Multivariate > Tests > SIMPER", "offsets", "^Negative counts are not allowed",
         "SIMPER compares abundances: a negative offset makes counts negative"},
        {"Univariate > Combine errors", "offsets", "^Standard deviations must be positive",
         "the second column holds standard deviations: a negative offset makes them negative"},
        {"Univariate > Combine errors", "shifts", "^mean$",
         "the second column holds standard deviations, which a shift changes, and they weight the mean"},
        {"Multivariate > Ordination > Seriation", "scales", ".*",
         "seriation orders presences and absences: every value not 0 is a presence, in any unit"},
        {"Model > Linear > Multiple (1 dependent, n independent)", "readability", "Std\\.err",
         "millionths beside an offset of -1000 keep 3 digits: errors of 1e-12 and below are rounding there"},
        // For twins, a refusal: the label is matched on the message.
        {"Transform > Compositional data transforms", "twins", "^Zero threshold too large",
         "the zero threshold (0.01 by default) is in the data's unit: millionths lie below it, and the message "
         "names the row"},
        {"Stratigraphy > Radiocarbon calibration", "twins", ".*",
         "ages and their sigmas are radiocarbon years: a tenth or a millionth of an age is another date, which "
         "may lie off the calibration curve"},
    };
    return all;
}

bool matchesExcuse(const QString &command, const QString &check, const QString &label)
{
    for (const Excuse &e : excuses())
        if (command == QLatin1String(e.command) && check == QLatin1String(e.check) &&
            label.contains(QRegularExpression(QString::fromUtf8(e.label))))
            return true;
    return false;
}

// Figures of one twin that its own values decide no better than to the
// digits shown: (command, twin, label or result block) with the reason.
struct DataLimit {
    const char *command;
    const char *table;
    const char *label;
    const char *reason;
};

bool isDataLimit(const QString &command, const QString &table, const Figure &f)
{
    static const std::vector<DataLimit> all = {
        {"Model > Linear > Bivariate", "OutlinesPlus1e9", "^(Residual|p\\(same slope\\))$",
         "residuals of 1e-3 beside 1e9 keep under 4 digits above the rounding of the values (1.2e-7 each), and a p "
         "of 1e-217 of the slopes' F moves in its third digit with them"},
        {"Model > Linear > Multivariate (1 independent, n dependent)", "OutlinesPlus1e9", ".*",
         "outline coordinates of a few units beside 1e9 keep 7 digits: the fitted values of the 26th coordinate "
         "are decided by that rounding"},
        {"Model > Linear > Multiple (1 dependent, n independent)", "MagnitudesMinus1e3", ".*",
         "a column of millionths beside an offset of -1000 keeps 3 of its digits: its coefficient's error and t "
         "are decided by that rounding"},
        {"Model > Linear > Multivariate multiple (m indep., n dep.)", "Landmarks2DPlus1e9", "^t$",
         "one residual degree of freedom and a condition number of 1.3e9: the rounding of values beside 1e9 moves t "
         "in its third digit, and R's lm declares the fit singular"},
        {"Geometry > Points with z values (2D+z) > Gridding", "MagnitudesMinus1e3", "^grid numbersGrid$",
         "x of millionths beside -1000 keeps its differences to 1e-7 of themselves, and the square window reaches "
         "0.3 beyond them: the trend out there, near 1e10, moves by hundreds with that rounding"},
    };
    for (const DataLimit &d : all) {
        if (command != QLatin1String(d.command) || table != QLatin1String(d.table))
            continue;
        const QRegularExpression label(QString::fromUtf8(d.label));
        for (const QString &part : parts(f))
            if (part.contains(label))
                return true;
        if (f.block.contains(label))
            return true;
    }
    return false;
}

// A figure's labels, or the result block that holds it ("text cvar_HTMLText").
bool isExcused(const QString &command, const QString &check, const Figure &f)
{
    for (const QString &label : parts(f))
        if (matchesExcuse(command, check, label))
            return true;
    return matchesExcuse(command, check, f.block);
}

// The figures of each grid row or text line, in the order read: runs of
// figures of one line.
std::vector<std::pair<size_t, size_t>> lineRuns(const std::vector<Figure> &figures)
{
    std::vector<std::pair<size_t, size_t>> runs;
    for (size_t i = 0; i < figures.size();) {
        size_t end = i + 1;
        while (end < figures.size() && figures[end].line == figures[i].line && figures[end].block == figures[i].block &&
               figures[end].window == figures[i].window)
            ++end;
        runs.emplace_back(i, end);
        i = end;
    }
    return runs;
}

// Two unit-free figures agree to 4 significant digits. Percentages below
// 1e-9 % agree too: they are axes of nothing, whose digits are rounding
// noise (a p value from noise is a fault: it claims what the data do not).
bool agree(double a, double b, bool percent)
{
    return std::fabs(a - b) <= 5e-4 * std::max(std::fabs(a), std::fabs(b)) ||
           (percent && std::fabs(a) < 1e-9 && std::fabs(b) < 1e-9);
}

QString tableName(const TwinRecord &r) { return QString::fromStdString(r.table); }

// A message without its figures, which may follow the unit.
QString wordsOf(const QString &message)
{
    static const QRegularExpression number(QStringLiteral(R"([-+]?\d+(\.\d+)?([eE][-+]?\d+)?)"));
    return QString(message).replace(number, QStringLiteral("#"));
}

// A correlation, whose digits near 0 are rounding of a quantity of size 1:
// shifted by 1e9, a correlation of 5e-5 may change in its fourth digit.
bool isCorrelation(const Figure &f)
{
    for (const QString &label : parts(f))
        for (const Bound *b : naming(label).bounds)
            if (b->low == -1 && b->high == 1)
                return true;
    return false;
}

// The check that compares a twin of this kind with its base.
QString checkOf(TwinKind kind)
{
    return kind == TwinKind::Offset ? QStringLiteral("offsets")
           : kind == TwinKind::Scaled ? QStringLiteral("units")
                                         : QStringLiteral("twins");
}

// A figure labelled as an intercept or beside one.
bool besideIntercept(const Figure &f)
{
    for (const QString &label : parts(f))
        if (naming(label).intercept)
            return true;
    return false;
}

// Whether a twin of this kind prints the figure as its base does: p values
// and percentages of the unit-free commands in tenths and millionths; in
// every command, the figures that neither unit nor offset changes, and
// under an offset the spreads too, each but beside an intercept.
bool comparedIn(const TwinRecord &twin, const QString &command, const Figure &f)
{
    if (twin.kind == TwinKind::Unit) {
        const bool p = isP(f);
        return unitFree(command) && (p || isPercent(f));
    }
    // The slope of a single column is against its row numbers, which keep
    // their unit.
    const bool againstRows = twin.kind == TwinKind::Scaled && twin.columns == 1;
    bool named = f.percent;
    for (const QString &label : parts(f)) {
        const Naming &n = naming(label);
        named = named || (n.unitFree && !(againstRows && n.slope)) || (twin.kind == TwinKind::Offset && n.spread);
    }
    return named && !besideIntercept(f);
}

// One unit in the 4th significant digit of a spread.
double fourthDigit(double spread) { return std::pow(10.0, std::floor(std::log10(spread)) - 3); }

// What a figure that moves with the data is due to print in the twin: the
// base figure shifted or scaled, with the difference allowed (the two
// printings' rounding, each half a unit in the 4th significant digit of the
// spread, or of the figure itself under a change of unit); nothing for a
// figure that does not move with the data.
struct Moved {
    double expected, tolerance;
    QString how; // the base figure and what was done to it
};

// The range fields of a graph (xstart, yend): the autoscale's round ends about
// the data, or what a user typed, not figures of the data. What the axes
// show is checked by their tick labels.
bool isAxisEnd(const Figure &f)
{
    static const QRegularExpression axisend(QStringLiteral("^[xy](start|end)$"));
    for (const QString &label : parts(f))
        if (label.contains(axisend))
            return true;
    return false;
}

std::optional<Moved> movedWithData(const TwinRecord &base, const TwinRecord &twin, const Figure &f, const Figure &g)
{
    if (besideIntercept(f) || isAxisEnd(f))
        return std::nullopt;
    const double spread = spreadAt(base.ranges, f.value);
    const double rounding = spread > 0 && std::isfinite(spread) ? fourthDigit(spread) : 0;
    const double slack = 8 * std::numeric_limits<double>::epsilon() * std::fabs(g.value);
    if (twin.kind == TwinKind::Offset) {
        const double d = twin.shift;
        if (!(std::fabs(g.value - f.value - d) < std::fabs(d) / 2))
            return std::nullopt;
        return Moved{f.value + d, rounding + slack,
                     QStringLiteral("%1 %2 %3").arg(f.text, d < 0 ? QStringLiteral("-") : QStringLiteral("+")).arg(std::fabs(d), 0, 'g', 6)};
    }
    const double u = twin.factor;
    // A figure of the data that prints as 0 in small units lost its digits
    // (one that rounding left beside 0 in the base is noise).
    const bool zeroed = g.value == 0 && std::fabs(f.value) > rounding;
    if (!zeroed && (f.value == 0 || !(g.value / f.value > 0) ||
                    !(std::fabs(std::log10(g.value / f.value / u)) < std::fabs(std::log10(u)) / 2)))
        return std::nullopt;
    const double expected = f.value * u;
    return Moved{expected, std::max(rounding * std::fabs(u), 5e-4 * std::max(std::fabs(expected), std::fabs(g.value))) + slack,
                 QStringLiteral("%1 * %2").arg(f.text).arg(u, 0, 'g', 6)};
}

// The differences between two twins' figures, each kind with a count and
// its first example.
void compareFigures(const QString &command, const TwinRecord &one, const TwinRecord &other, std::vector<Finding> &out)
{
    const QString check = checkOf(other.kind);
    const QString movedCheck = other.kind == TwinKind::Offset ? QStringLiteral("shifts") : QStringLiteral("scales");
    const QString pair = tableName(one) + QStringLiteral(" and ") + tableName(other);
    std::map<QString, const Figure *> oneAt, otherAt;
    for (const Figure &f : one.figures)
        oneAt.emplace(f.where(), &f);
    for (const Figure &f : other.figures)
        otherAt.emplace(f.where(), &f);
    // Figures in one and not the other: a layout that depends on the unit.
    int onlyOne = 0;
    QString example;
    for (const auto &[where, f] : oneAt)
        if (!otherAt.count(where) && !isExcused(command, check, *f) && onlyOne++ == 0)
            example = QStringLiteral("%1 in %2 only").arg(shown(*f), tableName(one));
    for (const auto &[where, f] : otherAt)
        if (!oneAt.count(where) && !isExcused(command, check, *f) && onlyOne++ == 0)
            example = QStringLiteral("%1 in %2 only").arg(shown(*f), tableName(other));
    if (onlyOne > 0)
        out.push_back({check, QStringLiteral("%1: %2 figures are printed for one only, such as %3")
                                  .arg(pair)
                                  .arg(onlyOne)
                                  .arg(example)});
    int naDiffer = 0, valuesDiffer = 0, movedWrong = 0;
    QString naExample, valueExample, movedExample;
    for (const auto &[where, f] : oneAt) {
        const auto found = otherAt.find(where);
        if (found == otherAt.end())
            continue;
        const Figure &g = *found->second;
        const auto both = [&] {
            return QStringLiteral("%1 in %2 but %3 in %4").arg(shown(*f), tableName(one), g.text, tableName(other));
        };
        if (f->missing != g.missing) {
            if (!isExcused(command, check, *f) && !isDataLimit(command, tableName(other), *f) && naDiffer++ == 0)
                naExample = both();
            continue;
        }
        if (f->missing)
            continue;
        if (!comparedIn(other, command, *f)) {
            if (other.kind != TwinKind::Offset && other.kind != TwinKind::Scaled)
                continue;
            const std::optional<Moved> moved = movedWithData(one, other, *f, g);
            if (moved && std::fabs(g.value - moved->expected) > moved->tolerance &&
                !isExcused(command, movedCheck, *f) && !isDataLimit(command, tableName(other), *f) && movedWrong++ == 0)
                movedExample = QStringLiteral("%1 in %2 but %3 in %4, where %5 = %6 (to %7) is due")
                                   .arg(shown(*f), tableName(one), g.text, tableName(other), moved->how)
                                   .arg(moved->expected, 0, 'g', 15)
                                   .arg(moved->tolerance, 0, 'g', 2);
            continue;
        }
        if (agree(f->value, g.value, isPercent(*f) && !isP(*f)) ||
            (isCorrelation(*f) && std::fabs(f->value - g.value) <= 1e-6))
            continue;
        if (!isExcused(command, check, *f) && !isDataLimit(command, tableName(other), *f) && valuesDiffer++ == 0)
            valueExample = both();
    }
    if (naDiffer > 0)
        out.push_back({check, QStringLiteral("%1: %2 figures are missing in one only, such as %3")
                                  .arg(pair)
                                  .arg(naDiffer)
                                  .arg(naExample)});
    if (valuesDiffer > 0)
        out.push_back({check, QStringLiteral("%1: %2 %3 differ, such as %4")
                                  .arg(pair)
                                  .arg(valuesDiffer)
                                  .arg(other.kind == TwinKind::Unit ? QStringLiteral("unit-free p values or percentages")
                                       : other.kind == TwinKind::Offset ? QStringLiteral("figures free of the offset")
                                                                        : QStringLiteral("figures free of the unit"))
                                  .arg(valueExample)});
    if (movedWrong > 0)
        out.push_back({movedCheck, QStringLiteral("%1: %2 figures that move with the data do not %3, such as %4")
                                       .arg(pair)
                                       .arg(movedWrong)
                                       .arg(other.kind == TwinKind::Offset ? QStringLiteral("move by the offset")
                                                                           : QStringLiteral("scale with the unit"))
                                       .arg(movedExample)});
}

// The run of figures a reader compares with each other: a grid's column or
// a text's line.
QString runOf(const Figure &f)
{
    return f.block.startsWith(QLatin1String("grid")) ? QStringLiteral("%1 %2, column %3").arg(f.window, f.block).arg(f.place)
                                                     : QStringLiteral("%1 %2, line %3").arg(f.window, f.block).arg(f.line);
}

// Runs whose figures the offset changes and that differ in the base but
// print as one text in the offset twin: too few digits for data far from 0.
void compareReadability(const QString &command, const TwinRecord &base, const TwinRecord &twin, std::vector<Finding> &out)
{
    const QString check = QStringLiteral("readability");
    std::map<QString, const Figure *> twinAt;
    for (const Figure &f : twin.figures)
        twinAt.emplace(f.where(), &f);
    struct Run {
        std::set<QString> base, twin;
        const Figure *first = nullptr;
    };
    std::map<QString, Run> runs;
    for (const Figure &f : base.figures) {
        const auto found = twinAt.find(f.where());
        if (f.missing || found == twinAt.end() || found->second->missing || found->second->text == f.text ||
            isExcused(command, check, f))
            continue;
        Run &run = runs[runOf(f)];
        run.base.insert(f.text);
        run.twin.insert(found->second->text);
        if (!run.first)
            run.first = &f;
    }
    int hidden = 0;
    QString example;
    for (const auto &[where, run] : runs)
        if (run.base.size() >= 2 && run.twin.size() == 1 && hidden++ == 0)
            example = QStringLiteral("%1: %2 figures (%3, ...) in %4 all print \"%5\" in %6")
                          .arg(where)
                          .arg(run.base.size())
                          .arg(QStringList(run.base.begin(), run.base.end()).mid(0, 3).join(QStringLiteral(", ")),
                               tableName(base), *run.twin.begin(), tableName(twin));
    if (hidden > 0)
        out.push_back({check, QStringLiteral("%1 runs of figures print one text for different values, such as %2")
                                  .arg(hidden)
                                  .arg(example)});
}

} // namespace

std::vector<Finding> boundFindings(const QString &command, const std::vector<Figure> &figures, const TableFacts &facts)
{
    std::vector<Finding> out;
    const double pillaiMax = facts.groups >= 2 ? std::min(facts.columns, facts.groups - 1) : facts.columns;
    for (const Figure &f : figures) {
        if (f.missing)
            continue;
        QString broken;
        for (const QString &label : parts(f)) {
            const Naming &n = naming(label);
            for (const Bound *b : n.bounds)
                if (broken.isEmpty() && outside(f.value, b->low, b->high))
                    broken = QStringLiteral(" is %1, which lies in [%2, %3]")
                                 .arg(QString::fromUtf8(b->quantity))
                                 .arg(b->low)
                                 .arg(b->high);
            if (broken.isEmpty() && n.pillai && outside(f.value, 0, pillaiMax))
                broken = QStringLiteral(" is Pillai's trace, which lies in [0, %1] for %2 variables in %3 groups")
                             .arg(pillaiMax)
                             .arg(facts.columns)
                             .arg(facts.groups);
        }
        if (broken.isEmpty() && f.percent && outside(f.value, 0, 100))
            broken = QStringLiteral(" is a percentage");
        if (!broken.isEmpty() && !isExcused(command, QStringLiteral("bounds"), f))
            out.push_back({QStringLiteral("bounds"), shown(f) + broken});
    }
    return out;
}

std::vector<Finding> nothingFromNothingFindings(const QString &command, const std::vector<Figure> &figures,
                                                const TableFacts &facts)
{
    const QString check = QStringLiteral("nothing from nothing");
    std::vector<Finding> out;
    if (facts.allConstant)
        for (const Figure &f : figures)
            if (!f.missing && isP(f) && f.value < 0.05 && !isExcused(command, check, f))
                out.push_back({check, shown(f) + QStringLiteral(" is a p value below 0.05 on constant columns")});
    const std::vector<std::pair<size_t, size_t>> runs = lineRuns(figures);
    for (size_t k = 0; k < runs.size(); ++k) {
        const auto [begin, end] = runs[k];
        const Figure *undefined = nullptr;
        std::vector<const Figure *> ps;
        for (size_t i = begin; i < end; ++i) {
            const Figure &f = figures[i];
            if (isP(f))
                ps.push_back(&f);
            else if (f.missing && !undefined && !isExcused(command, check, f))
                undefined = &f;
        }
        if (!undefined)
            continue;
        // Its p: on its line, else the next line when that gives only p values.
        if (ps.empty() && undefined->block.startsWith(QLatin1String("text")) && k + 1 < runs.size()) {
            const auto [nextBegin, nextEnd] = runs[k + 1];
            const Figure &next = figures[nextBegin];
            const bool following = next.window == undefined->window && next.block == undefined->block &&
                                   next.line == undefined->line + 1;
            if (following && std::all_of(figures.begin() + long(nextBegin), figures.begin() + long(nextEnd),
                                         [](const Figure &f) { return isP(f); }))
                for (size_t i = nextBegin; i < nextEnd; ++i)
                    ps.push_back(&figures[i]);
        }
        for (const Figure *p : ps)
            if (!p->missing) {
                out.push_back({check, shown(*undefined) + QStringLiteral(" is undefined, yet ") + shown(*p) +
                                          QStringLiteral(" gives it a p value")});
                break;
            }
    }
    return out;
}

std::vector<Finding> twinFindings(const QString &command, const std::vector<TwinRecord> &twins)
{
    std::vector<Finding> out;
    if (twins.empty() || twinsNotCompared().count(command))
        return out;
    // Each twin beside the base.
    const TwinRecord &base = twins[0];
    if (!base.present)
        return out;
    for (size_t k = 1; k < twins.size(); ++k) {
        const TwinRecord &twin = twins[k];
        // A twin whose gradient alone moved is another table for a command
        // that does not read it as a gradient.
        const bool skipped = twin.gradientOnly ? !gradientSet().count(command) : notCompared(twin.kind).count(command) > 0;
        if (!twin.present || skipped)
            continue;
        const QString check = checkOf(twin.kind);
        if (base.refused != twin.refused) {
            const TwinRecord &refusing = base.refused ? base : twin;
            if (matchesExcuse(command, check, refusing.message))
                continue;
            out.push_back({check, QStringLiteral("%1 and %2: refuses %3 (\"%4\") but computes on the other")
                                      .arg(tableName(base), tableName(twin), tableName(refusing), refusing.message)});
            continue;
        }
        if (base.refused && wordsOf(base.message) != wordsOf(twin.message) &&
            !matchesExcuse(command, check, base.message) && !matchesExcuse(command, check, twin.message)) {
            out.push_back({check, QStringLiteral("%1 and %2: refuses both, but as \"%3\" and \"%4\"")
                                      .arg(tableName(base), tableName(twin), base.message, twin.message)});
            continue;
        }
        // Windows shown beside a refusal are compared too.
        compareFigures(command, base, twin, out);
        if (twin.kind == TwinKind::Offset)
            compareReadability(command, base, twin, out);
    }
    return out;
}

namespace {

// The power of ten of the last digit other than 0 that a number's text
// writes ("2455000.12425": -5, "2.5E-05": -6, "1200": 2); none for a zero.
std::optional<int> lastDigit(const QString &text)
{
    const qsizetype e = text.indexOf(QRegularExpression(QStringLiteral("[eE]")));
    QString digits = e < 0 ? text : text.left(e);
    int last = e < 0 ? 0 : text.mid(e + 1).toInt();
    digits.remove(QRegularExpression(QStringLiteral("[^0-9.]")));
    if (const qsizetype point = digits.indexOf(QLatin1Char('.')); point >= 0) {
        last -= int(digits.size() - point - 1);
        digits.remove(point, 1);
    }
    for (; digits.endsWith(QLatin1Char('0')); ++last)
        digits.chop(1);
    if (digits.isEmpty())
        return std::nullopt;
    return last;
}

// The last digit of a step of three significant digits at most (a nice
// step: 2.5E-04 ends at 1E-05); none for any other step.
std::optional<int> lastDigitOfStep(double step)
{
    const QString text = QString::number(step, 'e', 14);
    QString digits = text.left(text.indexOf(QLatin1Char('e')));
    digits.remove(QRegularExpression(QStringLiteral("[^0-9]")));
    while (digits.endsWith(QLatin1Char('0')))
        digits.chop(1);
    return digits.size() <= 3 ? lastDigit(text) : std::nullopt;
}

// Why a tick's label does not read as its tick, empty when it does.
QString misread(const Tick &t)
{
    double read = 0;
    if (!resultfigures::readNumber(t.text, read))
        return QStringLiteral("no number");
    if (t.logbase > 0) {
        // A log axis shows base^value, rounded: to half a step.
        const bool near = read > 0 && std::fabs(std::log(read) / std::log(double(t.logbase)) - t.value) <= t.step / 2;
        return near ? QString() : QStringLiteral("more than half a step away");
    }
    // The tick itself may carry the rounding of its value's last digits.
    const double rounding = 8 * std::numeric_limits<double>::epsilon() * std::fabs(t.value);
    if (!(std::fabs(read - t.value) <= 1e-6 * t.step + rounding))
        return QStringLiteral("more than a millionth of the step away");
    const std::optional<int> label = lastDigit(t.text), step = lastDigitOfStep(t.step);
    if (label && step && *label < *step)
        return QStringLiteral("with digits below the step's");
    return {};
}

} // namespace

std::vector<Finding> tickFindings(const QString &command, const std::vector<Axis> &axes)
{
    const QString check = QStringLiteral("ticks");
    std::vector<Finding> out;
    for (const Axis &axis : axes) {
        std::map<QString, const Tick *> seen;
        for (const Tick &t : axis.ticks) {
            const auto [at, fresh] = seen.emplace(t.text, &t);
            if (!fresh && !matchesExcuse(command, check, t.text)) {
                out.push_back({check, QStringLiteral("%1: the ticks at %2 and %3 are both labelled \"%4\"")
                                          .arg(axis.name)
                                          .arg(at->second->value, 0, 'g', 15)
                                          .arg(t.value, 0, 'g', 15)
                                          .arg(t.text)});
                break;
            }
        }
        for (const Tick &t : axis.ticks) {
            const QString wrong = misread(t);
            if (!wrong.isEmpty() && !matchesExcuse(command, check, t.text)) {
                out.push_back({check, QStringLiteral("%1: the tick at %2%3 (step %4) is labelled \"%5\", %6")
                                          .arg(axis.name, t.logbase ? QStringLiteral("%1^").arg(t.logbase) : QString())
                                          .arg(t.value, 0, 'g', 17)
                                          .arg(t.step, 0, 'g', 6)
                                          .arg(t.text, wrong)});
                break;
            }
        }
    }
    return out;
}

std::vector<Finding> tickTwinFindings(const QString &command, const std::vector<TwinAxes> &twins)
{
    const QString check = QStringLiteral("ticks");
    std::vector<Finding> out;
    if (twins.empty() || !twins[0].ran)
        return out;
    // An axis by its name and how many of that name came before it.
    const auto byname = [](const std::vector<Axis> &axes) {
        std::map<std::pair<QString, int>, const Axis *> found;
        std::map<QString, int> seen;
        for (const Axis &a : axes)
            found[{a.name, seen[a.name]++}] = &a;
        return found;
    };
    const auto base = byname(twins[0].axes);
    for (size_t k = 1; k < twins.size(); ++k) {
        if (!twins[k].ran)
            continue;
        const auto twin = byname(twins[k].axes);
        for (const auto &[axis, drawn] : base) {
            const size_t shown = drawn->ticks.size();
            const auto found = twin.find(axis);
            const size_t twinShown = found == twin.end() ? 0 : found->second->ticks.size();
            const bool roomy = found != twin.end() && found->second->crowded && 2 * twinShown >= shown && twinShown > 0;
            // Ticks stand at multiples of the step: a twin's range of the same
            // length whose ends are not multiples holds one fewer.
            const bool offstep = twinShown + 1 == shown && twinShown >= 2;
            if (twinShown < shown && !roomy && !offstep && !matchesExcuse(command, check, axis.first))
                out.push_back({check, QStringLiteral("%1: %2 tick labels in %3, %4 in %5")
                                          .arg(axis.first)
                                          .arg(twinShown)
                                          .arg(QString::fromStdString(twins[k].table))
                                          .arg(shown)
                                          .arg(QString::fromStdString(twins[0].table))});
        }
    }
    return out;
}

double spreadAt(const std::vector<std::pair<double, double>> &ranges, double value)
{
    double holding = 0, widest = 0;
    for (const auto &[low, high] : ranges) {
        const double w = high - low;
        widest = std::max(widest, w);
        if (value >= low - w && value <= high + w)
            holding = std::max(holding, w);
    }
    return holding > 0 ? holding : widest;
}

bool unitFree(const QString &command) { return unitFreeSet().count(command) > 0; }

std::vector<QString> gradientCommands() { return {gradientSet().begin(), gradientSet().end()}; }

std::vector<QString> unitFreeCommands() { return {unitFreeSet().begin(), unitFreeSet().end()}; }

std::vector<QString> excusedCommands()
{
    std::vector<QString> out;
    for (const Excuse &e : excuses())
        out.push_back(QString::fromUtf8(e.command));
    for (const auto &[command, reason] : twinsNotCompared())
        out.push_back(command);
    for (const auto &[command, reason] : offsetsNotCompared())
        out.push_back(command);
    for (const auto &[command, reason] : unitsNotCompared())
        out.push_back(command);
    return out;
}

} // namespace sweepchecks
