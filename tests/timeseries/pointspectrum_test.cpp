// The point events spectrum: R and phase of the data against numpy (phases
// folded by hand, weights of the incomplete cycle), the trial periods, and
// the Monte Carlo level as the 950th of 1000 sorted simulated values drawn
// in order (a sequential run here) from the seeded shared generator.
#include "../numlib/numlibtesthelpers.h"
#include "numlib/descriptive.h"
#include "numlib/random.h"
#include "timeseries/pointspectrum.h"

#include <gtest/gtest.h>

#include <cmath>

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

// The levels of a run equal those of the simulations drawn one after the
// other and each sorted: the 950th of 1000, and again after reseeding.
TEST(PointSpectrum, LevelIsThe950thOfSequentialSimulations)
{
    for (int shape : {1, 3}) {
        setrandomseed(-2);
        const Result r = compute(Events, 8, Options{shape, true});
        setrandomseed(-2);
        const Result again = compute(Events, 8, Options{shape, true});
        EXPECT_EQ(r.sigvec, again.sigvec);

        setrandomseed(-2);
        const double T = Events[8] - Events[1];
        TarrayDD simulated(Periods + 1, Simulations + 1);
        double s[8];
        for (int k = 1; k <= Simulations; ++k) {
            if (shape == 1) {
                for (double &v : s)
                    v = randomuniform() * T;
            } else {
                s[0] = 0;
                for (int l = 1; l < 8; ++l)
                    s[l] = s[l - 1] + randomgamma(shape);
                const double last = s[7];
                for (double &v : s)
                    v = T * v / last;
            }
            for (int i = 1; i <= Periods; ++i) {
                double S, C;
                simulated[i][k] = resultant(s, 8, r.periodvec[i], T, true, S, C);
            }
        }
        for (int i : {1, 137, 500}) {
            TarrayD sorted(Simulations + 1);
            for (int k = 1; k <= Simulations; ++k)
                sorted[k] = simulated[i][k];
            sortvec(Simulations, sorted);
            EXPECT_EQ(r.sigvec[i], sorted[950]) << "shape " << shape << " period " << i;
        }
    }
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
