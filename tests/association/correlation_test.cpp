// The correlation table's computations against R, scipy and by hand.
#include "../numlib/rankdesigns.h"
#include "../numlib/tiedtenths.h"
#include "../numlib/numlibtesthelpers.h"
#include "association/correlation.h"
#include "numlib/classictests.h"
#include "numlib/random.h"

#include <cmath>
#include <gtest/gtest.h>

namespace correlation_test {

using numtest::mat;
using numtest::vec;

namespace {

// Eight rows of the columns a, b, c.
TarrayDD eightRows(const double (&a)[8], const double (&b)[8], const double (&c)[8])
{
    TarrayDD m(9, 4);
    for (int k = 1; k <= 8; ++k) {
        m[k][1] = a[k - 1];
        m[k][2] = b[k - 1];
        m[k][3] = c[k - 1];
    }
    return m;
}

// Eight rows of three untied columns a, b, c.
TarrayDD threeColumns()
{
    const double a[] = {2.1, 3.4, 1.9, 5.6, 4.2, 3.3, 6.1, 2.8};
    const double b[] = {1.0, 2.2, 1.5, 4.1, 2.9, 3.5, 5.2, 1.1};
    const double c[] = {7.3, 6.1, 8.0, 3.2, 5.5, 4.9, 2.5, 6.8};
    return eightRows(a, b, c);
}

CorrelationMatrices run(const TarrayDD &data, CorrStatistic statistic, bool permutation = false)
{
    CorrelationMatrices m;
    QString message;
    EXPECT_TRUE(computecorrelation(data, data.rows() - 1, data.cols() - 1, statistic, permutation, m, message))
        << message.toStdString();
    return m;
}

QString refusal(const TarrayDD &data, CorrStatistic statistic)
{
    CorrelationMatrices m;
    QString message;
    EXPECT_FALSE(computecorrelation(data, data.rows() - 1, data.cols() - 1, statistic, false, m, message));
    return message;
}

// Statistic and p of the pairs (2,1), (3,1), (3,2).
struct PairValues {
    double v21, p21, v31, p31, v32, p32;
};

void expectPairs(const CorrelationMatrices &m, const PairValues &e, double tolv, double tolp)
{
    EXPECT_NEAR(m.rvals[2][1], e.v21, tolv);
    EXPECT_NEAR(m.rvals[3][1], e.v31, tolv);
    EXPECT_NEAR(m.rvals[3][2], e.v32, tolv);
    EXPECT_NEAR(m.pvals[2][1], e.p21, tolp);
    EXPECT_NEAR(m.pvals[3][1], e.p31, tolp);
    EXPECT_NEAR(m.pvals[3][2], e.p32, tolp);
    EXPECT_EQ(m.rvals[1][2], m.rvals[2][1]) << "symmetric";
    EXPECT_EQ(m.pvals[1][3], m.pvals[3][1]);
}

} // namespace

TEST(Correlation, StatisticsAgainstRAndByHand)
{
    const TarrayDD data = threeColumns();
    // R cor.test(); Spearman with exact = TRUE, Kendall with exact = FALSE,
    // continuity = FALSE (erfcc is good to 1.2e-7 relative).
    expectPairs(run(data, CorrStatistic::Pearson),
                {0.9173652369271853, 0.0013246960870290816, -0.96556465657585655, 9.946467333870613e-05,
                 -0.95859304174698656, 0.00017201815237162307},
                1e-12, 1e-9);
    expectPairs(run(data, CorrStatistic::SpearmanRs),
                {0.85714285714285732, 0.010714285714285714, -0.92857142857142871, 0.002232142857142857,
                 -0.92857142857142871, 0.002232142857142857},
                1e-12, 1e-12);
    expectPairs(run(data, CorrStatistic::Kendall),
                {0.7142857142857143, 0.013347575926843165, -0.8571428571428571, 0.002985470891268817,
                 -0.8571428571428571, 0.002985470891268817},
                1e-12, 1e-8);
    // D and erfc(|z| / sqrt 2) of its normal deviate (Python by hand).
    expectPairs(run(data, CorrStatistic::SpearmanD),
                {12, 0.023342202012890837, 162, 0.014019277113959961, 162, 0.014019277113959961}, 0, 1e-8);
    // Phi = var(ln(x/y)) / var(ln(x/g)) of the column with the larger index
    // x, and the Pitman-Morgan t test of U + V against U - V (scipy).
    expectPairs(run(data, CorrStatistic::Phi),
                {0.2665052190141125, 0.09487370040532948, 3.966150829821335, 0.8599056782860688,
                 5.907838147724678, 0.07129510012635007},
                1e-12, 1e-7);
}

// A correlation next to 1 and a perfect one, by the complete columns and by
// pairs (a ninth row of x alone): R cor.test gives p 6.45993681610331e-20
// for r = 1 - 3e-7 on eight rows (a t of (1 - r)(1 + r) nudged off 0 moved
// it in its third digit) and 0 for y = -2.7 x, whose r the sums leave a hair
// off -1.
TEST(Correlation, PNextToAPerfectCorrelationAgainstR)
{
    const double x[] = {3.168, 2.878, 2.997, 3.407, 3.691, 3.565, 3.169, 2.907, 4};
    const double y[] = {7.649, 6.948, 7.235, 8.226, 8.911, 8.606, 7.65, 7.018};
    for (const int rows : {8, 9}) {
        TarrayDD data(rows + 1, 4, missingcode);
        for (int k = 1; k <= rows; ++k) {
            data[k][1] = x[k - 1];
            if (k <= 8) {
                data[k][2] = y[k - 1];
                data[k][3] = -2.7 * x[k - 1];
            }
        }
        const CorrelationMatrices m = run(data, CorrStatistic::Pearson);
        EXPECT_NEAR(m.pvals[2][1], 6.45993681610331e-20, 1e-7 * 6.46e-20) << rows;
        EXPECT_EQ(m.pvals[3][1], 0) << rows;
    }
}

TEST(Correlation, PartialAgainstResidualsOfR)
{
    // R: cor(resid(lm(x ~ z)), resid(lm(y ~ z))) with its t on M - N = 5 df.
    TarrayDD data = threeColumns();
    expectPairs(run(data, CorrStatistic::Partial),
                {-0.11092479285949967, 0.81284460482821874, -0.76030475782145424, 0.04725298733563877,
                 -0.70316398360469379, 0.077973121553184352},
                1e-10, 1e-7);
    // A missing cell takes its column's mean; no row is dropped.
    data[3][1] = missingcode;
    const PairValues filled{0.51462306138620695, 0.23728306173304653, 0.098716931910520139, 0.83322830712105223,
                            -0.86870093699805917, 0.011164922202733985};
    expectPairs(run(data, CorrStatistic::Partial), filled, 1e-10, 1e-7);
    // The route pair by pair gives the same.
    TarrayD x(9), y(9);
    TarrayDD z(9, 2);
    const double amean = (2.1 + 3.4 + 5.6 + 4.2 + 3.3 + 6.1 + 2.8) / 7;
    for (int k = 1; k <= 8; ++k) {
        x[k] = data[k][2];
        y[k] = k == 3 ? amean : data[k][1];
        z[k][1] = data[k][3];
    }
    double r = 0, prob = 0;
    parscorr(x, y, z, 8, 1, r, prob);
    EXPECT_NEAR(r, filled.v21, 1e-10);
    EXPECT_NEAR(prob, filled.p21, 1e-7);
    // So too with every column moved by 1e6 or 1e9 (one decimal keeps 7
    // digits there): the controlling column beside the constant, uncentred,
    // left the pair singular at 1e9.
    for (const double offset : {1e6, 1e9}) {
        TarrayD xo = x, yo = y;
        TarrayDD zo = z;
        for (int k = 1; k <= 8; ++k)
            xo[k] += offset, yo[k] += offset, zo[k][1] += offset;
        parscorr(xo, yo, zo, 8, 1, r, prob);
        EXPECT_NEAR(r, filled.v21, 1e-6) << offset;
        EXPECT_NEAR(prob, filled.p21, 1e-5) << offset;
    }
    // Two columns give the linear r.
    TarrayDD two(9, 3);
    for (int k = 1; k <= 8; ++k)
        two[k][1] = data[k][2], two[k][2] = data[k][3];
    const CorrelationMatrices partial = run(two, CorrStatistic::Partial), linear = run(two, CorrStatistic::Pearson);
    EXPECT_EQ(partial.rvals[2][1], linear.rvals[2][1]);
    EXPECT_EQ(partial.pvals[2][1], linear.pvals[2][1]);
}

// Hundredths in four columns of twelve rows (two tie), as written near 0,
// beside 1e9 and, cut to tenths, beside 3.3e9: every statistic free of the
// columns' origin gives the same table at the offsets as at 0 (to rounding
// of the arithmetic, far below what the doubles' spacing of 1.2e-7 and
// 4.8e-7 there would leave in sums of the stored values), and the partial
// correlations near 0 are R's: P <- solve(cor(x)); r <- -P /
// sqrt(outer(diag(P), diag(P))) with its t on nrow(x) - ncol(x) df. (Phi of
// proportionality reads the values' ratios, which an offset changes.)
TEST(Correlation, EveryStatisticIsFreeOfTheColumnsOrigin)
{
    const long long units[4][12] = {{633, 391, 490, 341, 517, 282, 524, 278, 420, 776, 294, 454},
                                    {512, 607, 495, 217, 470, 209, 216, 443, 366, 321, 623, 709},
                                    {467, 679, 742, 442, 442, 556, 680, 447, 380, 366, 644, 350},
                                    {789, 526, 566, 376, 673, -11, 509, 616, 556, 689, 548, 456}};
    // Hundredths, or tenths (units / 10 rounded down), beside the offset;
    // with ordinal the second column is the first's rank class 1 to 3
    // instead, for polyserial's two columns.
    const auto table = [&units](long long offset, int places, bool ordinal) {
        const int columns = ordinal ? 2 : 4;
        TarrayDD data(13, columns + 1);
        for (int k = 1; k <= 12; ++k)
            for (int j = 1; j <= columns; ++j) {
                const long long u = places == 2 ? units[j - 1][k - 1] : units[j - 1][k - 1] / 10;
                data[k][j] = ordinal && j == 2 ? double(offset + 1 + units[0][k - 1] / 300)
                                               : tiedtenths::writtendecimal(offset, u, places);
            }
        return data;
    };
    const struct {
        CorrStatistic statistic;
        bool ordinal;
    } statistics[] = {{CorrStatistic::Pearson, false},    {CorrStatistic::SpearmanD, false},
                      {CorrStatistic::SpearmanRs, false}, {CorrStatistic::Kendall, false},
                      {CorrStatistic::Partial, false},    {CorrStatistic::Polyserial, true}};
    for (const auto &[statistic, ordinal] : statistics)
        for (const int places : {2, 1}) {
            const CorrelationMatrices atzero = run(table(0, places, ordinal), statistic);
            const int N = ordinal ? 2 : 4;
            for (const long long offset : {1000000000LL, 3300000000LL}) {
                if (places == 2 && offset != 1000000000LL)
                    continue; // hundredths beside 3.3e9 have 16 digits
                SCOPED_TRACE(testing::Message() << int(statistic) << " " << places << " " << offset);
                const CorrelationMatrices moved = run(table(offset, places, ordinal), statistic);
                for (int i = 2; i <= N; ++i)
                    for (int j = 1; j < i; ++j) {
                        EXPECT_NEAR(moved.rvals[i][j], atzero.rvals[i][j], 1e-12) << i << " " << j;
                        EXPECT_NEAR(moved.pvals[i][j], atzero.pvals[i][j], 1e-12) << i << " " << j;
                    }
            }
        }
    const struct {
        int i, j;
        double r, p;
    } partials[] = {{2, 1, -0.36246319157238011, 0.30332650884068152}, {3, 1, -0.15043340608038172, 0.67827334552469887},
                    {3, 2, 0.053676628802787028, 0.88292009144128003}, {4, 1, 0.65064267328243808, 0.041628326244259474},
                    {4, 2, 0.52929526581500996, 0.11565039113920554}, {4, 3, -0.045903749878365208, 0.89979686850661089}};
    const CorrelationMatrices partial = run(table(0, 2, false), CorrStatistic::Partial);
    for (const auto &e : partials) {
        EXPECT_NEAR(partial.rvals[e.i][e.j], e.r, 1e-12) << e.i << " " << e.j;
        EXPECT_NEAR(partial.pvals[e.i][e.j], e.p, 1e-7) << e.i << " " << e.j; // the incomplete beta to 1e-7
    }
}

TEST(Correlation, SingularPartialPairsAreNA)
{
    // Column 3 is column 1 plus column 2: the correlation matrix is singular
    // and its inverse fails the check, so each pair takes its own regression.
    const TarrayDD data = mat({{1, 2, 3}, {2, 1, 3}, {3, 5, 8}, {4, 3, 7}, {5, 8, 13}, {6, 2, 8}});
    const CorrelationMatrices m = run(data, CorrStatistic::Partial);
    // The residuals of two columns on the sum of both are exact opposites.
    EXPECT_NEAR(m.rvals[2][1], -1, 1e-9);
    // A constant column makes the regression of any pair on it singular.
    TarrayDD constant = mat({{1, 2, 5}, {2, 1, 5}, {3, 5, 5}, {4, 3, 5}, {5, 8, 5}});
    const CorrelationMatrices c = run(constant, CorrStatistic::Partial);
    EXPECT_EQ(c.rvals[2][1], missingcode);
    EXPECT_EQ(c.pvals[2][1], missingcode);
}

// Columns x, y, w and z = 2x + 1 (written to one decimal, as the doubles
// hold it): given w and z, x is a linear function of the controls and the
// pairs with it or z have no partial r (but x and z given y and w, whose
// residuals are proportional: r 1); y and w given x and z are controlled for
// x alone, z adding nothing. numpy: lstsq residuals of y and w on (1, x, z),
// rank 2, their corrcoef, and scipy.stats.t on 10 - 2 - 1 = 7 df. The same
// in units of 1e150 and 1e-150.
TEST(Correlation, PartialWithCollinearControls)
{
    const double x[] = {1.3, 2.7, 0.4, 3.9, 2.2, 5.1, 4.4, 1.8, 3.3, 0.9};
    const double y[] = {3.0, 1.8, 2.7, 4.2, 3.8, 4.0, 4.2, 1.7, 4.1, 1.3};
    const double w[] = {6.2, 4.1, 6.9, 5.0, 7.3, 3.9, 5.6, 4.4, 6.8, 4.0};
    const double z[] = {3.6, 6.4, 1.8, 8.8, 5.4, 11.2, 9.8, 4.6, 7.6, 2.8};
    for (const double unit : {1.0, 1e150, 1e-150}) {
        TarrayDD data(11, 5);
        for (int k = 1; k <= 10; ++k) {
            data[k][1] = x[k - 1] * unit;
            data[k][2] = y[k - 1] * unit;
            data[k][3] = w[k - 1] * unit;
            data[k][4] = z[k - 1] * unit;
        }
        const CorrelationMatrices m = run(data, CorrStatistic::Partial);
        EXPECT_NEAR(m.rvals[3][2], 0.9190440433983933, 1e-10) << unit;
        EXPECT_NEAR(m.pvals[3][2], 0.00045890299269400785, 1e-9) << unit;
        EXPECT_NEAR(m.rvals[4][1], 1, 1e-12) << unit;
        EXPECT_EQ(m.pvals[4][1], 0) << unit;
        for (const auto &[i, j] : {std::pair{2, 1}, {3, 1}, {4, 2}, {4, 3}}) {
            EXPECT_EQ(m.rvals[i][j], missingcode) << i << "," << j << " at " << unit;
            EXPECT_EQ(m.pvals[i][j], missingcode) << i << "," << j << " at " << unit;
        }
        EXPECT_TRUE(m.note.contains("linear function")) << m.note.toStdString();
    }
}

TEST(Correlation, PolyserialAgainstAnIndependentMaximum)
{
    // R: optimize() of the same likelihood with qnorm thresholds; chisq and
    // pchisq(chisq, 1, lower = FALSE). normalinv approximates qnorm.
    TarrayDD data(13, 3);
    const double x[] = {2.1, 3.4, 1.9, 5.6, 4.2, 3.3, 6.1, 2.8, 4.8, 3.9, 5.1, 2.4};
    const double y[] = {1, 2, 1, 3, 2, 3, 2, 1, 3, 1, 3, 2};
    for (int k = 1; k <= 12; ++k)
        data[k][1] = x[k - 1], data[k][2] = y[k - 1];
    const CorrelationMatrices m = run(data, CorrStatistic::Polyserial);
    EXPECT_NEAR(m.rvals[2][1], 0.6425246414416812, 1e-5);
    EXPECT_NEAR(m.pvals[2][1], 0.021563746464146341, 1e-5);
    EXPECT_EQ(m.ppvals[2][1], missingcode);

    // Codes 3, 4, 5 are codes 1, 2, 3.
    TarrayDD shifted = data;
    for (int k = 1; k <= 12; ++k)
        shifted[k][2] += 2;
    EXPECT_EQ(run(shifted, CorrStatistic::Polyserial).rvals[2][1], m.rvals[2][1]);

    // Codes that are not whole numbers, one category, 101 categories: NA.
    for (const double last : {1.5, -99.0}) {
        TarrayDD odd = data;
        odd[12][2] = last;
        EXPECT_EQ(run(odd, CorrStatistic::Polyserial).rvals[2][1], missingcode) << last;
    }
    TarrayDD one = data;
    for (int k = 1; k <= 12; ++k)
        one[k][2] = 4;
    EXPECT_EQ(run(one, CorrStatistic::Polyserial).pvals[2][1], missingcode);
    TarrayDD hundred = data;
    hundred[12][2] = 100; // codes 1..100: exactly 100 categories
    EXPECT_NE(run(hundred, CorrStatistic::Polyserial).rvals[2][1], missingcode);

    EXPECT_EQ(refusal(threeColumns(), CorrStatistic::Polyserial),
              "Polyserial correlation supported for two columns only");
    TarrayDD sparse = data;
    for (int k = 3; k <= 12; ++k)
        sparse[k][1] = missingcode;
    EXPECT_EQ(refusal(sparse, CorrStatistic::Polyserial), "The columns contain too few non-missing values");
}

TEST(Correlation, RefusalsAndUndefinedValues)
{
    TarrayDD data = threeColumns();
    data[1][3] = data[2][3] = data[3][3] = data[4][3] = data[5][3] = data[6][3] = missingcode;
    EXPECT_EQ(refusal(data, CorrStatistic::Pearson), "Some pair of columns contains too may missing values");
    EXPECT_EQ(refusal(data, CorrStatistic::Phi), "Some pair of columns contains too may missing values");
    for (CorrStatistic s : {CorrStatistic::SpearmanD, CorrStatistic::SpearmanRs, CorrStatistic::Kendall})
        EXPECT_EQ(refusal(data, s), "Some pair of columns contains too many missing values");
    // A value at or below zero anywhere refuses phi, even where no pair looks.
    TarrayDD zero = threeColumns();
    zero[8][2] = 0;
    EXPECT_EQ(refusal(zero, CorrStatistic::Phi), "All values must be positive (not 0)");

    // A constant column: r = 0 with p = 1; rs, D's p and tau undefined.
    TarrayDD constant = threeColumns();
    for (int k = 1; k <= 8; ++k)
        constant[k][3] = 4;
    const CorrelationMatrices linear = run(constant, CorrStatistic::Pearson);
    EXPECT_EQ(linear.rvals[3][1], 0);
    EXPECT_NEAR(linear.pvals[3][1], 1, 1e-12);
    EXPECT_EQ(run(constant, CorrStatistic::SpearmanRs).rvals[3][1], missingcode);
    EXPECT_EQ(run(constant, CorrStatistic::SpearmanD, true).pvals[3][1], missingcode);
    EXPECT_EQ(run(constant, CorrStatistic::SpearmanD, true).ppvals[3][1], missingcode);
    EXPECT_EQ(run(constant, CorrStatistic::Kendall).rvals[3][1], missingcode);

    // Equal decimals are as constant as equal integers, in the table of
    // complete columns and pair by pair (a missing cell in column 1).
    for (const bool withmissing : {false, true}) {
        TarrayDD decimals = threeColumns();
        for (int k = 1; k <= 8; ++k)
            decimals[k][3] = 0.1;
        if (withmissing)
            decimals[8][1] = missingcode;
        const CorrelationMatrices m = run(decimals, CorrStatistic::Pearson, true);
        EXPECT_EQ(m.rvals[3][1], 0) << withmissing;
        EXPECT_EQ(m.rvals[3][2], 0) << withmissing;
        EXPECT_NEAR(m.pvals[3][1], 1, 1e-12) << withmissing;
        EXPECT_NEAR(m.ppvals[3][1], 1, 1e-12) << withmissing;
    }

    // r = 1 exactly keeps t finite and p near 0.
    TarrayDD line = mat({{1, 3}, {2, 5}, {3, 7}, {4, 9}});
    const CorrelationMatrices exact = run(line, CorrStatistic::Pearson);
    EXPECT_NEAR(exact.rvals[2][1], 1, 1e-15);
    EXPECT_LT(exact.pvals[2][1], 1e-4);
    // Phi of two equal columns: s = 0, so no Pitman-Morgan p.
    TarrayDD same = mat({{1, 1}, {2, 2}, {4, 4}, {3, 3}});
    EXPECT_EQ(run(same, CorrStatistic::Phi).pvals[2][1], missingcode);
}

// Phi and its p of compositions near 1e6 and 2e6 read to 1e-3, whose
// logarithms spread by 1e-8 about their means: by Python's decimal logarithms
// to 60 digits, phi 0.027797790608871657 and, by scipy's t.sf, the
// Pitman-Morgan p 0.05681115389047653. Twice the first column (the decimals
// doubled) is proportional to it: phi 0 and no p.
TEST(Correlation, PhiOfValuesFarFromZeroAgainstExactLogarithms)
{
    const double x[] = {1000000.013, 1000000.021, 999999.987, 1000000.004, 999999.995, 1000000.030, 999999.979, 1000000.011};
    const double y[] = {2000000.031, 2000000.037, 1999999.969, 2000000.012, 1999999.983, 2000000.066, 1999999.950, 2000000.018};
    const double twice[] = {2000000.026, 2000000.042, 1999999.974, 2000000.008, 1999999.990, 2000000.060, 1999999.958, 2000000.022};
    const CorrelationMatrices m = run(eightRows(y, x, twice), CorrStatistic::Phi);
    EXPECT_NEAR(m.rvals[2][1], 0.027797790608871657, 1e-6 * 0.0278);
    EXPECT_NEAR(m.pvals[2][1], 0.05681115389047653, 1e-6 * 0.0568);
    EXPECT_EQ(m.rvals[3][2], 0);
    EXPECT_EQ(m.pvals[3][2], missingcode);
}

TEST(Correlation, SpearmanExactUpToNineRows)
{
    // 9 rows: the exact p; 10 rows: the t-test p (R cor.test, exact = TRUE
    // and exact = FALSE).
    TarrayDD nine = mat({{1, 2}, {2, 1}, {3, 4}, {4, 3}, {5, 6}, {6, 9}, {7, 5}, {8, 8}, {9, 7}});
    EXPECT_NEAR(run(nine, CorrStatistic::SpearmanRs).pvals[2][1], 0.010769400352733686, 1e-12);
    TarrayDD ten = mat({{1, 2}, {2, 1}, {3, 4}, {4, 3}, {5, 6}, {6, 9}, {7, 5}, {8, 8}, {9, 7}, {10, 10}});
    EXPECT_NEAR(run(ten, CorrStatistic::SpearmanRs).pvals[2][1], 0.0011735381801554663, 1e-9);
}

TEST(Correlation, PermutationPRepeatsAndStaysInRange)
{
    const TarrayDD data = threeColumns();
    for (CorrStatistic s : {CorrStatistic::Pearson, CorrStatistic::SpearmanD, CorrStatistic::SpearmanRs,
                            CorrStatistic::Kendall}) {
        setrandomseed(-2);
        const CorrelationMatrices first = run(data, s, true);
        setrandomseed(-2);
        const CorrelationMatrices again = run(data, s, true);
        EXPECT_TRUE(first.haveperm);
        for (int i = 2; i <= 3; ++i)
            for (int j = 1; j < i; ++j) {
                const double q = first.ppvals[i][j];
                EXPECT_EQ(q, again.ppvals[i][j]);
                EXPECT_EQ(q, first.ppvals[j][i]);
                EXPECT_GT(q, 0);
                EXPECT_LE(q, 1);
                // Strong associations: few of 9999 rounds reach them; the
                // negative pairs of D too, from its upper tail.
                EXPECT_LT(q, 0.05) << int(s) << " " << i << j;
            }
    }
    // No permutation p for polyserial, partial and phi.
    for (CorrStatistic s : {CorrStatistic::Partial, CorrStatistic::Phi}) {
        const CorrelationMatrices m = run(data, s, true);
        EXPECT_FALSE(m.haveperm);
        EXPECT_EQ(m.ppvals[2][1], missingcode);
    }
}

// Linear r's permutation p of tenths with tied cross products (tiedtenths),
// as they are, beside 1e9 and 3e9 and in a unit of 1e-9: the exact p is that of an
// enumeration of the 720 orders of y over exact fractions (Python
// itertools), 616/720; the Monte Carlo p of 9999 rounds lies within four
// standard errors of it. Beside 1e9 and 3e9 the orders whose cross products tie with
// the observed one came out 1e-7 apart and were judged apart.
TEST(Correlation, LinearPermutationCountsTiesAtAnOffsetAndInAnyUnit)
{
    using namespace tiedtenths;
    for (const Placement &c : placements) {
        TarrayDD data(7, 3);
        for (int k = 1; k <= 6; ++k) {
            data[k][1] = c(crossx[k - 1]);
            data[k][2] = c(crossy[k - 1]);
        }
        setrandomseed(-2);
        EXPECT_NEAR(run(data, CorrStatistic::Pearson, true).ppvals[2][1], crossexactp,
                    montecarloband(crossexactp, correlationrounds))
            << c.offset << " " << c.unit;
    }
}

// Whole numbers of thirds written to 15 digits, as a spreadsheet keeps them:
// the values are the decimals written (beside 1e13 one decimal, .3 and
// .7), and r and p are scipy.stats.pearsonr's of those decimals; near 0,
// beside 1e9 and -7.3e8 they are the whole numbers' to 6 digits.
TEST(Correlation, ThirdsWrittenTo15DigitsAreTheDecimalsWritten)
{
    const double a[] = {3, 8, 1, 12, 6, 10, 4, 14, 9, 2, 11, 7}, d[] = {1, -1, 1, 2, -1, 1, 2, -2, 1, 1, -1, 3};
    const struct {
        double offset, r, p;
    } cases[] = {{0, 0.9322308072159196, 1.0039599131972941e-05},
                 {1e9, 0.9322303074968292, 1.0039960706614564e-05},
                 {-7.3e8, 0.9322307572445176, 1.0039635288607094e-05},
                 {1e13, 0.9266761742180541, 1.4745150074145933e-05}};
    for (const auto &c : cases) {
        TarrayDD data(13, 3);
        for (int k = 1; k <= 12; ++k) {
            data[k][1] = tiedtenths::writtento15digits(c.offset + a[k - 1] / 3);
            data[k][2] = tiedtenths::writtento15digits(c.offset + (a[k - 1] + d[k - 1]) / 3);
        }
        const CorrelationMatrices m = run(data, CorrStatistic::Pearson, false);
        EXPECT_NEAR(m.rvals[2][1], c.r, 1e-12) << c.offset;
        EXPECT_NEAR(m.pvals[2][1], c.p, 1e-13) << c.offset;
    }
}

// x in tenths (1 to 6 three times, 2.1 and 3.1) and y in hundredths (20
// normals), both as a table holds the texts, near 0 and beside 3.3e9,
// -7.3e8 and 1e13 ("10000000000002.1", which the doubles hold to 0.002):
// each value is the decimal it was written as, 2.1 no 2, so r, rs, tau and
// their p are those of the decimals: scipy.stats pearsonr, spearmanr and
// kendalltau(method = "asymptotic") give 0.3710940091551468 (p
// 0.10721170186121234), 0.2928801212842395 (p 0.21014589170093145) and
// 0.23233159099927544 (p 0.16798185783203468). Beside 1e13 the texts were
// taken for whole numbers (r 0.36957, rs 0.29271, tau 0.22523).
TEST(Correlation, FifteenDigitTextsAreTheDecimalsWritten)
{
    const long long x[] = {10, 20, 30, 40, 50, 60, 10, 20, 30, 40, 50, 60, 10, 20, 30, 40, 50, 60, 21, 31};
    const long long y[] = {187, 635, 514, 415, 426, 584, 667, 417, 433, -20,
                           633, 962, 497, 204, 316, 394, 625, 619, 382, 591};
    const struct {
        CorrStatistic statistic;
        double r, p, ptolerance; // the incomplete beta to 1e-7 of p, erfcc to 1.2e-7
    } expected[] = {{CorrStatistic::Pearson, 0.3710940091551468, 0.10721170186121234, 1e-8},
                    {CorrStatistic::SpearmanRs, 0.2928801212842395, 0.21014589170093145, 1e-8},
                    {CorrStatistic::Kendall, 0.23233159099927544, 0.16798185783203468, 3e-8}};
    for (const long long offset : {0LL, 3300000000LL, -730000000LL, 10000000000000LL}) {
        TarrayDD data(21, 3);
        for (int k = 1; k <= 20; ++k) {
            data[k][1] = tiedtenths::writtendecimal(offset, x[k - 1], 1);
            data[k][2] = tiedtenths::writtendecimal(offset, y[k - 1], 2);
        }
        for (const auto &e : expected) {
            const CorrelationMatrices m = run(data, e.statistic);
            EXPECT_NEAR(m.rvals[2][1], e.r, 1e-12) << offset << " " << int(e.statistic);
            EXPECT_NEAR(m.pvals[2][1], e.p, e.ptolerance) << offset << " " << int(e.statistic);
        }
    }
}

// Mid-ranks by counting: the values below plus half the ties, plus one half.
TarrayD countedranks(const TarrayD &v, int n)
{
    TarrayD r(n + 1);
    for (int k = 1; k <= n; ++k) {
        int below = 0, equal = 0;
        for (int l = 1; l <= n; ++l) {
            below += v[l] < v[k];
            equal += v[l] == v[k];
        }
        r[k] = below + (equal + 1) / 2.0;
    }
    return r;
}

// Kendall's permutation p of a tied pair as a serial loop makes it: the ranks
// of the first column shuffled by one Fisher-Yates pass per round
// (shufflevec, from the seed), tau recomputed by kendalltau each round.
TEST(Correlation, KendallPermutationPAsASerialLoop)
{
    const TarrayD first = vec({3, 1, 4, 1, 5, 9, 2, 6, 5, 3, 5, 8}), second = vec({2, 7, 1, 8, 2, 8, 1, 8, 2, 8, 4, 5});
    const int n = 12;
    TarrayDD data(n + 1, 3);
    for (int k = 1; k <= n; ++k) {
        data[k][1] = first[k];
        data[k][2] = second[k];
    }
    setrandomseed(-2);
    const double engine = run(data, CorrStatistic::Kendall, true).ppvals[2][1];

    const TarrayD rx = countedranks(second, n);
    TarrayD ry = countedranks(first, n);
    double tau0, tau, z, p;
    kendalltau(rx, ry, n, tau0, z, p);
    setrandomseed(-2);
    int count = 0;
    for (int round = 0; round < correlationrounds; ++round) {
        shufflevec(n, ry);
        kendalltau(rx, ry, n, tau, z, p);
        count += reachesobserved(std::fabs(tau), std::fabs(tau0));
    }
    EXPECT_EQ(engine, (count + 1.0) / (correlationrounds + 1.0));
}

// r does not depend on the unit: columns a and b of threeColumns in their
// own unit and multiplied by 1e-10, 1e-11 and 1e-150, complete and with the
// last row of a missing. R 4.2.2: cor.test(a, b) and cor.test(a[-8], b[-8]).
TEST(Correlation, LinearRIsFreeOfTheUnit)
{
    for (const double unit : {1.0, 1e-10, 1e-11, 1e-150})
        for (const bool withmissing : {false, true}) {
            TarrayDD data = threeColumns();
            for (int k = 1; k <= 8; ++k)
                for (int j = 1; j <= 3; ++j)
                    data[k][j] *= unit;
            if (withmissing)
                data[8][1] = missingcode;
            const CorrelationMatrices m = run(data, CorrStatistic::Pearson);
            const double r = withmissing ? 0.93004216972600695 : 0.91736523692718530;
            const double p = withmissing ? 0.00239370789397854 : 0.00132469608702908;
            EXPECT_NEAR(m.rvals[2][1], r, 1e-12) << unit << " " << withmissing;
            EXPECT_NEAR(m.pvals[2][1], p, 1e-6 * p) << unit << " " << withmissing;
        }
}

TEST(Correlation, LinearTableMixesCompleteColumnsWithPairwiseOnes)
{
    // Complete columns are taken together, a column with a missing cell pair
    // by pair. R 4.2.2, 40 rows: fr <- function(v) v - floor(v); k <- 1:40
    // y <- cbind(fr(sin(k * 12.9898) * 43758.5453), fr(sin(k * 78.233) * 43758.5453), fr(sin(k * 3.1) * 1000),
    //            fr(sin(k * 0.37) * 977)); y[, 2] <- y[, 2] + y[, 1]; y[7, 3] <- NA
    // cor.test(y[, a], y[, b])$estimate and $p.value
    const auto fraction = [](double v) { return v - std::floor(v); };
    TarrayDD y(41, 5);
    for (int k = 1; k <= 40; ++k) {
        y[k][1] = fraction(std::sin(k * 12.9898) * 43758.5453);
        y[k][2] = fraction(std::sin(k * 78.233) * 43758.5453) + y[k][1];
        y[k][3] = fraction(std::sin(k * 3.1) * 1000);
        y[k][4] = fraction(std::sin(k * 0.37) * 977);
    }
    y[7][3] = missingcode;
    const struct {
        int a, b;
        double r, p;
    } pairs[] = {{2, 1, 0.724169447153075, 1.27999594700502e-07}, {3, 1, 0.325368390325375, 0.0432607601184005},
                 {3, 2, 0.138877292927372, 0.399134684328641},    {4, 1, 0.0356551489401659, 0.827100634849812},
                 {4, 2, 0.0217699486163846, 0.893928510175286},   {4, 3, 0.126524088707142, 0.442768098193807}};
    CorrelationMatrices m;
    QString message;
    ASSERT_TRUE(computecorrelation(y, 40, 4, CorrStatistic::Pearson, false, m, message));
    for (const auto &c : pairs) {
        EXPECT_NEAR(m.rvals[c.a][c.b], c.r, 1e-12) << c.a << c.b;
        EXPECT_NEAR(m.rvals[c.b][c.a], c.r, 1e-12) << c.a << c.b;
        EXPECT_NEAR(m.pvals[c.a][c.b], c.p, 1e-6 * c.p) << c.a << c.b;
        EXPECT_EQ(m.ppvals[c.a][c.b], missingcode);
    }
}

TEST(Correlation, SpearmanTableMixesRankedColumnsWithPairwiseOnes)
{
    // Complete columns are ranked once for all their pairs, a column with a
    // missing cell pair by pair; columns 1 and 3 hold ties. R 4.2.2, 40 rows:
    // fr <- function(v) v - floor(v); k <- 1:40
    // y <- cbind(round(fr(sin(k * 12.9898) * 43758.5453), 1), fr(sin(k * 78.233) * 43758.5453),
    //            round(fr(sin(k * 3.1) * 1000), 1), fr(sin(k * 0.37) * 977))
    // y[, 2] <- y[, 2] + y[, 1]; y[7, 3] <- NA
    // cor.test(y[, a], y[, b], method = "spearman", exact = FALSE) over the complete rows
    const auto fraction = [](double v) { return v - std::floor(v); };
    TarrayDD y(41, 5);
    for (int k = 1; k <= 40; ++k) {
        y[k][1] = std::round(fraction(std::sin(k * 12.9898) * 43758.5453) * 10) / 10;
        y[k][2] = fraction(std::sin(k * 78.233) * 43758.5453) + y[k][1];
        y[k][3] = std::round(fraction(std::sin(k * 3.1) * 1000) * 10) / 10;
        y[k][4] = fraction(std::sin(k * 0.37) * 977);
    }
    y[7][3] = missingcode;
    const struct {
        int a, b;
        double r, p;
    } pairs[] = {{2, 1, 0.713138959205451, 2.42039466791103e-07}, {3, 1, 0.397698360424483, 0.0121693337550841},
                 {3, 2, 0.269734490897837, 0.0967885012730618},   {4, 1, 0.0276498233488418, 0.865513588593976},
                 {4, 2, 0.0555347091932458, 0.733587241923088},   {4, 3, 0.129948075402149, 0.4304195515583}};
    const CorrelationMatrices m = run(y, CorrStatistic::SpearmanRs);
    for (const auto &c : pairs) {
        EXPECT_NEAR(m.rvals[c.a][c.b], c.r, 1e-12) << c.a << c.b;
        EXPECT_NEAR(m.pvals[c.a][c.b], c.p, 1e-6 * c.p) << c.a << c.b; // the t p as for linear r
    }
}

TEST(Correlation, BonferroniCapsAtOne)
{
    EXPECT_DOUBLE_EQ(bonferronip(0.01, 3), 0.03);
    EXPECT_EQ(bonferronip(0.5, 3), 1);
    EXPECT_DOUBLE_EQ(bonferronip(0.001, 5), 0.01);
    EXPECT_EQ(bonferronip(missingcode, 3), missingcode);
}

// p values spanning many orders of magnitude against an increasing y: the
// ranks are those of the values, so R's cor.test gives rho 1 and tau 1, and
// scipy.stats.kendalltau (method='asymptotic') p 5.699411623331837e-05.
TEST(Correlation, ValuesSpanningManyOrdersOfMagnitudeKeepTheirRanks)
{
    const TarrayD x = rankdesigns::column({"1e-18", "2e-18", "3e-18", "4e-18", "0.3", "0.45", "0.6", "0.75", "0.9", "1.05"});
    const TarrayD y = rankdesigns::column({"2.1", "2.5", "3.2", "3.3", "4", "4.8", "5.1", "5.9", "6.4", "7.7"});
    TarrayDD data(11, 3);
    for (int k = 1; k <= 10; ++k) {
        data[k][1] = x[k];
        data[k][2] = y[k];
    }
    EXPECT_NEAR(run(data, CorrStatistic::SpearmanRs).rvals[2][1], 1, 1e-15);
    const CorrelationMatrices kendall = run(data, CorrStatistic::Kendall);
    EXPECT_NEAR(kendall.rvals[2][1], 1, 1e-15);
    EXPECT_NEAR(kendall.pvals[2][1], 5.699411623331837e-05, 1e-6 * 5.7e-05); // erfcc's precision
}

// Random designs (rankdesigns.py: values from 1e-20 to 1, ordinary data,
// whole numbers with a jitter of 1e-9): rs and its p against
// scipy.stats.spearmanr, tau-b and its p against scipy.stats.kendalltau
// (method='asymptotic'), from the values as written.
TEST(Correlation, RankStatisticsOfRandomDesignsAgainstScipy)
{
    for (const rankdesigns::Design &c : rankdesigns::designs) {
        const TarrayD x = rankdesigns::column(c.x), y = rankdesigns::column(c.y);
        const int n = int(x.size()) - 1;
        TarrayDD data(n + 1, 3);
        for (int k = 1; k <= n; ++k) {
            data[k][1] = x[k];
            data[k][2] = y[k];
        }
        SCOPED_TRACE(testing::Message() << c.kind << " " << c.x[0]);
        const CorrelationMatrices spearman = run(data, CorrStatistic::SpearmanRs);
        EXPECT_NEAR(spearman.rvals[2][1], c.rs, 1e-12);
        EXPECT_NEAR(spearman.pvals[2][1], c.prs, 1e-6 * c.prs);
        const CorrelationMatrices kendall = run(data, CorrStatistic::Kendall);
        EXPECT_NEAR(kendall.rvals[2][1], c.tau, 1e-12);
        EXPECT_NEAR(kendall.pvals[2][1], c.ptau, 1e-6 * c.ptau); // erfcc's precision
    }
}

} // namespace correlation_test
