#pragma once
// Small builders for the numeric library tests: 1-based vectors and matrices
// from literal rows.

#include "numlib/arrays.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <vector>

namespace numtest {

// A vector with element 0 empty and the given values from 1.
inline TarrayD vec(std::initializer_list<double> values)
{
    TarrayD v(1, 0.0);
    v.insert(v.end(), values);
    return v;
}

// A vector of the doubles nearest the texts (values as a user types them),
// from 1.
inline TarrayD written(const std::vector<const char *> &texts)
{
    TarrayD v(1, 0.0);
    for (const char *t : texts)
        v.push_back(std::strtod(t, nullptr));
    return v;
}

// An (n + 1) x (m + 1) matrix with the given rows from [1][1].
inline TarrayDD mat(std::initializer_list<std::initializer_list<double>> rows)
{
    const int n = static_cast<int>(rows.size());
    const int m = n ? static_cast<int>(rows.begin()->size()) : 0;
    TarrayDD a(n + 1, m + 1);
    int i = 1;
    for (const auto &r : rows) {
        int j = 1;
        for (double x : r)
            a[i][j++] = x;
        ++i;
    }
    return a;
}

// The deterministic test matrix of the benchmarks: entries in [-0.5, 0.5)
// from i j 7919 + i + j modulo 1000, symmetric.
inline TarrayDD patternMatrix(int n, int m)
{
    TarrayDD a(n + 1, m + 1);
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= m; ++j)
            a[i][j] = double((static_cast<long long>(i) * j * 7919 + i + j) % 1000) / 1000.0 - 0.5;
    return a;
}

// The largest |(a b - I)[i][j]|, i, j = 1..n, for a and b of n x n.
inline double distanceFromIdentity(const TarrayDD &a, const TarrayDD &b, int n)
{
    double worst = 0;
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j) {
            double s = 0;
            for (int k = 1; k <= n; ++k)
                s += a[i][k] * b[k][j];
            worst = std::max(worst, std::fabs(s - (i == j ? 1.0 : 0.0)));
        }
    return worst;
}

} // namespace numtest
