// The principal components computation against R's prcomp and psych, the
// imputation, the bootstrap limits and the refusals.
#include "numlib/random.h"
#include "ordination/pca.h"
#include "testsupport.h"

#include <QRegularExpression>
#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace pca_test {

namespace {

constexpr double NAcode = missingcode;

Tmyarray table(const std::vector<std::vector<double>> &rows, std::vector<int> groups = {})
{
    Tmyarray a;
    a.numrows = int(rows.size());
    a.numcolumns = int(rows[0].size());
    a.arr = TarrayDD(a.numrows + 1, a.numcolumns + 1);
    a.rowcolors.assign(a.numrows + 1, 0xFF000000u);
    a.group1nums.assign(a.numrows + 1, 1);
    a.numgroups1 = 1;
    a.group1names << "All";
    for (int r = 1; r <= a.numrows; ++r) {
        for (int c = 1; c <= a.numcolumns; ++c)
            a.arr[r][c] = rows[r - 1][c - 1];
        a.rownames << QString::number(r);
        a.rowsymbols << "Dot";
    }
    for (int c = 1; c <= a.numcolumns; ++c)
        a.colnames << QStringLiteral("c%1").arg(c);
    if (!groups.empty()) {
        a.group1names = QStringList{"a", "b", "c"};
        a.numgroups1 = 3;
        for (int r = 1; r <= a.numrows; ++r)
            a.group1nums[r] = groups[r - 1];
    }
    return a;
}

// Eight rows by four columns in three groups (the fixture of pca.R).
const std::vector<std::vector<double>> eight = {{2.1, 3.4, 1.2, 7.7}, {3.5, 2.9, 2.8, 6.1}, {1.7, 4.4, 0.9, 8.3},
                                                {4.2, 2.2, 3.9, 5.0}, {3.3, 3.7, 2.5, 6.9}, {5.1, 1.8, 4.4, 4.2},
                                                {2.8, 3.1, 1.9, 7.4}, {4.6, 2.6, 3.1, 5.5}};
const std::vector<int> eightgroups = {1, 1, 1, 2, 2, 2, 3, 3};

Pcaresult run(const Tmyarray &a, Pcaoptions o = {})
{
    return pcacompute(a, countmissing(a), o);
}

struct Expected {
    const char *name;
    Pcamatrix matrix;
    Pcagroups groups;
    int numcomp;
    std::vector<double> d;          // prcomp sdev^2
    std::vector<double> pc1, pc2;   // rotation, sign fixed to a sum >= 0
};

// R: prcomp(X), prcomp(X, scale.=TRUE), prcomp of the group-centred rows
// and of the group means.
const Expected cases[] = {
    {"covariance", Pcamatrix::VarCovar, Pcagroups::Disregard, 4,
     {5.4808727136202586, 0.1035002182842474, 0.0561676591791753, 0.0187451232020367},
     {0.4994864504312825, -0.3343351520238418, 0.5195263545193515, -0.6073101834454829},
     {0.4516226458839984, 0.8674643238392653, 0.1986650398930085, 0.0638344304833466}},
    {"correlation", Pcamatrix::Correlation, Pcagroups::Disregard, 4,
     {3.8260043889748605, 0.1245387668792783, 0.0388022000166124, 0.0106546441292460},
     {0.500015746719547, -0.487423738681223, 0.503861512623273, -0.508454450368467},
     {0.417489907294747, 0.851055022880534, 0.299331675071310, -0.108664960478719}},
    {"within", Pcamatrix::VarCovar, Pcagroups::Within, 4,
     {2.93265751466154967, 0.09075117626520368, 0.01583592520536419, 0.00504109815359936},
     {-0.4838441334522522, 0.3720074911521528, -0.4767439206197778, 0.6326298405881615},
     {0.5403217379420344, 0.8384824590146611, 0.0628064636871197, -0.0324797406261919}},
    {"between", Pcamatrix::VarCovar, Pcagroups::Between, 2,
     {3.00426282880873, 0.0644408748949727},
     {0.515268889195268, -0.291656509284805, 0.564743300366283, -0.574890821905060},
     {0.700502565588531, -0.395796536481716, -0.454591539592493, 0.382083484913822}},
};

} // namespace

TEST(Pca, EigenvaluesAndCoefficientsAsPrcomp)
{
    const Tmyarray a = table(eight, eightgroups);
    for (const Expected &e : cases) {
        SCOPED_TRACE(e.name);
        Pcaoptions o;
        o.matrix = e.matrix;
        o.groups = e.groups;
        const Pcaresult r = run(a, o);
        ASSERT_TRUE(r.complete) << r.messages.join("; ").toStdString();
        EXPECT_EQ(r.numcomp, e.numcomp);
        for (int k = 1; k <= e.numcomp; ++k)
            EXPECT_NEAR(r.d[k], e.d[k - 1], 1e-12 * e.d[0]);
        for (int j = 1; j <= 4; ++j) {
            EXPECT_NEAR(r.V[j][1], e.pc1[j - 1], 1e-10);
            EXPECT_NEAR(r.V[j][2], e.pc2[j - 1], 1e-10);
        }
    }
}

// The covariance analysis of X * u + offset has the eigenvalues of X times
// u^2 and its coefficients (R 4.2.2: prcomp(X * u)$sdev^2 / u^2 and
// $rotation are those of prcomp(X) at u = 1e-16 and 1e21), and names every
// component: none of them is rounding beside the largest.
TEST(Pca, EveryUnitNamesTheComponentsOfUnitOne)
{
    const Expected &e = cases[0];
    const struct {
        double unit, offset, tolerance;
    } units[] = {{1e-9, 0, 1e-12}, {1e-12, 0, 1e-12}, {1e-16, 0, 1e-12}, {1e9, 0, 1e-12}, {1e21, 0, 1e-12},
                 {1, 1e9, 1e-6}};
    for (const auto &u : units) {
        SCOPED_TRACE(testing::Message() << "unit " << u.unit << " offset " << u.offset);
        std::vector<std::vector<double>> rows = eight;
        for (auto &row : rows)
            for (double &x : row)
                x = x * u.unit + u.offset;
        const Pcaresult r = run(table(rows));
        ASSERT_TRUE(r.complete) << r.messages.join("; ").toStdString();
        EXPECT_EQ(r.namedcomp, 4);
        for (int k = 1; k <= 4; ++k)
            EXPECT_NEAR(r.d[k] / (u.unit * u.unit), e.d[k - 1], u.tolerance * e.d[0]);
        for (int j = 1; j <= 4; ++j)
            EXPECT_NEAR(r.V[j][1], e.pc1[j - 1], 100 * u.tolerance);
    }
}

TEST(Pca, ScoresAndPercentages)
{
    const Pcaresult r = run(table(eight));
    ASSERT_TRUE(r.complete);
    // R: scale(X, scale=FALSE) %*% rotation, and divided by sdev.
    const TarrayD s1 = r.scores(1, false), s2 = r.scores(2, false), scaled = r.scores(2, true);
    EXPECT_NEAR(s1[1], -2.3030682702680934, 1e-10);
    EXPECT_NEAR(s1[8], 1.5362984545960163, 1e-10);
    EXPECT_NEAR(s2[1], -0.4484773500771898, 1e-10);
    EXPECT_NEAR(scaled[1], -1.394022814431395, 1e-10);
    EXPECT_NEAR(100 * r.d[1] / r.total, 96.847428992406364, 1e-9);
    // Scaled scores have unit variance.
    double ss = 0;
    for (int i = 1; i <= 8; ++i)
        ss += scaled[i] * scaled[i];
    EXPECT_NEAR(ss / 7, 1, 1e-12);
}

TEST(Pca, FewerRowsThanVariablesUsesTheCrossProduct)
{
    // R: prcomp of 3 rows by 5 columns.
    const Pcaresult r = run(table({{1, 2, 3, 4, 5}, {2, 1, 4, 3, 7}, {5, 3, 1, 2, 2}}));
    ASSERT_TRUE(r.complete);
    EXPECT_EQ(r.numcomp, 2);
    EXPECT_EQ(r.vcols(), 2);
    EXPECT_NEAR(r.d[1], 13.3594652770823, 1e-10);
    EXPECT_NEAR(r.d[2], 1.64053472291769, 1e-10);
    const double pc1[] = {-0.520353386981490, -0.257235048598402, 0.412752735714380, 0.209318012749534,
                          0.669987784312782};
    const double pc2[] = {0.660648686714544, -0.265917767458559, 0.186971583607362, -0.502756319012150,
                          0.452889351065922};
    for (int j = 1; j <= 5; ++j) {
        EXPECT_NEAR(r.V[j][1], pc1[j - 1], 1e-10);
        EXPECT_NEAR(r.V[j][2], pc2[j - 1], 1e-10);
    }
    // A singular correlation matrix: no determinant, no KMO.
    EXPECT_EQ(r.determinant, 0);
    EXPECT_EQ(r.KMO, 0);
    EXPECT_TRUE(r.sphericity.contains("Non-positive determinant, could not compute Bartlett's test"));
}

// Rows k (1, 2, 7, 3) with a little of a second pattern in the last column:
// the first three columns are proportional, so the correlation matrix has
// rank 2 and determinant 0 (by hand), in whole numbers, tenths and millionths
// alike; rounding left an eigenvalue near 1e-16 that gave a p near 1e-135.
TEST(Pca, CollinearColumnsGiveNoSphericityTestInAnyUnit)
{
    for (const double unit : {1.0, 0.1, 1e-6}) {
        std::vector<std::vector<double>> rows;
        for (int k = 1; k <= 10; ++k)
            rows.push_back({k * unit, 2 * k * unit, 7 * k * unit, (3 * k + k % 3) * unit});
        const Pcaresult r = run(table(rows));
        ASSERT_TRUE(r.complete) << unit;
        EXPECT_EQ(r.determinant, 0) << unit;
        EXPECT_EQ(r.namedcomp, 2) << unit;
        EXPECT_TRUE(r.sphericity.contains("Non-positive determinant, could not compute Bartlett's test")) << unit;
    }
}

TEST(Pca, TallTablesAreReducedToTheirTriangleFirst)
{
    // 2,500 rows x 5, the fifth column the sum of the first two (rank 4):
    // fr <- function(v) v - floor(v); i <- 1:2500
    // x <- cbind(fr(sin(i * 12.9898) * 43758.5453), fr(sin(i * 78.233) * 43758.5453) + 0.5 * fr(sin(i * 12.9898) * 43758.5453),
    //            fr(sin(i * 3.1) * 1000) * 2, fr(sin(i * 0.37) * 977)); x <- cbind(x, x[, 1] + x[, 2])
    const int n = 2500;
    ASSERT_GE(n, pcatallrows);
    const auto fraction = [](double v) { return v - std::floor(v); };
    std::vector<std::vector<double>> rows;
    for (int i = 1; i <= n; ++i) {
        const double a = fraction(std::sin(i * 12.9898) * 43758.5453);
        const double b = fraction(std::sin(i * 78.233) * 43758.5453) + 0.5 * a;
        rows.push_back({a, b, fraction(std::sin(i * 3.1) * 1000) * 2, fraction(std::sin(i * 0.37) * 977), a + b});
    }
    const Tmyarray a = table(rows);
    // R 4.2.2: prcomp(x)$sdev^2 and prcomp(x, scale. = TRUE)$sdev^2, $rotation[, 1]
    const double varcovar[] = {0.391785773379929, 0.335119019361837, 0.0860229117075996, 0.0521502727874629};
    const double correlation[] = {2.42188684829415, 1.00211580276536, 0.996592462971197, 0.579404885969286};
    const double pc1[] = {0.5344152552320095, 0.5483622207337796, 0.0315022825319083, -0.0106935374976084,
                          0.6423336082584278};
    for (const Pcamatrix matrix : {Pcamatrix::VarCovar, Pcamatrix::Correlation}) {
        Pcaoptions o;
        o.matrix = matrix;
        const Pcaresult r = run(a, o);
        ASSERT_TRUE(r.complete);
        const double *expected = matrix == Pcamatrix::VarCovar ? varcovar : correlation;
        for (int k = 1; k <= 4; ++k)
            EXPECT_NEAR(r.d[k], expected[k - 1], 1e-12 * expected[0]) << k;
        // The lost dimension stays at rounding size, as the decomposition of the whole table leaves it.
        EXPECT_LT(std::fabs(r.d[5]), 1e-25 * r.d[1]);
        if (matrix == Pcamatrix::Correlation) {
            for (int j = 1; j <= 5; ++j) // the sign rule turns R's first axis
                EXPECT_NEAR(r.V[j][1], pc1[j - 1], 1e-10);
        }
    }
}

namespace {

double field(const QString &markup, const QString &label)
{
    const QRegularExpression re(QRegularExpression::escape(label) + "</b><ind x=\"150\">([-0-9.eE+]+)");
    const QRegularExpressionMatch m = re.match(markup);
    return m.hasMatch() ? m.captured(1).toDouble() : std::nan("");
}

} // namespace

TEST(Pca, SphericityAsPsych)
{
    Pcaoptions o;
    o.matrix = Pcamatrix::Correlation;
    const Pcaresult r = run(table(eight), o);
    ASSERT_TRUE(r.complete);
    // psych::cortest.bartlett(cor(X), n = 8), psych::KMO(cor(X))$MSA, det(cor(X)).
    EXPECT_NEAR(r.determinant, 0.000196990518715481, 1e-13);
    EXPECT_NEAR(r.KMO, 0.818882746453202, 1e-12);
    const QString &s = r.sphericity;
    EXPECT_TRUE(s.startsWith("<b>Bartlett's sphericity test</b><br><br><b>Determinant:</b>"));
    EXPECT_NEAR(field(s, "<i>chi2</i>:"), 41.24, 1e-9);
    EXPECT_EQ(field(s, "<i>df</i>:"), 6);
    EXPECT_NEAR(field(s, "<i>p</i> (spherical):"), 2.5972e-07, 1e-11);
    EXPECT_TRUE(s.endsWith("<b><i>KMO</i>:</b><ind x=\"150\">0.81888 (\"excellent\")<br><br>")) << s.toStdString();

    // The var-covar form by hand: det = prod(d / T), chi2 = -(M - (2q + 1 + 2/q)/6) ln det.
    const Pcaresult v = run(table(eight));
    EXPECT_NEAR(v.determinant, 5.82262907820068e-07, 1e-17);
    EXPECT_TRUE(v.sphericity.contains(
        "Warning: Bartlett's test on the var-covar matrix is unconventional, see the Vurn manual<br>"));
    EXPECT_NEAR(field(v.sphericity, "<i>chi2</i>:"), 92.12, 1e-9);
    EXPECT_EQ(field(v.sphericity, "<i>df</i>:"), 9);
    EXPECT_NEAR(field(v.sphericity, "<i>p</i> (spherical):"), 6.1085e-16, 1e-20);
    EXPECT_TRUE(v.sphericity.endsWith("KMO on the var-covar matrix is not supported<br>"));
}

TEST(Pca, SupplementaryVariablesAndTheirCorrelations)
{
    // Column 1 supplementary; a constant one has no correlation (NA).
    std::vector<std::vector<double>> rows = eight;
    for (auto &row : rows)
        row.insert(row.begin(), 1.0);
    Pcaoptions o;
    o.envn = 2;
    Pcaresult r = run(table(rows), o);
    ASSERT_TRUE(r.complete);
    EXPECT_EQ(r.p, 3);
    EXPECT_TRUE(std::isnan(r.envcorr[1][1]));
    EXPECT_TRUE(r.messages.contains("Zero variance"));
    // Column 2 against the scores of the other three (R: cor(X[,1], S),
    // S the centred X[,2:4] times prcomp's rotation with the sign rule).
    const double expected[] = {-0.9676694406869920, 0.0689156621451297, -0.0508274287960955};
    for (int k = 1; k <= 3; ++k)
        EXPECT_NEAR(r.envcorr[2][k], expected[k - 1], 1e-12);
}

TEST(Pca, Refusals)
{
    {
        const Pcaresult r = run(table({{1, NAcode}, {2, NAcode}, {3, NAcode}}));
        EXPECT_FALSE(r.complete);
        EXPECT_EQ(r.messages, QStringList{"No values for variable c2"});
    }
    const Tmyarray constant = table({{1, 5}, {2, 5}, {4, 5}});
    Pcaoptions corr;
    corr.matrix = Pcamatrix::Correlation;
    EXPECT_EQ(run(constant, corr).messages, QStringList{"Zero variance in column"});
    EXPECT_TRUE(run(constant).complete) << "the covariance matrix takes a constant column";
    const Pcaresult zero = run(table({{5, 5}, {5, 5}, {5, 5}}));
    EXPECT_EQ(zero.err, 1);
    EXPECT_EQ(zero.messages, QStringList{"Total variance is zero"});

    Pcaoptions withinboot;
    withinboot.groups = Pcagroups::Within;
    withinboot.bootn = 10;
    const Pcaresult refused = run(table(eight, eightgroups), withinboot);
    EXPECT_TRUE(refused.complete);
    EXPECT_TRUE(refused.bootreset);
    EXPECT_EQ(refused.options.bootn, 0);
    EXPECT_EQ(refused.messages,
              QStringList{"Bootstrapping not yet supported for within- or between-group PCA"});
}

TEST(PcaImputation, TwoVariablesGiveTheColumnMeans)
{
    // With two variables the rank-2 reconstruction is the data itself.
    const Tmyarray a = table({{1, 2}, {2, NAcode}, {3, 5}, {NAcode, 9}, {6, 7}});
    TarrayDD arr(6, 3);
    for (int i = 1; i <= 5; ++i)
        for (int j = 1; j <= 2; ++j)
            arr[i][j] = a.arr[i][j];
    QStringList messages;
    const int iterations = iterate_missing(arr, 5, 2, Pcamatrix::VarCovar, messages);
    EXPECT_LE(iterations, 2);
    EXPECT_NEAR(arr[2][2], (2 + 5 + 9 + 7) / 4.0, 1e-12);
    EXPECT_NEAR(arr[4][1], (1 + 2 + 3 + 6) / 4.0, 1e-12);
    EXPECT_TRUE(messages.isEmpty());
}

TEST(PcaImputation, RankTwoDataIsRecoveredWithinTheIterationLimit)
{
    // Rows on a plane through the origin of four variables: x3 = x1 + x2, x4 = x1 - x2.
    std::vector<std::vector<double>> rows;
    const double u[] = {1, 2, -1, 3, 0.5, -2, 1.5, 2.5}, w[] = {0.5, -1, 2, 1, -0.5, 1.5, 0, -2};
    for (int i = 0; i < 8; ++i)
        rows.push_back({u[i], w[i], u[i] + w[i], u[i] - w[i]});
    const double truth = rows[2][2];
    rows[2][2] = NAcode;
    TarrayDD arr(9, 5);
    for (int i = 1; i <= 8; ++i)
        for (int j = 1; j <= 4; ++j)
            arr[i][j] = rows[i - 1][j - 1];
    QStringList messages;
    const int iterations = iterate_missing(arr, 8, 4, Pcamatrix::Correlation, messages);
    EXPECT_LE(iterations, 101);
    EXPECT_NEAR(arr[3][3], truth, 1e-3);
}

TEST(PcaBootstrap, PercentilePositions)
{
    const struct {
        int n, lo, hi;
    } table[] = {{1000, 26, 975}, {999, 25, 974}, {100, 3, 97}, {2, 1, 1}, {1, 1, 1}};
    for (const auto &t : table) {
        int lo, hi;
        pcabootpositions(t.n, lo, hi);
        EXPECT_EQ(lo, t.lo) << t.n;
        EXPECT_EQ(hi, t.hi) << t.n;
    }
}

TEST(PcaBootstrap, LimitsAreOrderedAndRepeatableFromASeed)
{
    Pcaoptions o;
    o.matrix = Pcamatrix::Correlation;
    o.bootn = 199;
    const Tmyarray a = table(eight);
    runtimegenerator().seed(11);
    const Pcaresult r1 = run(a, o);
    runtimegenerator().seed(11);
    const Pcaresult r2 = run(a, o);
    ASSERT_EQ(r1.boot.bootn, 199) << r1.messages.join("; ").toStdString();
    for (int k = 1; k <= r1.numcomp; ++k) {
        EXPECT_LE(r1.boot.eiglo[k], r1.boot.eighi[k]);
        EXPECT_EQ(r1.boot.eiglo[k], r2.boot.eiglo[k]);
        EXPECT_EQ(r1.boot.eighi[k], r2.boot.eighi[k]);
        for (int j = 1; j <= 4; ++j) {
            EXPECT_LE(r1.boot.loadlo[j][k], r1.boot.loadhi[j][k]);
            EXPECT_EQ(r1.boot.loadhi[j][k], r2.boot.loadhi[j][k]);
        }
    }
    // The first component's share lies inside its limits.
    EXPECT_LE(r1.boot.eiglo[1], 100 * r1.d[1] / r1.total);
    EXPECT_GE(r1.boot.eighi[1], 100 * r1.d[1] / r1.total);

    // One replicate: both limits are its value; two: both are the smaller.
    for (int n : {1, 2}) {
        o.bootn = n;
        const Pcaresult few = run(a, o);
        ASSERT_EQ(few.boot.bootn, n);
        EXPECT_EQ(few.boot.eiglo[1], few.boot.eighi[1]);
        EXPECT_EQ(few.boot.loadlo[2][1], few.boot.loadhi[2][1]);
    }
}

// A replicate without variance in a column is drawn again: with the
// correlation matrix, a column whose only differing value sits in row 8 is
// constant in a replicate that misses row 8, (7/8)^8 = 0.3436 of the draws,
// so 999 replicates take about 999 x 0.3436 / 0.6564 = 523 redraws (standard
// deviation 28; the limits show 380 .. 665). No message: only a constant
// column of the data itself is one.
TEST(PcaBootstrap, DegenerateReplicatesAreDrawnAgain)
{
    std::vector<std::vector<double>> rows = eight;
    for (size_t i = 0; i < rows.size(); ++i)
        rows[i].push_back(i == 7 ? 2.0 : 1.0);
    Pcaoptions o;
    o.matrix = Pcamatrix::Correlation;
    o.bootn = 999;
    runtimegenerator().seed(11);
    const Pcaresult r = run(table(rows), o);
    ASSERT_TRUE(r.complete);
    EXPECT_TRUE(r.messages.isEmpty()) << r.messages.join("; ").toStdString();
    ASSERT_EQ(r.boot.bootn, 999);
    EXPECT_GE(r.boot.redrawn, 380);
    EXPECT_LE(r.boot.redrawn, 665);
    for (int k = 1; k <= r.numcomp; ++k)
        EXPECT_LE(r.boot.eiglo[k], r.boot.eighi[k]);
}

// A replicate of one row drawn three times has no variance, though its
// centred decimals are rounding noise above 0: it is drawn again, 3 x (1/3)^3
// = 1/9 of the draws, so 999 replicates take about 999 / 8 = 125 redraws
// (standard deviation 12; the limits show 70 .. 180).
TEST(PcaBootstrap, RepeatedDecimalRowsAreDrawnAgain)
{
    Pcaoptions o;
    o.bootn = 999;
    runtimegenerator().seed(5);
    const Pcaresult r = run(table({{0.1, 0.7}, {0.3, 0.2}, {0.6, 0.9}}), o);
    ASSERT_TRUE(r.complete);
    ASSERT_EQ(r.boot.bootn, 999);
    EXPECT_GE(r.boot.redrawn, 70);
    EXPECT_LE(r.boot.redrawn, 180);
}

// A table with no more rows than columns has axes without variance beyond
// its rank; their limits are still given, without a message.
TEST(PcaBootstrap, WideTablesGetLimitsWithoutMessage)
{
    Pcaoptions o;
    o.bootn = 99;
    runtimegenerator().seed(11);
    const Pcaresult r = run(table({{2.1, 3.4, 1.2, 7.7}, {3.5, 2.9, 2.8, 6.1}, {1.7, 4.4, 0.9, 8.3}}), o);
    ASSERT_TRUE(r.complete);
    EXPECT_TRUE(r.messages.isEmpty()) << r.messages.join("; ").toStdString();
    ASSERT_EQ(r.boot.bootn, 99);
    EXPECT_LE(r.boot.eiglo[1], 100 * r.d[1] / r.total);
    EXPECT_GE(r.boot.eighi[1], 100 * r.d[1] / r.total);
}

} // namespace pca_test
