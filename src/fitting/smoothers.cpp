/*
 * Smooths a series held at 1..n with the method that smoothseries selects. The moving average, the
 * Gaussian and Savitzky-Golay share weightedwindow and differ in the weight function they pass;
 * savgol supplies the Savitzky-Golay weights by solving a small least-squares system. The median,
 * the exponential and non-local means have loops of their own. Each method starts from a copy of
 * the input and reads its neighbours from the input, so missing values and positions it skips come
 * out unchanged.
 */
#include "fitting/smoothers.h"

#include "numlib/descriptive.h"
#include "numlib/linsolve.h"
#include "numlib/parallel.h"

#include <algorithm>
#include <cmath>

// Fits a polynomial of order m by least squares to the offsets -nl..nr and returns the weights
// that give its coefficient of k^ld, the smoothed value when ld is 0. It needs nl + nr >= m for a
// solvable system and np >= nl + nr + 1 for the wrapped storage. With 5 points and order 2 the
// centre weighs 17/35, its neighbours 12/35 and the ends -3/35.
void savgol(TarrayD &c, int np, int nl, int nr, int ld, int m)
{
    TarrayDD a(m + 2, m + 2);
    for (int p = 0; p <= 2 * m; ++p) {
        // The 1 is the centre's own share, 0 to the power 0; for higher powers the centre adds
        // nothing.
        double sum = p == 0 ? 1 : 0;
        for (int k = 1; k <= nr; ++k)
            sum += std::pow(k, p);
        for (int k = 1; k <= nl; ++k)
            sum += std::pow(-k, p);
        // A matrix element depends on row plus column alone, so each power sum fills one
        // anti-diagonal, and q keeps it inside the matrix: for m = 2, p = 3 fills a[2][3] and
        // a[3][2].
        const int q = std::min(p, 2 * m - p);
        for (int r = -q; r <= q; r += 2)
            a[1 + (p + r) / 2][1 + (p - r) / 2] = sum;
    }
    TarrayI indx(m + 2);
    double d;
    ludecomp(a, m + 1, indx, d);
    TarrayD b(m + 2, 0.0);
    // A unit vector as right-hand side makes the solution column ld + 1 of the inverse matrix.
    b[ld + 1] = 1;
    lubksb(a, m + 1, indx, b);
    c.assign(np + 1, 0.0);
    for (int k = -nl; k <= nr; ++k) {
        double sum = b[1], fac = 1;
        for (int j = 1; j <= m; ++j) {
            fac *= k;
            sum += b[j + 1] * fac;
        }
        // Adding np keeps the remainder's operand positive. For np = 5, k = -2 goes to c[3] and k
        // = 2 to c[4].
        c[((np - k) % np) + 1] = sum;
    }
}

namespace smoothersunit {

// vecout[i] = sum of weight(l)·vec[i + l] / sum of weight(l) over the offsets
// -h..h whose position is in the series and holds a value: the weights are
// renormalised over what is available at the ends and around gaps.
template <class Weight> TarrayD weightedwindow(const TarrayD &vec, int n, int h, Weight weight)
{
    TarrayD out = vec;
    for (int i = 1; i <= n; ++i) {
        if (ismissing(vec[i]))
            continue;
        double sum = 0, wsum = 0;
        // The limits keep i + l within 1..n: at i = 1 with h = 2, l runs from 0 to 2.
        for (int l = std::max(-h, 1 - i); l <= std::min(h, n - i); ++l)
            if (!ismissing(vec[i + l])) {
                sum += weight(l) * vec[i + l];
                wsum += weight(l);
            }
        out[i] = sum / wsum;
    }
    return out;
}

TarrayD movingmedian(const TarrayD &vec, int n, int h)
{
    TarrayD out = vec, window;
    for (int i = 1; i <= n; ++i) {
        if (ismissing(vec[i]))
            continue;
        // Slot 0 is a filler, as medianvec takes its values from index 1.
        window.assign(1, 0.0);
        for (int j = std::max(1, i - h); j <= std::min(n, i + h); ++j)
            if (!ismissing(vec[j]))
                window.push_back(vec[j]);
        out[i] = medianvec(window);
    }
    return out;
}

TarrayD exponential(const TarrayD &vec, int n, double alpha)
{
    TarrayD out = vec;
    bool started = false;
    double s = 0;
    for (int i = 1; i <= n; ++i) {
        if (ismissing(vec[i]))
            continue;
        // The first present value starts the average, and s is carried over gaps. With alpha 0.5
        // the values 2, 4, 8 become 2, 3, 5.5.
        s = started ? alpha * s + (1 - alpha) * vec[i] : vec[i];
        started = true;
        out[i] = s;
    }
    return out;
}

TarrayD savitzkygolay(const TarrayD &vec, int n, int w, int order)
{
    // The window is made odd and no shorter than the order + 1 points the polynomial needs: order
    // 4 with w = 3 uses 5.
    const int np = std::max(2 * (w / 2) + 1, order + 1);
    const int half = np / 2;
    TarrayD c;
    savgol(c, np, half, half, 0, order);
    return weightedwindow(vec, n, half, [&](int l) { return l == 0 ? c[1] : l < 0 ? c[1 - l] : c[np - l + 1]; });
}

// Non-local means: each interior value becomes the mean of all values of the
// series weighted by exp(-D/beta), D the squared distance between the patches
// around the two positions. The offsets are split into fixed chunks, each
// summed on its own and the chunks added in order, so the result does not
// depend on the number of threads.
TarrayD nonlocalmeans(const TarrayD &vec, int n, int w, double lambda)
{
    TarrayD out = vec;
    const int e = (w - 1) / 2;
    const int P = 2 * e + 1;
    // Offsets reach half the series length either way: with 100 values, position 10 is compared
    // with 1..60.
    const int R = n / 2;
    const double beta = 2 * P * lambda * lambda;
    // A lambda of 0 would divide by zero below, and a series too short for a patch has no position
    // to compute.
    if (beta <= 0 || e + 2 > n - e)
        return out;
    auto interior = [&](int j) { return !ismissing(vec[j]); };
    constexpr int chunk = 128;
    const int offsets = 2 * R + 1;
    const int chunks = (offsets + chunk - 1) / chunk;
    // Each piece adds into its own arrays, so the threads need no lock.
    std::vector<TarrayD> sums(chunks, TarrayD(n + 1, 0.0)), weights(chunks, TarrayD(n + 1, 0.0));
    parallelpieces(chunks, 10.0 * offsets * n, [&](int piece) {
        TarrayD C(n + 1, 0.0);
        TarrayD &sum = sums[piece], &weight = weights[piece];
        const int last = std::min(-R + (piece + 1) * chunk - 1, R);
        for (int t = -R + piece * chunk; t <= last; ++t) {
            for (int i = 1; i <= n; ++i) {
                const int k = i + t;
                const double d = k >= 1 && k <= n && !ismissing(vec[i]) && !ismissing(vec[k])
                                     ? (vec[i] - vec[k]) * (vec[i] - vec[k])
                                     : 0;
                // C is the running sum of squared differences at offset t, so a patch distance is
                // one subtraction whatever the patch width. Pairs outside the series or with a
                // missing value count as 0.
                C[i] = C[i - 1] + d;
            }
            for (int j = e + 2; j <= n - e; ++j) {
                const int k = j + t;
                if (!interior(j) || k < 1 || k > n || ismissing(vec[k]))
                    continue;
                const double ratio = (C[j + e] - C[j - e - 1]) / beta;
                if (ratio > 746) // exp underflows to 0
                    continue;
                const double g = std::exp(-ratio);
                sum[j] += g * vec[k];
                weight[j] += g;
            }
        }
    });
    for (int j = e + 2; j <= n - e; ++j) {
        if (!interior(j))
            continue;
        double sum = 0, weight = 0;
        for (int piece = 0; piece < chunks; ++piece) {
            sum += sums[piece][j];
            weight += weights[piece][j];
        }
        // Offset 0 compares a position with itself and contributes weight 1, so a present value
        // has a positive weight.
        out[j] = sum / (weight + 1e-40);
    }
    return out;
}

} // namespace smoothersunit

TarrayD smoothseries(const TarrayD &vec, int n, const SmootherOptions &o)
{
    using namespace smoothersunit;
    // Halving makes 4 and 5 points the same window, two neighbours on either side.
    const int h = std::max(0, o.points) / 2;
    switch (o.kind) {
    case SmootherKind::MovingAverage:
        return weightedwindow(vec, n, h, [](int) { return 1.0; });
    case SmootherKind::Gaussian: {
        // The spread follows the window: 5 points give sigma 0.6, and the outermost weight is
        // about 0.004.
        const double sigma = (h + 1) / 5.0;
        return weightedwindow(vec, n, h, [&](int l) { return std::exp(-l * l / (2 * sigma * sigma)); });
    }
    case SmootherKind::MovingMedian:
        return movingmedian(vec, n, h);
    case SmootherKind::AR1:
        return exponential(vec, n, o.alpha);
    case SmootherKind::SavitzkyGolay2:
        return savitzkygolay(vec, n, o.points, 2);
    case SmootherKind::SavitzkyGolay4:
        return savitzkygolay(vec, n, o.points, 4);
    case SmootherKind::NonLocalMeans:
        // 2h + 1 makes the patch width odd, so the patch is centred on its position.
        return nonlocalmeans(vec, n, 2 * h + 1, o.lambda);
    }
    return vec;
}
