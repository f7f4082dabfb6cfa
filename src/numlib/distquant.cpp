#include "numlib/distquant.h"
#include "numlib/distances.h"
#include "numlib/distpairs.h"
#include "numlib/descriptive.h"
#include "numlib/linsolve.h"
#include "numlib/numericmessage.h"
#include "platform/modal.h"
#include "platform/numberformat.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>

namespace {

// A sum over the m common known columns scaled up to all ncols columns.
double scaletoall(double sum, int ncols, int m) { return m == ncols ? sum : ncols * sum / m; }

// Per-row sums of squares (over the known values) for cosine and chord.
std::vector<double> rowsquares(const TarrayDD &data, int nrows, int ncols)
{
    std::vector<double> ss(nrows + 1, 0.0);
    for (int i = 1; i <= nrows; ++i) {
        const double *x = data[i];
        for (int k = 1; k <= ncols; ++k)
            if (!ismissing(x[k]))
                ss[i] += x[k] * x[k];
    }
    return ss;
}

// The Euclidean distance of two rows over their m common columns, each
// difference divided by the largest first: for rows whose plain sum of
// squares overflowed (differences of 1e200) or fell below the normal
// doubles (differences of 1e-200).
double euclideanrescaled(const double *x, const double *y, int ncols, int m)
{
    double largest = 0;
    for (int k = 1; k <= ncols; ++k)
        if (!ismissing(x[k]) && !ismissing(y[k]))
            largest = std::max(largest, std::fabs(x[k] - y[k]));
    if (!(largest > 0) || !std::isfinite(largest))
        return largest;
    double s = 0;
    for (int k = 1; k <= ncols; ++k)
        if (!ismissing(x[k]) && !ismissing(y[k])) {
            const double d = (x[k] - y[k]) / largest;
            s += d * d;
        }
    return largest * std::sqrt(scaletoall(s, ncols, m));
}

} // namespace

void disteuclidean(const TarrayDD &data, TarrayDD &dist, int nrows, int ncols, int &err)
{
    const std::vector<char> complete = completerows(data, nrows, ncols);
    const distfailure f = fillpairs(dist, nrows, pairshape::symmetric, ncols, [&](int i, int j) -> pairvalue {
        int m = 0;
        const auto s = pairsums<1>(data[i], data[j], ncols, complete[i] && complete[j], m,
                                   [](auto a, auto b, auto *t) { t[0] = (a - b) * (a - b); });
        if (m == 0)
            return {0, distfailure::nocommon};
        if (!(s[0] >= std::numeric_limits<double>::min() && s[0] <= std::numeric_limits<double>::max()))
            return {euclideanrescaled(data[i], data[j], ncols, m)};
        return {std::sqrt(scaletoall(s[0], ncols, m))};
    });
    reportdistfailure(f, err, false);
}

void distmanhattan(const TarrayDD &data, TarrayDD &dist, int nrows, int ncols, int &err)
{
    const std::vector<char> complete = completerows(data, nrows, ncols);
    const distfailure f = fillpairs(dist, nrows, pairshape::symmetric, ncols, [&](int i, int j) -> pairvalue {
        int m = 0;
        const auto s = pairsums<1>(data[i], data[j], ncols, complete[i] && complete[j], m,
                                   [](auto a, auto b, auto *t) { t[0] = absof(a - b); });
        if (m == 0)
            return {0, distfailure::nocommon};
        return {scaletoall(s[0], ncols, m)};
    });
    reportdistfailure(f, err, false);
}

void distgower(const TarrayDD &data, TarrayDD &dist, int nrows, int ncols, int &err, bool silent)
{
    // The range of each column over the known values of all rows; a constant
    // column counts in a pair's number of columns but adds nothing.
    std::vector<double> range(ncols + 1, 0.0);
    for (int k = 1; k <= ncols; ++k) {
        double lo = std::numeric_limits<double>::infinity(), hi = -lo;
        for (int i = 1; i <= nrows; ++i)
            if (!ismissing(data[i][k])) {
                lo = std::min(lo, data[i][k]);
                hi = std::max(hi, data[i][k]);
            }
        range[k] = hi > lo ? hi - lo : 0.0;
    }
    const distfailure f = fillpairs(dist, nrows, pairshape::symmetric, 2.0 * ncols, [&](int i, int j) -> pairvalue {
        const double *x = data[i], *y = data[j];
        double sum = 0;
        int m = 0;
        for (int k = 1; k <= ncols; ++k) {
            if (ismissing(x[k]) || ismissing(y[k]))
                continue;
            ++m;
            if (range[k] != 0)
                sum += std::fabs(x[k] - y[k]) / range[k];
        }
        if (m == 0)
            return {0, distfailure::nocommon};
        return {sum / m};
    });
    reportdistfailure(f, err, silent);
}

void distbraycurtis(const TarrayDD &data, TarrayDD &dist, int nrows, int ncols, int &err, bool silent)
{
    if (refusednegativecounts(data, nrows, ncols, err, silent))
        return;
    const std::vector<char> complete = completerows(data, nrows, ncols);
    reportdistfailure(fillpairs(dist, nrows, pairshape::symmetric, ncols, [&](int i, int j) -> pairvalue {
        int m = 0;
        const auto s = pairsums<2>(data[i], data[j], ncols, complete[i] && complete[j], m,
                                   [](auto a, auto b, auto *t) {
                                       t[0] = absof(a - b);
                                       t[1] = a + b;
                                   });
        return {s[1] != 0 ? s[0] / s[1] : 0.0};
    }), err, silent); // fails only when the matrix does not fit in memory
}

void distcosine(const TarrayDD &data, TarrayDD &dist, int nrows, int ncols, int &err, bool silent)
{
    const std::vector<char> complete = completerows(data, nrows, ncols);
    const std::vector<double> ss = rowsquares(data, nrows, ncols);
    reportdistfailure(fillpairs(dist, nrows, pairshape::symmetric, ncols, [&](int i, int j) -> pairvalue {
        int m = 0;
        double sxx = ss[i], syy = ss[j], sxy;
        if (complete[i] && complete[j]) {
            sxy = pairsums<false, 1>(data[i], data[j], ncols, m, [](auto a, auto b, auto *t) { t[0] = a * b; })[0];
        } else {
            const auto s = pairsums<true, 3>(data[i], data[j], ncols, m, [](auto a, auto b, auto *t) {
                t[0] = a * b;
                t[1] = a * a;
                t[2] = b * b;
            });
            sxy = s[0], sxx = s[1], syy = s[2];
        }
        return {std::min(1.0, 1.0 - correlationofsums(sxy, sxx, syy))}; // opposite rows at 1, not 2
    }), err, silent); // fails only when the matrix does not fit in memory
}

void distchord(const TarrayDD &data, TarrayDD &dist, int nrows, int ncols, int &err, bool silent)
{
    const std::vector<char> complete = completerows(data, nrows, ncols);
    const std::vector<double> ss = rowsquares(data, nrows, ncols);
    // Complete rows scaled to unit length once; the distance of two such rows
    // is the Euclidean distance between their scaled forms.
    TarrayDD unit(nrows + 1, ncols + 1);
    for (int i = 1; i <= nrows; ++i)
        if (complete[i] && ss[i] > 0) {
            const double len = std::sqrt(ss[i]);
            for (int k = 1; k <= ncols; ++k)
                unit[i][k] = data[i][k] / len;
        }
    reportdistfailure(fillpairs(dist, nrows, pairshape::symmetric, ncols, [&](int i, int j) -> pairvalue {
        int m = 0;
        if (complete[i] && complete[j]) {
            if (!(ss[i] * ss[j] > 0))
                return {1.0};
            const auto s = pairsums<false, 1>(unit[i], unit[j], ncols, m,
                                              [](auto a, auto b, auto *t) { t[0] = (a - b) * (a - b); });
            return {std::sqrt(s[0])};
        }
        const auto s = pairsums<true, 2>(data[i], data[j], ncols, m, [](auto a, auto b, auto *t) {
            t[0] = a * a;
            t[1] = b * b;
        });
        if (!(s[0] * s[1] > 0))
            return {1.0};
        const double lx = std::sqrt(s[0]), ly = std::sqrt(s[1]);
        const auto e = pairsums<true, 1>(data[i], data[j], ncols, m, [lx, ly](auto a, auto b, auto *t) {
            const auto u = a / lx - b / ly;
            t[0] = u * u;
        });
        return {std::sqrt(e[0])};
    }), err, silent); // fails only when the matrix does not fit in memory
}

namespace {

// Horn's totals of one row over a set of columns: the sum of the positive
// cells and the sum of x ln x over them. Both take the values as they stand,
// so that abundances and cover values, like counts, give an index from 0 to
// 1 (the index does not change when a row is scaled), with identical rows at
// distance 0.
struct horntotals {
    double n = 0;
    double h = 0;
    void add(double x)
    {
        if (x > 0) {
            n += x;
            h += x * std::log(x);
        }
    }
};

double horndistance(const horntotals &ti, const horntotals &tj, double s)
{
    if (ti.n <= 0 || tj.n <= 0)
        return 1.0;
    const double ni = ti.n, nj = tj.n, nij = ni + nj;
    const double den = nij * std::log(nij) - ni * std::log(ni) - nj * std::log(nj);
    return den > 0 ? 1.0 - (s - ti.h - tj.h) / den : 1.0;
}

} // namespace

void disthorn(const TarrayDD &data, TarrayDD &dist, int nrows, int ncols, int &err, bool silent)
{
    if (refusednegativecounts(data, nrows, ncols, err, silent))
        return;
    // Rows are counts. A missing cell leaves its column out of the pair, as
    // for the other measures; the totals of complete rows are found once.
    const std::vector<char> complete = completerows(data, nrows, ncols);
    std::vector<horntotals> totals(nrows + 1);
    for (int i = 1; i <= nrows; ++i)
        if (complete[i])
            for (int k = 1; k <= ncols; ++k)
                totals[i].add(data[i][k]);
    reportdistfailure(fillpairs(dist, nrows, pairshape::symmetric, 20.0 * ncols, [&](int i, int j) -> pairvalue {
        const double *x = data[i], *y = data[j];
        const bool both = complete[i] && complete[j];
        horntotals ti = totals[i], tj = totals[j];
        if (!both)
            ti = tj = {};
        double s = 0;
        for (int k = 1; k <= ncols; ++k) {
            if (!both) {
                if (ismissing(x[k]) || ismissing(y[k]))
                    continue;
                ti.add(x[k]);
                tj.add(y[k]);
            }
            const double sum = x[k] + y[k];
            if (sum > 0)
                s += sum * std::log(sum);
        }
        return {horndistance(ti, tj, s)};
    }), err, silent); // fails only when the matrix does not fit in memory
}

void distmorisita(const TarrayDD &data, TarrayDD &dist, int nrows, int ncols, int &err, bool silent)
{
    if (refusednegativecounts(data, nrows, ncols, err, silent))
        return;
    // The total and the Simpson concentration of each row over its known values.
    const std::vector<char> complete = completerows(data, nrows, ncols);
    std::vector<double> total(nrows + 1, 0.0), lambda(nrows + 1, 0.0);
    for (int i = 1; i <= nrows; ++i) {
        double s = 0, s2 = 0;
        for (int k = 1; k <= ncols; ++k)
            if (!ismissing(data[i][k])) {
                s += data[i][k];
                s2 += data[i][k] * data[i][k];
            }
        total[i] = s;
        lambda[i] = s * s != 0 ? s2 / (s * s) : 0.0;
    }
    reportdistfailure(fillpairs(dist, nrows, pairshape::symmetric, ncols, [&](int i, int j) -> pairvalue {
        int m = 0;
        const double cross = pairsums<1>(data[i], data[j], ncols, complete[i] && complete[j], m,
                                         [](auto a, auto b, auto *t) { t[0] = a * b; })[0];
        const double den = (lambda[i] + lambda[j]) * total[i] * total[j];
        return {den != 0 ? 1.0 - 2.0 * cross / den : 1.0};
    }), err, silent); // fails only when the matrix does not fit in memory
}

namespace {

// What Pearson's r needs of a complete row centred on its mean.
struct centredrow {
    double ss = 0;
    bool constant = true;
};

// 1 - r from the centred cross product and sums of squares; 1 when r is
// undefined (fewer than two values or a constant row).
double correlationdistance(double cxy, double ssx, double ssy, int m, bool constant)
{
    if (m < 2 || constant || !(ssx > 0) || !(ssy > 0))
        return 1.0;
    return 1.0 - correlationofsums(cxy, ssx, ssy);
}

} // namespace

void distcorrelation(const TarrayDD &data, TarrayDD &dist, int nrows, int ncols, int &err, bool silent)
{
    // Pearson's r from values centred on their means (not from raw sums of
    // products, which lose every digit when the values are large and close).
    // Complete rows are centred once.
    const std::vector<char> complete = completerows(data, nrows, ncols);
    TarrayDD centred(nrows + 1, ncols + 1);
    std::vector<centredrow> rows(nrows + 1);
    for (int i = 1; i <= nrows; ++i) {
        if (!complete[i] || ncols == 0)
            continue;
        double s = 0;
        for (int k = 1; k <= ncols; ++k) {
            s += data[i][k];
            rows[i].constant = rows[i].constant && data[i][k] == data[i][1];
        }
        const double mean = s / ncols;
        for (int k = 1; k <= ncols; ++k) {
            centred[i][k] = data[i][k] - mean;
            rows[i].ss += centred[i][k] * centred[i][k];
        }
    }
    reportdistfailure(fillpairs(dist, nrows, pairshape::symmetric, 2.0 * ncols, [&](int i, int j) -> pairvalue {
        if (i == j)
            return {0.0};
        int m = 0;
        if (complete[i] && complete[j]) {
            const double cxy = pairsums<false, 1>(centred[i], centred[j], ncols, m,
                                                  [](auto a, auto b, auto *t) { t[0] = a * b; })[0];
            return {correlationdistance(cxy, rows[i].ss, rows[j].ss, m, rows[i].constant || rows[j].constant)};
        }
        const double *x = data[i], *y = data[j];
        double sx = 0, sy = 0, x0 = 0, y0 = 0;
        bool xconst = true, yconst = true;
        for (int k = 1; k <= ncols; ++k) {
            if (ismissing(x[k]) || ismissing(y[k]))
                continue;
            if (m == 0)
                x0 = x[k], y0 = y[k];
            xconst = xconst && x[k] == x0;
            yconst = yconst && y[k] == y0;
            sx += x[k];
            sy += y[k];
            ++m;
        }
        if (m < 2)
            return {1.0};
        const double mx = sx / m, my = sy / m;
        const auto s = pairsums<true, 3>(x, y, ncols, m, [mx, my](auto a, auto b, auto *t) {
            t[0] = (a - mx) * (b - my);
            t[1] = (a - mx) * (a - mx);
            t[2] = (b - my) * (b - my);
        });
        return {correlationdistance(s[0], s[1], s[2], m, xconst || yconst)};
    }), err, silent); // fails only when the matrix does not fit in memory
}

namespace {

// The midranks of a row with its unknown values replaced by the mean of its
// known ones (0 for a row without any), and the sum of t^3 - t over its
// groups of t tied values, as Spearman's rs needs them.
struct rankedrow {
    TarrayD ranks;
    double ties = 0;
};

rankedrow rankrow(const double *x, int ncols)
{
    double sum = 0;
    int known = 0;
    for (int k = 1; k <= ncols; ++k)
        if (!ismissing(x[k])) {
            sum += x[k];
            ++known;
        }
    const double mean = known > 0 ? sum / known : 0.0;
    TarrayD w(ncols + 1, 0.0), where(ncols + 1, 0.0);
    for (int k = 1; k <= ncols; ++k) {
        w[k] = ismissing(x[k]) ? mean : x[k];
        where[k] = k;
    }
    sortvec2(ncols, w, where);
    rankedrow r;
    rankties(ncols, w, r.ties);
    r.ranks.assign(ncols + 1, 0.0);
    for (int l = 1; l <= ncols; ++l)
        r.ranks[int(where[l])] = w[l];
    return r;
}

} // namespace

void distrho(const TarrayDD &data, TarrayDD &dist, int nrows, int ncols, int &err, bool silent)
{
    // The ranks of a row do not depend on the row it is compared with (the
    // unknowns are filled from the row's own mean), so each row is ranked
    // once and each pair only sums squared rank differences; rs is
    // Spearman's coefficient with the correction for ties.
    std::vector<rankedrow> rows(nrows + 1);
    for (int i = 1; i <= nrows; ++i)
        rows[i] = rankrow(data[i], ncols);
    const double en3n = double(ncols) * ncols * ncols - ncols;
    reportdistfailure(fillpairs(dist, nrows, pairshape::symmetric, ncols, [&](int i, int j) -> pairvalue {
        if (ncols < 2)
            return {1.0};
        const rankedrow &a = rows[i], &b = rows[j];
        const double fac = (1 - a.ties / en3n) * (1 - b.ties / en3n);
        if (fac == 0)
            return {1.0}; // a constant row: rs = 0
        int m = 0;
        const double D = pairsums<false, 1>(a.ranks.data(), b.ranks.data(), ncols, m,
                                            [](auto u, auto v, auto *t) { t[0] = (u - v) * (u - v); })[0];
        const double rs = (1 - (6 / en3n) * (D + (a.ties + b.ties) / 12)) / std::sqrt(fac);
        return {1.0 - rs};
    }), err, silent); // fails only when the matrix does not fit in memory
}

void distmahalanobis(const TarrayDD &data, TarrayDD &dist, int nrows, int ncols, int &err)
{
    // The covariance matrix of the columns over all rows, each pair of
    // columns over the rows that know both.
    std::vector<double> mean(ncols + 1, 0.0);
    for (int k = 1; k <= ncols; ++k) {
        int known = 0;
        for (int i = 1; i <= nrows; ++i)
            if (!ismissing(data[i][k])) {
                mean[k] += data[i][k];
                ++known;
            }
        mean[k] = known > 0 ? mean[k] / known : 0.0;
    }
    TarrayDD inverse(ncols + 1, ncols + 1);
    for (int k1 = 1; k1 <= ncols; ++k1) {
        if (distancecancelled()) {
            dist.setlength(nrows + 1, nrows + 1);
            reportdistfailure(distfailure::cancelled, err, false);
            return;
        }
        for (int k2 = 1; k2 <= ncols; ++k2) {
            double s = 0;
            int c = 0;
            for (int i = 1; i <= nrows; ++i)
                if (!ismissing(data[i][k1]) && !ismissing(data[i][k2])) {
                    s += (data[i][k1] - mean[k1]) * (data[i][k2] - mean[k2]);
                    ++c;
                }
            inverse[k1][k2] = c > 1 ? s / (c - 1) : 0.0;
        }
    }
    const TarrayDD covariance = inverse;
    TarrayDD rhs(ncols + 1, 2);
    int inverr = 0;
    gaussjordan(inverse, ncols, rhs, 1, inverr, false);
    if (inverr == 0 && !invertedwell(covariance, inverse, ncols)) {
        // Rounding left nonzero pivots in a singular covariance matrix (more
        // columns than rows, or columns that sum to a constant): its
        // "inverse" would give distances without meaning.
        shownumericerror(QStringLiteral("Error in Gauss - ill conditioned matrix"));
        inverr = 1;
    }
    if (inverr != 0) {
        dist.setlength(nrows + 1, nrows + 1);
        err = 1;
        return;
    }
    // Row k1 of the transpose holds column k1 of the inverse, contiguous.
    TarrayDD inverseT(ncols + 1, ncols + 1);
    for (int k1 = 1; k1 <= ncols; ++k1)
        for (int k2 = 1; k2 <= ncols; ++k2)
            inverseT[k1][k2] = inverse[k2][k1];
    const distfailure f = fillpairs(dist, nrows, pairshape::symmetric, double(ncols) * ncols, [&](int i, int j) -> pairvalue {
        const double *x = data[i], *y = data[j];
        // The differences over the columns both rows know, 0 elsewhere, so
        // that the quadratic form e' C^-1 e runs over those columns only.
        thread_local std::vector<double> e;
        e.assign(ncols + 1, 0.0);
        int m = 0;
        for (int k = 1; k <= ncols; ++k)
            if (!ismissing(x[k]) && !ismissing(y[k])) {
                e[k] = x[k] - y[k];
                ++m;
            }
        if (m == 0)
            return {0, distfailure::nocommon};
        double Q = 0;
        for (int k1 = 1; k1 <= ncols; ++k1) {
            if (e[k1] == 0)
                continue;
            const double *column = inverseT[k1];
            double w = 0;
            for (int k2 = 1; k2 <= ncols; ++k2)
                w += column[k2] * e[k2];
            Q += e[k1] * w;
        }
        return {std::sqrt(scaletoall(Q, ncols, m))};
    });
    reportdistfailure(f, err, false);
}

namespace {

// Vincenty's inverse method on the WGS84 ellipsoid: the geodesic length in
// metres between two positions in decimal degrees, or NaN when the
// longitude iteration does not settle in 100 rounds.
double vincenty(double lat1, double lon1, double lat2, double lon2)
{
    constexpr double a = 6378137.0, b = 6356752.3142, f = 0.0033528106647474805;
    constexpr double rad = std::numbers::pi / 180.0;
    const double L = (lon2 - lon1) * rad;
    const double u1 = std::atan((1 - f) * std::tan(lat1 * rad)), u2 = std::atan((1 - f) * std::tan(lat2 * rad));
    const double sinU1 = std::sin(u1), cosU1 = std::cos(u1), sinU2 = std::sin(u2), cosU2 = std::cos(u2);
    double lambda = L, sinSigma = 0, cosSigma = 0, sigma = 0, cos2Alpha = 0, cos2SigmaM = 0;
    int rounds = 0;
    for (;;) {
        const double sinLambda = std::sin(lambda), cosLambda = std::cos(lambda);
        const double p = cosU2 * sinLambda, q = cosU1 * sinU2 - sinU1 * cosU2 * cosLambda;
        sinSigma = std::sqrt(p * p + q * q);
        if (sinSigma == 0)
            return 0.0; // the points coincide
        cosSigma = sinU1 * sinU2 + cosU1 * cosU2 * cosLambda;
        sigma = std::atan2(sinSigma, cosSigma);
        const double sinAlpha = cosU1 * cosU2 * sinLambda / sinSigma;
        cos2Alpha = 1 - sinAlpha * sinAlpha;
        cos2SigmaM = cos2Alpha != 0 ? cosSigma - 2 * sinU1 * sinU2 / cos2Alpha : 0.0;
        const double C = f / 16 * cos2Alpha * (4 + f * (4 - 3 * cos2Alpha));
        const double next =
            L + (1 - C) * f * sinAlpha *
                    (sigma + C * sinSigma * (cos2SigmaM + C * cosSigma * (2 * cos2SigmaM * cos2SigmaM - 1)));
        ++rounds;
        const bool settled = std::fabs(next - lambda) <= 1e-12;
        lambda = next;
        if (settled || rounds == 100)
            break;
    }
    if (rounds == 100)
        return std::numeric_limits<double>::quiet_NaN();
    const double u2sq = cos2Alpha * (a * a - b * b) / (b * b);
    const double A = 1 + u2sq / 16384 * (4096 + u2sq * (-768 + u2sq * (320 - 175 * u2sq)));
    const double B = u2sq / 1024 * (256 + u2sq * (-128 + u2sq * (74 - 47 * u2sq)));
    const double c2 = cos2SigmaM * cos2SigmaM;
    const double deltaSigma =
        B * sinSigma *
        (cos2SigmaM + B / 4 * (cosSigma * (2 * c2 - 1) - B / 6 * cos2SigmaM * (4 * sinSigma * sinSigma - 3) * (4 * c2 - 3)));
    return b * A * (sigma - deltaSigma);
}

} // namespace

QString offtheglobe(double lat, double lon)
{
    constexpr double Pole = 90, Turn = 360;
    if (!(std::fabs(lat) <= Pole))
        return QStringLiteral("has the latitude %1, outside -90 to 90 degrees (latitude goes in the first column, "
                              "longitude in the second)")
            .arg(numfmt::floattostr(lat));
    if (!(std::fabs(lon) <= Turn))
        return QStringLiteral("has the longitude %1, outside -360 to 360 degrees").arg(numfmt::floattostr(lon));
    return {};
}

void distgeographic(const TarrayDD &data, TarrayDD &dist, int nrows, int ncols, int &err)
{
    // Refused before any pair: too few columns, or a position not known.
    if (nrows > 0 && (ncols < 2 || data.cols() < 3)) {
        dist.setlength(nrows + 1, nrows + 1);
        reportdistfailure(distfailure::nocoordinates, err, false);
        return;
    }
    for (int i = 1; i <= nrows; ++i)
        if (ismissing(data[i][1]) || ismissing(data[i][2])) {
            dist.setlength(nrows + 1, nrows + 1);
            reportdistfailure(distfailure::missingcoordinate, err, false);
            return;
        }
    // A position off the globe (the two columns swapped, a projected
    // coordinate in metres) would still give a distance, and a wrong one.
    for (int i = 1; i <= nrows; ++i)
        if (const QString why = offtheglobe(data[i][1], data[i][2]); !why.isEmpty()) {
            dist.setlength(nrows + 1, nrows + 1);
            err = 1;
            shownumericerror(QStringLiteral("Row %1 %2").arg(i).arg(why));
            return;
        }
    const distfailure f = fillpairs(dist, nrows, pairshape::full, 200.0, [&](int i, int j) -> pairvalue {
        const double d = vincenty(data[i][1], data[i][2], data[j][1], data[j][2]);
        return {d, std::isnan(d) ? distfailure::quiet : distfailure::none};
    });
    reportdistfailure(f, err, false);
    if (f != distfailure::quiet)
        return;
    // The holes of the matrix are named, so that a global data set does not
    // lose distances without a word.
    QStringList unsettled;
    for (int i = 1; i <= nrows; ++i)
        for (int j = i + 1; j <= nrows; ++j)
            if (std::isnan(dist[i][j]))
                unsettled << QStringLiteral("%1 and %2").arg(i).arg(j);
    shownumericerror(QStringLiteral("The distance of %1 is NA (rows %2): the points are antipodal or nearly so, "
                                    "where the geodesic is not found")
                         .arg(platform::counted(unsettled.size(), "pair"), platform::someNames(unsettled)));
}

void simeuclidean(const TarrayDD &data, TarrayDD &dist, int nrows, int ncols, int &err)
{
    similaritymatrix(simindex::euclidean, data, dist, nrows, ncols, err, false);
}

void simmanhattan(const TarrayDD &data, TarrayDD &dist, int nrows, int ncols, int &err)
{
    similaritymatrix(simindex::manhattan, data, dist, nrows, ncols, err, false);
}

void simgower(const TarrayDD &data, TarrayDD &dist, int nrows, int ncols, int &err, bool silent)
{
    similaritymatrix(simindex::gower, data, dist, nrows, ncols, err, silent);
}

void simchord(const TarrayDD &data, TarrayDD &dist, int nrows, int ncols, int &err, bool silent)
{
    similaritymatrix(simindex::chord, data, dist, nrows, ncols, err, silent);
}

void simbraycurtis(const TarrayDD &data, TarrayDD &dist, int nrows, int ncols, int &err, bool silent)
{
    similaritymatrix(simindex::braycurtis, data, dist, nrows, ncols, err, silent);
}

void simcosine(const TarrayDD &data, TarrayDD &dist, int nrows, int ncols, int &err, bool silent)
{
    similaritymatrix(simindex::cosine, data, dist, nrows, ncols, err, silent);
}

void simhorn(const TarrayDD &data, TarrayDD &dist, int nrows, int ncols, int &err, bool silent)
{
    similaritymatrix(simindex::horn, data, dist, nrows, ncols, err, silent);
}

void simmorisita(const TarrayDD &data, TarrayDD &dist, int nrows, int ncols, int &err, bool silent)
{
    similaritymatrix(simindex::morisita, data, dist, nrows, ncols, err, silent);
}

void simcorrelation(const TarrayDD &data, TarrayDD &dist, int nrows, int ncols, int &err, bool silent)
{
    similaritymatrix(simindex::correlation, data, dist, nrows, ncols, err, silent);
}
