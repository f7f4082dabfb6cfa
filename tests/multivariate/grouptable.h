#pragma once
// A selection of rows by columns with a first group column, as getarray
// hands it to the multivariate tests.

#include "multivariate/distancetests.h"
#include "numlib/records.h"

#include <vector>

// groups[i]: row i's group number from 1 (missinggroup for "?"); the number
// of groups is the largest number given, named "g1", "g2", ...
inline Tmyarray grouptable(const std::vector<std::vector<double>> &rows, const std::vector<int> &groups)
{
    Tmyarray a;
    a.numrows = int(rows.size());
    a.numcolumns = int(rows[0].size());
    a.arr = TarrayDD(a.numrows + 1, a.numcolumns + 1);
    a.group1nums.assign(size_t(a.numrows) + 1, 1);
    a.numgroups = 1;
    a.numgroups1 = 1;
    for (int r = 1; r <= a.numrows; ++r) {
        for (int c = 1; c <= a.numcolumns; ++c)
            a.arr[r][c] = rows[size_t(r - 1)][size_t(c - 1)];
        a.group1nums[r] = groups[size_t(r - 1)];
        if (groups[size_t(r - 1)] != missinggroup)
            a.numgroups1 = std::max(a.numgroups1, groups[size_t(r - 1)]);
    }
    for (int k = 1; k <= a.numgroups1; ++k)
        a.group1names << QStringLiteral("g%1").arg(k);
    return a;
}

// The same rows in one group.
inline Tmyarray onegroup(const std::vector<std::vector<double>> &rows)
{
    return grouptable(rows, std::vector<int>(rows.size(), 1));
}

// The rows as the data of a distance-based test under the given measure.
inline DistanceData distancerows(const std::vector<std::vector<double>> &rows, simindex index = simindex::euclidean)
{
    DistanceData d;
    d.n = int(rows.size());
    d.ncols = int(rows[0].size());
    d.index = index;
    d.data = TarrayDD(d.n + 1, d.ncols + 1);
    for (int i = 1; i <= d.n; ++i)
        for (int j = 1; j <= d.ncols; ++j)
            d.data[i][j] = rows[size_t(i - 1)][size_t(j - 1)];
    return d;
}
