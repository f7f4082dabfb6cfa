#include "timeseries/pointspectrum.h"

#include "numlib/descriptive.h"
#include "numlib/parallel.h"
#include "numlib/random.h"
#include "platform/backgroundtask.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace pointspectrum {

namespace {

constexpr double TwoPi = 6.283185307179586;
constexpr int ProgressStep = 50;

// The simulation's times s[0..n-1]: uniform over the span, or gamma
// intervals scaled to span exactly 0 .. T.
void drawtimes(double *s, int n, double T, int shape)
{
    if (shape <= 1) {
        randomuniforms(s, size_t(n));
        for (int l = 0; l < n; ++l)
            s[l] *= T;
        return;
    }
    s[0] = 0;
    for (int l = 1; l < n; ++l)
        s[l] = s[l - 1] + randomgamma(shape);
    const double last = s[n - 1];
    for (int l = 0; l < n; ++l)
        s[l] = T * s[l] / last;
}

// sin and cos of x in [0, 2pi], to within an ulp or two: the quarter turn
// nearest x is taken off in two steps (the high part of pi/2 has 33 bits, so
// q times it is exact) and the rest, within pi/4, goes through the Taylor
// series, whose omitted terms lie below 1e-17 there. Written without calls or
// branches, the loop over the events runs on vector registers; this is where
// the simulations spend their time.
inline void pointsincos(double x, double &sine, double &cosine)
{
    constexpr double PiHalfHigh = 1.57079632673412561417, PiHalfLow = 6.07710050650619224932e-11;
    constexpr double RoundingShift = 6755399441055744.0; // 1.5 * 2^52
    const double q = (x * (2 / 3.141592653589793) + RoundingShift) - RoundingShift;
    const double r = (x - q * PiHalfHigh) - q * PiHalfLow;
    const double z = r * r;
    const double s =
        r * (1 + z * (-1.0 / 6 + z * (1.0 / 120 + z * (-1.0 / 5040 + z * (1.0 / 362880 + z * (-1.0 / 39916800
            + z * (1.0 / 6227020800 + z * (-1.0 / 1307674368000 + z * (1.0 / 355687428096000)))))))));
    const double c =
        1 + z * (-0.5 + z * (1.0 / 24 + z * (-1.0 / 720 + z * (1.0 / 40320 + z * (-1.0 / 3628800
            + z * (1.0 / 479001600 + z * (-1.0 / 87178291200 + z * (1.0 / 20922789888000))))))));
    const int quarter = int(q);
    const double a = quarter & 1 ? c : s, b = quarter & 1 ? s : c;
    sine = quarter & 2 ? -a : a;
    cosine = (quarter + 1) & 2 ? -b : b;
}

double Rat(const std::vector<double> &s, double P, double T, bool wrapping)
{
    double S, C;
    return resultant(s.data(), int(s.size()), P, T, wrapping, S, C);
}

} // namespace

TarrayD trialperiods(const std::vector<double> &s, double d, double T, bool wrapping)
{
    // Even steps in frequency, where a peak is as wide (about 1/T) at every period.
    const double fastest = 1 / (d / 4), slowest = 3 / T, step = (fastest - slowest) / (Periods - 1);
    TarrayD periods(Periods + 1, 0.0);
    for (int i = 1; i <= Periods; ++i)
        periods[i] = 1 / (fastest - (i - 1) * step);
    // A peak of the data narrower than a step is found by a scan of the
    // frequencies within half a step of each local maximum, a quarter of
    // a peak's width apart.
    std::vector<double> R(Periods + 2, -1.0);
    parallelpieces(Periods, double(Periods) * double(s.size()) * 40, [&](int piece) {
        if (!platform::BackgroundTask::cancelled())
            R[size_t(piece) + 1] = Rat(s, periods[piece + 1], T, wrapping);
    });
    const int scan = std::clamp(int(std::ceil(4 * step * T)), 1, MaxScan);
    parallelpieces(Periods, double(Periods) * scan * double(s.size()) * 4, [&](int piece) {
        const int i = piece + 1;
        if (R[size_t(i)] < R[size_t(i) - 1] || R[size_t(i)] < R[size_t(i) + 1] || scan < 2 ||
            platform::BackgroundTask::cancelled())
            return;
        const double centre = 1 / periods[i];
        double best = R[size_t(i)];
        for (int k = 0; k <= scan && !platform::BackgroundTask::cancelled(); ++k) {
            const double f = centre - step / 2 + k * step / scan;
            if (f < slowest || f > fastest) // the span's ends bound the scan
                continue;
            const double here = Rat(s, 1 / f, T, wrapping);
            if (here > best) {
                best = here;
                periods[i] = 1 / f;
            }
        }
    });
    return periods;
}

double resultant(const double *s, int n, double P, double T, bool wrapping, double &S, double &C)
{
    const double X = std::trunc(T / P);
    const double Y = TwoPi * (T - X * P) / P;
    const double partial = X / (X + 1);
    const double lastcycle = wrapping ? partial : 1.0;
    // The terms of a chunk are formed side by side (vectorised) and then
    // summed in order, so the sums are those of a plain loop.
    constexpr int Chunk = 256;
    double msine[Chunk], mcosine[Chunk], weight[Chunk];
    double sines = 0, cosines = 0, weights = 0;
    for (int first = 0; first < n; first += Chunk) {
        const int count = std::min(Chunk, n - first);
        for (int k = 0; k < count; ++k) {
            // s >= 0 and s / P < n, so the whole turns fit an int.
            const double a = TwoPi * s[first + k] / P;
            const double phi = a - double(int(a / TwoPi)) * TwoPi;
            const double m = phi < Y ? lastcycle : 1.0;
            double sine, cosine;
            pointsincos(phi, sine, cosine);
            msine[k] = m * sine;
            mcosine[k] = m * cosine;
            weight[k] = m;
        }
        for (int k = 0; k < count; ++k) {
            sines += msine[k];
            cosines += mcosine[k];
            weights += weight[k];
        }
    }
    S = sines / weights;
    C = cosines / weights;
    return std::sqrt(S * S + C * C);
}

Result compute(const TarrayD &t, int n, Options options, const std::function<void(int)> &progress,
               const std::function<bool()> &cancelled)
{
    Result r;
    for (TarrayD *v : {&r.periodvec, &r.Rvec, &r.sigvec, &r.phasevec})
        v->assign(Periods + 1, 0.0);
    const double T = t[n] - t[1];
    double gaps = 0;
    for (int i = 1; i < n; ++i)
        gaps += t[i + 1] - t[i];
    const double d = gaps / (n - 1);
    std::vector<double> s(static_cast<size_t>(n));
    for (int l = 0; l < n; ++l)
        s[size_t(l)] = t[l + 1] - t[1];
    r.periodvec = trialperiods(s, d, T, options.wrapping);
    if (cancelled && cancelled())
        return r;
    for (int i = 1; i <= Periods; ++i) {
        const double P = r.periodvec[i];
        double S, C;
        r.Rvec[i] = resultant(s.data(), n, P, T, options.wrapping, S, C);
        r.phasevec[i] = P * std::atan2(S, C) / TwoPi + t[1];
    }

    // Simulated R, one row of Simulations values per period, drawn and
    // evaluated a block of simulations at a time.
    TarrayDD simulated(Periods + 1, Simulations + 1);
    std::vector<double> block(size_t(ProgressStep) * size_t(n));
    for (int first = 1; first <= Simulations; first += ProgressStep) {
        if (cancelled && cancelled())
            break;
        for (int b = 0; b < ProgressStep; ++b)
            drawtimes(block.data() + size_t(b) * size_t(n), n, T, options.gammashape);
        parallelpieces(ProgressStep, double(Periods) * n * 40, [&](int b) {
            if (platform::BackgroundTask::cancelled())
                return;
            const double *times = block.data() + size_t(b) * size_t(n);
            double S, C;
            for (int i = 1; i <= Periods; ++i)
                simulated[i][first + b] = resultant(times, n, r.periodvec[i], T, options.wrapping, S, C);
        });
        if (progress)
            progress((first + ProgressStep - 1) * 100 / Simulations);
    }
    TarrayD sorted(Simulations + 1);
    for (int i = 1; i <= Periods; ++i) {
        for (int k = 1; k <= Simulations; ++k)
            sorted[k] = simulated[i][k];
        sortvec(Simulations, sorted);
        r.sigvec[i] = sorted[950];
    }
    return r;
}

} // namespace pointspectrum
