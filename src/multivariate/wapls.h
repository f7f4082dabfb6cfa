#pragma once
// Weighted averaging partial least squares without a window: the fit of an
// environmental variable on taxon abundances with c components, its species
// coefficients, the reconstruction of downcore samples and leave-one-out
// predictions (fitted in parallel). Arrays are indexed from 1; a value that
// cannot be computed is NaN.

#include "numlib/arrays.h"

#include <QString>

struct Waplsfit {
    bool ok = false;  // false when a component met a singular matrix
    double xbar = 0;  // weighted mean of the training values
    TarrayD fitted;   // fitted values of the training rows (the left-out row NaN)
    TarrayD uhat;     // species coefficients, centred (xbar not added)
    TarrayD beta;     // regression coefficients of the last component, intercept first
    std::vector<bool> used; // taxa with a non-zero training total
};

// The fit of x[1..n] on rows Y[1..n][1..ntax] with c components, leaving out
// row leaveout (0: none). Every training row must have a non-zero total; a
// taxon whose training total is 0 is left out of the fit.
Waplsfit waplsfit(const TarrayDD &Y, const TarrayD &x, int n, int ntax, int c, int leaveout);
// The fit's estimate for the abundances y[1..ntax] over its used taxa, NaN
// when they sum to 0.
double waplspredict(const Waplsfit &fit, const double *y, int ntax);

struct Waplsresult {
    int c = 0;
    QString error;       // the full fit failed: nothing else is set
    TarrayD xhat;        // nmod fitted values
    TarrayD uhat;        // ntax species coefficients with xbar added
    TarrayD xpal;        // npal downcore reconstructions
    TarrayD crossval;    // nmod leave-one-out predictions
    double rmse = NaN, rmsep = NaN;
};

// The full fit, the downcore reconstructions of pal[1..npal] and the
// leave-one-out predictions of every modern row.
Waplsresult waplscompute(const TarrayDD &Y, const TarrayD &x, int nmod, const TarrayDD &pal, int npal, int ntax, int c);

// Root mean square difference over 1..n, skipping pairs with a NaN.
double waplsrms(const TarrayD &x, const TarrayD &y, int n);
