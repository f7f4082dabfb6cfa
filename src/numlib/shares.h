#pragma once
// Values taken as shares of their sum (row percentages, stacked percentage
// bars and bands): a set mixing positive and negative values has shares
// beyond 0 to 100 %, so what computes or draws shares leaves such a row out
// and names it with mixedsignsrows.

#include <QString>
#include <QStringList>

// Whether the present values of [first, last) hold a positive and a
// negative value.
bool mixedsigns(const double *first, const double *last);
// "2 rows mixing positive and negative values, so that their percentages
// lie outside 0 to 100: a, b".
QString mixedsignsrows(const QStringList &rows);
