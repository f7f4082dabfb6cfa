#pragma once
// Checks on the figures a command's windows print for one table of the
// sweep, and across the twins of a table (the same table in whole numbers,
// divided by 10 and multiplied by 1e-6; or a table of measurements, the
// same shifted by an offset or in another unit):
// - bounds: a figure whose label names a bounded quantity (a p value, a
//   correlation, R^2, Wilks' lambda, Pillai's trace, a diversity index, a
//   percentage, a variance, sum of squares or distance) lies in its range
//   or is missing (an F or chi^2 statistic, Shannon's H, Brillouin's index
//   and Fisher's alpha are at least 0 too, and a richness estimate and its
//   limits are at least the taxa observed beside it);
// - nothing from nothing: on a table of one value (every column constant at
//   that value) no p value lies below 0.05, and on any table a missing
//   statistic has no p value beside it (in its grid row, on its text line,
//   or on the next line when that line gives only p values);
// - ticks: on each axis of each view (2D graphs with their colour scales
//   and scale texts, 3D boxes, stratigraphic charts) the tick labels differ
//   from each other, each reads as its tick's value to a millionth of the
//   step (a log axis's rounded power to half a step) and writes no digit
//   below the last of a decimal step; a twin's axis shows as many labels as
//   the base's (or, thinned for want of room, half as many and one);
// - twins: the twins are refused alike, print missing values in the same
//   places and, for the commands whose results do not depend on the unit,
//   the same p values and percentages to 4 significant digits (not for
//   the commands of counts, states or angles, each listed with its reason);
// - offsets: a shifted table is refused alike, prints missing values in the
//   same places and the same figures that do not depend on where the data
//   lie (tests, p values, percentages, correlations, R^2, F, chi^2, t, z,
//   slopes, variances, standard deviations and errors, sums of squares,
//   distances, residuals) to 4 significant digits, and a run of figures
//   that differ in the base table does not print one text for them all
//   (the data hidden by too few digits: readability); the spectra of a
//   series, whose every figure no offset changes, are compared whole;
// - units: a table in another unit (times 1e6, 1e9, 1e-5, 1e-9) likewise,
//   for the figures that do not depend on the unit (those above but
//   variances, standard deviations and errors, sums of squares, distances
//   and residuals);
// - grids declared unit-free for a command (a correlation matrix and its p
//   values, whose rows and columns are named by the variables) are compared
//   whole in every twin;
// - shifts and scales: a figure that moves with the data, in one twin or
//   another of the family, is judged in every twin of the family against
//   its due value, to one unit in the 4th significant digit of the spread
//   (the range of the column the base figure lies in, see spreadAt) or, in
//   another unit, of itself. A location figure (a mean, median, quantile,
//   end of a range, fitted or reconstructed value, optimum, centre, bin
//   edge: one that moved by more than half the offset and less than one and
//   a half times it in a shifted twin) is due at the base figure plus the
//   offset, or times the unit; a figure in the data's unit (one whose ratio
//   to its base figure lies within a factor of the square root of the unit
//   of the unit in a twin in another unit: a location, a spread, a
//   distance) is due at the base figure times the unit, and in a shifted
//   twin, where it moved by less than half the offset, at the base figure
//   (a spread) or the base figure plus the offset (a location): a figure
//   stuck at a sentinel in any twin fails.
// - intercepts: an intercept or constant moves by the offset times one minus
//   the slope printed beside it (the slope's printed digits widen the
//   tolerance), by the offset itself where only the dependent columns were
//   shifted, or where x is the row number, and scales with the unit.
// Base and twin figures are paired by their place (window, block, line and
// place in the line), never by their text. A figure that is 0 in the base
// has no ratio: the units place it only when an offset showed it a location.
// A check may pass over a command's label (or, for twins, its refusal
// message), or a run of a command with some options, only for a reason
// written in the tables of excuses in figurechecks.cpp.

#include "resultfigures.h"

#include <QString>
#include <string>
#include <utility>
#include <vector>

namespace sweepchecks {

using resultfigures::Figure;

// What the checks need to know of the table.
struct TableFacts {
    int columns = 0;      // numeric columns
    int groups = 0;       // levels of the first group column, 0 without one
    bool allConstant = false; // every numeric cell holds one value, in three rows or more
    std::vector<std::pair<double, double>> ranges = {}; // the least and greatest number of each numeric column
};

// One failed check, phrased for the failure message.
struct Finding {
    QString check;  // "bounds", "nothing from nothing", "ticks", "twins", "offsets", "shifts", "units", "scales",
                    // "readability"
    QString text;   // the label, the figure and what is wrong with it
};

std::vector<Finding> boundFindings(const QString &command, const std::vector<Figure> &figures, const TableFacts &facts);
std::vector<Finding> nothingFromNothingFindings(const QString &command, const std::vector<Figure> &figures,
                                                const TableFacts &facts);

// The tick labels of one axis of a graph, as drawn and exported.
struct Tick {
    double value = 0, step = 0; // on a log axis the power of logbase
    int logbase = 0;            // 10 or 2 on a log or linearised axis, else 0
    QString text;
};
struct Axis {
    QString name; // the window, the view and the axis
    std::vector<Tick> ticks;
    bool crowded = false; // the view left labels out, or widened the step, for want of room
};
std::vector<Finding> tickFindings(const QString &command, const std::vector<Axis> &axes);
// Bounds of an axis of percentages (those whose name matches axisPattern, a
// regular expression): its ticks lie within 0 and 100 and reach 100, so that
// the whole range of the shares is labelled.
std::vector<Finding> percentAxisFindings(const std::vector<Axis> &axes, const QString &axisPattern);
// The axes one twin's windows drew.
struct TwinAxes {
    std::string table;
    bool ran = false; // it showed its windows without an error
    std::vector<Axis> axes;
};
// The twins of a table, the first the base: an axis of a twin that shows
// fewer than half of the labels of the same axis of the base (by name, the
// n-th of that name), or fewer than two, or none at all, where both ran.
// Longer labels far from 0 or in a small unit take more room, and a twin's
// ends may round to other multiples of the step, so a twin may show some
// fewer (one of two where its view thinned them for room); an axis that
// lost half of them has lost its reading.
std::vector<Finding> tickTwinFindings(const QString &command, const std::vector<TwinAxes> &twins);

// How a twin was made from the first table of its family.
enum class TwinKind {
    Base,   // the first table itself
    Unit,   // tenths or millionths of whole numbers
    Offset, // shifted by `shift`
    Scaled, // multiplied by `factor`
};

// What one command did with one twin.
struct TwinRecord {
    bool present = false;
    std::string table;
    bool refused = false;
    QString message; // the last message it showed
    std::vector<Figure> figures;
    TwinKind kind = TwinKind::Unit;
    int columns = 0; // numeric columns of the table
    double shift = 0, factor = 1; // how its data were made from the base's: v * factor + shift
    std::vector<std::pair<double, double>> ranges = {}; // of its numeric columns (TableFacts)
    // Only the first column, a gradient, was shifted or scaled: the twin is
    // compared for the commands that read it as such (gradientCommands).
    bool gradientOnly = false;
    // The numeric columns (from 0) that were shifted, when only the
    // dependent columns of the commands run on it were: its slopes stay and
    // its intercepts move by the offset. Empty when every column moved.
    std::vector<int> dependents = {};
};

// The first twin is the base that each other is compared with.
std::vector<Finding> twinFindings(const QString &command, const std::vector<TwinRecord> &twins);

// The spread a location figure of the table at `value` is printed to: the
// widest range of the columns whose range, widened by itself on each side,
// holds the value; else the widest range of all.
double spreadAt(const std::vector<std::pair<double, double>> &ranges, double value);

// Two unit-free figures agree to 4 significant digits (percentages: true
// where both are printed with "%").
bool agree(double a, double b, bool percent = false);

// Whether the command's results do not depend on the unit of the data.
bool unitFree(const QString &command);
// Whether a figure lies in a grid the command prints free of the unit and
// of the offset as a whole (one named by the variables in its rows and
// columns, such as a correlation matrix and its p values), and the commands
// that print such grids.
bool inUnitFreeGrid(const QString &command, const Figure &f);
std::vector<QString> unitFreeGridCommands();
// The names of the unit-free commands, so that the sweep can check that
// each names a command of the menu.
std::vector<QString> unitFreeCommands();
// The commands whose every figure no offset changes (the spectra of a
// series): their shifted twins are compared whole.
std::vector<QString> offsetFreeCommands();
// The commands that read the first column as a gradient (an environmental
// variable beside taxa): those a gradient-only twin is compared for, and
// the only ones the sweep runs on such tables.
std::vector<QString> gradientCommands();
// The commands that compare no shifted twin (those of counts, states and
// angles, and those whose figures depend on where the data lie), which a
// family made for its offsets need not run.
std::vector<QString> offsetsUncompared();
// Whether the check passes over the runs of the command with these options
// (as the sweep names them: "name value, name value"), for a reason written
// in the table of option excuses in figurechecks.cpp.
bool optionExcused(const QString &command, const QString &options, const QString &check);
// The (command, label) pairs the checks pass over and the commands with
// unit-free grids, so that the sweep can check that each names a command of
// the menu.
std::vector<QString> excusedCommands();

} // namespace sweepchecks
