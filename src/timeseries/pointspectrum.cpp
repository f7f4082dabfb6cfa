#include "timeseries/pointspectrum.h"

#include "numlib/descriptive.h"
#include "numlib/parallel.h"
#include "numlib/random.h"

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

} // namespace

double resultant(const double *s, int n, double P, double T, bool wrapping, double &S, double &C)
{
    const double X = std::trunc(T / P);
    const double Y = TwoPi * (T - X * P) / P;
    const double partial = X / (X + 1);
    double sines = 0, cosines = 0, weights = 0;
    for (int l = 0; l < n; ++l) {
        const double a = TwoPi * s[l] / P;
        const double phi = a - std::trunc(a / TwoPi) * TwoPi;
        const double m = wrapping && phi < Y ? partial : 1.0;
        sines += m * std::sin(phi);
        cosines += m * std::cos(phi);
        weights += m;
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
    for (int i = 1; i <= Periods; ++i) {
        const double P = d + i * (T / 3 - d) / Periods;
        double S, C;
        r.periodvec[i] = P;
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
