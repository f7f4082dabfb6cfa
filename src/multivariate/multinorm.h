#pragma once
// Tests of multivariate normality of the rows of a table (cases by
// variables): Mardia's skewness (plain and small-sample corrected) and
// kurtosis, and Doornik and Hansen's omnibus test, as one result text.

#include "numlib/records.h"

#include <QString>
#include <QStringList>

struct MultinormResult {
    QString error;     // a message that stopped the test; nothing else is set
    QStringList notes; // messages of a test that went on, in order
    double b1p = 0, A = 0, Ac = 0, df = 0, pA = 0, pAc = 0; // skewness
    double b2p = 0, zK = 0, pK = 0;                          // kurtosis
    bool omnibus = false; // Ep and pE are set
    double Ep = 0, pE = 0;
    QString markup;
};

// The refusal of a selection at entry, empty to accept it.
QString multinormrefusal(const Tmyarray &a);

// The tests on the columns centred on their means, with withingroups first
// on the means of the groups of the first group column. Every Mahalanobis
// product of two cases enters the skewness, summed row by row from X S^-1
// without storing the n x n matrix of them.
MultinormResult multinorm(const Tmyarray &a, bool withingroups);
