#include "numlib/designfit.h"

#include "numlib/descriptive.h"
#include "numlib/rounding.h"
#include "numlib/svd.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>
#include <vector>

namespace {

// The first column of one nonzero value throughout, 0 when none.
int constantcolumn(const TarrayDD &X, int n, int k)
{
    for (int j = 1; j <= k; ++j) {
        bool constant = X[1][j] != 0;
        for (int i = 2; i <= n && constant; ++i)
            constant = X[i][j] == X[1][j];
        if (constant)
            return j;
    }
    return 0;
}

// The length of v[1..n], formed on the values divided by the largest of
// them so that neither tiny nor huge values leave the doubles.
double length(const TarrayD &v, int n, double largest)
{
    if (!(largest > 0))
        return 0;
    double ss = 0;
    for (int i = 1; i <= n; ++i)
        ss += (v[i] / largest) * (v[i] / largest);
    return largest * std::sqrt(ss);
}

} // namespace

DesignFit designfit(const TarrayDD &X, int n, int k, const TarrayD &y, bool silent)
{
    DesignFit fit;
    fit.coef.assign(k + 1, 0.0);
    fit.residual.assign(n + 1, 0.0);
    const int constant = n >= 1 ? constantcolumn(X, n, k) : 0;
    const bool centred = constant != 0;

    TarrayD yc(n + 1, 0.0);
    const double ymean = centred ? meanvec(TarrayD(y.begin(), y.begin() + n + 1)) : 0;
    for (int i = 1; i <= n; ++i)
        yc[i] = y[i] - ymean;

    // The columns fitted, centred (when there is a constant) and scaled to
    // unit length; what the rounding of each one's values moves it by.
    std::vector<int> kept;
    std::vector<TarrayD> columns;
    TarrayD means(k + 1, 0.0), scale(k + 1, 1.0), moved;
    for (int j = 1; j <= k; ++j) {
        if (j == constant)
            continue;
        TarrayD c(n + 1, 0.0);
        double largest = 0;
        for (int i = 1; i <= n; ++i) {
            c[i] = X[i][j];
            largest = std::max(largest, std::fabs(c[i]));
        }
        if (centred) {
            means[j] = meanvec(c);
            for (int i = 1; i <= n; ++i)
                c[i] -= means[j];
        }
        double centredlargest = 0;
        for (int i = 1; i <= n; ++i)
            centredlargest = std::max(centredlargest, std::fabs(c[i]));
        const double s = length(c, n, centredlargest);
        if (!(s > 0))
            continue;
        scale[j] = s;
        for (int i = 1; i <= n; ++i)
            c[i] /= s;
        kept.push_back(j);
        columns.push_back(std::move(c));
        moved.push_back(std::sqrt(double(n)) * valuerounding(largest) / s);
    }

    const int kk = int(kept.size());
    TarrayD z(kk + 1, 0.0); // the coefficients of the scaled columns
    int rank = 0;
    fit.condition = 1;
    if (kk > 0) {
        // Rows of zeros make up a design of fewer rows than columns; they
        // leave the least-squares solution as it is.
        const int rows = std::max(n, kk);
        TarrayDD u(rows + 1, kk + 1, 0.0), v(kk + 1, kk + 1, 0.0);
        TarrayD w(kk + 1, 0.0);
        for (int l = 0; l < kk; ++l)
            for (int i = 1; i <= n; ++i)
                u[i][l + 1] = columns[size_t(l)][i];
        int err = 0;
        svd(u, rows, kk, w, v, err, false, silent);
        fit.converged = err == 0;
        const double wmax = *std::max_element(w.begin() + 1, w.end());
        const double wmin = *std::min_element(w.begin() + 1, w.end());
        fit.condition = wmin > 0 ? wmax / wmin : std::numeric_limits<double>::infinity();
        const double zero = rows * DBL_EPSILON * wmax;
        TarrayD t(kk + 1, 0.0);
        for (int l = 1; l <= kk; ++l) {
            // The most the rounding of the columns' values moves this
            // singular value: each column's share of its direction times
            // the length of that column's rounding.
            double reach = 0;
            for (int j = 1; j <= kk; ++j)
                reach += moved[size_t(j - 1)] * std::fabs(v[j][l]);
            if (!(w[l] > std::max(zero, reach)))
                continue;
            ++rank;
            double s = 0;
            for (int i = 1; i <= n; ++i)
                s += u[i][l] * yc[i];
            t[l] = s / w[l];
        }
        for (int j = 1; j <= kk; ++j) {
            for (int l = 1; l <= kk; ++l)
                z[j] += v[j][l] * t[l];
            fit.coef[kept[size_t(j - 1)]] = z[j] / scale[kept[size_t(j - 1)]];
        }
    }
    for (int i = 1; i <= n; ++i) {
        double r = yc[i];
        for (int l = 1; l <= kk; ++l)
            r -= z[l] * columns[size_t(l - 1)][i];
        fit.residual[i] = r;
        fit.rss += r * r;
    }
    if (centred) {
        double offset = ymean;
        for (const int j : kept)
            offset -= fit.coef[j] * means[j];
        fit.coef[constant] = offset / X[1][constant];
        ++rank;
    }
    fit.rank = rank;
    return fit;
}
