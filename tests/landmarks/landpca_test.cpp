// The shape principal components engine against R's prcomp on small tables:
// eigenvalues, percentages, coefficients after the column-sum sign rule,
// scores, within- and between-group analyses, wide tables, imputation and
// the bootstrap's limits.
#include "landmarks/landpca.h"
#include "landmarktest.h"
#include "numlib/random.h"

#include <gtest/gtest.h>
#include <cmath>

namespace landpca_test {

using landmarktest::Rows;

namespace {

// Seven specimens of four 2D landmarks; rows 1-3 group 1, 4-7 group 2.
const Rows shapes = {
    {0.10, 0.52, 1.03, 0.48, 0.97, -0.51, 0.02, -0.49}, {0.05, 0.47, 0.98, 0.55, 1.04, -0.46, -0.03, -0.52},
    {0.12, 0.55, 1.07, 0.41, 0.92, -0.55, 0.06, -0.45}, {-0.02, 0.44, 0.95, 0.53, 1.01, -0.42, -0.08, -0.57},
    {0.08, 0.58, 1.10, 0.46, 0.90, -0.49, 0.01, -0.44}, {0.03, 0.50, 0.99, 0.51, 1.06, -0.53, -0.05, -0.50},
    {0.15, 0.49, 1.02, 0.44, 0.95, -0.47, 0.04, -0.55}};

Tmyarray grouped(const Rows &rows, const std::vector<int> &groups)
{
    Tmyarray a = landmarktest::selection(rows);
    a.numgroups1 = 2;
    a.group1names = {QStringLiteral("A"), QStringLiteral("B")};
    a.group1nums.assign(a.numrows + 1, 0);
    for (int i = 1; i <= a.numrows; ++i)
        a.group1nums[i] = groups[i - 1];
    for (int j = 1; j <= a.numcolumns; ++j)
        a.colnames << QStringLiteral("c%1").arg(j);
    return a;
}

Tmyarray shapetable() { return grouped(shapes, {1, 1, 1, 2, 2, 2, 2}); }

Landpcaresult run(const Tmyarray &a, Pcagroups groups = Pcagroups::Disregard,
                  Pcamissing missing = Pcamissing::Mean, int bootn = 0)
{
    Pcaoptions o;
    o.groups = groups;
    o.missing = missing;
    o.bootn = bootn;
    return landpcacompute(a, countmissing(a), o);
}

} // namespace

TEST(Landpca, WholeSampleMatchesPrcomp)
{
    const Landpcaresult r = run(shapetable());
    ASSERT_TRUE(r.complete);
    // prcomp(X)$sdev^2; the seventh is zero and not reported (M - 1 = 6).
    const double ev[] = {1.57878765141890e-02, 2.92382516357088e-03, 1.92307133918162e-03,
                         5.63416570401097e-04, 1.25526248730498e-04, 1.43794020221434e-05};
    const double pct[] = {73.9891557237154, 13.7023718890847, 9.01238520928679,
                          2.64042579299778, 0.588272979991176, 0.0673884049241266};
    EXPECT_EQ(r.numcomp, 6);
    EXPECT_EQ(r.namedcomp, 6);
    for (int c = 1; c <= 6; ++c) {
        EXPECT_NEAR(r.d[c], ev[c - 1], 1e-15);
        EXPECT_NEAR(r.percent(c), pct[c - 1], 1e-9);
    }
    // Rotation with each column's sign turned so that it sums >= 0.
    const double pc1[] = {0.377956865826835, 0.339281215174587, 0.396361011162482, -0.363458585975939,
                          -0.418191706433291, -0.230441773818863, 0.370668292833783, 0.295719414229020};
    const double pc2[] = {-0.483902908393953, 0.361487550556665, 0.205355477533927, 0.219376402563989,
                          0.187077918479440, -0.346404138623068, -0.288159245622611, 0.553929708726414};
    for (int j = 1; j <= 8; ++j) {
        EXPECT_NEAR(r.V[j][1], pc1[j - 1], 1e-9);
        EXPECT_NEAR(r.V[j][2], pc2[j - 1], 1e-9);
    }
    const double mean[] = {0.0728571428571429, 0.507142857142857, 1.02, 0.482857142857143,
                           0.978571428571429, -0.49, -0.00428571428571429, -0.502857142857143};
    for (int j = 1; j <= 8; ++j)
        EXPECT_NEAR(r.meanshape[j], mean[j - 1], 1e-15);
    // prcomp's x, and x / sdev with the eigenvalue scale (variance 1).
    const double s1[] = {0.0406204663080996, -0.108702094528245, 0.15643734610162, -0.179950475319612,
                         0.124176516159997, -0.081312729372322, 0.0487309706504622};
    const double scaled1[] = {0.323283131446625, -0.865119401814714, 1.245026453889992, -1.432158674038482,
                              0.988274548397578, -0.647137666480077, 0.387831608599080};
    const double s2[] = {-0.00161168733437992, 0.00316297324201295, 0.00754584008142162, -0.0171136683189039,
                         0.0502975200695188, 0.0617957837595557, -0.104076761499225};
    const TarrayD x1 = r.scores(1, false), z1 = r.scores(1, true), x2 = r.scores(2, false);
    for (int i = 1; i <= 7; ++i) {
        EXPECT_NEAR(x1[i], s1[i - 1], 1e-12);
        EXPECT_NEAR(z1[i], scaled1[i - 1], 1e-9);
        EXPECT_NEAR(x2[i], s2[i - 1], 1e-12);
    }
    // One standard deviation of the scores per unit score with the scale.
    for (int j = 1; j <= 8; ++j)
        EXPECT_NEAR(r.displacement(j, 1, true), pc1[j - 1] * std::sqrt(ev[0]), 1e-12);
}

// In a tiny unit every component is still named and reported. R 4.2.2:
// prcomp(X * 1e-16)$sdev^2 are the eigenvalues above times 1e-32 (the
// seventh 1.5e-65, rounding), with the same percentages and rotation.
TEST(Landpca, TinyUnitNamesTheComponents)
{
    Rows tiny = shapes;
    for (auto &row : tiny)
        for (double &x : row)
            x *= 1e-16;
    const Landpcaresult r = run(landmarktest::selection(tiny));
    ASSERT_TRUE(r.complete) << r.messages.join("; ").toStdString();
    EXPECT_EQ(r.numcomp, 6);
    EXPECT_EQ(r.namedcomp, 6);
    const double ev[] = {1.57878765141890e-34, 2.92382516357088e-35, 1.92307133918163e-35,
                         5.63416570401096e-36, 1.25526248730498e-36, 1.43794020221433e-37};
    const double pct[] = {73.9891557237154, 13.7023718890847, 9.01238520928680,
                          2.64042579299777, 0.588272979991177, 0.0673884049241263};
    const double pc1[] = {0.377956865826835, 0.339281215174587, 0.396361011162482, -0.363458585975939,
                          -0.418191706433291, -0.230441773818863, 0.370668292833783, 0.295719414229020};
    for (int c = 1; c <= 6; ++c) {
        EXPECT_NEAR(r.d[c], ev[c - 1], 1e-13 * ev[0]);
        EXPECT_NEAR(r.percent(c), pct[c - 1], 1e-9);
    }
    for (int j = 1; j <= 8; ++j)
        EXPECT_NEAR(r.V[j][1], pc1[j - 1], 1e-9);
}

TEST(Landpca, GroupStructures)
{
    // prcomp of the group-centred matrix (divisor M - 1), and of the two
    // group means (divisor ng - 1): one component.
    const Landpcaresult w = run(shapetable(), Pcagroups::Within);
    ASSERT_TRUE(w.complete);
    const double within[] = {1.50525502220466e-02, 2.91756171336163e-03, 1.64887284200091e-03,
                             5.05831613638577e-04, 1.68502756189859e-05};
    for (int c = 1; c <= 5; ++c)
        EXPECT_NEAR(w.d[c], within[c - 1], 1e-15);
    // Centring on two group means leaves M - 2 = 5 dimensions: the sixth
    // eigenvalue is zero and no component.
    EXPECT_EQ(w.numcomp, 5);

    const Landpcaresult b = run(shapetable(), Pcagroups::Between);
    ASSERT_TRUE(b.complete);
    EXPECT_EQ(b.numcomp, 1);
    EXPECT_NEAR(b.d[1], 2.09375e-03, 1e-15);
    EXPECT_DOUBLE_EQ(b.percent(1), 100);
    // The scores stay those of the whole-sample centred data.
    EXPECT_NEAR(b.meanshape[1], 0.0728571428571429, 1e-15);

    // A row outside the groups keeps its values in the within-group matrix.
    Tmyarray loose = shapetable();
    loose.group1nums[7] = 2147483647;
    EXPECT_TRUE(run(loose, Pcagroups::Within).complete);
}

TEST(Landpca, WideTableReportsMMinusOneComponents)
{
    const Landpcaresult r = run(landmarktest::selection(Rows(shapes.begin(), shapes.begin() + 4)));
    ASSERT_TRUE(r.complete);
    EXPECT_EQ(r.numcomp, 3);
    EXPECT_EQ(r.V.cols() - 1, 3); // no N x N coefficient matrix
    const double ev[] = {2.35933781084244e-02, 1.57257139920645e-03, 5.90504923690940e-05};
    for (int c = 1; c <= 3; ++c)
        EXPECT_NEAR(r.d[c], ev[c - 1], 1e-14);
    const double pc1[] = {0.387307286072883, 0.320376848907608, 0.345988595282490, -0.376800093833077,
                          -0.302441055198272, -0.369124141167530, 0.392259687052569, 0.322605698201432};
    for (int j = 1; j <= 8; ++j)
        EXPECT_NEAR(r.V[j][1], pc1[j - 1], 1e-9);
    const double s1[] = {0.0652256494868258, -0.0827522298155656, 0.181280284871902, -0.163753704543162};
    const TarrayD x1 = r.scores(1, false);
    for (int i = 1; i <= 4; ++i)
        EXPECT_NEAR(x1[i], s1[i - 1], 1e-12);
}

TEST(Landpca, Refusals)
{
    struct Case {
        Rows rows;
        const char *message;
        int err;
    };
    const double m = missingcode;
    const std::vector<Case> cases = {
        {{{1, 2}, {1, 2}, {1, 2}}, "Total variance is zero", 1},
        {{{1, m}, {2, m}, {3, m}}, "No values for variable c2", 0},
        {{{1, m, 2}, {m, 5, m}, {2, 3, 4}}, "Matrix contains pairs of rows with no common known values", 1},
    };
    for (const Case &c : cases) {
        const Landpcaresult r = run(grouped(c.rows, {1, 1, 2}), Pcagroups::Disregard, Pcamissing::Pairwise);
        EXPECT_FALSE(r.complete) << c.message;
        EXPECT_EQ(r.err, c.err) << c.message;
        ASSERT_FALSE(r.messages.isEmpty());
        EXPECT_EQ(r.messages.back(), QLatin1String(c.message));
    }
    // A group without a value in a column (nothing filled in).
    const Landpcaresult g =
        run(grouped({{1, m}, {2, 4}, {3, 5}}, {1, 2, 2}), Pcagroups::Between, Pcamissing::Pairwise);
    EXPECT_FALSE(g.complete);
    EXPECT_EQ(g.messages.value(0), QStringLiteral("No values for variable c2 in group A"));
}

TEST(Landpca, ComponentsWithoutVarianceAreNotReported)
{
    // Column 2 is twice column 1: one component (by hand), the second
    // eigenvalue exactly 0 and no row, item or axis of its own.
    const Landpcaresult r = run(landmarktest::selection({{1, 2}, {2, 4}, {4, 8}}));
    ASSERT_TRUE(r.complete);
    EXPECT_EQ(r.numcomp, 1);
    EXPECT_EQ(r.namedcomp, 1);
    EXPECT_EQ(r.d[2], 0);
    EXPECT_NEAR(r.d[1], 5 * 7.0 / 3, 1e-12); // var(1, 2, 4) (1 + 4)

    // Column 3 is column 1 plus column 2 in decimals that do not add up
    // exactly: rank 2 by construction, the third eigenvalue rounding noise
    // far below 1e-12 of the first, so it is 0 and not a component.
    const Landpcaresult s = run(landmarktest::selection(
        {{0.1, 0.7, 0.8}, {0.2, 0.3, 0.5}, {0.7, 0.1, 0.8}, {0.3, 0.6, 0.9}, {0.9, 0.4, 1.3}}));
    ASSERT_TRUE(s.complete);
    EXPECT_EQ(s.numcomp, 2);
    EXPECT_EQ(s.namedcomp, 2);
    EXPECT_EQ(s.d[3], 0);
    EXPECT_NEAR(s.total, s.d[1] + s.d[2], 1e-15);
}

TEST(Landpca, PairwiseDeletionCountsMissingAsZeroAfterCentring)
{
    const double m = missingcode;
    const Rows rows = {{1, 2, 3}, {2, m, 1}, {4, 5, 2}, {3, 3, 6}};
    const Landpcaresult r = run(landmarktest::selection(rows), Pcagroups::Disregard, Pcamissing::Pairwise);
    ASSERT_TRUE(r.complete);
    // By hand: the trace of the zero-filled centred cross-product over M - 1.
    EXPECT_NEAR(r.meanshape[2], 10.0 / 3, 1e-14);
    EXPECT_TRUE(ismissing(r.arr[2][2]));
    EXPECT_NEAR(r.d[1] + r.d[2] + r.d[3], (1.5 * 1.5 * 2 + 0.5 * 0.5 * 2 + 16.0 / 9 + 25.0 / 9 + 1.0 / 9 +
                                           4 + 1 + 9) / 3, 1e-12);
    // The distance of rows 1 and 2 over their common columns 1 and 3, scaled to 3.
    EXPECT_NEAR(r.rowdistance(1, 2), std::sqrt(3 * (1.0 + 4.0) / 2), 1e-12);
}

TEST(Landpca, IterativeImputationRecoversRankTwoCell)
{
    // Rows a u + b v of an exact rank-2 structure plus a constant; cell (3, 2) missing.
    const double u[] = {1, 2, -1, 0.5, 3}, v[] = {0, 1, 2, -1, 1}, ab[][2] = {{1, 0}, {0, 1}, {2, 1}, {-1, 2},
                                                                                {1, -1}, {3, 2}};
    Rows rows;
    for (const auto &c : ab) {
        std::vector<double> row;
        for (int j = 0; j < 5; ++j)
            row.push_back(10 + c[0] * u[j] + c[1] * v[j]);
        rows.push_back(row);
    }
    const double truth = rows[2][1];
    rows[2][1] = missingcode;
    const Landpcaresult r = run(landmarktest::selection(rows), Pcagroups::Disregard, Pcamissing::Iterative);
    ASSERT_TRUE(r.complete);
    EXPECT_NEAR(r.arr[3][2] + r.meanshape[2], truth, 1e-4);
}

TEST(Landpca, BootstrapLimits)
{
    // Limit positions: the examples of 100, 999 and 1000 replicates, and one.
    struct Case {
        int n, lo, hi;
    };
    for (const Case c : {Case{100, 3, 97}, Case{999, 25, 974}, Case{1000, 26, 975}, Case{1, 1, 1}}) {
        int lo, hi;
        pcabootpositions(c.n, lo, hi);
        EXPECT_EQ(lo, c.lo) << c.n;
        EXPECT_EQ(hi, c.hi) << c.n;
    }
    runtimegenerator().seed(11);
    const Landpcaresult a = run(shapetable(), Pcagroups::Disregard, Pcamissing::Mean, 200);
    runtimegenerator().seed(11);
    const Landpcaresult b = run(shapetable(), Pcagroups::Disregard, Pcamissing::Mean, 200);
    ASSERT_TRUE(a.complete);
    // Seven shapes of more coordinates: the axes beyond the rank have no
    // variance in any replicate, which is no error.
    EXPECT_TRUE(a.messages.isEmpty()) << a.messages.join("; ").toStdString();
    ASSERT_EQ(a.boot.bootn, 200);
    EXPECT_TRUE(a.boot.loadlo.empty()); // no coefficient limits for shapes
    for (int c = 1; c <= a.numcomp; ++c) {
        EXPECT_EQ(a.boot.eiglo[c], b.boot.eiglo[c]);
        EXPECT_EQ(a.boot.eighi[c], b.boot.eighi[c]);
        EXPECT_LE(a.boot.eiglo[c], a.boot.eighi[c]);
    }
    EXPECT_LT(a.boot.eiglo[1], a.percent(1));
    EXPECT_GT(a.boot.eighi[1], a.percent(1));

    // With groups in force the bootstrap is refused, the rest goes on.
    const Landpcaresult w = run(shapetable(), Pcagroups::Within, Pcamissing::Mean, 500);
    ASSERT_TRUE(w.complete);
    EXPECT_TRUE(w.bootreset);
    EXPECT_EQ(w.options.bootn, 0);
    EXPECT_TRUE(w.bootcolumns());
    EXPECT_EQ(w.messages, QStringList{QStringLiteral("Bootstrapping not yet supported for within- or between-group PCA")});
}

} // namespace landpca_test
