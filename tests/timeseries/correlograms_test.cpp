// The auto-, cross- and Mantel correlograms and autoassociation against
// scipy (pearsonr on the lagged slices, pdist), brute-force enumerations
// with itertools.permutations, and the formulas worked by hand in numpy.
#include "../numlib/numlibtesthelpers.h"
#include "numlib/distances.h"
#include "numlib/random.h"
#include "timeseries/autoassoc.h"
#include "timeseries/correlogram.h"
#include "timeseries/mantelcorrelogram.h"

#include <gtest/gtest.h>

#include <cmath>

namespace correlograms_test {

using numtest::vec;

constexpr double Tol = 1e-12;
// The library's incomplete beta and gamma functions are accurate to about
// 3e-7 of the value; p values are compared at that precision.
constexpr double PTol = 1e-6;
const double Missing = missingcode;

Tcolumn column(const TarrayD &values, const QString &name = {})
{
    Tcolumn c;
    c.name = name;
    c.vec = values;
    c.nall = int(values.size()) - 1;
    for (size_t i = 1; i < values.size(); ++i)
        c.n += !ismissing(values[i]);
    return c;
}

const TarrayD Twelve = vec({3.1, 4.7, 2.2, 5.9, 6.3, 4.1, 7.8, 5.5, 8.9, 6.0, 9.4, 7.2});

// The series in another unit: correlations have none, also where the
// product of two sums of squares is beyond the doubles (1e150: 1e600;
// 1e-150: 1e-600).
TarrayD inunit(TarrayD v, double unit)
{
    for (size_t i = 1; i < v.size(); ++i)
        if (!ismissing(v[i]))
            v[i] *= unit;
    return v;
}

const double Units[] = {1, 1e150, 1e-150};

// pearsonr(y[:n-k], y[k:]) for complete data; with y[4] missing, each
// stretch about its own mean (numpy by hand); in any unit.
TEST(Autocorrelation, AgainstLaggedPearson)
{
    for (const double unit : Units) {
        const TarrayD r = autocorr(inunit(Twelve, unit), 12, 6);
        const double expected[] = {1.0, 0.15050862574730878, 0.7242392382714327, 0.25430818970650493,
                                   0.38904894163649634, 0.3734502987443609};
        for (int k = 0; k < 6; ++k)
            EXPECT_NEAR(r[size_t(k) + 1], expected[k], Tol) << "lag " << k << " unit " << unit;

        TarrayD gap = inunit(Twelve, unit);
        gap[4] = Missing;
        const TarrayD rm = autocorr(gap, 12, 6);
        const double withgap[] = {1.0, 0.1270093802393303, 0.7481142121831037, 0.16163667931813705,
                                  0.46718817772431087, 0.27737128668508126};
        for (int k = 0; k < 6; ++k)
            EXPECT_NEAR(rm[size_t(k) + 1], withgap[k], Tol) << "lag " << k << " unit " << unit;
    }
}

// Lags nall div 2 (missing cells count), the band 1.96 / sqrt(n - k) of the
// n - k pairs at lag k, columns of different length, and the refusal of a
// column without variance.
TEST(Autocorrelation, ColumnsLagsBandAndRefusal)
{
    Tcolumns cols;
    TarrayD ten(Twelve.begin(), Twelve.begin() + 11), eleven(Twelve.begin(), Twelve.begin() + 12);
    eleven[3] = Missing;
    cols.columnlist = {column(Twelve), column(ten), column(eleven)};
    Autocorrelograms a;
    QString message;
    ASSERT_TRUE(autocorrcolumns(cols, a, message));
    EXPECT_EQ(a.lengths[1], 6);
    EXPECT_EQ(a.lengths[2], 5);
    EXPECT_EQ(a.lengths[3], 5);
    EXPECT_EQ(a.cmax, 6);
    EXPECT_NEAR(a.r[2][1], 1.0, Tol);
    EXPECT_NEAR(a.band[2][1], 1.96 / std::sqrt(10.0), Tol);
    EXPECT_NEAR(a.band[2][5], 1.96 / std::sqrt(6.0), Tol);

    for (const TarrayD &flat : {vec({2, 2, 2, 2, 2}), vec({Missing, 4, Missing, Missing})}) {
        cols.columnlist = {column(Twelve), column(flat)};
        EXPECT_FALSE(autocorrcolumns(cols, a, message));
        EXPECT_EQ(message, "Zero variance in column");
    }
}

// Null simulation: 2000 series of 100 independent normal values; the share
// outside the 95 % band at lags 1, 10 and 30 lies within 3.5 % .. 6.5 %
// (4000 series in Python: 4.8 %, 5.6 %, 4.5 %).
TEST(Autocorrelation, BandHoldsNinetyFivePercentOfWhiteNoise)
{
    setrandomseed(-2);
    constexpr int series = 2000, n = 100;
    const int lags[] = {1, 10, 30};
    int outside[3] = {0, 0, 0};
    Tcolumns cols;
    TarrayD y(n + 1, 0.0);
    for (int s = 0; s < series; ++s) {
        for (int i = 1; i <= n; ++i)
            y[size_t(i)] = randomnormal();
        cols.columnlist = {column(y)};
        Autocorrelograms a;
        QString message;
        ASSERT_TRUE(autocorrcolumns(cols, a, message));
        for (int l = 0; l < 3; ++l)
            outside[l] += std::fabs(a.r[1][size_t(lags[l]) + 1]) > a.band[1][size_t(lags[l]) + 1];
    }
    for (int l = 0; l < 3; ++l) {
        EXPECT_GE(outside[l], 0.035 * series) << "lag " << lags[l];
        EXPECT_LE(outside[l], 0.065 * series) << "lag " << lags[l];
    }
}

// A lag whose stretch has no variance is undefined: 1, 1, 1, 1, 5, 1: at lag
// 4 the stretches (1, 1) and (5, 1) leave Sxx = 0.
TEST(Autocorrelation, UndefinedLag)
{
    const TarrayD r = autocorr(vec({1, 1, 1, 1, 5, 1, 1, 1, 1, 1}), 10, 5);
    EXPECT_NEAR(r[1], 1.0, Tol);
    EXPECT_FALSE(std::isnan(r[4]));
    const TarrayD s = autocorr(vec({1, 1, 1, 1, 1, 1, 7, 3, 1, 1}), 10, 5);
    EXPECT_TRUE(std::isnan(s[5])) << "lag 4: the first stretch is 1, 1, 1, 1, 1, 1";
}

const TarrayD X1 = vec({1.2, 3.4, 2.8, 5.1, 4.4, 6.9, 5.2, 7.7, 6.1, 8.3});
const TarrayD X2 = vec({2.0, 2.9, 4.1, 3.3, 5.8, 4.9, 7.2, 6.4, 8.8, 7.1});

// scipy.stats.pearsonr of the pairs (x1[t + L], x2[t]) at L = -5 .. 5.
TEST(CrossCorrelation, AgainstPearsonOnThePairs)
{
    for (const double unit : Units) {
        SCOPED_TRACE(unit);
        const Crosscorrelogram c = crosscorr(inunit(X1, unit), inunit(X2, unit), 10, 10, 5);
        ASSERT_EQ(c.r.size(), 12u);
        const double r[] = {0.9539607528693465, 0.35408931357959345, 0.9966845843937542, 0.5676329972159021,
                            0.977428291299925,  0.7044613733152882,  0.9556342701282647, 0.5812273281621833,
                            0.9095783396884067, 0.3515477601583044,  0.6932231539716718};
        const double p[] = {0.011776169755658731, 0.4910637544975186, 1.213464260503751e-06, 0.14220860452942985,
                            5.564720411432271e-06, 0.022935406761430497, 5.798567825841415e-05, 0.130765409719463,
                            0.004495382554771416, 0.4944015202153007, 0.19431089849845473};
        for (int i = 0; i < 11; ++i) {
            EXPECT_NEAR(c.r[size_t(i) + 1], r[i], 1e-12) << "lag " << i - 5;
            EXPECT_NEAR(c.p[size_t(i) + 1], p[i], PTol * p[i]) << "lag " << i - 5;
        }
        // Swapping the series mirrors the correlogram about lag 0.
        const Crosscorrelogram m = crosscorr(inunit(X2, unit), inunit(X1, unit), 10, 10, 5);
        for (int i = 1; i <= 11; ++i)
            EXPECT_NEAR(m.r[size_t(i)], c.r[size_t(12 - i)], 1e-12);
    }
}

// Five values against twelve (rn = 6): no pairs at lags 5 and 6 (r 0, p 1),
// a single pair at lag 4 and constant pairs undefined; two pairs give p 1.
TEST(CrossCorrelation, LagsWithFewOrConstantPairs)
{
    const TarrayD five = vec({1, 4, 2, 8, 5});
    const TarrayD twelve = vec({3, 1, 4, 1, 5, 9, 2, 6, 5, 3, 5, 8});
    const Crosscorrelogram c = crosscorr(five, twelve, 5, 12, 6);
    auto at = [&](const TarrayD &v, int lag) { return v[size_t(6 + lag + 1)]; };
    for (int lag : {5, 6}) {
        EXPECT_EQ(at(c.r, lag), 0.0);
        EXPECT_EQ(at(c.p, lag), 1.0);
    }
    EXPECT_TRUE(std::isnan(at(c.r, 4)));
    EXPECT_TRUE(std::isnan(at(c.p, 4)));
    EXPECT_NEAR(std::fabs(at(c.r, 3)), 1.0, 1e-12) << "two pairs";
    EXPECT_EQ(at(c.p, 3), 1.0);

    const Crosscorrelogram flat = crosscorr(vec({2, 2, 2, 2, 2, 2}), vec({1, 5, 2, 7, 3, 9}), 6, 6, 3);
    for (size_t i = 1; i <= 7; ++i)
        EXPECT_TRUE(std::isnan(flat.r[i]) && std::isnan(flat.p[i])) << i;
}

// Two stretches of twelve equal values (whole numbers, tenths, millionths):
// no lag has spread in either, so every r is 0 / 0 with no p, as for the
// whole numbers (by hand); the tenths' rounding gave r = 1 and p of 6e-24.
// Beside varied values a flat series gives the same.
TEST(CrossCorrelation, EqualValuesHaveNoCorrelation)
{
    for (const double unit : {1.0, 0.1, 1e-6}) {
        SCOPED_TRACE(unit);
        const TarrayD flat(13, unit), varied = vec({3, 1, 4, 1, 5, 9, 2, 6, 5, 3, 5, 8});
        for (const Crosscorrelogram &c : {crosscorr(flat, flat, 12, 12, 6), crosscorr(flat, varied, 12, 12, 6)})
            for (size_t i = 1; i <= 13; ++i)
                EXPECT_TRUE(std::isnan(c.r[i]) && std::isnan(c.p[i])) << i;
    }
}

// A missing cell drops only its own pairs: lag 0 of the series with x1[3]
// missing is pearsonr of the nine other pairs.
TEST(CrossCorrelation, MissingCellDropsItsPairs)
{
    TarrayD gap = X1;
    gap[3] = Missing;
    const Crosscorrelogram c = crosscorr(gap, X2, 10, 10, 5);
    EXPECT_NEAR(c.r[6], 0.6958408134371642, 1e-12);
}

// scipy.stats.chi2.sf of the Yates-corrected X^2 and the exact p from every
// distinct arrangement without equal neighbours (itertools.permutations).
TEST(Autoassociation, ChiSquaredAndExactAgainstBruteForce)
{
    struct Case {
        TarrayD series;
        double expected;
        std::vector<double> a, chi, exact;
        double total;
    };
    const Case cases[] = {
        {vec({1, 2, 1, 3, 2, 1, 2, 3}), 0.25, {1, 0, 1.0 / 3, 0.4},
         {7.09790833090828e-06, 0.27523352407483115, 1.0, 0.7962534147376392},
         {1, 1, 0.8108108108108109, 0.43243243243243246}, 74},
        {vec({1, 2, 1, 2}), 1.0 / 3, {1, 0}, {0.021556266760016315, 0.5402913746074198}, {1, 1}, 2},
        {vec({2, 1, 3, Missing, 1, 2, 3, 2}), 0.23809523809523808, {1, 0, 0.25, 1.0 / 3},
         {1.7935188166793487e-05, 0.46845203042538963, 1.0, 1.0}, {1, 1, 0.7708333333333334, 0.4270833333333333},
         384},
    };
    for (const Case &c : cases) {
        const int n = int(c.series.size()) - 1, cn = n / 2;
        const Autoassociation a = autoassoc(c.series, n, cn);
        EXPECT_NEAR(a.expected, c.expected, Tol);
        const ExactAutoassociation e = norep_perm(c.series, n, cn, a.a);
        EXPECT_EQ(e.totperm, c.total);
        EXPECT_FALSE(e.timedout);
        for (int k = 0; k < cn; ++k) {
            EXPECT_NEAR(a.a[size_t(k) + 1], c.a[size_t(k)], Tol) << "lag " << k;
            EXPECT_NEAR(a.p[size_t(k) + 1], c.chi[size_t(k)], PTol * c.chi[size_t(k)]) << "lag " << k;
            EXPECT_NEAR(e.p[size_t(k) + 1], c.exact[size_t(k)], Tol) << "lag " << k;
        }
    }
}

// 1, 2, 1, 2, 1, 2, 1, 2: E = 3/7, association 1 at even and 0 at odd lags.
TEST(Autoassociation, AlternatingSeries)
{
    const Autoassociation a = autoassoc(vec({1, 2, 1, 2, 1, 2, 1, 2}), 8, 4);
    EXPECT_NEAR(a.expected, 3.0 / 7, Tol);
    EXPECT_EQ(a.a, vec({1, 0, 1, 0}));
}

// All states different (E = 0), a lag without complete pairs, and an exact
// test that counts no arrangement are undefined, not divisions by zero.
TEST(Autoassociation, UndefinedCases)
{
    const Autoassociation distinct = autoassoc(vec({1, 2, 3, 4, 5, 6}), 6, 3);
    EXPECT_EQ(distinct.expected, 0.0);
    for (size_t k = 1; k <= 3; ++k)
        EXPECT_TRUE(std::isnan(distinct.p[k]));

    const TarrayD holes = vec({1, Missing, 2, Missing, 1, Missing});
    const Autoassociation h = autoassoc(holes, 6, 3);
    EXPECT_TRUE(std::isnan(h.a[2]) && std::isnan(h.p[2])) << "lag 1 pairs a value with a gap";

    const TarrayD three = vec({1, 1, 1, 2});
    const Autoassociation t = autoassoc(three, 4, 2);
    const ExactAutoassociation e = norep_perm(three, 4, 2, t.a);
    EXPECT_EQ(e.totperm, 0.0);
    EXPECT_TRUE(std::isnan(e.p[1]) && std::isnan(e.p[2]));
}

// A clock that moves 1 ms per reading passes a 5 ms limit after a few
// arrangements of a series far too long to enumerate.
TEST(Autoassociation, ExactTestTimesOut)
{
    TarrayD series(1, 0.0);
    for (int i = 0; i < 30; ++i)
        series.push_back(i % 5);
    const Autoassociation a = autoassoc(series, 30, 15);
    auto clock = std::make_shared<std::chrono::steady_clock::time_point>();
    AutoassocLimits limits;
    limits.timeout = std::chrono::milliseconds(5);
    limits.now = [clock] { return *clock += std::chrono::milliseconds(1); };
    const ExactAutoassociation e = norep_perm(series, 30, 15, a.a, limits);
    EXPECT_TRUE(e.timedout);
    EXPECT_LT(e.totperm, 10.0);
}

// Rows of three variables; scipy.spatial.distance.pdist turned into
// similarities, then the correlogram, spectrum and scalogram worked by hand.
const TarrayDD Rows = numtest::mat({{1.0, 2, 0.5},
                                    {2.5, 1, 1.5},
                                    {0.3, 2.2, 3.1},
                                    {4.0, 0.5, 1.0},
                                    {2.2, 2.2, 2.2},
                                    {1.1, 3.3, 0.2},
                                    {3.0, 1.0, 2.0},
                                    {0.8, 0.9, 1.7},
                                    {2.9, 3.1, 0.4},
                                    {1.5, 0.2, 2.6},
                                    {3.6, 2.4, 1.1},
                                    {0.4, 1.8, 2.9}});

TEST(MantelCorrelogram, EuclideanAndBrayCurtisNineRows)
{
    MantelViews v;
    ASSERT_TRUE(mantelcorrelogram(simindex::euclidean, Rows, 9, 3, true, v));
    const double r[] = {0.0, -2.9894768331240704, -2.502068193097099, -2.2187473315282045, -2.732788380587008};
    const double spec[] = {0, 0.3586799732438491, 0.41018855787472813, 0.47942972672624473};
    ASSERT_EQ(v.r.size(), 6u);
    ASSERT_EQ(v.specy.size(), 5u);
    for (int k = 0; k < 5; ++k)
        EXPECT_NEAR(v.r[size_t(k) + 1], r[k], 1e-12);
    for (int k = 0; k < 4; ++k)
        EXPECT_NEAR(v.specy[size_t(k) + 1], spec[k], 1e-12);
    // Deviations from the mean sum to 0: frequency 0 has no power, not the
    // rounding of that sum.
    EXPECT_EQ(v.specy[1], 0);
    EXPECT_NEAR(v.minsim, -4.581484475582124, 1e-12);
    EXPECT_NEAR(v.maxsim, 0.0, 1e-12);

    ASSERT_TRUE(mantelcorrelogram(simindex::braycurtis, Rows, 9, 3, true, v));
    const double bc[] = {1.0, 0.5329212126512287, 0.6425945766608603, 0.6744682887314513, 0.5993033923769093};
    for (int k = 0; k < 5; ++k)
        EXPECT_NEAR(v.r[size_t(k) + 1], bc[k], 1e-12);
}

// Twelve rows: raw similarities below separation 4, a Gaussian mean of the
// neighbouring midpoints above; cells without a pair stay missing.
TEST(MantelCorrelogram, Scalogram)
{
    MantelViews v;
    ASSERT_TRUE(mantelcorrelogram(simindex::euclidean, Rows, 12, 3, true, v));
    struct Cell {
        int d, l;
        double w;
    };
    const Cell cells[] = {{1, 1, -2.0615528128088303}, {1, 5, -2.5337718918639855}, {3, 4, -3.203123475609394},
                          {5, 6, -2.464993828084234},  {8, 5, -2.2984120481090824}, {8, 6, -2.7281098392409526},
                          {8, 8, -3.6817129310107726}};
    for (const Cell &c : cells)
        EXPECT_NEAR(v.w2[c.d][c.l], c.w, 1e-12) << c.d << " " << c.l;
    EXPECT_EQ(v.w2[8][4], Missing);
    EXPECT_EQ(v.w2[8][9], Missing);
    EXPECT_EQ(v.w2[12][6], Missing);
}

// Two rows: lags 0 and 1, one spectrum value (0), one scalogram cell.
TEST(MantelCorrelogram, TwoRows)
{
    MantelViews v;
    ASSERT_TRUE(mantelcorrelogram(simindex::euclidean, Rows, 2, 3, true, v));
    EXPECT_EQ(v.r.size(), 3u);
    EXPECT_NEAR(v.r[2], -2.0615528128088303, 1e-12);
    ASSERT_EQ(v.specy.size(), 2u);
    EXPECT_NEAR(v.specy[1], 0.0, 1e-15);
    EXPECT_NEAR(v.w2[1][1], -2.0615528128088303, 1e-12);
    EXPECT_EQ(v.w2[1][2], Missing);
}

// Tamura is used as a distance (not negated); a failing index leaves the
// views empty. Six common sites after six varied ones keep every pair short
// of saturation, which has no distance.
TEST(MantelCorrelogram, TamuraAndFailure)
{
    const TarrayDD dna = numtest::mat({{1, 2, 3, 4, 1, 3, 1, 2, 3, 4, 3, 4}, {1, 2, 3, 3, 1, 3, 1, 2, 3, 4, 3, 4},
                                       {2, 2, 3, 4, 4, 3, 1, 2, 3, 4, 3, 4}, {1, 1, 3, 4, 1, 4, 1, 2, 3, 4, 3, 4},
                                       {1, 2, 4, 4, 1, 3, 1, 2, 3, 4, 3, 4}, {3, 2, 3, 4, 1, 3, 1, 2, 3, 4, 3, 4}});
    MantelViews v;
    ASSERT_TRUE(mantelcorrelogram(simindex::tamura, dna, 6, 12, true, v));
    TarrayDD dist;
    int err = 0;
    distancematrix(simindex::tamura, dna, dist, 6, 12, err, true);
    ASSERT_EQ(err, 0);
    EXPECT_NEAR(v.r[2], (dist[2][1] + dist[3][2] + dist[4][3] + dist[5][4] + dist[6][5]) / 5, 1e-12);
    EXPECT_GT(v.r[2], 0.0);

    EXPECT_FALSE(mantelcorrelogram(simindex::usersimilarity, Rows, 9, 3, true, v));
    EXPECT_EQ(v.M, 0);
    EXPECT_TRUE(v.r.empty() && v.specy.empty() && v.w2.empty());
}

} // namespace correlograms_test
