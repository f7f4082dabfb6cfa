// The semivariogram: pairs, classes, models, the fit and its grid search.
// Expected values computed in numpy from the formulas: pair distances with
// np.hypot, classes by boolean masks. The fits and searches in R: classes
// from dist(), the least squares with nugget and scale at least 0 by
// quadprog's solve.QP over the same 4 x 1500 grid of ranges.
#include "numlib/semivariogram.h"
#include "designfitcheck.h"
#include "numlibtesthelpers.h"

#include <gtest/gtest.h>

#include <cmath>

namespace semivariogram_test {

using numtest::vec;

// Seven points with values; 21 pairs, the farthest 7.6158 apart.
SemivarPairs sevenpoints(double zshift = 0)
{
    TarrayD z = vec({1.0, 2.5, 0.3, 4.1, 2.2, 3.3, 1.7});
    for (double &v : z)
        v += zshift;
    return SemivarPairs::frompoints(vec({0, 3, 1, 4, 6, 2, 5}), vec({0, 1, 5, 2, 4, 7, 0}), z, 7);
}

TEST(Semivariogram, PairsInRowOrder)
{
    const SemivarPairs pairs = sevenpoints();
    EXPECT_EQ(pairs.count(), 21);
    // (2,1), (3,1), (3,2), (4,1), (4,2), (4,3)
    const double first[] = {3.16227766, 5.09901951, 4.47213595, 4.47213595, 1.41421356, 4.24264069};
    const TarrayD d = pairs.distances();
    ASSERT_EQ(d.size(), 22u);
    for (int p = 0; p < 6; p++)
        EXPECT_NEAR(d[p + 1], first[p], 1e-8);
    EXPECT_DOUBLE_EQ(pairs.semivariance(3, 2), 0.5 * 2.2 * 2.2);
    EXPECT_NEAR(pairs.maxdistance(), 7.615773105863909, 1e-14);
}

TEST(Semivariogram, ClassesLeaveTheFarthestPairOutAndEmptyOnesAtZero)
{
    const SemivarBins bins = calcbins(sevenpoints(), 10);
    const std::int64_t counts[] = {0, 1, 3, 1, 1, 5, 4, 2, 1, 2};
    const double bd[] = {0, 1.41421356, 2.23606798, 2.82842712, 3.16227766,
                         4.31053178, 5.04950976, 5.73396367, 6.40312424, 7.24560622};
    const double bs[] = {0, 1.28, 2.56666667, 1.805, 1.125, 2.923, 0.725, 0.32, 0.98, 1.6825};
    for (int t = 1; t <= 10; t++) {
        EXPECT_EQ(bins.counts[t], counts[t - 1]) << t;
        EXPECT_NEAR(bins.bindvec[t], bd[t - 1], 1e-8) << t;
        EXPECT_NEAR(bins.binsvec[t], bs[t - 1], 1e-8) << t;
    }
    // Values shifted alike leave the semivariances unchanged.
    EXPECT_NEAR(calcbins(sevenpoints(100), 10).binsvec[6], 2.923, 1e-9);

    const SemivarModel start = semivarstart(bins, spherical);
    EXPECT_EQ(start.nugget, 0);
    EXPECT_NEAR(start.range, 0.8 * 7.615773105863909, 1e-12);
    EXPECT_DOUBLE_EQ(start.scale, bins.binsvec[6]);
}

TEST(Semivariogram, DistanceMatrixGivesTheSameClasses)
{
    const SemivarPairs points = sevenpoints();
    TarrayDD dist(8, 8, 0.0);
    for (int i = 1; i <= 7; i++)
        for (int k = 1; k < i; k++)
            dist[i][k] = dist[k][i] = points.distance(i, k);
    const SemivarBins a = calcbins(points, 4);
    const SemivarBins b = calcbins(SemivarPairs::fromdistances(dist, vec({1.0, 2.5, 0.3, 4.1, 2.2, 3.3, 1.7}), 7), 4);
    EXPECT_EQ(a.counts, b.counts);
    EXPECT_EQ(a.binsvec, b.binsvec);
    EXPECT_EQ(a.maxxsemi, b.maxxsemi);
}

TEST(Semivariogram, ModelsAtTheirRange)
{
    // nugget 0.5, scale 2, range 3 at h = 0, 1.5, 3, 4.5
    const double expected[4][4] = {{0.5, 1.875, 2.5, 2.5},
                                   {0.5, 1.2869386805747332, 1.7642411176571153, 2.05373967970314},
                                   {0.5, 0.9423984338571902, 1.7642411176571153, 2.289201550876271},
                                   {0.5, 2.01953125, 2.5, 2.5}};
    for (int m = 0; m < 4; m++)
        for (int j = 0; j < 4; j++)
            EXPECT_NEAR((SemivarModel{m, 0.5, 2, 3}(1.5 * j)), expected[m][j], 1e-14) << m << " " << j;
    EXPECT_EQ((SemivarModel{4, 0.5, 2, 3}(1.0)), 0);
    EXPECT_EQ((SemivarModel{exponential, 0.5, 2, 0}(0.0)), 0.5);
}

TEST(Semivariogram, SserrorCountsEmptyClasses)
{
    const SemivarBins bins = calcbins(sevenpoints(), 10);
    EXPECT_NEAR(semivarsserror(bins, {exponential, 0.5, 2, 3}), 10.131440747677802, 1e-12);
    EXPECT_NEAR(semivarsserror(bins, {spherical, 0.5, 2, 3}), 14.0112192902294, 1e-12);
}

TEST(Semivariogram, FitKeepsNuggetAndScaleAtLeastZero)
{
    // 4 classes, Gaussian, range 11.42366: unconstrained the scale would be
    // -1.52954 (R's qr.solve); the best with both at least 0 is the nugget
    // alone.
    const SemivarFit fit = fitsemivariogram(calcbins(sevenpoints(), 4), gaussianmodel, 11.423659658795863);
    EXPECT_NEAR(fit.nugget, 1.5889374999999997, 1e-12);
    EXPECT_EQ(fit.scale, 0);
    EXPECT_NEAR(fit.chisq, 0.60039779687499994, 1e-12);
}

TEST(Semivariogram, OptimizeSearchesUpToOneAndAHalfTimesTheLargestDistance)
{
    // With 5 classes the search over ranges from 0.5 times the largest
    // distance up found a Gaussian model of scale -2.305 (a negative sill);
    // the best with nugget and scale at least 0 lies at a shorter range.
    struct Case {
        int numbins, model;
        double range, nugget, scale;
    };
    const Case cases[] = {
        {10, spherical, 2.1476480158536222, 0, 1.5158091557300455},
        {5, spherical, 2.4370473938764508, 0, 1.7462656712331950},
        {7, spherical, 0.327 * 7.615773105863909, 1.3439322079779483e-04, 1.6827460766269864},
    };
    for (const Case &c : cases) {
        const SemivarBins bins = calcbins(sevenpoints(), c.numbins);
        const SemivarOptimum best = optimizesemivariogram(bins);
        EXPECT_TRUE(best.converged);
        EXPECT_EQ(best.model.model, c.model) << c.numbins;
        EXPECT_NEAR(best.model.range, c.range, 1e-12) << c.numbins;
        EXPECT_NEAR(best.model.nugget, c.nugget, 1e-9) << c.numbins;
        EXPECT_NEAR(best.model.scale, c.scale, 1e-9) << c.numbins;
    }
}

TEST(Semivariogram, OptimizeNeverReturnsAWorseFitThanItsStart)
{
    // Values 1e5 times larger make semivariances 1e10 times larger: the least
    // squares fit is linear in them, so the optimum of the first case above
    // scales with them (by hand), whatever the size of its sum of squares.
    const SemivarPairs pairs = SemivarPairs::frompoints(vec({0, 3, 1, 4, 6, 2, 5}), vec({0, 1, 5, 2, 4, 7, 0}),
                                                        vec({1e5, 2.5e5, 0.3e5, 4.1e5, 2.2e5, 3.3e5, 1.7e5}), 7);
    const SemivarBins bins = calcbins(pairs, 10);
    const SemivarModel start = semivarstart(bins, spherical);
    const SemivarOptimum best = optimizesemivariogram(bins, start);
    EXPECT_EQ(best.model.model, spherical);
    EXPECT_NEAR(best.model.range, 2.1476480158536222, 1e-12);
    EXPECT_NEAR(best.model.nugget, 0, 1e1);
    EXPECT_NEAR(best.model.scale, 1.5158091557300455e10, 1e1);
    EXPECT_LT(semivarsserror(bins, best.model), semivarsserror(bins, start));

    // A start that fits exactly is kept, although every model of the grid
    // fits exactly too.
    const SemivarPairs flat = SemivarPairs::frompoints(vec({0, 1, 0, 1}), vec({0, 0, 1, 1}), vec({2, 2, 2, 2}), 4);
    const SemivarBins flatbins = calcbins(flat, 10);
    const SemivarModel exact{gaussianmodel, 0, 0, 5};
    const SemivarOptimum kept = optimizesemivariogram(flatbins, exact);
    EXPECT_EQ(kept.model.model, gaussianmodel);
    EXPECT_EQ(kept.model.range, 5);

    // A start with a negative scale is no semivariogram, however well it
    // fits (it is the unconstrained best of 5 classes): it gives way.
    const SemivarBins five = calcbins(sevenpoints(), 5);
    const SemivarModel negative{gaussianmodel, 1.9781709052426057, -2.3050226388885910, 11.423659658795863};
    const SemivarOptimum replaced = optimizesemivariogram(five, negative);
    EXPECT_EQ(replaced.model.model, spherical);
    EXPECT_NEAR(replaced.model.range, 2.4370473938764508, 1e-12);
    EXPECT_GE(replaced.model.scale, 0);
}

TEST(Semivariogram, OptimizeTiesAndSingleClass)
{
    // Equal values: every fit is exact, so the first model and range win.
    const SemivarPairs flat = SemivarPairs::frompoints(vec({0, 1, 0, 1}), vec({0, 0, 1, 1}), vec({2, 2, 2, 2}), 4);
    const SemivarOptimum tie = optimizesemivariogram(calcbins(flat, 10));
    EXPECT_EQ(tie.model.model, spherical);
    EXPECT_DOUBLE_EQ(tie.model.range, std::sqrt(2.0) / 1000);

    // One class: more coefficients than classes, still an exact fit.
    const SemivarBins one = calcbins(sevenpoints(), 1);
    const SemivarOptimum single = optimizesemivariogram(one);
    EXPECT_TRUE(single.converged);
    EXPECT_NEAR(semivarsserror(one, single.model), 0, 1e-12);
}

// Ten classes at 3.7 to 4 ranges of a Gaussian model, whose shape differs
// from 1 by 1e-6 to 1e-7: of full rank, so the nugget and scale are the
// least squares of numpy (designfitpeer.py). Singular values dropped at
// 1e-5 of the largest could not tell the shape from the nugget and fitted
// one of them alone (chi^2 0.0222 for 0.0203).
TEST(Semivariogram, FullRankFitIsLeastSquares)
{
    const designfitpeer::Case &c = designfitpeer::named("semivar");
    SemivarBins bins;
    bins.numbins = int(c.x.size());
    bins.maxxsemi = 400;
    bins.bindvec = numtest::vec(c.x);
    bins.binsvec = numtest::vec(c.y);
    const SemivarFit fit = fitsemivariogram(bins, gaussianmodel, c.parameter);
    const SemivarModel model{gaussianmodel, fit.nugget, fit.scale, c.parameter};
    designfitpeer::expectleastsquares(c, [&](double h) { return model(h); }, fit.chisq);
}

} // namespace semivariogram_test
