#pragma once
// Intraclass correlation of an n x k table (rows cases, columns raters, no
// missing value): the two-way analysis of variance without replication and
// the six coefficients of the one-way random (1), two-way random (2) and
// two-way mixed (3) models, single rating and mean of k, with their 95%
// limits. A limit that can not be formed is NaN ("NA").

#include "univariate/rowscolumns.h"

#include <QString>

struct IccValue {
    double value = 0, lower = 0, upper = 0;
};

struct Intraclass {
    bool ok = false;
    QString error; // the refusal when not ok
    RowsColumnsPartition part;
    double JMS = 0, BMS = 0, WMS = 0, EMS = 0;
    double ssraters = 0, sscases = 0, sswithin = 0, ssresidual = 0, sstotal = 0;
    double Fraters = 0, Fcases = 0;
    double v = 0; // Satterthwaite degrees of freedom of model 2
    // [0] single rating, [1] mean of k, for models 1, 2 and 3.
    IccValue icc1[2], icc2[2], icc3[2];
    QString markup; // the result text
};

Intraclass intraclass(const TarrayDD &x, int n, int k);

// The F value whose upper tail is p with df1 and df2 degrees of freedom,
// fractional ones below 1 included; NaN when a df is not positive and finite.
double iccfquantile(double df1, double df2, double p);
