#pragma once
// Checks on the figures a command's windows print for one table of the
// sweep, and across the twins of a table (the same table in whole numbers,
// divided by 10 and multiplied by 1e-6; or a table of measurements, the
// same plus 1e6 or 1e9 and times 1e6 or 1e9):
// - bounds: a figure whose label names a bounded quantity (a p value, a
//   correlation, R^2, Wilks' lambda, Pillai's trace, a diversity index, a
//   percentage, a variance, sum of squares or distance) lies in its range
//   or is missing (an F or chi^2 statistic is at least 0 too);
// - nothing from nothing: on a table of one value (every column constant at
//   that value) no p value lies below 0.05, and on any table a missing
//   statistic has no p value beside it (in its grid row, on its text line,
//   or on the next line when that line gives only p values);
// - twins: the twins are refused alike, print missing values in the same
//   places and, for the commands whose results do not depend on the unit,
//   the same p values and percentages to 4 significant digits (not for
//   the commands of counts, states or angles, each listed with its reason);
// - offsets: a table shifted by 1e6 or 1e9 is refused alike, prints
//   missing values in the same places and the same figures that do not
//   depend on where the data lie (tests, p values, percentages,
//   correlations, R^2, F, chi^2, t, z, slopes, variances, standard
//   deviations and errors, sums of squares, distances, residuals) to 4
//   significant digits, and a run
//   of figures that differ in the base table does not print one text for
//   them all (the data hidden by too few digits);
// - large units: a table times 1e6 or 1e9 likewise, for the figures that
//   do not depend on the unit (those above but variances, standard
//   deviations and errors, sums of squares, distances and residuals).
// A check may pass over a command's label (or, for twins, its refusal
// message) only for a reason written in the table of excuses in
// figurechecks.cpp, and a bound may be widened only by the command's own
// definition, written with its reason in the table of allowances.

#include "resultfigures.h"

#include <QString>
#include <string>
#include <vector>

namespace sweepchecks {

using resultfigures::Figure;

// What the checks need to know of the table.
struct TableFacts {
    int columns = 0;      // numeric columns
    int groups = 0;       // levels of the first group column, 0 without one
    bool allConstant = false; // every numeric cell holds one value, in three rows or more
};

// One failed check, phrased for the failure message.
struct Finding {
    QString check;  // "bounds", "nothing from nothing", "twins", "offsets", "units", "readability"
    QString text;   // the label, the figure and what is wrong with it
};

std::vector<Finding> boundFindings(const QString &command, const std::vector<Figure> &figures, const TableFacts &facts);
std::vector<Finding> nothingFromNothingFindings(const QString &command, const std::vector<Figure> &figures,
                                                const TableFacts &facts);

// How a twin was made from the first table of its family.
enum class TwinKind {
    Base,      // the first table itself
    Unit,      // tenths or millionths of whole numbers
    Offset,    // plus 1e6 or 1e9
    LargeUnit, // times 1e6 or 1e9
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
};

// The first twin is the base that each other is compared with.
std::vector<Finding> twinFindings(const QString &command, const std::vector<TwinRecord> &twins);

// Whether the command's results do not depend on the unit of the data.
bool unitFree(const QString &command);
// The names of the unit-free commands, so that the sweep can check that
// each names a command of the menu.
std::vector<QString> unitFreeCommands();
// The (command, label) pairs the checks pass over, so that the sweep can
// check that each names a command of the menu.
std::vector<QString> excusedCommands();

} // namespace sweepchecks
