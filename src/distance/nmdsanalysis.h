#pragma once
// What the NMDS window shows beside the configuration: the fit of each axis
// to the dissimilarities, the correlations of the environmental variables
// with the axes, the weighted-average scores of the data columns, and the
// spread of each group around its centroid.

#include "distance/distanceinput.h"
#include "distance/nmds.h"

#include <QStringList>

struct Nmdsinput {
    Distanceinput dist; // the data columns after the environmental ones
    TarrayDD env;       // rows 1..M, environmental columns 1..envN
    int envN = 0;
    int D = 2;
    std::vector<Nmdsconfig> starts; // the ten random starts
};

struct Nmdsanalysis {
    bool distancefailed = false;
    int M = 0, D = 2, envN = 0, columns = 0; // columns: the data columns
    TarrayDD carr;
    Nmdsresult run;
    TarrayD r2;         // [1..D]: the squared correlation (at least 0) of dissimilarities and axis distances; NaN without variation
    TarrayDD envcorr;   // [e][k]: environmental column e with axis k; NaN without variation
    TarrayDD colscores; // [c][k]: data column c on axis k; NaN for a column without score

    const TarrayD &axis(int k) const { return k == 1 ? run.vec1 : k == 2 ? run.vec2 : run.vec3; }
};

Nmdsanalysis nmdsanalyse(Nmdsinput in, const Nmdsprogress &report);

// Pearson's r of x[i], y[i] over the i where both are present (sample
// moments); NaN when either has no variation.
double nmdscorrelation(const TarrayD &x, const TarrayD &y);

// The squared correlation (negative correlations as 0) over all pairs i < j
// of the dissimilarity carr[j][i] with the distance |x[j] - x[i]| along an
// axis; NaN without variation.
double nmdsaxisfit(const TarrayDD &carr, const TarrayD &x, int M);

// The weighted average of x[1..M] with the present values of data column c as
// weights; NaN for a column without present value or with a zero sum.
double nmdscolumnscore(const TarrayDD &data, int M, int c, const TarrayD &x);

// The Euclidean distance of each row from its group's centroid over the
// given axes, groups 1..ngroups (rows with a missing group left out); one
// group "All" when groups is empty. Members in row order.
std::vector<std::vector<double>> groupspread(const std::vector<const TarrayD *> &axes, int M, const TarrayI &groups,
                                             int ngroups);
