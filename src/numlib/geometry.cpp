#include "numlib/geometry.h"

#include "numlib/descriptive.h"
#include "numlib/fourierkernel.h"
#include "numlib/powerscale.h"
#include "numlib/specfunc.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <functional>
#include <limits>
#include <unordered_set>
#include <utility>

void linefit(const TarrayD &x, const TarrayD &y, int ndata, const TarrayD &sig, int mwt, double &a, double &b,
             double &siga, double &sigb, double &chi2, double &q, bool zero, bool &err)
{
    const bool weighted = mwt != 0;
    const auto complete = [&](int i) { return !ismissing(x[i]) && !ismissing(y[i]); };
    const auto weight = [&](int i) { return weighted ? 1 / (sig[i] * sig[i]) : 1.0; };
    err = false;
    b = 0;

    // The means are summed about the first complete point, so that x or y
    // far from zero (seconds at -7.3e9) keep the digits of their spread.
    double sx = 0, sy = 0, ss = 0, sxx = 0, sxy = 0;
    int m = 0;
    // Decided on the values: equal x with decimals leave a rounding error in
    // their sum of squares about the mean.
    bool equalx = true, equaly = true;
    double firstx = 0, firsty = 0;
    for (int i = 1; i <= ndata; ++i) {
        if (!complete(i))
            continue;
        if (m == 0) {
            firstx = x[i];
            firsty = y[i];
        }
        equalx = equalx && x[i] == firstx;
        equaly = equaly && y[i] == firsty;
        const double w = weight(i);
        sx += (x[i] - firstx) * w;
        sy += (y[i] - firsty) * w;
        ss += w;
        sxx += x[i] * x[i] * w;
        sxy += x[i] * y[i] * w;
        ++m;
    }
    if (ss == 0) {
        err = true;
        return;
    }

    // y centred on its (weighted) mean as well, which leaves the slope as it
    // is; equal y on themselves, so that their slope is exactly 0 and their
    // intercept their value (0.7 would otherwise get a slope of 1e-17).
    const double xcentre = firstx + sx / ss, ycentre = equaly ? firsty : firsty + sy / ss;
    double st2 = 0;
    for (int i = 1; i <= ndata; ++i) {
        if (!complete(i))
            continue;
        const double s = weighted ? sig[i] : 1.0;
        const double t = (x[i] - xcentre) / s;
        st2 += t * t;
        b += t * (y[i] - ycentre) / s;
    }
    if (equalx) {
        err = true;
        return;
    }

    if (zero) {
        a = 0;
        b = sxy / sxx;
        siga = 0;
    } else {
        b /= st2;
        a = ycentre - xcentre * b;
        siga = std::sqrt(1 / ss + xcentre * xcentre / st2);
        sigb = std::sqrt(1 / st2);
    }

    // The residuals about the centres: a + b x far from zero would cancel
    // the digits of the scatter.
    chi2 = 0;
    for (int i = 1; i <= ndata; ++i) {
        if (!complete(i))
            continue;
        const double e = zero ? y[i] - b * x[i] : (y[i] - ycentre) - b * (x[i] - xcentre);
        const double r = e / (weighted ? sig[i] : 1.0);
        chi2 += r * r;
    }

    // Two points leave no degrees of freedom for the scatter about the line.
    if (weighted) {
        q = m > 2 ? GAMMQ((m - 2) / 2.0, chi2 / 2) : NaN;
        if (zero)
            sigb = 0;
    } else {
        q = 1;
        if (zero) {
            // As lm(y ~ 0 + x): the scatter about the line has m - 1 degrees of freedom.
            sigb = m > 1 ? std::sqrt(chi2 / ((m - 1) * sxx)) : NaN;
        } else {
            const double sigdat = m > 2 ? std::sqrt(chi2 / (m - 2)) : NaN;
            siga *= sigdat;
            sigb *= sigdat;
        }
    }
}

bool fillcolumnmean(TarrayDD &m, int rows, int j)
{
    TarrayD column(rows + 1);
    bool any = false;
    for (int i = 1; i <= rows; ++i) {
        column[i] = m[i][j];
        any = any || !ismissing(column[i]);
    }
    if (!any)
        return false;
    const double mean = meanvec(column);
    for (int i = 1; i <= rows; ++i)
        if (ismissing(m[i][j]))
            m[i][j] = mean;
    return true;
}

bool fillcolmeans(TarrayDD &m)
{
    const int rows = m.rows() - 1;
    for (int j = 1; j < int(m.cols()); ++j)
        if (!fillcolumnmean(m, rows, j))
            for (int i = 1; i <= rows; ++i)
                m[i][j] = NaN;
    return true;
}

void interpmissing(TarrayD &v)
{
    const int n = int(v.size()) - 1;
    if (n < 1)
        return;
    if (ismissing(v[1])) {
        int k = 2;
        while (k <= n && ismissing(v[k]))
            ++k;
        if (k > n)
            return;
        for (int i = 1; i < k; ++i)
            v[i] = v[k];
    }
    if (ismissing(v[n])) {
        int k = n - 1;
        while (ismissing(v[k]))
            --k;
        for (int i = k + 1; i <= n; ++i)
            v[i] = v[k];
    }
    int i = 2;
    while (i < n) {
        if (!ismissing(v[i])) {
            ++i;
            continue;
        }
        int j = i;
        while (ismissing(v[j + 1]))
            ++j;
        const double before = v[i - 1], after = v[j + 1];
        for (int l = i; l <= j; ++l)
            v[l] = before + (l - i + 1) * (after - before) / (j - i + 2);
        i = j + 1;
    }
}

double detrendvec(const TarrayD &x, TarrayD &y, int n)
{
    double sx = 0, sy = 0;
    for (int i = 1; i <= n; ++i) {
        sx += x[i];
        sy += y[i];
    }
    // Sums of products about both means: values far from zero (1e11 + a few
    // units) leave the slope and the residuals of their spread, not of their
    // offset. The deviations are divided by powers of two near their largest,
    // so that squares and products of times or values in units of 1e150 or
    // 1e-150 neither overflow nor fall below the normal doubles; the slope
    // stays in those scaled units, as in other units of x and y it may not be
    // a double.
    const double xm = sx / n, ym = sy / n;
    double xspread = 0, yspread = 0;
    for (int i = 1; i <= n; ++i) {
        xspread = std::max(xspread, std::fabs(x[i] - xm));
        yspread = std::max(yspread, std::fabs(y[i] - ym));
    }
    const double xunit = powerabove(xspread), yunit = powerabove(yspread);
    double sxx = 0, sxy = 0;
    for (int i = 1; i <= n; ++i) {
        const double dx = (x[i] - xm) / xunit;
        sxx += dx * dx;
        sxy += dx * ((y[i] - ym) / yunit);
    }
    const double slope = sxy / sxx; // of y / yunit on x / xunit
    // The rounding of the stored values: of y, and of x carried by the slope.
    double largest = 0, residual = 0;
    for (int i = 1; i <= n; ++i) {
        largest = std::max(largest, std::fabs(y[i]) + std::fabs(slope * (x[i] / xunit)) * yunit);
        y[i] = (y[i] - ym) - slope * ((x[i] - xm) / xunit) * yunit;
        if (!(std::fabs(y[i]) <= residual)) // and NaN stays NaN
            residual = std::fabs(y[i]);
    }
    // A series on a line to within rounding (ten of 0.1, or 0.1 t) leaves
    // residuals of noise where whole numbers leave 0: they are 0.
    if (negligible(residual, largest, 4 * n * DBL_EPSILON))
        std::fill(y.begin() + 1, y.begin() + n + 1, 0.0);
    return largest;
}

bool insideconvex(double x, double y, const TarrayD &px, const TarrayD &py)
{
    const int n = int(px.size()) - 1;
    for (int i = 1; i <= n; ++i) {
        const int j = i < n ? i + 1 : 1;
        if ((px[j] - x) * (py[i] - y) - (px[i] - x) * (py[j] - y) > 0)
            return false;
    }
    return true;
}

namespace {

// The distinct points with both coordinates present, in input order.
void distinctPoints(const TarrayD &x, const TarrayD &y, TarrayD &px, TarrayD &py)
{
    struct Hash {
        size_t operator()(const std::pair<double, double> &p) const
        {
            return std::hash<double>()(p.first) * 31 + std::hash<double>()(p.second);
        }
    };
    std::unordered_set<std::pair<double, double>, Hash> seen;
    const int n = int(x.size()) - 1;
    seen.reserve(size_t(std::max(n, 0)));
    px.assign(1, 0);
    py.assign(1, 0);
    for (int j = 1; j <= n; ++j) {
        if (ismissing(x[j]) || ismissing(y[j]))
            continue;
        // Adding 0 makes -0 and +0 one key; a NaN equals nothing, so it is never a repeat.
        const bool comparable = !std::isnan(x[j]) && !std::isnan(y[j]);
        if (comparable && !seen.insert({x[j] + 0.0, y[j] + 0.0}).second)
            continue;
        px.push_back(x[j]);
        py.push_back(y[j]);
    }
}

// Gift wrapping over px, py[1..l].
class GiftWrap {
public:
    GiftWrap(const TarrayD &px, const TarrayD &py) : px_(px), py_(py), l_(int(px.size()) - 1) {}

    // The first point f, in input order, with no point strictly to the
    // right of the ray from c through f; 0 when there is none. The most
    // clockwise point found in one pass rejects nearly every other candidate
    // at once; the full test decides the rest.
    int successor(int c) const
    {
        int extreme = 0;
        for (int w = 1; w <= l_; ++w)
            if (w != c && (extreme == 0 || cross(c, extreme, w) < 0))
                extreme = w;
        for (int f = 1; f <= l_; ++f) {
            if (f == c || (extreme != f && cross(c, f, extreme) < 0))
                continue;
            if (noPointToTheRight(c, f))
                return f;
        }
        return 0;
    }

private:
    // Negative when w lies to the right of the ray from c through f.
    double cross(int c, int f, int w) const
    {
        return (px_[f] - px_[c]) * (py_[w] - py_[c]) - (px_[w] - px_[c]) * (py_[f] - py_[c]);
    }
    bool noPointToTheRight(int c, int f) const
    {
        for (int w = 1; w <= l_; ++w)
            if (w != f && w != c && cross(c, f, w) < 0)
                return false;
        return true;
    }

    const TarrayD &px_, &py_;
    int l_;
};

} // namespace

void convexhull(const TarrayD &x, const TarrayD &y, TarrayD &hx, TarrayD &hy)
{
    TarrayD px, py;
    distinctPoints(x, y, px, py);
    const int l = int(px.size()) - 1;
    hx.assign(1, 0);
    hy.assign(1, 0);
    if (l < 1)
        return;

    int start = 1;
    for (int k = 2; k <= l; ++k)
        if (py[k] < py[start])
            start = k;
    hx.push_back(px[start]);
    hy.push_back(py[start]);

    const GiftWrap wrap(px, py);
    int c = start;
    for (int step = 0; step < l; ++step) {
        const int f = wrap.successor(c);
        if (f == 0 || f == start)
            break;
        hx.push_back(px[f]);
        hy.push_back(py[f]);
        c = f;
    }
}

namespace {

// Twice the signed area of the triangle o, a, b: positive when it turns
// counter-clockwise.
double turn(const TarrayD &px, const TarrayD &py, int o, int a, int b)
{
    return (px[a] - px[o]) * (py[b] - py[o]) - (py[a] - py[o]) * (px[b] - px[o]);
}

// The corners of the hull of the points `order` (sorted by x, then y),
// counter-clockwise from the first, collinear points left out.
std::vector<int> monotonechain(const TarrayD &px, const TarrayD &py, const std::vector<int> &order)
{
    if (order.size() < 2)
        return order;
    std::vector<int> h;
    h.reserve(order.size() + 1);
    auto sweep = [&](auto first, auto last, size_t floor) {
        for (auto it = first; it != last; ++it) {
            while (h.size() > floor && turn(px, py, h[h.size() - 2], h.back(), *it) <= 0)
                h.pop_back();
            h.push_back(*it);
        }
    };
    sweep(order.begin(), order.end(), 1);
    sweep(order.rbegin() + 1, order.rend(), h.size());
    h.pop_back(); // the first corner again
    return h;
}

} // namespace

void convexhullsorted(const TarrayD &x, const TarrayD &y, TarrayD &hx, TarrayD &hy)
{
    TarrayD px, py;
    distinctPoints(x, y, px, py);
    hx.assign(1, 0);
    hy.assign(1, 0);
    std::vector<int> order;
    int start = 0;
    for (int k = 1; k < int(px.size()); ++k)
        if (std::isfinite(px[k]) && std::isfinite(py[k])) {
            order.push_back(k);
            if (start == 0 || py[k] < py[start])
                start = k;
        }
    if (order.empty())
        return;
    std::sort(order.begin(), order.end(), [&](int a, int b) { return px[a] < px[b] || (px[a] == px[b] && py[a] < py[b]); });
    std::vector<int> h = monotonechain(px, py, order);
    auto at = std::find(h.begin(), h.end(), start);
    if (at == h.end() && h.size() >= 3) {
        // The start lies on the bottom edge, which runs from the lowest
        // leftmost corner to the next one.
        const auto lowest = std::min_element(h.begin(), h.end(), [&](int a, int b) {
            return py[a] < py[b] || (py[a] == py[b] && px[a] < px[b]);
        });
        at = h.insert(lowest + 1, start);
    }
    if (at != h.end())
        std::rotate(h.begin(), at, h.end());
    for (const int k : h) {
        hx.push_back(px[k]);
        hy.push_back(py[k]);
    }
}

void bitreverse(TarrayD &data, int n) { fftbitreversal(data.data(), n); }

void fftcomplex(TarrayD &data, int nn, bool flag)
{
    const int n = 2 * nn;
    bitreverse(data, n);
    fftbutterflies(data.data(), n, flag ? 1 : -1, 6.283185307179586);
    const double scale = flag ? 1.0 / n : 2.0;
    for (int i = 0; i < n; ++i)
        data[i] *= scale;
}
