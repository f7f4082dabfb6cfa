#pragma once
// One-way analysis of covariance: groups given as (x, y) column pairs, the
// group means of y compared after adjustment for the covariate x with a
// common within-group slope, and the homogeneity of the groups' slopes.

#include "numlib/records.h"

#include <QString>
#include <vector>

struct AncovaGroup {
    QString name;        // the y column's name
    int nall = 0;        // rows of the pair, missing cells included
    TarrayD x, y;        // [1..nall], as selected
    int n = 0;           // complete pairs
    double meanx = 0, meany = 0;
    double slope = 0, intercept = 0; // the group's own least-squares line
    double xmin = 0, xmax = 0;       // over the rows whose x is present
    double adjustedmean = 0;
};

struct Ancova {
    bool ok = false;
    QString error;
    std::vector<AncovaGroup> groups;
    double ssM = 0, ssE = 0, ssT = 0, msM = 0, msE = 0, F = 0, p = 1;
    int dfM = 0, dfE = 0;
    double FS = 0, pS = 1;  // homogeneity of slopes
    double bwg = 0;         // the pooled within-group slope
    double meanX = 0;       // the covariate mean over all complete pairs
    QString markup;
};

// columns: x1, y1, x2, y2, ...
Ancova ancova(const Tcolumns &columns);
