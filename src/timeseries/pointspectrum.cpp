#include "timeseries/pointspectrum.h"

#include "numlib/descriptive.h"
#include "numlib/parallel.h"
#include "numlib/random.h"
#include "platform/backgroundtask.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace pointspectrum {

namespace {

constexpr double TwoPi = 6.283185307179586;
constexpr int ProgressStep = 50;
// The fewest simulated peaks a level is taken from: five or more lie above it.
constexpr int MinPeaks = Simulations / 10;

// The simulation's times s[0..n-1]. Poisson: the first and the last event
// at the ends of the span, as in the data, and the n - 2 between them
// uniform over it (how they fall given those two). Gamma: intervals scaled
// so that the events span exactly 0 .. T.
void drawtimes(double *s, int n, double T, int shape)
{
    if (shape <= 1) {
        s[0] = 0;
        s[n - 1] = T;
        randomuniforms(s + 1, size_t(n - 2));
        for (int l = 1; l < n - 1; ++l)
            s[l] *= T;
        return;
    }
    s[0] = 0;
    for (int l = 1; l < n; ++l)
        s[l] = s[l - 1] + randomgamma(shape);
    const double last = s[n - 1];
    for (int l = 0; l < n - 1; ++l)
        s[l] = T * s[l] / last;
    s[n - 1] = T; // exactly, as T * last / last may not be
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

// The trial frequencies, in even steps where a peak is as wide (about 1/T)
// at every period, and the scan that finds a peak narrower than a step.
struct Grid {
    double fastest = 0, slowest = 0, step = 0;
    int scan = 1;    // intervals of the scan across one step
    TarrayD periods; // [1 .. Periods], ascending
};

// From a quarter of the mean interval d (events at a period with some of
// them missing have a mean interval a multiple of it) to a third of the span.
Grid makegrid(const TarrayD &t, int n)
{
    const double T = t[n] - t[1];
    double gaps = 0;
    for (int i = 1; i < n; ++i)
        gaps += t[i + 1] - t[i];
    Grid g;
    g.fastest = 1 / (gaps / (n - 1) / 4);
    g.slowest = 3 / T;
    g.step = (g.fastest - g.slowest) / (Periods - 1);
    g.scan = std::clamp(int(std::ceil(4 * g.step * T)), 1, MaxScan); // a quarter of a peak's width apart
    g.periods.assign(Periods + 1, 0.0);
    for (int i = 1; i <= Periods; ++i)
        g.periods[i] = 1 / (g.fastest - (i - 1) * g.step);
    return g;
}

// R[1 .. Periods] at the grid's periods, with R[0] and R[Periods + 1] at -1
// so that the ends can be peaks: a period whose R is below neither neighbour's.
bool ispeak(const std::vector<double> &R, int i)
{
    return !(R[size_t(i)] < R[size_t(i) - 1]) && !(R[size_t(i)] < R[size_t(i) + 1]);
}

// The whole cycles X of a span of cycles and the share of the last,
// incomplete one. A span within rounding of whole cycles (the grid's ends,
// at a quarter of the mean interval and a third of the span, are exactly
// such) has none, as in exact arithmetic, whatever the times' unit.
double lastcycleshare(double cycles, double &X)
{
    X = std::round(cycles);
    if (std::fabs(cycles - X) <= 64 * std::numeric_limits<double>::epsilon() * cycles)
        return 0;
    X = std::trunc(cycles);
    return cycles - X;
}

// R of s[0..n-1] at the frequencies base + k df, k = from .. to, into
// out[k - from], as resultant gives it: the phase of each event is turned
// from one frequency to the next by a rotation (a complex product in place
// of a sine and a cosine), several times cheaper; after 2000 turns it is off
// by about 1e-13.
void scanresultants(const double *s, int n, double base, double df, int from, int to, double T, bool wrapping,
                     double *out)
{
    const int count = to - from + 1;
    const double f0 = base + from * df;
    // The share of the last, incomplete cycle and its weight at each frequency.
    const size_t frequencies = static_cast<size_t>(count);
    std::vector<double> lastshare(frequencies), lastweight(frequencies), sums(3 * frequencies, 0.0);
    for (int k = 0; k < count; ++k) {
        double X;
        lastshare[size_t(k)] = lastcycleshare(T * (base + (from + k) * df), X);
        lastweight[size_t(k)] = wrapping ? X / (X + 1) : 1.0;
    }
    constexpr int Chunk = 256;
    double sine[Chunk], cosine[Chunk], turnsine[Chunk], turncosine[Chunk];
    double msine[Chunk], mcosine[Chunk], weight[Chunk];
    for (int first = 0; first < n && !platform::BackgroundTask::cancelled(); first += Chunk) {
        const int events = std::min(Chunk, n - first);
        for (int e = 0; e < events; ++e) {
            const double turns = s[first + e] * f0, step = s[first + e] * df; // s f < n fits an int
            pointsincos(TwoPi * (turns - double(int(turns))), sine[e], cosine[e]);
            pointsincos(TwoPi * (step - double(int(step))), turnsine[e], turncosine[e]);
        }
        for (int k = 0; k < count; ++k) {
            const double f = base + (from + k) * df, share = lastshare[size_t(k)], last = lastweight[size_t(k)];
            for (int e = 0; e < events; ++e) {
                const double turns = s[first + e] * f;
                const double m = turns - double(int(turns)) < share ? last : 1.0;
                msine[e] = m * sine[e];
                mcosine[e] = m * cosine[e];
                weight[e] = m;
                const double turned = cosine[e] * turncosine[e] - sine[e] * turnsine[e];
                sine[e] = sine[e] * turncosine[e] + cosine[e] * turnsine[e];
                cosine[e] = turned;
            }
            double *sum = sums.data() + 3 * size_t(k);
            for (int e = 0; e < events; ++e) { // in order, as a plain loop sums
                sum[0] += msine[e];
                sum[1] += mcosine[e];
                sum[2] += weight[e];
            }
        }
    }
    for (int k = 0; k < count; ++k) {
        const double *sum = sums.data() + 3 * size_t(k);
        const double S = sum[0] / sum[2], C = sum[1] / sum[2];
        out[k] = std::sqrt(S * S + C * C);
    }
}

// The highest R at peak i of the grid (where R is Ri) and on the scan of the
// frequencies within half a step of it that lie between the span's ends;
// period receives where it is. The data's R at its peaks and the
// simulations' R at theirs are both this.
double peakR(const double *s, int n, const Grid &g, int i, double Ri, double T, bool wrapping, double &period)
{
    period = g.periods[i];
    if (g.scan < 2)
        return Ri;
    const double lowest = 1 / g.periods[i] - g.step / 2, df = g.step / g.scan;
    int from = 0, to = g.scan;
    while (from <= to && lowest + from * df < g.slowest)
        ++from;
    while (to >= from && lowest + to * df > g.fastest)
        --to;
    double best = Ri;
    if (to < from)
        return best;
    std::vector<double> R(size_t(to - from + 1));
    scanresultants(s, n, lowest, df, from, to, T, wrapping, R.data());
    for (int k = from; k <= to; ++k)
        if (R[size_t(k - from)] > best) {
            best = R[size_t(k - from)];
            period = 1 / (lowest + k * df);
        }
    return best;
}

// R of one series at every period with the scans of its peaks (about one
// period in three), in elementary operations.
double seriescost(const Grid &g, int n) { return double(Periods) * (1 + (g.scan + 1) / 3.0) * n * 40; }

// The level that a value exchangeable with the K simulated ones in pool
// exceeds with probability at most 5%: their ceil(0.95 (K + 1))-th smallest.
double level95(std::vector<double> pool)
{
    const size_t k = (95 * (pool.size() + 1) + 99) / 100;
    if (k > pool.size()) // the simulations were stopped
        return NaN;
    std::nth_element(pool.begin(), pool.begin() + std::ptrdiff_t(k - 1), pool.end());
    return pool[k - 1];
}

// The level of a peak at period i: from the simulated peaks there, with
// those of the nearest periods while fewer than MinPeaks (as where peaks are
// many steps wide).
double peaklevel(const std::vector<std::vector<double>> &peaks, int i)
{
    std::vector<double> pool(peaks[size_t(i)]);
    for (int h = 1; pool.size() < size_t(MinPeaks) && (i - h >= 1 || i + h <= Periods); ++h)
        for (int j : {i - h, i + h})
            if (j >= 1 && j <= Periods)
                pool.insert(pool.end(), peaks[size_t(j)].begin(), peaks[size_t(j)].end());
    return level95(std::move(pool));
}

} // namespace

double resultant(const double *s, int n, double P, double T, bool wrapping, double &S, double &C)
{
    // Phases as fractions of a cycle, taken as the scan takes them: the
    // last event (s = T) lies exactly at the end of the incomplete cycle, so
    // it is not in it whatever the times' origin and unit (phases in radians
    // computed two ways put it in or out by rounding).
    double X;
    const double share = lastcycleshare(T / P, X);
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
            const double turns = s[first + k] / P, within = turns - double(int(turns));
            const double m = within < share ? lastcycle : 1.0;
            double sine, cosine;
            pointsincos(TwoPi * within, sine, cosine);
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
    // Phases that cancel (events a third of the period apart) leave sums of
    // rounding: each term carries that of its phase, up to 2 pi T / P
    // radians. Such sums are 0, so that R prints 0 and the phase has none.
    const double termrounding = 1 + TwoPi * T / P;
    S = zerowithinrounding(sines, termrounding, n) / weights;
    C = zerowithinrounding(cosines, termrounding, n) / weights;
    return std::sqrt(S * S + C * C);
}

Result spectrum(const TarrayD &t, int n, bool wrapping)
{
    Result r;
    for (TarrayD *v : {&r.sigvec, &r.peaksigvec, &r.phasevec})
        v->assign(Periods + 1, 0.0);
    const Grid g = makegrid(t, n);
    const double T = t[n] - t[1];
    std::vector<double> s(static_cast<size_t>(n));
    for (int l = 0; l < n; ++l)
        s[size_t(l)] = t[l + 1] - t[1];
    std::vector<double> R(Periods + 2, -1.0);
    // The phase of the mean sine S and cosine C at period P, as a time.
    const auto phase = [&](double P, double S, double C) { return P * std::atan2(S, C) / TwoPi + t[1]; };
    // R and the phase of each period of the grid, in one pass.
    parallelpieces(Periods, double(Periods) * n * 40, [&](int piece) {
        const int i = piece + 1;
        double S, C;
        if (platform::BackgroundTask::cancelled())
            return;
        R[size_t(i)] = resultant(s.data(), n, g.periods[i], T, wrapping, S, C);
        r.phasevec[i] = phase(g.periods[i], S, C);
    });
    r.periodvec = g.periods;
    // R at a peak is the statistic its level is simulated for: the highest
    // of the grid's R and the scan's. A peak the scan moved takes the phase
    // of the period it moved to.
    r.Rvec.assign(R.begin(), R.end() - 1);
    r.Rvec[0] = 0;
    parallelpieces(Periods, seriescost(g, n), [&](int piece) {
        const int i = piece + 1;
        if (!ispeak(R, i) || platform::BackgroundTask::cancelled())
            return;
        r.Rvec[i] = peakR(s.data(), n, g, i, R[size_t(i)], T, wrapping, r.periodvec[i]);
        if (r.periodvec[i] != g.periods[i]) {
            double S, C;
            resultant(s.data(), n, r.periodvec[i], T, wrapping, S, C);
            r.phasevec[i] = phase(r.periodvec[i], S, C);
        }
    });
    return r;
}

Result compute(const TarrayD &t, int n, Options options, const std::function<void(int)> &progress,
               const std::function<bool()> &cancelled)
{
    Result r = spectrum(t, n, options.wrapping);
    if (cancelled && cancelled())
        return r;
    const Grid g = makegrid(t, n);
    const double T = t[n] - t[1];

    // The simulated peaks at each period, drawn a block of simulations at a
    // time and evaluated on all cores: each simulation's R at every period
    // and, where that is a peak, the highest R of the same scan as the data's.
    // The highest of them is the simulation's highest R of the whole scan.
    std::vector<std::vector<double>> peaks(Periods + 1);
    std::vector<double> highest;
    std::vector<double> block(size_t(ProgressStep) * size_t(n));
    std::vector<std::vector<std::pair<int, double>>> found(ProgressStep);
    for (int first = 1; first <= Simulations; first += ProgressStep) {
        if (cancelled && cancelled())
            break;
        for (int b = 0; b < ProgressStep; ++b)
            drawtimes(block.data() + size_t(b) * size_t(n), n, T, options.gammashape);
        parallelpieces(ProgressStep, seriescost(g, n), [&](int b) {
            std::vector<std::pair<int, double>> &own = found[size_t(b)];
            own.clear();
            if (platform::BackgroundTask::cancelled())
                return;
            const double *times = block.data() + size_t(b) * size_t(n);
            std::vector<double> R(Periods + 2, -1.0);
            double S, C, P;
            for (int i = 1; i <= Periods; ++i)
                R[size_t(i)] = resultant(times, n, g.periods[i], T, options.wrapping, S, C);
            for (int i = 1; i <= Periods; ++i)
                if (ispeak(R, i))
                    own.emplace_back(i, peakR(times, n, g, i, R[size_t(i)], T, options.wrapping, P));
        });
        for (const auto &simulation : found) {
            if (simulation.empty()) // stopped: a scan always has a highest peak
                continue;
            double top = 0;
            for (const auto &[i, value] : simulation) {
                peaks[size_t(i)].push_back(value);
                top = std::max(top, value);
            }
            highest.push_back(top);
        }
        if (progress)
            progress((first + ProgressStep - 1) * 100 / Simulations);
    }
    // The line drawn is the false-alarm level of the whole scan: the highest
    // peak of a series without periodicity rises above it in 5% of series.
    // Of its many peaks, about 5% rise above their own level.
    std::fill(r.sigvec.begin() + 1, r.sigvec.end(), level95(std::move(highest)));
    for (int i = 1; i <= Periods; ++i)
        r.peaksigvec[i] = peaklevel(peaks, i);
    return r;
}

} // namespace pointspectrum
