/*
 * Selects rows, averages and centres them, and inverts and applies the matrices built from them.
 * Arrays are indexed from 1, so each is sized p + 1 and index 0 is idle. The row lists of allrows
 * and grouprows hold table row numbers in ascending order and are what rowsmean, constantover and
 * centredcrossproducts take.
 */
#include "multivariate/parametric.h"

#include "numlib/densekernels.h"
#include "numlib/linsolve.h"

#include <algorithm>

QString unknowngrouprefusal(const Tmyarray &a)
{
    for (int i = 1; i <= a.numrows; ++i)
        if (a.group1nums[i] == missinggroup)
            return QStringLiteral("Group column can not contain unknown values");
    return {};
}

std::vector<int> allrows(int n)
{
    std::vector<int> rows(n);
    for (int i = 0; i < n; ++i)
        rows[i] = i + 1;
    return rows;
}

std::vector<int> grouprows(const Tmyarray &a, int g)
{
    std::vector<int> rows;
    for (int i = 1; i <= a.numrows; ++i)
        if (a.group1nums[i] == g)
            rows.push_back(i);
    return rows;
}

TarrayD rowsmean(const TarrayDD &x, const std::vector<int> &rows, int p)
{
    TarrayD m(p + 1, 0.0);
    for (int r : rows)
        for (int j = 1; j <= p; ++j)
            m[j] += x[r][j];
    // A column of one value has that value as its mean (the sum's rounding
    // would leave its deviations, and a variance, above 0).
    for (int j = 1; j <= p; ++j)
        m[j] = rows.empty() ? 0.0 : constantover(x, rows, j) ? x[rows.front()][j] : m[j] / double(rows.size());
    return m;
}

TarrayDD centredcrossproducts(const TarrayDD &x, const std::vector<int> &rows, int p)
{
    const TarrayDD centred = dense::centredtranspose(x, rows, p, rowsmean(x, rows, p));
    return dense::orderedcrossproducts(centred, p, int(rows.size()));
}

bool constantover(const TarrayDD &x, const std::vector<int> &rows, int j)
{
    // With no rows the lambda is never run, so rows.front() is not read from an empty vector.
    return std::all_of(rows.begin(), rows.end(), [&](int r) { return x[r][j] == x[rows.front()][j]; });
}

bool invertcovariance(const TarrayDD &c, int p, TarrayDD &inverse)
{
    inverse = c;
    // A one-column right-hand side goes along only because the elimination takes one; its result
    // is dropped.
    TarrayDD rhs(p + 1, 2);
    int err = 0;
    gaussjordan(inverse, p, rhs, 1, err, true);
    // err is tested first, so invertedwell runs only on a completed elimination.
    return err == 0 && invertedwell(c, inverse, p);
}

double quadraticform(const TarrayDD &a, const TarrayD &d, int p)
{
    double q = 0;
    for (int i = 1; i <= p; ++i) {
        double row = 0;
        for (int j = 1; j <= p; ++j)
            row += a[i][j] * d[j];
        q += d[i] * row;
    }
    return q;
}
