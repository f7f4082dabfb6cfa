#pragma once
// Hotelling's T^2 test of paired multivariate samples: the i-th row of the
// first group of the first group column is paired with the i-th row of the
// second, and T^2 is taken on the differences, with an exact p from every
// sign pattern of the differences for up to 16 pairs.

#include "numlib/records.h"

#include <QString>

// The refusal of a selection at entry, empty to accept it.
QString pairhotelrefusal(const Tmyarray &a);

struct PairhotelResult {
    QString error; // the covariance matrix of the differences could not be inverted
    double T2 = 0, F = 0, p = 1;
    int df1 = 0, df2 = 0;
    bool exact = false; // 16 pairs or fewer: exactp is set
    double exactp = 1;
    QString markup;
};
PairhotelResult pairhotel(const Tmyarray &a);

// The dialog's text: the refusal or pairhotel's error, else the result.
TableText pairhoteltext(const Tmyarray &a);
