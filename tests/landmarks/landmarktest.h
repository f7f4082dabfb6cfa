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

} // namespace landmarktest
