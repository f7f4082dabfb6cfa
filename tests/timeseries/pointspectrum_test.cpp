// The point events spectrum: R and phase of the data against numpy (phases
// folded by hand, weights of the incomplete cycle), the trial periods, the
// Monte Carlo level of a peak from simulations drawn in order (a sequential
// run here) from the seeded shared generator, and its error rate in a null
// simulation.
#include "../numlib/numlibtesthelpers.h"
#include "numlib/descriptive.h"
#include "numlib/random.h"
#include "timeseries/pointspectrum.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <vector>

namespace pointspectrum_test {

using namespace pointspectrum;

// Sorted from 1.1, 0.3, 5, 2.9, 3.4, 7.7, 6.2, 9.1.
const TarrayD Events = numtest::vec({0.3, 1.1, 2.9, 3.4, 5.0, 6.2, 7.7, 9.1});

TEST(PointSpectrum, ResultantAndPhaseOfTheData)
{
    struct Expected {
        int i;
        bool wrapping;
        double period, R, phase;
    };
    // Periods 1 / (4/d - (i - 1) (4/d - 3/T) / 499): even steps in frequency
    // from a quarter of the mean interval d = 8.8 / 7; the peaks of eight
    // events over 8.8 are wider than a step, so no period is moved.
    const Expected cases[] = {
        {1, true, 0.3142857142857142, 0.29147533996392444, 0.26214668367999794},
        {1, false, 0.3142857142857142, 0.29147533996392444, 0.26214668367999794},
        {250, true, 0.5668258680779655, 0.42843561941274605, 0.5329915585430167},
        {250, false, 0.5668258680779655, 0.4257457670216609, 0.5302538764956455},
        {400, true, 1.098623967975982, 0.08556245400540577, 0.19902117516365575},
        {400, false, 1.098623967975982, 0.09630947630737267, 0.21280162097329047},
    };
    for (bool wrapping : {true, false}) {
        setrandomseed(-2);
        const Result r = compute(Events, 8, Options{1, wrapping});
        for (const Expected &e : cases) {
            if (e.wrapping != wrapping)
                continue;
            EXPECT_NEAR(r.periodvec[e.i], e.period, 1e-13) << e.i;
            EXPECT_NEAR(r.Rvec[e.i], e.R, 1e-13) << e.i << " " << wrapping;
            EXPECT_NEAR(r.phasevec[e.i], e.phase, 1e-12) << e.i << " " << wrapping;
        }
    }
}

// Events a third of the period apart cancel: R is 0 (closed form), not the
// 1E-16 of the sines' and cosines' rounding, in any unit of the times, and a
// thousandth of a unit off the cancelling place keeps its R (mpmath at 40
// digits: 6.98131573199892e-4).
TEST(PointSpectrum, CancellingPhasesHaveNoResultant)
{
    const struct {
        std::vector<double> s;
        double P, R;
    } cases[] = {
        {{0, 1, 2}, 3, 0},
        {{0, 0.1, 0.2}, 0.3, 0},
        {{0, 1e-6, 2e-6, 3e-6, 4e-6, 5e-6}, 3e-6, 0},
        {{0, 1, 2.001}, 3, 6.98131573199892e-4},
    };
    for (const auto &c : cases) {
        const int n = int(c.s.size());
        double S, C;
        const double R = resultant(c.s.data(), n, c.P, c.s.back(), false, S, C);
        if (c.R == 0) {
            EXPECT_EQ(R, 0) << c.P << " " << S << " " << C;
            EXPECT_EQ(S, 0);
            EXPECT_EQ(C, 0);
        } else {
            EXPECT_NEAR(R, c.R, 1e-12 * c.R);
        }
    }
}

// The levels of a run equal those of the simulations drawn one after the
// other (the first and last event at 0 and T, the six between uniform; or
// gamma intervals), and again after reseeding. Eight events make peaks
// wider than a step, so there is no scan: a simulation's peaks are its
// periods with R below neither neighbour, the level of a peak at a period is
// the ceil(0.95 (K + 1))-th smallest of the K peaks there and, while fewer
// than 100, at the nearest periods, and the line drawn is the 951st smallest
// of the 1000 simulations' highest R.
TEST(PointSpectrum, LevelsFollowSequentialSimulations)
{
    for (int shape : {1, 3}) {
        setrandomseed(-2);
        const Result r = compute(Events, 8, Options{shape, true});
        setrandomseed(-2);
        const Result again = compute(Events, 8, Options{shape, true});
        EXPECT_EQ(r.sigvec, again.sigvec);
        EXPECT_EQ(r.peaksigvec, again.peaksigvec);

        setrandomseed(-2);
        const double T = Events[8] - Events[1];
        std::vector<std::vector<double>> peaks(Periods + 2);
        std::vector<double> highest;
        double s[8];
        for (int k = 1; k <= Simulations; ++k) {
            if (shape == 1) {
                s[0] = 0;
                for (int l = 1; l < 7; ++l)
                    s[l] = randomuniform() * T;
                s[7] = T;
            } else {
                s[0] = 0;
                for (int l = 1; l < 8; ++l)
                    s[l] = s[l - 1] + randomgamma(shape);
                const double last = s[7];
                for (double &v : s)
                    v = T * v / last;
                s[7] = T;
            }
            std::vector<double> R(Periods + 2, -1.0);
            for (int i = 1; i <= Periods; ++i) {
                double S, C;
                R[size_t(i)] = resultant(s, 8, r.periodvec[i], T, true, S, C);
            }
            for (int i = 1; i <= Periods; ++i)
                if (R[size_t(i)] >= R[size_t(i) - 1] && R[size_t(i)] >= R[size_t(i) + 1])
                    peaks[size_t(i)].push_back(R[size_t(i)]);
            highest.push_back(*std::max_element(R.begin(), R.end()));
        }
        std::sort(highest.begin(), highest.end());
        for (int i = 1; i <= Periods; ++i)
            ASSERT_EQ(r.sigvec[i], highest[950]) << "shape " << shape << " period " << i;
        for (int i : {1, 137, 500}) {
            std::vector<double> pool = peaks[size_t(i)];
            for (int h = 1; pool.size() < 100; ++h)
                for (int j : {i - h, i + h})
                    if (j >= 1 && j <= Periods)
                        pool.insert(pool.end(), peaks[size_t(j)].begin(), peaks[size_t(j)].end());
            std::sort(pool.begin(), pool.end());
            const size_t k = size_t(std::ceil(0.95 * double(pool.size() + 1) - 1e-9));
            EXPECT_EQ(r.peaksigvec[i], pool[k - 1]) << "shape " << shape << " period " << i;
        }
    }
}

// A Poisson series of n events: uniform times, the first and the last
// moved to 0 and 1.
TarrayD poissonseries(std::mt19937 &engine, int n)
{
    std::uniform_real_distribution<double> uniform(0, 1);
    TarrayD t(size_t(n) + 1, 0.0);
    for (int k = 1; k <= n; ++k)
        t[size_t(k)] = uniform(engine);
    std::sort(t.begin() + 1, t.end());
    const double first = t[1], span = t[size_t(n)] - t[1];
    for (int k = 1; k <= n; ++k)
        t[size_t(k)] = (t[size_t(k)] - first) / span;
    return t;
}

// Null simulation of the level: Poisson series of 40 events (uniform times
// from std::mt19937, the first and last moved to 0 and 1, so that every
// series has the trial periods of the two whose levels are simulated; 40
// events make the scan of each peak three frequencies). At one period
// drawn at random for each series, a local maximum of R is a trial and
// crosses when it is above the level of a peak there, until 2000 trials. A peak of the data
// is exchangeable with the K simulated peaks at its period, so it crosses
// with probability at most 5 % and, K being over 100 here, at least 4.2 %:
// within 62 .. 126 of 2000 (R: qbinom(0.005, 2000, 0.042),
// qbinom(0.995, 2000, 0.05)). The level of R at the single period shown
// (simulated with all 40 times uniform) was crossed by 302 of the 2000
// peaks, the level of the highest R of the scan at every period, taken
// whether or not the simulation has a peak there, by 194.
TEST(PointSpectrum, PeaksCrossTheLevelOneTimeInTwenty)
{
    constexpr int n = 40, trials = 2000;
    std::mt19937 engine(31);
    std::uniform_int_distribution<int> period(1, Periods);
    const auto nullseries = [&] { return poissonseries(engine, n); };
    setrandomseed(-2);
    const TarrayD levels[] = {compute(nullseries(), n, Options{}).peaksigvec,
                              compute(nullseries(), n, Options{}).peaksigvec};
    int tried = 0, crossed = 0;
    while (tried < trials) {
        const Result r = spectrum(nullseries(), n, true);
        const int i = period(engine);
        if ((i > 1 && r.Rvec[i] < r.Rvec[i - 1]) || (i < Periods && r.Rvec[i] < r.Rvec[i + 1]))
            continue;
        crossed += r.Rvec[i] > levels[tried % 2][i];
        ++tried;
    }
    EXPECT_GE(crossed, 62);
    EXPECT_LE(crossed, 126);
}

// Null simulation of the line drawn: the highest peak of each of 1000
// Poisson scans of 40 events (made as above) against the level of the
// highest R of the simulated scans, from two runs of 1000 simulations. The
// highest peak of the data is exchangeable with the simulations' highest,
// so it crosses the 951st smallest of 1000 with probability 50/1001 on
// average; with the spread of each run's level (a beta(50, 951) share, sd
// 0.0069) and the binomial spread of 1000 scans, the crossings lie within
// 28 .. 72 with 99 % probability (2.58 sd about 50). The level of a peak at
// each period, drawn before, was crossed by the highest peak of 997 of the
// 1000 scans, and so said "significant" of nearly every series of noise.
TEST(PointSpectrum, HighestPeakCrossesTheLineOneTimeInTwenty)
{
    constexpr int n = 40, scans = 1000;
    std::mt19937 engine(37);
    const auto nullseries = [&] { return poissonseries(engine, n); };
    setrandomseed(-2);
    const double levels[] = {compute(nullseries(), n, Options{}).sigvec[1], compute(nullseries(), n, Options{}).sigvec[1]};
    int crossed = 0;
    for (int s = 0; s < scans; ++s) {
        const Result r = spectrum(nullseries(), n, true);
        crossed += *std::max_element(r.Rvec.begin() + 1, r.Rvec.end()) > levels[s % 2];
    }
    EXPECT_GE(crossed, 28);
    EXPECT_LE(crossed, 72);
}

// The spectrum does not depend on the times' origin or unit: 40 monthly
// temperatures (3 decimals) taken as event times, moved by 1e6 or counted in
// units of 1e-6, give the same R and the same phases from the first event
// at every period. The last event lies at the end of the incomplete cycle;
// its phase in radians, computed apart from that end, put it inside or
// outside by rounding, so that its weight and R changed with the origin
// (0.194837 against 0.194675 at +1e6) and the unit.
TEST(PointSpectrum, SameSpectrumAtAnyOriginAndUnit)
{
    constexpr int n = 40;
    TarrayD base(n + 1, 0.0);
    for (int r = 1; r <= n; ++r)
        base[size_t(r)] = std::round(1000 * (14.2 + 3.1 * std::sin(2 * std::numbers::pi * r / 12) +
                                             0.9 * std::sin(2.9 * r + 0.4) + 0.02 * r)) / 1000;
    std::sort(base.begin() + 1, base.end());
    const Result reference = spectrum(base, n, true);
    const struct {
        double offset, unit;
    } twins[] = {{1e6, 1}, {0, 1e6}, {1e9, 1}};
    for (const auto &twin : twins) {
        TarrayD t = base;
        for (int k = 1; k <= n; ++k)
            t[size_t(k)] = (t[size_t(k)] + twin.offset) * twin.unit;
        const Result r = spectrum(t, n, true);
        // 1e9 keeps about 7 digits of the times' spread of 8.
        const double tolerance = twin.offset >= 1e9 ? 1e-5 : 1e-7;
        for (int i = 1; i <= Periods; ++i) {
            const double P = reference.periodvec[i];
            ASSERT_NEAR(r.periodvec[i] / twin.unit, P, tolerance * P) << twin.offset << " " << twin.unit << " " << i;
            ASSERT_NEAR(r.Rvec[i], reference.Rvec[i], tolerance) << twin.offset << " " << twin.unit << " " << i;
            // A phase is a time within the first cycle: at its start and end it is one place.
            const double phase = std::remainder((r.phasevec[i] - t[1]) / twin.unit - (reference.phasevec[i] - base[1]), P);
            ASSERT_NEAR(phase, 0, tolerance * P) << twin.offset << " " << twin.unit << " " << i;
        }
    }
}

// A peak whose period the scan moved has the phase of the period it moved
// to, as the grid's periods have theirs: by hand, without the incomplete
// cycle's weights, the first event plus P atan2(mean sin, mean cos) / 2 pi
// of the phases 2 pi (t - t1) / P. The events of a 7.3 cycle (slots kept as
// below) make peaks narrower than a step of the grid (even steps of
// frequency from 4 over the mean interval to 3 over the span), which the
// scan moves off it.
TEST(PointSpectrum, MovedPeaksKeepThePhaseOfTheirPeriod)
{
    TarrayD t(1, 0.0);
    for (int k = 0; k < 200; ++k)
        if ((7 * k * k + 3 * k) % 13 < 6)
            t.push_back(100 + 7.3 * k + 0.9 * std::sin(2.3 * k));
    const int n = int(t.size()) - 1;
    const double T = t[size_t(n)] - t[1], fastest = 4 * (n - 1) / T, step = (fastest - 3 / T) / (Periods - 1);
    const Result r = spectrum(t, n, false);
    int moved = 0;
    for (int i = 1; i <= Periods; ++i) {
        const double P = r.periodvec[i];
        moved += std::fabs(P - 1 / (fastest - (i - 1) * step)) > 1e-9 * P;
        double sines = 0, cosines = 0;
        for (int k = 1; k <= n; ++k) {
            sines += std::sin(2 * std::numbers::pi * (t[size_t(k)] - t[1]) / P) / n;
            cosines += std::cos(2 * std::numbers::pi * (t[size_t(k)] - t[1]) / P) / n;
        }
        const double phase = P * std::atan2(sines, cosines) / (2 * std::numbers::pi) + t[1];
        EXPECT_NEAR(std::remainder(r.phasevec[i] - phase, P), 0, 1e-9 * P) << i << " of period " << P;
    }
    EXPECT_GT(moved, 10);
}

// The mean interval of 4 events is a third of the span, 2: the periods
// still run from a quarter of it to the third of the span, ascending.
TEST(PointSpectrum, FourEventsSpanAQuarterOfTheIntervalToAThirdOfTheSpan)
{
    setrandomseed(-2);
    const Result r = compute(numtest::vec({1, 2, 4, 7}), 4, Options{});
    EXPECT_DOUBLE_EQ(r.periodvec[1], 0.5);
    EXPECT_NEAR(r.periodvec[500], 2.0, 1e-12);
    for (int i = 2; i <= Periods; ++i)
        EXPECT_GT(r.periodvec[i], r.periodvec[i - 1]) << i;
}

// Events every 7.3 with more than half of them missing (slot k of 1,200
// kept when (7k^2 + 3k) mod 13 < 6; 461 events) and jittered by
// 0.9 sin(2.3 k): the mean interval is 18.97, so a grid starting above it
// never tests 7.3. numpy gives R(7.3) = 0.85590 (the weighted resultant
// with the wrapping correction) and at most 0.85583 on a fine scan within
// half a step of frequency; the spectrum finds the peak there, above its 95%
// level.
TEST(PointSpectrum, FindsAPeriodBelowTheMeanInterval)
{
    TarrayD t(1, 0.0);
    for (int k = 0; k < 1200; ++k)
        if ((7 * k * k + 3 * k) % 13 < 6)
            t.push_back(7.3 * k + 0.9 * std::sin(2.3 * k));
    const int n = int(t.size()) - 1;
    ASSERT_EQ(n, 461);
    setrandomseed(-2);
    const Result r = compute(t, n, Options{});
    int peak = 0;
    for (int i = 1; i <= Periods; ++i)
        if (std::fabs(r.periodvec[i] - 7.3) < 0.05 && (peak == 0 || r.Rvec[i] > r.Rvec[peak]))
            peak = i;
    ASSERT_GT(peak, 0);
    EXPECT_GE(r.Rvec[peak], 0.855);
    EXPECT_GT(r.Rvec[peak], r.sigvec[peak]);
}

} // namespace pointspectrum_test
