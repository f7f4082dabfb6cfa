// The repeated-measures tests against statsmodels AnovaRM (F, p), R's
// anova.mlm with test = "Spherical" (epsilons and corrected p), scipy
// (levene, studentized_range), friedman.test, wilcox.test and a Python
// enumeration of the sign patterns.
#include "../numlib/numlibtesthelpers.h"
#include "../numlib/rankdesigns.h"
#include "../numlib/tiedtenths.h"
#include "repmeasdesigns.h"
#include "numlib/random.h"
#include "univariate/repmeas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace repmeas_test {

namespace {

// Six subjects, four treatments, one tie within subject 4.
TarrayDD sixByFour()
{
    return numtest::mat({{10, 12, 15, 11}, {8, 11, 12, 13}, {9, 14, 13, 16}, {11, 12, 17, 12}, {7, 10, 11, 12}, {12, 13, 18, 15}});
}

// Round by round: every subject's row shuffled with shufflevec, F from the
// treatment and error sums of squares.
double naivepermp(const TarrayDD &x, int N, int k, double F, int rounds)
{
    std::vector<TarrayD> rows(size_t(N + 1), TarrayD(size_t(k + 1)));
    for (int r = 1; r <= N; ++r)
        for (int j = 1; j <= k; ++j)
            rows[size_t(r)][j] = x[r][j];
    int count = 0;
    for (int round = 0; round < rounds; ++round) {
        TarrayDD P(N + 1, k + 1, 0);
        for (int r = 1; r <= N; ++r) {
            shufflevec(k, rows[size_t(r)]);
            for (int j = 1; j <= k; ++j)
                P[r][j] = rows[size_t(r)][j];
        }
        const RowsColumnsPartition t = rowscolumnspartition(P, N, k);
        const double Fstar = t.sserror == 0 ? INFINITY : t.mscols() / t.mserror();
        count += Fstar >= F * (1 - 1e-9);
    }
    return (count + 1.0) / (rounds + 1.0);
}

} // namespace

TEST(RepeatedMeasures, AgainstStatsmodelsAndR)
{
    const RepmeasAnova a = repmeasanova(sixByFour(), 6, 4, 99);
    ASSERT_TRUE(a.ok);
    EXPECT_NEAR(a.part.sscols, 76.83333333333334, 1e-10);
    EXPECT_NEAR(a.part.sswithin, 85.66666666666666, 1e-10);
    EXPECT_NEAR(a.part.ssrows, 51.5, 1e-10);
    EXPECT_NEAR(a.part.sserror, 34.16666666666666, 1e-10);
    EXPECT_EQ(a.part.dferror, 15);
    EXPECT_NEAR(a.F, 11.2439024390244, 1e-10);
    EXPECT_NEAR(a.p, 0.00040175582793516, 1e-12);
    EXPECT_NEAR(a.gg, 0.3930398511078066, 1e-12);
    EXPECT_NEAR(a.ggp, 0.0140781517108494, 1e-10);
    EXPECT_NEAR(a.hf, 0.4427179713124786, 1e-12);
    EXPECT_NEAR(a.hfp, 0.0104291802055627, 1e-10);
    EXPECT_NEAR(a.ggdf1, 3 * a.gg, 1e-14);
    EXPECT_NEAR(a.hfdf2, 15 * a.hf, 1e-14);
    EXPECT_NEAR(a.levenemeanp, 0.15934405461438736, 1e-8);
    EXPECT_NEAR(a.levenemedianp, 0.22750810003057392, 1e-8);
    // Q = |m_i - m_j| / sqrt(MSerr / N); p from scipy's studentized_range.
    EXPECT_NEAR(a.tukeyQ[1][2], 4.0575133560034455, 1e-10);
    EXPECT_NEAR(a.tukeyP[2][1], 0.051239299089257395, 1e-6);
    EXPECT_NEAR(a.tukeyQ[3][1], 7.844525821606663, 1e-10);
    EXPECT_NEAR(a.tukeyP[1][3], 0.000292656754127929, 1e-6);
    EXPECT_TRUE(a.markup.contains("<b>Error:</b><ind x=\"150\">34.1667<ind x=\"250\">15<ind x=\"300\">2.27778"
                                  "<ind x=\"500\">"))
        << a.markup.toStdString();
    EXPECT_TRUE(a.markup.contains("<b>Huynh-Feldt epsilon:</b><ind x=\"225\">0.4427<ind x=\"300\"><b>Corrected df1, "
                                  "df2:</b><ind x=\"450\">1.328, 6.641<br><b>Corrected p(same):</b><ind x=\"225\">0.01043"));
}

// Epsilon and its corrected p have no unit: the same (R, above) in units of
// 1e150 and 1e-150, where the squares of the covariances overflowed and
// vanished (NA).
TEST(RepeatedMeasures, SphericityCorrectionsInAnyUnit)
{
    for (const double unit : {1e150, 1e-150}) {
        TarrayDD x = sixByFour();
        for (int r = 1; r <= 6; ++r)
            for (int j = 1; j <= 4; ++j)
                x[r][j] *= unit;
        const RepmeasAnova a = repmeasanova(x, 6, 4, 0);
        ASSERT_TRUE(a.ok) << unit;
        EXPECT_NEAR(a.F, 11.2439024390244, 1e-9) << unit;
        EXPECT_NEAR(a.gg, 0.3930398511078066, 1e-12) << unit;
        EXPECT_NEAR(a.ggp, 0.0140781517108494, 1e-10) << unit;
        EXPECT_NEAR(a.hf, 0.4427179713124786, 1e-12) << unit;
    }
}

TEST(RepeatedMeasures, PermutationDrawsAsRoundByRound)
{
    const TarrayDD x = sixByFour();
    const double F = repmeasanova(x, 6, 4, 0).F;
    setrandomseed(-2);
    const double fast = repmeaspermp(x, 6, 4, 2000);
    setrandomseed(-2);
    EXPECT_EQ(fast, naivepermp(x, 6, 4, F, 2000));
    EXPECT_NEAR(std::round(fast * 2001), fast * 2001, 1e-9);
}

TEST(RepeatedMeasures, NoErrorLeavesTheTestsOpen)
{
    // Subject plus treatment effects, nothing else: MSerr = 0 and the
    // double-centred covariance is 0.
    const TarrayDD x = numtest::mat({{1, 4, 2, 8}, {4, 7, 5, 11}, {6, 9, 7, 13}});
    const RepmeasAnova a = repmeasanova(x, 3, 4, 99);
    ASSERT_TRUE(a.ok);
    EXPECT_EQ(a.part.sserror, 0);
    for (double v : {a.F, a.p, a.permp, a.gg, a.ggdf1, a.ggp, a.hf, a.hfdf2, a.hfp, a.tukeyQ[1][2], a.tukeyP[1][2]})
        EXPECT_TRUE(std::isnan(v)) << v;
    EXPECT_TRUE(a.markup.contains("<ind x=\"400\">NA<ind x=\"500\">NA<br>"));

    // Huynh-Feldt: above 1 shown as 1; a denominator of 0 or below is NA.
    EXPECT_EQ(huynhfeldt(1, 10, 3), 1);
    EXPECT_TRUE(std::isnan(huynhfeldt(2.0 / 3, 3, 4)));
    EXPECT_TRUE(std::isnan(huynhfeldt(0.7, 3, 4)));
    // Two treatments: both epsilons 1, the corrected p the uncorrected one.
    const RepmeasAnova two = repmeasanova(numtest::mat({{1, 3}, {2, 2}, {4, 7}, {3, 6}}), 4, 2, 9);
    EXPECT_NEAR(two.gg, 1, 1e-12);
    EXPECT_NEAR(two.hf, 1, 1e-12);
    EXPECT_NEAR(two.ggp, two.p, 1e-12);

    const RepmeasAnova flat = repmeasanova(numtest::mat({{1, 2}, {1, 3}, {1, 4}}), 3, 2, 9);
    EXPECT_FALSE(flat.ok);
    EXPECT_EQ(flat.error, "Column contains all equal values (no variance)");
    const RepmeasAnova flatdecimals = repmeasanova(numtest::mat({{0.1, 2}, {0.1, 3}, {0.1, 4}}), 3, 2, 9);
    EXPECT_EQ(flatdecimals.error, "Column contains all equal values (no variance)");
}

// Random tables whose subjects lie 1 to 1e6 times the noise apart, typed to
// a few decimals, and sites from 0 to 8000 m measured to the millimetre by
// three instruments (repmeasdesigns.py): F and p (statsmodels AnovaRM,
// checked there against exact fractions), the epsilons over exact fractions
// (Huynh-Feldt's capped at 1) and the corrected p (scipy). The data's
// doubles hold the residuals of sites at 8000 m to about 1e-10 of the
// noise; a relative band of the subjects' spread called such errors 0 (F
// and the epsilons NA). Sites whose values are their heights plus an
// instrument's offset as written have no error; one value a millimetre off
// has one.
TEST(RepeatedMeasures, SubjectsFarApartAgainstPeers)
{
    const auto expectclose = [](double actual, double expected, double share, const char *what) {
        if (std::isnan(expected))
            EXPECT_TRUE(std::isnan(actual)) << what << " " << actual;
        else
            EXPECT_NEAR(actual, expected, share * std::fabs(expected)) << what;
    };
    for (const repmeasdesigns::OneWay &c : repmeasdesigns::oneway) {
        SCOPED_TRACE(c.kind);
        const RepmeasAnova a = repmeasanova(repmeasdesigns::table(c), c.N, c.k, 0);
        ASSERT_TRUE(a.ok) << a.error.toStdString();
        EXPECT_EQ(a.part.sserror == 0, std::isnan(c.F));
        expectclose(a.F, c.F, 1e-8, "F");
        expectclose(a.p, c.p, 1e-6, "p");
        expectclose(a.gg, c.gg, 1e-8, "Greenhouse-Geisser");
        expectclose(a.hf, c.hf, 1e-8, "Huynh-Feldt");
        expectclose(a.ggp, c.ggp, 1e-6, "Greenhouse-Geisser p");
        expectclose(a.hfp, c.hfp, 1e-6, "Huynh-Feldt p");
    }
}

TEST(Friedman, AgainstRAndTheTables)
{
    // friedman.test; the continuity-corrected statistic by hand; the exact
    // p between the stored entries 12.8 (0.001) and 13 (0.00093).
    const FriedmanTest f = friedmantest(sixByFour(), 6, 4);
    EXPECT_NEAR(f.chi2, 12.65, 1e-12);
    EXPECT_NEAR(f.chi2t, 12.864406779661, 1e-10);
    EXPECT_NEAR(f.chi2c, 12.622462283479233, 1e-10);
    EXPECT_NEAR(f.p, 0.005528436138003655, 1e-9);
    EXPECT_NEAR(f.exactp, 0.000977457627118644, 1e-15);

    // The example of three subjects ranking three treatments alike.
    const FriedmanTest same = friedmantest(numtest::mat({{1, 2, 3}, {4, 5, 6}, {0, 8, 9}}), 3, 3);
    EXPECT_EQ(same.chi2, 6);
    EXPECT_EQ(same.chi2t, 6);
    EXPECT_NEAR(same.chi2c, 5.1, 1e-12);
    EXPECT_NEAR(same.p, std::exp(-2.55), 1e-9);
    EXPECT_EQ(same.exactp, 0.028);
    EXPECT_TRUE(same.markup.endsWith("<b><i>p</i> (same), exact:</b><ind x=\"200\">0.028<br>"));

    // Lookups: a stored value, above the last entry, the listed (known-wrong) k = 4 entry.
    EXPECT_EQ(friedmanexactp(3, 4, 4.5), 0.125);
    EXPECT_EQ(friedmanexactp(3, 9, 30), 0.0000006);
    EXPECT_EQ(friedmanexactp(4, 5, 1.32), 0.857);
    EXPECT_FALSE(friedmanhasexact(3, 10) || friedmanhasexact(4, 8) || friedmanhasexact(2, 5) || friedmanhasexact(5, 3));
    const FriedmanTest five = friedmantest(numtest::mat({{1, 2, 3, 4, 5}, {2, 1, 3, 5, 4}, {1, 3, 2, 4, 5}}), 3, 5);
    EXPECT_FALSE(five.markup.contains("exact"));
}

TEST(Friedman, EverySubjectTied)
{
    const FriedmanTest f = friedmantest(numtest::mat({{2, 2, 2}, {5, 5, 5}, {1, 1, 1}}), 3, 3);
    EXPECT_EQ(f.chi2, 0);
    EXPECT_TRUE(std::isnan(f.chi2t) && std::isnan(f.chi2c) && std::isnan(f.p));
    EXPECT_FALSE(f.markup.contains("exact"));
    EXPECT_TRUE(f.markup.contains("asymptotic:</b><ind x=\"200\">NA<br>"));
    // Large designs: products formed in double, no overflow.
    const int N = 30000;
    TarrayDD x(N + 1, 4, 0);
    for (int r = 1; r <= N; ++r)
        for (int j = 1; j <= 3; ++j)
            x[r][j] = j;
    EXPECT_NEAR(friedmantest(x, N, 3).chi2, 2.0 * N, 1e-6);
}

TEST(PairwiseWilcoxon, ExactAndNormal)
{
    // The Python enumeration of the sign patterns of the mid-ranks, over
    // exact fractions: the share reaching W (2, 8, 4 and 32 of 2^n).
    const PairwiseTests t = pairwisewilcoxon(sixByFour(), 6, 4);
    const double expected[][4] = {{2, 1, 21, 2.0 / 64}, {3, 2, 19, 8.0 / 64}, {4, 2, 14, 4.0 / 32}, {4, 3, 14.5, 32.0 / 64}};
    for (const auto &c : expected) {
        const int i = int(c[0]), j = int(c[1]);
        EXPECT_EQ(t.stat[i][j], c[2]);
        EXPECT_NEAR(t.p[j][i], c[3], 1e-15);
    }
    // One difference; five differences, one or none negative; eight, one
    // negative: R 4.2 wilcox.test(d, exact = TRUE) and scipy's
    // wilcoxon(method = "exact") give 0.1875, 0.0625 and 0.0234375 (6 of the
    // 256 patterns), as the paired window does. Eight subjects reach 1 %
    // (2/256).
    const struct {
        std::initializer_list<double> d;
        double W, p;
    } small[] = {{{3}, 1, 1},
                 {{1, -2, 3, 4, 5}, 13, 0.1875},
                 {{1, 2, 3, 4, 5}, 15, 0.0625},
                 {{1, -2, 3, 4, 5, 6, 7, 8}, 34, 0.0234375},
                 {{1, 2, 3, 4, 5, 6, 7, 8}, 36, 2.0 / 256}};
    for (const auto &c : small) {
        TarrayD d{0};
        d.insert(d.end(), c.d);
        double W = 0;
        const double p = wilcoxonsignedrank(d, {}, int(c.d.size()), W);
        EXPECT_EQ(W, c.W);
        EXPECT_NEAR(p, c.p, 1e-15);
    }
    const PairwiseTests same = pairwisewilcoxon(numtest::mat({{1, 1}, {2, 2}, {3, 3}}), 3, 2);
    EXPECT_EQ(same.p[2][1], 1);
    EXPECT_EQ(same.stat[2][1], 0);
    EXPECT_EQ(same.bonfp[1][2], 1);

    // 21 differences: wilcox.test(paired = TRUE, exact = FALSE, correct = FALSE).
    const double a[] = {121, 134, 118, 142, 150, 129, 133, 148, 122, 139, 155, 117, 141, 130, 126, 144, 138, 125, 152, 131, 120, 119};
    const double b[] = {115, 139, 110, 131, 142, 128, 121, 140, 128, 132, 143, 119, 130, 124, 120, 138, 131, 125, 146, 123, 114, 121};
    TarrayDD x(23, 3, 0);
    for (int r = 1; r <= 22; ++r) {
        x[r][1] = b[r - 1];
        x[r][2] = a[r - 1];
    }
    const PairwiseTests big = pairwisewilcoxon(x, 22, 2);
    EXPECT_EQ(big.stat[2][1], 214);
    EXPECT_NEAR(big.p[2][1], 0.000577710913023369, 1e-9);
    EXPECT_EQ(big.bonfp[2][1], big.p[2][1]);
    EXPECT_TRUE(big.holm[2][1]);
}

// Two treatments as columns: a = 1e-18, 3e-18, 5e-18, .41, .52, .63, .7, .8
// and b = 2e-18, 5e-18, 9e-18, .44, .50, .69, .72, .81 keep the sizes of
// their differences (the two 0.02 tie as decimals): R wilcox.test(b, a,
// paired = TRUE) V 30.5; the sign patterns of the mid-ranks reaching it,
// 22 of 256 (enumeration over exact fractions), give 22 / 256.
TEST(PairwiseWilcoxon, ValuesSpanningManyOrdersOfMagnitudeKeepTheirSizes)
{
    const TarrayD a = rankdesigns::column({"1e-18", "3e-18", "5e-18", ".41", ".52", ".63", ".7", ".8"});
    const TarrayD b = rankdesigns::column({"2e-18", "5e-18", "9e-18", ".44", ".50", ".69", ".72", ".81"});
    TarrayDD x(9, 3, 0.0);
    for (int r = 1; r <= 8; ++r) {
        x[r][1] = a[r];
        x[r][2] = b[r];
    }
    const PairwiseTests t = pairwisewilcoxon(x, 8, 2);
    EXPECT_EQ(t.stat[2][1], 30.5);
    EXPECT_NEAR(t.p[2][1], 22.0 / 256, 1e-15);
}

// Random designs (rankdesigns.py: values from 1e-20 to 1, ordinary data,
// whole numbers with a jitter of 1e-9) as two treatments: W, and the sign
// patterns of the mid-ranks of the differences as written reaching it
// (enumeration over exact fractions), their share of the 2^n.
TEST(PairwiseWilcoxon, RandomDesignsAgainstExactFractions)
{
    for (const rankdesigns::Design &c : rankdesigns::designs) {
        const TarrayD a = rankdesigns::column(c.x), b = rankdesigns::column(c.y);
        const int n = int(a.size()) - 1;
        TarrayDD x(n + 1, 3, 0.0);
        for (int r = 1; r <= n; ++r) {
            x[r][1] = a[r];
            x[r][2] = b[r];
        }
        const PairwiseTests t = pairwisewilcoxon(x, n, 2);
        EXPECT_EQ(t.stat[2][1], c.W) << c.kind << " " << c.x[0];
        EXPECT_NEAR(t.p[2][1], c.wexact, 1e-14) << c.kind << " " << c.x[0];
    }
}

// Six subjects, three treatments, readings in whole tenths at an offset of
// 1e9: orders whose column sums are equal as measured missed the observed
// treatment sum by the rounding each reading carries (6e-8). Enumerating
// the 6^6 = 46656 orders within subjects (Python, whole tenths) gives
// P(SS* >= SS) = 0.7345679012345679 (and P(SS* > SS) = 0.565843621399177);
// 5000 rounds keep within 4 binomial standard errors of it (0.025), and
// with the same seed give the same p wherever the same whole numbers are put
// (tenths, thirds, steps of the root of 2, beside 1e9 to 1e13). Thirds and
// steps written to 15 digits beside the offsets are the decimals written:
// their orders, enumerated over exact decimals, give 29856/46656. Near 0
// (1.33333333333333) the decimals' sums differ from the thirds' in the 15th
// digit, within the arithmetic's own rounding, and tie as theirs.
TEST(RepeatedMeasures, PermutationCountsOrdersTiedByTheOffsetsRounding)
{
    const double tenths[6][3] = {{4, 2, 4}, {2, 4, 3}, {4, 1, 2}, {1, 1, 2}, {3, 4, 3}, {4, 3, 4}};
    constexpr int rounds = 5000;
    double first = NaN;
    std::vector<tiedtenths::Placement> placements(std::begin(tiedtenths::placements), std::end(tiedtenths::placements));
    placements.insert(placements.end(), std::begin(tiedtenths::writtenplacements), std::end(tiedtenths::writtenplacements));
    for (const tiedtenths::Placement &c : placements) {
        TarrayDD x(7, 4, 0.0);
        for (int r = 1; r <= 6; ++r)
            for (int j = 1; j <= 3; ++j)
                x[r][j] = c(tenths[r - 1][j - 1] / 10);
        setrandomseed(-2);
        const double p = repmeaspermp(x, 6, 3, rounds);
        const bool decimals = c.written && c.offset != 0;
        const double exact = decimals ? 29856.0 / 46656 : 0.7345679012345679;
        if (!decimals) {
            if (std::isnan(first))
                first = p;
            EXPECT_EQ(p, first) << c.offset << " " << c.step;
        }
        EXPECT_NEAR(p, exact, 4 * std::sqrt(exact * (1 - exact) / rounds)) << c.offset << " " << c.step;
    }
}

// Ten subjects by two treatments, whole numbers of thirds written to one
// decimal (1.3, 3.3, 2.3, ..., 4.3), near 0 and beside 1e13, -1e13 and 1e12:
// the values are the tenths written, at every offset alike. F and its p
// are those of the tenths, scipy.stats.ttest_rel's t squared
// (1.3176436615651166, p 0.280610954258935); the pairwise Wilcoxon W 38.5
// and p 296/1024 (the share of the sign
// patterns of the mid-ranks over exact fractions, Python itertools; as
// thirds W would be 39); of the 1024 sign patterns of the differences 302
// reach the observed treatment sum of squares, and the permutation p of a
// seed is the same at every offset, within four standard errors of 302/1024.
// Beside -1e13 and 1e12 the texts were read as thirds, beside 1e13 as
// written.
TEST(RepeatedMeasures, ThirdsWrittenToOneDecimalAreTheTenthsAtEveryOffset)
{
    const int a[] = {4, 10, 7, 13, 2, 8, 11, 5, 14, 9}, b[] = {6, 7, 11, 12, 5, 4, 16, 8, 13, 13};
    constexpr int rounds = 9999;
    constexpr double exact = 302.0 / 1024;
    const auto tenths = [](int k) { return (20LL * k + 3) / 6; }; // k thirds to one decimal
    double first = NaN;
    for (const long long offset : {0LL, 10000000000000LL, -10000000000000LL, 1000000000000LL}) {
        SCOPED_TRACE(testing::Message() << "beside " << offset);
        TarrayDD x(11, 3, 0.0);
        for (int r = 1; r <= 10; ++r) {
            x[r][1] = tiedtenths::writtendecimal(offset, tenths(a[r - 1]), 1);
            x[r][2] = tiedtenths::writtendecimal(offset, tenths(b[r - 1]), 1);
        }
        setrandomseed(-2);
        const RepmeasAnova anova = repmeasanova(x, 10, 2, rounds);
        ASSERT_TRUE(anova.ok);
        EXPECT_NEAR(anova.F, 1.3176436615651166, 1e-9);
        EXPECT_NEAR(anova.p, 0.280610954258935, 1e-9);
        if (std::isnan(first))
            first = anova.permp;
        EXPECT_EQ(anova.permp, first);
        EXPECT_NEAR(anova.permp, exact, tiedtenths::montecarloband(exact, rounds));
        const PairwiseTests w = pairwisewilcoxon(x, 10, 2);
        EXPECT_EQ(w.stat[2][1], 38.5);
        EXPECT_NEAR(w.p[2][1], 296.0 / 1024, 1e-12);
    }
}

// Six subjects by three treatments, whole numbers k of twelfths, sevenths
// and tenths of pi, as 10 + k step near 0 and as written to 17 digits (R's
// format(digits = 17), Python's repr) beside 1e9 (1000000010.0833334, which
// the doubles hold to 1.2e-7): the permutation p of a seed is the same, and
// within four standard errors of the share of the 6^6 orders within
// subjects whose treatment sum of squares reaches the observed one,
// 25806/46656 (Python itertools, whole numbers). Beside 1e13 the doubles
// hold such values to 2e-3, and sums of squares of orders 2e-3 apart in
// the data are ties there.
TEST(RepeatedMeasures, SeventeenDigitTextsKeepTheTiesOfTheirSteps)
{
    const int k[6][3] = {{4, 2, 7}, {2, 8, 3}, {9, 1, 5}, {1, 3, 5}, {3, 8, 6}, {6, 3, 9}};
    constexpr int rounds = 5000;
    constexpr double exact = 25806.0 / 46656;
    for (const double step : {1.0 / 12, 1.0 / 7, M_PI / 10}) {
        double first = NaN;
        for (const double offset : {0.0, 1e9}) {
            TarrayDD x(7, 4, 0.0);
            for (int r = 1; r <= 6; ++r)
                for (int j = 1; j <= 3; ++j)
                    x[r][j] = offset == 0 ? 10 + k[r - 1][j - 1] * step
                                          : tiedtenths::writtento(offset + 10 + k[r - 1][j - 1] * step, 17);
            setrandomseed(-2);
            const double p = repmeaspermp(x, 6, 3, rounds);
            if (std::isnan(first))
                first = p;
            EXPECT_EQ(p, first) << step << " beside " << offset;
            EXPECT_NEAR(p, exact, tiedtenths::montecarloband(exact, rounds)) << step << " beside " << offset;
        }
    }
}

// Pairs of tenths at 3.7e7 (whole tenths a and b below): the differences 0.4
// come out as 0.40000000596 and 0.39999999851, 0.2 as 0.20000000298 and
// 0.19999999553. R 4.2 on the same pairs in whole tenths, where the ties are
// exact: wilcox.test(a, b, paired = TRUE) gives V = 60.5 (so W, the larger
// signed rank sum of 78, is 60.5 as well); on the tenths at 3.7e7 R itself
// splits the ties.
TEST(RepeatedMeasures, PairwiseWilcoxonTiesDifferencesWithinTheOffsetsRounding)
{
    const double a[] = {12, 35, 7, 48, 21, 16, 53, 9, 30, 44, 27, 61}, b[] = {8, 31, 11, 44, 14, 9, 49, 16, 28, 40, 20, 63};
    TarrayDD x(13, 3, 0.0);
    for (int r = 1; r <= 12; ++r) {
        x[r][1] = 3.7e7 + a[r - 1] / 10;
        x[r][2] = 3.7e7 + b[r - 1] / 10;
    }
    EXPECT_EQ(pairwisewilcoxon(x, 12, 2).stat[2][1], 60.5);
}

// Tied tenths (0 to 0.5, eight subjects by three treatments) beside 3.3e9,
// where each carries up to 2.4e-7 of rounding: with the same seed every
// set's permutation p is that of the set itself. Judged within moved
// values' F, sets now and then counted fewer orders beside the offset
// (the 195th here: 0.753 for 0.765).
TEST(RepeatedMeasures, TiedTenthsBesideAnOffsetGiveTheSetsOwnP)
{
    std::mt19937 draw(3);
    std::uniform_int_distribution<int> tenth(0, 5);
    int apart = 0;
    for (int set = 0; set < 300; ++set) {
        TarrayDD base(9, 4, 0.0), shifted(9, 4, 0.0);
        for (int r = 1; r <= 8; ++r)
            for (int j = 1; j <= 3; ++j) {
                base[r][j] = tenth(draw) / 10.0;
                shifted[r][j] = 3.3e9 + base[r][j];
            }
        setrandomseed(-2);
        const double p = repmeaspermp(base, 8, 3, 999);
        setrandomseed(-2);
        apart += repmeaspermp(shifted, 8, 3, 999) != p;
    }
    EXPECT_EQ(apart, 0);
}

} // namespace repmeas_test
