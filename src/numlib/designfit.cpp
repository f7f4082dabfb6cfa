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

// The columns of a design other than its constant, centred when there is
// one and scaled to unit length, with what the rounding of each one's
// values moves it by; a column of zeros after centring is left out.
struct ScaledColumns {
    std::vector<int> index;      // the design's column of each
    std::vector<TarrayD> values; // [1..n]
    TarrayD means, scale;        // by the design's column
    std::vector<double> moved;
};

ScaledColumns scaledcolumns(const TarrayDD &X, int n, int k, int constant)
{
    ScaledColumns sc;
    sc.means.assign(k + 1, 0.0);
    sc.scale.assign(k + 1, 1.0);
    for (int j = 1; j <= k; ++j) {
        if (j == constant)
            continue;
        TarrayD c(n + 1, 0.0);
        double largest = 0;
        for (int i = 1; i <= n; ++i) {
            c[i] = X[i][j];
            largest = std::max(largest, std::fabs(c[i]));
        }
        if (constant != 0) {
            sc.means[j] = meanvec(c);
            for (int i = 1; i <= n; ++i)
                c[i] -= sc.means[j];
        }
        double centredlargest = 0;
        for (int i = 1; i <= n; ++i)
            centredlargest = std::max(centredlargest, std::fabs(c[i]));
        const double s = length(c, n, centredlargest);
        if (!(s > 0))
            continue;
        for (int i = 1; i <= n; ++i)
            c[i] /= s;
        sc.scale[j] = s;
        sc.index.push_back(j);
        sc.values.push_back(std::move(c));
        sc.moved.push_back(std::sqrt(double(n)) * valuerounding(largest) / s);
    }
    return sc;
}

// The least-squares coefficients z[1..kk] of yc on the scaled columns by
// their decomposition, each direction within rounding of zero left out;
// fit receives converged, condition and the directions kept as rank.
TarrayD scaledsolution(const ScaledColumns &sc, int n, const TarrayD &yc, bool silent, DesignFit &fit)
{
    const int kk = int(sc.index.size());
    TarrayD z(kk + 1, 0.0);
    fit.condition = 1;
    if (kk == 0)
        return z;
    // Rows of zeros make up a design of fewer rows than columns; they leave
    // the least-squares solution as it is.
    const int rows = std::max(n, kk);
    TarrayDD u(rows + 1, kk + 1, 0.0), v(kk + 1, kk + 1, 0.0);
    TarrayD w(kk + 1, 0.0), t(kk + 1, 0.0);
    for (int l = 1; l <= kk; ++l)
        for (int i = 1; i <= n; ++i)
            u[i][l] = sc.values[size_t(l - 1)][i];
    int err = 0;
    svd(u, rows, kk, w, v, err, false, silent);
    fit.converged = err == 0;
    const double wmax = *std::max_element(w.begin() + 1, w.end());
    const double wmin = *std::min_element(w.begin() + 1, w.end());
    fit.condition = wmin > 0 ? wmax / wmin : std::numeric_limits<double>::infinity();
    const double zero = rows * DBL_EPSILON * wmax;
    for (int l = 1; l <= kk; ++l) {
        // The most the rounding of the columns' values moves this singular
        // value: each column's share of its direction times the length of
        // that column's rounding.
        double reach = 0;
        for (int j = 1; j <= kk; ++j)
            reach += sc.moved[size_t(j - 1)] * std::fabs(v[j][l]);
        if (!(w[l] > std::max(zero, reach)))
            continue;
        ++fit.rank;
        double s = 0;
        for (int i = 1; i <= n; ++i)
            s += u[i][l] * yc[i];
        t[l] = s / w[l];
    }
    for (int j = 1; j <= kk; ++j)
        for (int l = 1; l <= kk; ++l)
            z[j] += v[j][l] * t[l];
    return z;
}

} // namespace

DesignFit designfit(const TarrayDD &X, int n, int k, const TarrayD &y, bool silent)
{
    DesignFit fit;
    fit.coef.assign(k + 1, 0.0);
    fit.residual.assign(n + 1, 0.0);
    const int constant = n >= 1 ? constantcolumn(X, n, k) : 0;
    const double ymean = constant != 0 ? meanvec(TarrayD(y.begin(), y.begin() + n + 1)) : 0;
    TarrayD yc(n + 1, 0.0);
    for (int i = 1; i <= n; ++i)
        yc[i] = y[i] - ymean;

    const ScaledColumns sc = scaledcolumns(X, n, k, constant);
    const TarrayD z = scaledsolution(sc, n, yc, silent, fit);
    const int kk = int(sc.index.size());
    for (int l = 1; l <= kk; ++l)
        fit.coef[sc.index[size_t(l - 1)]] = z[l] / sc.scale[sc.index[size_t(l - 1)]];
    for (int i = 1; i <= n; ++i) {
        double r = yc[i];
        for (int l = 1; l <= kk; ++l)
            r -= z[l] * sc.values[size_t(l - 1)][i];
        fit.residual[i] = r;
        fit.rss += r * r;
    }
    if (constant != 0) {
        double offset = ymean;
        for (const int j : sc.index)
            offset -= fit.coef[j] * sc.means[j];
        fit.coef[constant] = offset / X[1][constant];
        ++fit.rank;
    }
    return fit;
}
