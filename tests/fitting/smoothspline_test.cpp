#include "../numlib/numlibtesthelpers.h"
#include "fitting/smoothspline.h"
#include "numlib/random.h"

#include <gtest/gtest.h>

#include <cmath>

namespace smoothspline_test {

namespace {

// The x-y data of the bootstrap tests, with their errors, as the dialog
// takes them from two or three columns.
SplineData splinedata(const TarrayD &x, const TarrayD &y, const TarrayD &dy)
{
    SplineData d;
    d.ncols = 3;
    d.npoints = static_cast<int>(x.size()) - 1;
    d.x = d.xred = x;
    d.y = d.yred = y;
    d.dy = d.dyred = dy;
    TarrayD perm;
    d.npointsred = mergeequalx(d.xred, d.yred, d.dyred, d.npoints, perm);
    d.interpx = numtest::vec({0.5, 1.5, 2.5});
    d.ninterp = 3;
    return d;
}

// A generator of its own for the bootstrap: the same seed, the same draws.
struct Draws {
    RuntimeRandom generator;
    explicit Draws(uint32_t seed) { generator.seed(seed); }
    std::function<double()> next()
    {
        return [this] { return generator.uniform(); };
    }
};

} // namespace

// By hand: equal x become one point with the inverse-variance mean of y and
// the error 1/sqrt(sum of weights).
TEST(SplineData, MergesEqualX)
{
    TarrayD x = numtest::vec({2, 1, 2, 3}), y = numtest::vec({4, 1, 6, 2}), dy = numtest::vec({1, 1, 2, 1}), perm;
    ASSERT_EQ(mergeequalx(x, y, dy, 4, perm), 3);
    EXPECT_DOUBLE_EQ(x[2], 2);
    EXPECT_DOUBLE_EQ(y[2], (4 + 6 * 0.25) / 1.25);
    EXPECT_DOUBLE_EQ(dy[2], 1 / std::sqrt(1.25));
    EXPECT_DOUBLE_EQ(y[3], 2);
}

TEST(CrossValidation, ScoreAndChoice)
{
    // Factor 0 interpolates: leaving out x = 1 the natural spline through
    // the others predicts 0.125 there, leaving out x = 2 it predicts 2.875
    // (scipy's CubicSpline, natural ends).
    const TarrayD x = numtest::vec({0, 1, 2, 3}), y = numtest::vec({0, 2, 1, 3}), dy = numtest::vec({1, 1, 1, 1});
    EXPECT_NEAR(crossvalidationscore(0, x, y, dy, 4, false), 2.65165042944955, 1e-12);

    // On a line every factor predicts exactly: the tie keeps factor 0.
    const TarrayD line = numtest::vec({1, 3, 5, 7, 9});
    EXPECT_EQ(crossvalidate(numtest::vec({0, 1, 2, 3, 4}), line, numtest::vec({1, 1, 1, 1, 1}), 5, false), 0);

    // A zigzag with tiny errors: no factor of the grid gives a monotone fit.
    const TarrayD zx = numtest::vec({0, 1, 2, 3, 4, 5}), zy = numtest::vec({0, 1, 0, 1, 0, 1});
    const TarrayD tiny = numtest::vec({0.001, 0.001, 0.001, 0.001, 0.001, 0.001});
    EXPECT_EQ(crossvalidate(zx, zy, tiny, 6, true), -1);
    EXPECT_GE(crossvalidate(zx, zy, tiny, 6, false), 0);
    // Spread over threads or not, the same factor.
    const TarrayD ny = numtest::vec({0.1, 1.3, 1.7, 3.4, 3.8, 5.2});
    EXPECT_EQ(crossvalidate(zx, ny, numtest::vec({0.3, 0.3, 0.3, 0.3, 0.3, 0.3}), 6, false, true),
              crossvalidate(zx, ny, numtest::vec({0.3, 0.3, 0.3, 0.3, 0.3, 0.3}), 6, false, false));
}

// The score above in any unit of y and its errors is the unit times
// scipy's, and the factor chosen stays with the data far from 0 or in any
// unit: scores whose squares passed 2^31 were taken for rejected ones, and
// no factor was found.
TEST(CrossValidation, AnyOffsetAndUnit)
{
    const TarrayD x = numtest::vec({0, 1, 2, 3}), y = numtest::vec({0, 2, 1, 3});
    for (const double unit : {1e-9, 1e6, 1e9}) {
        TarrayD uy(y), udy = numtest::vec({1, 1, 1, 1});
        for (int i = 1; i <= 4; ++i) {
            uy[i] *= unit;
            udy[i] *= unit;
        }
        EXPECT_NEAR(crossvalidationscore(0, x, uy, udy, 4, false), unit * 2.65165042944955, unit * 1e-12) << unit;
    }
    const TarrayD zx = numtest::vec({0, 1, 2, 3, 4, 5}), ny = numtest::vec({0.1, 1.3, 1.7, 3.4, 3.8, 5.2});
    const TarrayD errors = numtest::vec({0.3, 0.3, 0.3, 0.3, 0.3, 0.3});
    const double chosen = crossvalidate(zx, ny, errors, 6, false, false);
    EXPECT_GE(chosen, 0);
    struct Case {
        double offset, unit;
    };
    for (const Case &c : {Case{0, 1e6}, Case{0, 1e9}, Case{0, 1e-9}, Case{1e6, 1}, Case{1e6, 1e3}}) {
        TarrayD cx(zx), cy(ny), cdy(errors);
        for (int i = 1; i <= 6; ++i) {
            cx[i] = c.offset + c.unit * zx[i];
            cy[i] = c.offset + c.unit * ny[i];
            cdy[i] = c.unit * errors[i];
        }
        EXPECT_EQ(crossvalidate(cx, cy, cdy, 6, false, false), chosen) << c.offset << " + " << c.unit << " x";
    }
}

TEST(CrossValidation, GasdevUsesOnePairForTwoCalls)
{
    int draws = 0;
    Draws d(7);
    auto next = [&] {
        ++draws;
        return d.generator.uniform();
    };
    GaussState state;
    gasdev(state, next);
    EXPECT_EQ(state.iset, 1);
    const int afterFirst = draws;
    EXPECT_EQ(afterFirst % 2, 0);
    const double stored = state.gset;
    EXPECT_EQ(gasdev(state, next), stored);
    EXPECT_EQ(draws, afterFirst) << "the second deviate is the stored one";
    EXPECT_EQ(state.iset, 0);
}

TEST(SplineBootstrapRun, SeededRunsRepeatInParallel)
{
    const SplineData d = splinedata(numtest::vec({0, 1, 2, 3, 4}), numtest::vec({0.2, 1.1, 1.7, 3.4, 3.9}),
                                    numtest::vec({0.3, 0.3, 0.3, 0.3, 0.3}));
    Draws a(11), b(11);
    const SplineBootstrap par = splinebootstrap(d, false, GaussState{}, a.next(), true);
    const SplineBootstrap seq = splinebootstrap(d, false, GaussState{}, b.next(), false);
    ASSERT_TRUE(par.ok);
    EXPECT_EQ(par.replicates, 1000);
    EXPECT_EQ(par.interplo, seq.interplo);
    EXPECT_EQ(par.confhi, seq.confhi);
    EXPECT_EQ(par.difflo, seq.difflo);
    EXPECT_EQ(par.gauss.iset, seq.gauss.iset);
    EXPECT_EQ(a.generator.state(), b.generator.state());
    for (int j = 1; j <= 3; ++j)
        EXPECT_LE(par.interplo[j], par.interphi[j]) << j;
    for (int j = 1; j <= 2; ++j)
        EXPECT_LE(par.difflo[j], par.diffhi[j]) << j;
    for (int m = 1; m <= 50; ++m)
        EXPECT_LE(par.conflo[m], par.confhi[m]) << m;
}

// When no replicate can be fitted the run stops after 2000 attempts as failed.
TEST(SplineBootstrapRun, FailsAfterTwoThousandAttempts)
{
    const SplineData d = splinedata(numtest::vec({0, 1, 2, 3, 4, 5}), numtest::vec({0, 1, 0, 1, 0, 1}),
                                    numtest::vec({0.001, 0.001, 0.001, 0.001, 0.001, 0.001}));
    Draws a(3);
    const SplineBootstrap r = splinebootstrap(d, true, GaussState{}, a.next());
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.replicates, 0);
    EXPECT_EQ(r.attempts, 2000);
}

} // namespace smoothspline_test
