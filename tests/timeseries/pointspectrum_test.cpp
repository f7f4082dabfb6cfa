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
    const Expected cases[] = {
        {1, true, 1.260495238095238, 0.40164818732682794, 0.08599627060409243},
        {1, false, 1.260495238095238, 0.3982541341151268, 0.07745875149095824},
        {250, true, 2.095238095238095, 0.35645400596785626, 0.9712392543961357},
        {250, false, 2.095238095238095, 0.3483953362901588, 0.9331078692295729},
        {500, true, 2.933333333333333, 0.3446887886020257, 0.3023992978139939},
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

TEST(PointSpectrum, FourEventsCollapseOntoOnePeriod)
{
    // The mean interval of 4 events is a third of the span.
    setrandomseed(-2);
    const Result r = compute(numtest::vec({1, 2, 4, 7}), 4, Options{});
    EXPECT_DOUBLE_EQ(r.periodvec[1], 2.0);
    EXPECT_DOUBLE_EQ(r.periodvec[500], 2.0);
}

} // namespace pointspectrum_test
