/*
 * Designs linear-phase filters by an exchange of extremal frequencies and applies them to a
 * series. computefilter corrects the edges, turns them into bands with a wanted gain and a weight,
 * has remez find the coefficients and then measures the gain with a Fourier transform. The rounds
 * of remez share one Exchange, and the order is fixed: calcparms fits through the current extremal
 * set, calcerror takes the error over the grid, search picks the next set from it and converged
 * judges that set. firapply needs only the coefficients and the series.
 */
#include "fitting/firdesign.h"

#include "numlib/geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace firdesignunit {

using std::numbers::pi;

// grid, D, W and E run side by side with gridsize entries: frequency, wanted gain, weight and
// weighted error. ext, x, y and ad have r + 1 entries, where ext holds indices into grid.
struct Exchange {
    int r = 0;
    int gridsize = 0;
    std::vector<double> grid, D, W, E;
    std::vector<int> ext;
    std::vector<double> x, y, ad;
};

// The count is the width divided by the step g below, rounded, and at least 1: with r = 34 a band
// from 0 to 0.1 gives 108.8, so 109 points.
int bandpoints(double lo, double hi, int r) { return std::max(1, static_cast<int>(32.0 * r * (hi - lo) + 0.5)); }

// 16 grid points per extremal frequency; each band's last point is its
// upper edge exactly.
void createdensegrid(Exchange &ex, int numband, const TarrayD &bands, const TarrayD &des, const TarrayD &weight)
{
    const double g = 0.5 / (16.0 * ex.r);
    for (int b = 0; b < numband; ++b) {
        const double lo = bands[2 * b], hi = bands[2 * b + 1];
        const int k = bandpoints(lo, hi, ex.r);
        for (int i = 0; i < k; ++i) {
            ex.grid.push_back(lo + i * g);
            ex.D.push_back(des[b]);
            ex.W.push_back(weight[b]);
        }
        ex.grid.back() = hi;
    }
    ex.gridsize = static_cast<int>(ex.grid.size());
    ex.E.assign(ex.gridsize, 0.0);
}

void calcparms(Exchange &ex)
{
    const int r = ex.r;
    for (int i = 0; i <= r; ++i)
        ex.x[i] = std::cos(2 * pi * ex.grid[ex.ext[i]]);
    // The product of the differences in interleaved passes keeps the
    // partial products in range.
    const int L = (r - 1) / 15 + 1;
    for (int i = 0; i <= r; ++i) {
        double d = 1;
        for (int j = 0; j < L; ++j)
            for (int k = j; k <= r; k += L)
                if (k != i)
                    d *= 2 * (ex.x[i] - ex.x[k]);
        // When search finds too few extrema it fills ext up with index 0, and equal entries make d
        // 0; the limit keeps 1 / d finite.
        if (std::fabs(d) < 0.00001)
            d = 0.00001;
        ex.ad[i] = 1 / d;
    }
    double num = 0, den = 0, sign = 1;
    for (int i = 0; i <= r; ++i) {
        num += ex.ad[i] * ex.D[ex.ext[i]];
        den += sign * ex.ad[i] / ex.W[ex.ext[i]];
        sign = -sign;
    }
    const double delta = num / den;
    sign = 1;
    for (int i = 0; i <= r; ++i) {
        // The errors take turns in sign and are smaller where the weight is larger: with delta =
        // 0.01 a weight of 1 allows 0.01 and a weight of 5 only 0.002.
        ex.y[i] = ex.D[ex.ext[i]] - sign * delta / ex.W[ex.ext[i]];
        sign = -sign;
    }
}

// Barycentric Lagrange interpolation in cos 2πf through the extremal set.
double computeA(const Exchange &ex, double freq)
{
    const double xc = std::cos(2 * pi * freq);
    double num = 0, den = 0;
    for (int i = 0; i <= ex.r; ++i) {
        const double d = xc - ex.x[i];
        if (std::fabs(d) < 1e-7)
            return ex.y[i];
        const double w = ex.ad[i] / d;
        num += w * ex.y[i];
        den += w;
    }
    return num / den;
}

void calcerror(Exchange &ex)
{
    for (int i = 0; i < ex.gridsize; ++i)
        ex.E[i] = ex.W[i] * (ex.D[i] - computeA(ex, ex.grid[i]));
}

// The local extrema of the error become the new extremal set; surplus ones
// are dropped, the smallest first where the signs do not alternate.
void search(Exchange &ex)
{
    const std::vector<double> &E = ex.E;
    const int n = ex.gridsize, r = ex.r;
    std::vector<int> found;
    auto candidate = [&](int i) {
        if (static_cast<int>(found.size()) < 2 * r + 1)
            found.push_back(i);
    };
    if (n >= 2 && ((E[0] > 0 && E[0] > E[1]) || (E[0] < 0 && E[0] < E[1])))
        candidate(0);
    // The unequal tests count a flat top once, at its right end: of 1, 2, 2, 1 only the second 2
    // is taken.
    for (int i = 1; i < n - 1; ++i)
        if ((E[i] >= E[i - 1] && E[i] > E[i + 1] && E[i] > 0) || (E[i] <= E[i - 1] && E[i] < E[i + 1] && E[i] < 0))
            candidate(i);
    const int j = n - 1;
    if (j >= 1 && ((E[j] > 0 && E[j] > E[j - 1]) || (E[j] < 0 && E[j] < E[j - 1])))
        candidate(j);

    int k = static_cast<int>(found.size());
    int extra = k - (r + 1);
    while (extra > 0) {
        bool up = E[found[0]] > 0;
        int l = 0;
        bool alternating = true;
        // The scan stops at the first neighbour of equal sign, and l is the smallest error up to
        // there: of 0.5, -0.6, -0.3 the last goes.
        for (int m = 1; m < k; ++m) {
            if (std::fabs(E[found[m]]) < std::fabs(E[found[l]]))
                l = m;
            if (up && E[found[m]] < 0)
                up = false;
            else if (!up && E[found[m]] > 0)
                up = true;
            else {
                alternating = false;
                break;
            }
        }
        // With one too many and the signs in turn, an end must go, since removing an inner one
        // would bring two equal signs together.
        if (alternating && extra == 1)
            l = std::fabs(E[found[k - 1]]) < std::fabs(E[found[0]]) ? k - 1 : 0;
        found.erase(found.begin() + l);
        --k;
        --extra;
    }
    for (int i = 0; i <= r; ++i)
        ex.ext[i] = i < k ? found[i] : 0;
}

bool converged(const Exchange &ex)
{
    double lo = std::fabs(ex.E[ex.ext[0]]), hi = lo;
    for (int i = 1; i <= ex.r; ++i) {
        const double e = std::fabs(ex.E[ex.ext[i]]);
        lo = std::min(lo, e);
        hi = std::max(hi, e);
    }
    return (hi - lo) / hi < 0.0001;
}

// The frequency-sampling inverse transform of the amplitudes A[0..N div 2]
// with positive symmetry.
void freqsample(int N, const std::vector<double> &A, TarrayD &h)
{
    const double M = (N - 1) / 2.0;
    // For an even N the sample at N / 2 is left out; remez makes it 0 by its cosine factor.
    const int last = N % 2 ? (N - 1) / 2 : N / 2 - 1;
    h.assign(N, 0.0);
    for (int n = 0; n < N; ++n) {
        double v = A[0];
        for (int k = 1; k <= last; ++k)
            v += 2 * A[k] * std::cos(2 * pi * (n - M) * k / N);
        h[n] = v / N;
    }
}

// The edge of a one-sided filter kept above 0 and one transition band
// short of 0.498.
double inneredge(double edge, double t)
{
    if (edge <= 0)
        edge = 0.01;
    if (edge >= 0.498 - t)
        edge = 0.498 - t;
    return edge;
}

} // namespace firdesignunit

bool remez(TarrayD &h, int numtaps, int numband, const TarrayD &bands, const TarrayD &des, const TarrayD &weight,
           int &gridsize)
{
    using namespace firdesignunit;
    Exchange ex;
    ex.r = numtaps / 2 + (numtaps % 2);
    const int r = ex.r;
    createdensegrid(ex, numband, bands, des, weight);
    gridsize = ex.gridsize;
    ex.ext.resize(r + 1);
    ex.x.resize(r + 1);
    ex.y.resize(r + 1);
    ex.ad.resize(r + 1);
    for (int i = 0; i <= r; ++i)
        ex.ext[i] = i * (ex.gridsize - 1) / r;
    const bool even = numtaps % 2 == 0;
    if (even)
        for (int i = 0; i < ex.gridsize; ++i) {
            // The response of an even filter is a cosine factor times the polynomial that is
            // fitted, so the factor is taken out of the target here and put back when A is
            // sampled.
            const double c = std::cos(pi * ex.grid[i]);
            ex.D[i] /= c;
            ex.W[i] *= c;
        }
    bool done = false;
    for (int round = 0; round < 80 && !done; ++round) {
        calcparms(ex);
        calcerror(ex);
        search(ex);
        done = converged(ex);
    }
    // The last search has moved ext, so the weights and values must be made anew before computeA
    // uses them.
    calcparms(ex);
    std::vector<double> A(numtaps / 2 + 1);
    for (int i = 0; i <= numtaps / 2; ++i)
        A[i] = computeA(ex, static_cast<double>(i) / numtaps) * (even ? std::cos(pi * i / numtaps) : 1.0);
    freqsample(numtaps, A, h);
    return done;
}

FirDesign computefilter(const FirSettings &settings)
{
    FirDesign d;
    FirSettings &s = d.settings;
    s = settings;
    const double t = s.transition;
    TarrayD bands, des, weight;
    switch (s.type) {
    case FirType::Lowpass:
        s.from = 0;
        s.to = firdesignunit::inneredge(s.to, t);
        bands = {0, s.to, s.to + t, 0.5};
        des = {1, 0};
        weight = {1, 5};
        break;
    case FirType::Highpass:
        s.to = 0.5;
        s.from = firdesignunit::inneredge(s.from, t);
        // For a highpass, from is the end of the stopband: 0.1 with a transition of 0.02 asks for
        // full gain from 0.12 on.
        bands = {0, s.from, s.from + t, 0.5};
        des = {0, 1};
        weight = {5, 1};
        break;
    case FirType::Bandpass:
    case FirType::Bandstop: {
        const bool pass = s.type == FirType::Bandpass;
        if (s.from - t < 0.002)
            s.from = t + 0.002;
        if (s.to + t > 0.498)
            s.to = 0.498 - t;
        if (s.from >= s.to)
            s.to = s.from + (pass ? 0.01 : 0.002);
        bands = {0, s.from - t, s.from, s.to, s.to + t, 0.5};
        des = pass ? TarrayD{0, 1, 0} : TarrayD{1, 0, 1};
        weight = pass ? TarrayD{5, 1, 5} : TarrayD{1, 5, 1};
        break;
    }
    }
    d.failed = !remez(d.h, s.taps, static_cast<int>(des.size()), bands, des, weight, d.gridsize);

    // 67 taps give P = 128, a transform of 4096 points and 2048 gains; the zeros after the
    // coefficients only make the frequencies denser.
    int P = 2;
    while (P < s.taps)
        P *= 2;
    const int c = 32 * P;
    d.fftsize = c;
    d.specN = c / 2;
    TarrayD data(2 * c, 0.0);
    for (int j = 0; j < s.taps; ++j)
        data[2 * j] = d.h[j];
    fftcomplex(data, c, true);
    d.hspec.assign(d.specN + 1, 0.0);
    for (int k = 1; k <= d.specN; ++k)
        d.hspec[k] = 2.0 * c * std::hypot(data[2 * (k - 1)], data[2 * (k - 1) + 1]);
    return d;
}

TarrayD firapply(const TarrayD &vec, int n, const TarrayD &h)
{
    const int N = static_cast<int>(h.size());
    TarrayD out(n + 1, 0.0);
    for (int i = 1; i <= n; ++i) {
        double sum = 0;
        for (int j = 0; j < N; ++j) {
            // N / 2 centres the filter, so with 5 taps out[i] uses vec[i + 2] down to vec[i - 2],
            // and an odd filter causes no delay. Positions outside the series add nothing, which
            // counts them as 0.
            const int m = i + N / 2 - j;
            if (m >= 1 && m <= n)
                sum += h[j] * vec[m];
        }
        out[i] = sum;
    }
    return out;
}
