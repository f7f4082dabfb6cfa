#pragma once
// Selections made from numbers for the tests of the landmark computations,
// and the geometry the tests check the results by.

#include "numlib/records.h"

#include <QString>
#include <array>
#include <cmath>
#include <initializer_list>
#include <vector>

namespace landmarktest {

using Rows = std::vector<std::vector<double>>;

// A selection of these rows from data cell (1, 1) on, rows named "1", "2", ...
inline Tmyarray selection(const Rows &rows)
{
    Tmyarray a;
    a.numrows = static_cast<int>(rows.size());
    a.numcolumns = static_cast<int>(rows.front().size());
    a.arr = TarrayDD(a.numrows + 1, a.numcolumns + 1);
    for (int i = 1; i <= a.numrows; ++i) {
        a.rownames << QString::number(i);
        for (int j = 1; j <= a.numcolumns; ++j)
            a.arr[i][j] = rows[i - 1][j - 1];
    }
    a.datacolnums.assign(a.numcolumns + 1, 0);
    for (int j = 1; j <= a.numcolumns; ++j)
        a.datacolnums[j] = 3 + j;
    a.firstrow = 3;
    a.firstcol = 4;
    return a;
}

// Landmark j (from 1) of row i in `dims` dimensions.
inline std::array<double, 3> landmark(const TarrayDD &x, int i, int j, int dims)
{
    std::array<double, 3> p{};
    for (int a = 0; a < dims; ++a)
        p[a] = x[i][dims * (j - 1) + 1 + a];
    return p;
}

inline double distance(const std::array<double, 3> &p, const std::array<double, 3> &q)
{
    return std::sqrt((p[0] - q[0]) * (p[0] - q[0]) + (p[1] - q[1]) * (p[1] - q[1]) + (p[2] - q[2]) * (p[2] - q[2]));
}

// The square root of the sum of squared distances of row i's k landmarks
// from their centroid.
inline double centroidsize(const TarrayDD &x, int i, int k, int dims)
{
    double s = 0;
    for (int a = 0; a < dims; ++a) {
        double mean = 0;
        for (int j = 1; j <= k; ++j)
            mean += landmark(x, i, j, dims)[a];
        mean /= k;
        for (int j = 1; j <= k; ++j)
            s += (landmark(x, i, j, dims)[a] - mean) * (landmark(x, i, j, dims)[a] - mean);
    }
    return std::sqrt(s);
}

// The signed volume of the tetrahedron of landmarks 1 to 4 of row i.
inline double signedvolume(const TarrayDD &x, int i)
{
    const auto o = landmark(x, i, 1, 3), a = landmark(x, i, 2, 3), b = landmark(x, i, 3, 3), c = landmark(x, i, 4, 3);
    const double u[3] = {a[0] - o[0], a[1] - o[1], a[2] - o[2]};
    const double v[3] = {b[0] - o[0], b[1] - o[1], b[2] - o[2]};
    const double w[3] = {c[0] - o[0], c[1] - o[1], c[2] - o[2]};
    return u[0] * (v[1] * w[2] - v[2] * w[1]) - u[1] * (v[0] * w[2] - v[2] * w[0]) + u[2] * (v[0] * w[1] - v[1] * w[0]);
}

// Eight specimens of four 3D landmarks in x-y-z triples, as table cells: the
// data of the 3D PCA dialog's tests (its numbers by R's prcomp).
inline const std::vector<std::vector<const char *>> pca3dspecimens = {
    {"0.10", "0.52", "0.31", "1.03", "0.48", "-0.22", "0.97", "-0.51", "0.12", "0.02", "-0.49", "-0.20"},
    {"0.05", "0.47", "0.28", "0.98", "0.55", "-0.18", "1.04", "-0.46", "0.09", "-0.03", "-0.52", "-0.25"},
    {"0.12", "0.55", "0.35", "1.07", "0.41", "-0.26", "0.92", "-0.55", "0.15", "0.06", "-0.45", "-0.17"},
    {"-0.02", "0.44", "0.26", "0.95", "0.53", "-0.21", "1.01", "-0.42", "0.10", "-0.08", "-0.57", "-0.22"},
    {"0.08", "0.58", "0.33", "1.10", "0.46", "-0.24", "0.90", "-0.49", "0.08", "0.01", "-0.44", "-0.19"},
    {"0.03", "0.50", "0.29", "0.99", "0.51", "-0.20", "1.06", "-0.53", "0.14", "-0.05", "-0.50", "-0.23"},
    {"0.15", "0.49", "0.32", "1.02", "0.44", "-0.19", "0.95", "-0.47", "0.11", "0.04", "-0.55", "-0.21"},
    {"0.07", "0.53", "0.30", "1.01", "0.50", "-0.23", "0.99", "-0.50", "0.13", "0.00", "-0.48", "-0.18"}};

} // namespace landmarktest
