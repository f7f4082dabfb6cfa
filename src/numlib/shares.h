#pragma once
// Values taken as shares of their sum (row percentages, stacked percentage
// bars and bands): a set mixing positive and negative values has shares
// beyond 0 to 100 %, so a drawing of shares leaves such a row out, and both
// the drawings and the row percentages name it with mixedsignsrows.

#include "numlib/arrays.h"

#include <QString>
#include <QStringList>

#include <vector>

// Whether the present values of [first, last) hold a positive and a
// negative value.
bool mixedsigns(const double *first, const double *last);
// "2 rows mixing positive and negative values, so that their percentages
// lie outside 0 to 100: a, b".
QString mixedsignsrows(const QStringList &rows);
// The rows 1..rows of cumulative shares (one row each, from column 0) that
// are drawn: those not left out, whose entries are all missing.
std::vector<int> keptrows(const TarrayDD &sums, int rows);
