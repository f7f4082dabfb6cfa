#pragma once
// Proportions: one typed proportion of N trials against a hypothetical one,
// and the exact 95% intervals of many proportions, one per table row.

#include "numlib/records.h"

#include <QString>
#include <vector>

// The result markup of the three entries as typed (proportions in the
// locale's number format, N a whole number), or the message of the first
// entry that cannot be used.
QString singleproportiontext(const QString &observed, const QString &size, const QString &hypothetical);

// One row of the multiple-proportions table: a percentage of n trials and
// the Clopper-Pearson 95% limits as proportions (0..1). A missing percentage
// or limit is missingcode, a missing size missingint.
struct ProportionRow {
    double percent = missingcode;
    int n = 0;
    double lower = missingcode, upper = missingcode;
};
constexpr int missingint = 2147483647;

// Rows [1..M] of a selection of two columns, percentage and size (truncated
// to a whole number). Returns the message that refuses the selection, or an
// empty text.
QString multipleproportions(const Tmyarray &arr, std::vector<ProportionRow> &rows);
