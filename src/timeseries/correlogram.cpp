#include "timeseries/correlogram.h"

#include "numlib/descriptive.h"
#include "numlib/parallel.h"
#include "numlib/specfunc.h"

#include <algorithm>
#include <cmath>

namespace correlogram {

// A series with its missing cells as 0 and the presence mask beside it, so
// that the lag loops run without a branch per pair.
struct Masked {
    std::vector<double> value, present; // from 0
};

Masked masked(const TarrayD &y, int n)
{
    Masked m{std::vector<double>(size_t(n), 0.0), std::vector<double>(size_t(n), 0.0)};
    for (int i = 0; i < n && i + 1 < int(y.size()); ++i)
        if (!ismissing(y[i + 1])) {
            m.value[size_t(i)] = y[i + 1];
            m.present[size_t(i)] = 1;
        }
    return m;
}

struct StretchSums {
    double count = 0, sxy = 0, sxx = 0, syy = 0;
};

// The sums of two stretches of len values, x from px and y from py. With
// joint, only the pairs with both values present count, and the means are
// theirs; otherwise each stretch has its own present values and mean, and
// only the products need both.
StretchSums stretchsums(const double *x, const double *px, const double *y, const double *py, int len, bool joint)
{
    // The means are taken of the values less one of them (x0, y0): a
    // stretch of equal values (twelve 0.1) then has a mean of exactly 0 about
    // it and no sum of squares, where the plain mean's rounding would give
    // them a correlation of 1.
    const auto firstcounted = [&](const double *v, const double *pv, const double *pother) {
        for (int i = 0; i < len; ++i)
            if (pv[i] != 0 && (!joint || pother[i] != 0))
                return v[i];
        return 0.0;
    };
    const double x0 = firstcounted(x, px, py), y0 = firstcounted(y, py, px);
    double sx = 0, nx = 0, sy = 0, ny = 0, pairs = 0;
    for (int i = 0; i < len; ++i) {
        const double both = px[i] * py[i];
        const double wx = joint ? both : px[i], wy = joint ? both : py[i];
        sx += wx * (x[i] - x0);
        nx += wx;
        sy += wy * (y[i] - y0);
        ny += wy;
        pairs += both;
    }
    StretchSums s;
    s.count = pairs;
    if (nx == 0 || ny == 0)
        return s;
    const double a = x0 + sx / nx, b = y0 + sy / ny;
    for (int i = 0; i < len; ++i) {
        const double both = px[i] * py[i];
        const double wx = joint ? both : px[i], wy = joint ? both : py[i];
        const double dx = x[i] - a, dy = y[i] - b;
        s.sxy += both * dx * dy;
        s.sxx += wx * dx * dx;
        s.syy += wy * dy * dy;
    }
    return s;
}

double stretchcorrelation(const StretchSums &s)
{
    return correlationofsums(s.sxy, s.sxx, s.syy, NaN);
}

// The two-tailed p of r from m pairs (1 when m - 2 < 1).
double stretchcorrelationp(double r, double m)
{
    const double df = m - 2;
    if (std::isnan(r))
        return NaN;
    if (df <= 0)
        return 1;
    if (r * r >= 1)
        return 0;
    const double t = r * std::sqrt(df / (1 - r * r));
    return betai(df / 2, 0.5, df / (df + t * t));
}

} // namespace correlogram

using namespace correlogram;

TarrayD autocorr(const TarrayD &y, int n, int rn)
{
    const Masked m = masked(y, n);
    TarrayD r(size_t(std::max(rn, 0)) + 1, 0.0);
    parallelpieces(rn, 3.0 * double(n) * rn, [&](int k) {
        const int len = n - k;
        r[size_t(k) + 1] = stretchcorrelation(stretchsums(m.value.data(), m.present.data(), m.value.data() + k,
                                                   m.present.data() + k, len, false));
    });
    return r;
}

bool autocorrcolumns(const Tcolumns &columns, Autocorrelograms &result, QString &message)
{
    const auto &cols = columns.columnlist;
    result = Autocorrelograms{};
    for (const Tcolumn &c : cols)
        if (variancevec(c.vec) == 0) {
            message = QStringLiteral("Zero variance in column");
            return false;
        }
    result.lengths.assign(cols.size() + 1, 0);
    result.r.resize(cols.size() + 1);
    result.band.resize(cols.size() + 1);
    for (size_t j = 1; j <= cols.size(); ++j) {
        const Tcolumn &c = cols[j - 1];
        const int h = c.nall / 2;
        result.lengths[j] = h;
        result.cmax = std::max(result.cmax, h);
        result.r[j] = autocorr(c.vec, c.nall, h);
        result.band[j].assign(size_t(h) + 1, 0.0);
        // r at lag k correlates n - k pairs: white noise stays within
        // 1.96 / sqrt(n - k) in 95 % of series.
        for (int k = 0; k < h; ++k)
            result.band[j][size_t(k) + 1] = 1.96 / std::sqrt(double(c.nall - k));
    }
    return true;
}

Crosscorrelogram crosscorr(const TarrayD &y1, const TarrayD &y2, int nv1, int nv2, int rn)
{
    const Masked m1 = masked(y1, nv1), m2 = masked(y2, nv2);
    Crosscorrelogram c{TarrayD(size_t(2 * rn) + 2, 0.0), TarrayD(size_t(2 * rn) + 2, 1.0)};
    c.r[0] = c.p[0] = 0;
    parallelpieces(2 * rn + 1, 3.0 * double(std::max(nv1, nv2)) * (2 * rn + 1), [&](int piece) {
        const int lag = piece - rn;
        // t runs over 1 <= t <= nv2 and 1 <= t + lag <= nv1 (0-based below).
        const int first = std::max(0, -lag), last = std::min(nv2, nv1 - lag) - 1;
        const size_t at = size_t(piece) + 1;
        if (last < first)
            return;
        const StretchSums s = stretchsums(m1.value.data() + first + lag, m1.present.data() + first + lag,
                                          m2.value.data() + first, m2.present.data() + first, last - first + 1, true);
        if (s.count == 0)
            return;
        c.r[at] = stretchcorrelation(s);
        c.p[at] = std::isnan(c.r[at]) ? NaN : stretchcorrelationp(c.r[at], s.count);
    });
    return c;
}
