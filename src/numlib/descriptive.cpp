#include "numlib/descriptive.h"

#include "numlib/powerscale.h"
#include "numlib/rounding.h"

#include <algorithm>
#include <cassert>
#include <cfloat>
#include <cstdint>
#include <cmath>
#include <numeric>
#include <limits>
#include <utility>

TarrayD presentvalues(const TarrayD &v, TarrayD *rows)
{
    TarrayD values(1, 0);
    if (rows)
        rows->assign(1, 0);
    for (size_t i = 1; i < v.size(); ++i)
        if (!ismissing(v[i])) {
            values.push_back(v[i]);
            if (rows)
                rows->push_back(static_cast<double>(i));
        }
    return values;
}

namespace {

// Heapsort of a[1..n]; with Carry, b[1..n] makes every move that a makes.
// Which of several equal keys ends where is part of the contract, so the
// sift-down below must stay exactly as it is.
template <bool Carry> void heapsort(int n, double *a, double *b)
{
    if (n < 2)
        return;
    int l = n / 2 + 1;
    int ir = n;
    for (;;) {
        double t, tb = 0;
        if (l > 1) {
            --l;
            t = a[l];
            if constexpr (Carry)
                tb = b[l];
        } else {
            t = a[ir];
            a[ir] = a[1];
            if constexpr (Carry) {
                tb = b[ir];
                b[ir] = b[1];
            }
            if (--ir == 1) {
                a[1] = t;
                if constexpr (Carry)
                    b[1] = tb;
                return;
            }
        }
        int i = l;
        int j = l + l;
        while (j <= ir) {
            if (j < ir && a[j] < a[j + 1])
                ++j;
            if (t < a[j]) {
                a[i] = a[j];
                if constexpr (Carry)
                    b[i] = b[j];
                i = j;
                j += j;
            } else {
                j = ir + 1;
            }
        }
        a[i] = t;
        if constexpr (Carry)
            b[i] = tb;
    }
}

int lengthOf(const TarrayD &v) { return v.empty() ? 0 : int(v.size()) - 1; }

} // namespace

void sortvec(int n, TarrayD &a)
{
    assert(n < int(a.size()));
    heapsort<false>(n, a.data(), nullptr);
}

bool sortvecstoppable(int n, std::span<double> a, const std::function<bool()> &stop)
{
    assert(n < int(a.size()));
    constexpr int Piece = 1 << 16;
    double *const v = a.data() + 1;
    for (int from = 0; from < n; from += Piece) {
        std::sort(v + from, v + std::min(n, from + Piece));
        if (stop())
            return false;
    }
    for (int64_t width = Piece; width < n; width *= 2)
        for (int64_t from = 0; from + width < n; from += 2 * width) {
            std::inplace_merge(v + from, v + from + width, v + std::min<int64_t>(n, from + 2 * width));
            if (stop())
                return false;
        }
    return true;
}

void sortvec2(int n, TarrayD &a, TarrayD &b)
{
    assert(n < int(a.size()) && n < int(b.size()));
    heapsort<true>(n, a.data(), b.data());
}

double selectkth(int k, int n, std::span<double> a)
{
    assert(k >= 1 && k <= n && n < int(a.size()));
    int l = 1;
    int ir = n;
    for (;;) {
        if (ir <= l + 1) {
            if (ir == l + 1 && a[ir] < a[l])
                std::swap(a[l], a[ir]);
            return a[k];
        }
        const int mid = (l + ir) / 2;
        std::swap(a[mid], a[l + 1]);
        if (a[l + 1] > a[ir])
            std::swap(a[l + 1], a[ir]);
        if (a[l] > a[ir])
            std::swap(a[l], a[ir]);
        if (a[l + 1] > a[l])
            std::swap(a[l + 1], a[l]);
        int i = l + 1;
        int j = ir;
        const double pivot = a[l];
        for (;;) {
            do
                ++i;
            while (a[i] < pivot);
            do
                --j;
            while (a[j] > pivot);
            if (j < i)
                break;
            std::swap(a[i], a[j]);
        }
        a[l] = a[j];
        a[j] = pivot;
        if (j >= k)
            ir = j - 1;
        if (j <= k)
            l = i;
    }
}

void rankties(int n, TarrayD &w, double &s, double tolerance)
{
    s = 0;
    const auto tied = [tolerance](double first, double next) { return next == first || next - first <= tolerance; };
    int j = 1;
    while (j < n) {
        if (!tied(w[j], w[j + 1])) {
            w[j] = j;
            ++j;
        } else {
            int jt = j + 1;
            while (jt <= n && tied(w[j], w[jt]))
                ++jt;
            const double rank = 0.5 * (j + jt - 1);
            for (int ji = j; ji <= jt - 1; ++ji)
                w[ji] = rank;
            const double t = jt - j;
            s += t * t * t - t;
            j = jt;
        }
    }
    if (j == n)
        w[n] = n;
}

namespace {

// The moments of the present values of v, formed on the values divided by a
// power of two near their largest magnitude: exact, so the figures are those
// of the plain sums, yet values near the largest double give no overflow.
struct ScaledMoments {
    int count = 0;
    double scale = 1;   // a power of two
    double sum = 0;     // of the scaled values
    double mean = 0;    // of the scaled values
    double ss = 0;      // sum of squared deviations of the scaled values
    bool equal = true;  // every present value equal to the first
};

ScaledMoments scaledmoments(const TarrayD &v)
{
    ScaledMoments m;
    double largest = 0, first = 0;
    for (size_t i = 1; i < v.size(); ++i)
        if (!ismissing(v[i])) {
            if (m.count++ == 0)
                first = v[i];
            else if (v[i] != first)
                m.equal = false;
            largest = std::max(largest, std::fabs(v[i]));
        }
    if (m.count == 0)
        return m;
    m.scale = powerabove(largest);
    // Compensated (Neumaier) summation: what a large term cancels away of a
    // small one (5 beside -1e308 - 1e308, then + 2e308) is carried apart.
    double carried = 0;
    for (size_t i = 1; i < v.size(); ++i)
        if (!ismissing(v[i])) {
            const double x = v[i] / m.scale, t = m.sum + x;
            carried += std::fabs(m.sum) >= std::fabs(x) ? (m.sum - t) + x : (x - t) + m.sum;
            m.sum = t;
        }
    m.sum += carried;
    // Equal values have themselves as mean, so that they centre to exactly 0.
    m.mean = m.equal ? first / m.scale : m.sum / m.count;
    if (m.equal)
        return m;
    for (size_t i = 1; i < v.size(); ++i)
        if (!ismissing(v[i])) {
            const double d = v[i] / m.scale - m.mean;
            m.ss += d * d;
        }
    return m;
}

// The sums of the third and fourth powers of the standardised elements of v,
// every element taken (as skewvec and kurtvec take them); false when the
// values do not vary.
bool standardisedpowersums(const TarrayD &v, double &sum3, double &sum4)
{
    const ScaledMoments m = scaledmoments(v);
    sum3 = sum4 = 0;
    if (m.equal || m.count < 2)
        return false;
    const double s = std::sqrt(m.ss / (m.count - 1));
    for (size_t i = 1; i < v.size(); ++i) {
        const double z = (v[i] / m.scale - m.mean) / s;
        sum3 += z * z * z;
        sum4 += z * z * z * z;
    }
    return true;
}

} // namespace

bool allequal(const TarrayD &v)
{
    const double *first = nullptr;
    for (size_t i = 1; i < v.size(); ++i)
        if (!ismissing(v[i])) {
            if (!first)
                first = &v[i];
            else if (v[i] != *first)
                return false;
        }
    return true;
}

bool allequal(const double *first, const double *last)
{
    return std::all_of(first, last, [first](double x) { return x == *first; });
}

bool negligible(double value, double scale, double tolerance)
{
    return std::fabs(value) <= tolerance * std::fabs(scale);
}

bool spreadwithinrounding(double spread, double largest) { return std::fabs(spread) <= valuerounding(largest); }

double zerowithinrounding(double value, double scale, int n)
{
    return negligible(value, scale, 4 * n * DBL_EPSILON) ? 0.0 : value;
}

bool fittedexactly(double rss, double spread, int n, double largest)
{
    // Compared as root mean squares beside largest, which may be near the
    // largest double.
    return negligible(rss, spread, 1e-20) || std::sqrt(rss / n) <= 16 * DBL_EPSILON * largest;
}

double sumvec(const TarrayD &v)
{
    const ScaledMoments m = scaledmoments(v);
    return m.sum * m.scale;
}

double meanvec(const TarrayD &v)
{
    const ScaledMoments m = scaledmoments(v);
    return m.mean * m.scale;
}

double weightedmeanvec(const TarrayD &v, const TarrayD &w)
{
    const ScaledMoments m = scaledmoments(v);
    if (m.equal)
        return m.mean * m.scale;
    double sum = 0, total = 0;
    for (size_t i = 1; i < v.size(); ++i)
        if (!ismissing(v[i])) {
            sum += w[i] * (v[i] / m.scale);
            total += w[i];
        }
    return sum / total * m.scale;
}

double variancevec(const TarrayD &v)
{
    const ScaledMoments m = scaledmoments(v);
    return m.count >= 2 ? m.ss / (m.count - 1) * m.scale * m.scale : 0;
}

double stdevvec(const TarrayD &v)
{
    const ScaledMoments m = scaledmoments(v);
    return m.count >= 2 ? std::sqrt(m.ss / (m.count - 1)) * m.scale : 0;
}

double stdevvec(const TarrayD &v, int n) { return stdevvec(TarrayD(v.begin(), v.begin() + n + 1)); }

double medianvec(const TarrayD &v)
{
    const int n = lengthOf(v);
    if (n < 1)
        return NaN;
    TarrayD copy(v);
    if (n % 2 == 0) {
        const double lower = selectkth(n / 2, n, copy);
        return std::midpoint(lower, selectkth(n / 2 + 1, n, copy));
    }
    return selectkth((n + 1) / 2, n, copy);
}

double skewvec(const TarrayD &v)
{
    const int n = lengthOf(v);
    double sum3, sum4;
    if (n <= 2 || !standardisedpowersums(v, sum3, sum4))
        return 0;
    return double(n) / ((n - 1.0) * (n - 2.0)) * sum3;
}

double kurtvec(const TarrayD &v)
{
    const double n = lengthOf(v);
    double sum3, sum4;
    if (!standardisedpowersums(v, sum3, sum4))
        return 0;
    if (n <= 3)
        return sum4 / n - 3;
    return n * (n + 1) / ((n - 1) * (n - 2) * (n - 3)) * sum4 - 3 * (n - 1) * (n - 1) / ((n - 2) * (n - 3));
}

double geomeanvec(const TarrayD &v)
{
    const int n = lengthOf(v);
    if (n < 1)
        return NaN;
    double sum = 0;
    for (int i = 1; i <= n; ++i) {
        if (!(v[i] > 0))
            return NaN;
        sum += std::log(v[i]);
    }
    return std::exp(sum / n);
}

double percentilevec(const TarrayD &v, double p)
{
    const int n = lengthOf(v);
    if (n < 1)
        return NaN;
    const double pos = (n + 1) * p;
    const double f = std::floor(pos);
    if (f <= 0)
        return v[1];
    if (f >= n)
        return v[n];
    const int k = int(f);
    return interpolate(v[k], v[k + 1], pos - f);
}

double interpolate(double a, double b, double f)
{
    const double between = a + f * (b - a);
    return std::isfinite(between) || !std::isfinite(a) || !std::isfinite(b) ? between : (1 - f) * a + f * b;
}

double correlationofsums(double sxy, double sxx, double syy, double undefined)
{
    if (!(sxx > 0) || !(syy > 0))
        return undefined;
    return std::clamp(sxy / std::sqrt(sxx) / std::sqrt(syy), -1.0, 1.0);
}

double covariancevec(const TarrayD &x, const TarrayD &y, int n)
{
    // Two passes over the complete pairs, each value centred on its mean as
    // meanvec forms it (equal values on themselves) and scaled by a power of
    // two: equal values in either vector give exactly 0, where the one-pass
    // sum of products less the product of sums leaves rounding that ten 0.1s
    // turn into a covariance, and no product overflows.
    TarrayD cx(1, 0), cy(1, 0);
    for (int i = 1; i <= n; ++i)
        if (!ismissing(x[i]) && !ismissing(y[i])) {
            cx.push_back(x[i]);
            cy.push_back(y[i]);
        }
    const int c = int(cx.size()) - 1;
    if (c < 2)
        return NaN;
    const ScaledMoments mx = scaledmoments(cx), my = scaledmoments(cy);
    double s = 0;
    for (int i = 1; i <= c; ++i)
        s += (cx[i] / mx.scale - mx.mean) * (cy[i] / my.scale - my.mean);
    return s / (c - 1) * mx.scale * my.scale;
}

double normscoremedian(int i, int n)
{
    if (i == 1)
        return 1 - std::pow(0.5, 1.0 / n);
    if (i == n)
        return std::pow(0.5, 1.0 / n);
    return (i - 0.3175) / (n + 0.365);
}
