// One-sample tests; expected numbers from R 4 t.test(mu =), wilcox.test(mu =,
// exact = TRUE / exact = FALSE, correct = FALSE) and binom.test, and the
// single case by hand (z and t of the case against the sample's mean and sd).
#include "../numlib/numlibtesthelpers.h"
#include "../numlib/rankdesigns.h"
#include "platform/numberformat.h"
#include "univariate/onesampletests.h"
#include "univariate/proportiontests.h"

#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>

namespace onesampletests_test {

namespace {

const TarrayD tenvalues = numtest::vec({4.2, 5.1, 3.8, 6.0, 5.5, 4.9, 5.3, 4.4, 6.2, 5.0});

} // namespace

TEST(OnesampleT, AgainstR)
{
    MeanTest r;
    ASSERT_TRUE(onesamplettest(tenvalues, 4.5, r));
    EXPECT_NEAR(r.mean, 5.04, 1e-12);
    // tinv's quantile is good to about six digits, beyond the five shown.
    EXPECT_NEAR(r.mean - r.halfwidth, 4.49499171593924, 1e-5);
    EXPECT_NEAR(r.mean + r.halfwidth, 5.58500828406076, 1e-5);
    EXPECT_NEAR(r.t, 2.24136935829557, 1e-10);
    EXPECT_NEAR(r.p, 0.051727437681713, 1e-6);
    EXPECT_NEAR(r.difference, 0.54, 1e-12);
    // The difference is |mean - given mean|: below the mean it stays positive.
    ASSERT_TRUE(onesamplettest(tenvalues, 5.58, r));
    EXPECT_NEAR(r.difference, 0.54, 1e-12);
    EXPECT_LT(r.t, 0);
}

TEST(OnesampleT, MarkupRepeatsTheEntryAsTyped)
{
    const QString text = onesamplettext(tenvalues, QStringLiteral("4.50"));
    EXPECT_TRUE(text.startsWith(QStringLiteral("<b>Given mean:</b><ind x=\"130\">4.50<br><b>Sample mean:</b>"
                                               "<ind x=\"130\">5.04<br><b>95% conf. interval:</b><ind x=\"130\">"
                                               "(4.495 5.585)<br>")))
        << text.toStdString();
    EXPECT_TRUE(text.endsWith(QStringLiteral("<b><i>p</i> (same mean)</b>:<ind x=\"130\">0.051727<br><br>"
                                             "Means are not significantly different</br>")))
        << text.toStdString();
    EXPECT_TRUE(onesamplettext(tenvalues, QStringLiteral("4")).endsWith(QStringLiteral("Means are significantly different<br>")));
    // The locale's separator is the one typed and read.
    const numfmt::SeparatorGuard comma(',');
    EXPECT_TRUE(onesamplettext(tenvalues, QStringLiteral("4,50")).startsWith(
        QStringLiteral("<b>Given mean:</b><ind x=\"130\">4,50<br><b>Sample mean:</b><ind x=\"130\">5,04<br>")));
}

// A sample near 1,000,000: the mean and its interval read apart (with 5
// digits all three read "1E06") and to a thousandth of the sample's standard
// deviation (0.76). R 4.2.2 t.test(x + 1e6, mu = 1e6 + 4.5): mean
// 1000005.04, interval 1000004.49499 1000005.58501.
TEST(OnesampleT, MeanFarFromZeroAndItsIntervalReadApart)
{
    TarrayD far = tenvalues;
    for (std::size_t i = 1; i < far.size(); ++i)
        far[i] += 1e6;
    const QString text = onesamplettext(far, QStringLiteral("1000004.5"));
    EXPECT_TRUE(text.contains(QStringLiteral("<b>Sample mean:</b><ind x=\"130\">1000005.04<br><b>95% conf. interval:</b>"
                                             "<ind x=\"130\">(1000004.495 1000005.585)<br>")))
        << text.toStdString();
}

// Values written to a tenth beside 1e13 and to a hundredth beside 3.3e9, and
// the given mean typed alike: t and p are those of the decimals as written,
// scipy.stats.ttest_1samp of the texts less the offset in Python's decimal
// (t -2.03327, p 0.0668742; t 0.135451, p 0.894184). The doubles hold
// each value only to 1e-3 and 2.4e-7, which had moved p by 1e-3.
TEST(OnesampleT, DecimalsFarFromZeroAsWritten)
{
    const struct {
        std::vector<const char *> values;
        const char *mean;
        double t, p;
    } cases[] = {
        {{"10000000000003.5", "10000000000003.7", "10000000000002.1", "10000000000001.1", "10000000000000.7",
          "10000000000002.0", "10000000000000.8", "10000000000000.3", "10000000000002.2", "10000000000002.2",
          "10000000000002.7", "10000000000000.9"},
         "10000000000002.5", -2.0332666971707316, 0.06687420047117507},
        {{"3300000004.81", "3300000001.20", "3300000002.47", "3300000002.18", "3300000003.00", "3300000000.32",
          "3300000001.50", "3300000001.10", "3300000000.71", "3300000000.99", "3300000001.39", "3300000001.66",
          "3300000000.91", "3300000002.51", "3300000001.34"},
         "3300000001.7", 0.13545094717129816, 0.8941836029034718},
    };
    for (const auto &c : cases) {
        TarrayD x(c.values.size() + 1);
        for (size_t i = 0; i < c.values.size(); ++i)
            ASSERT_TRUE(numfmt::parse(QString::fromLatin1(c.values[i]), x[i + 1]));
        double mean;
        ASSERT_TRUE(numfmt::parse(QString::fromLatin1(c.mean), mean));
        MeanTest r;
        ASSERT_TRUE(onesamplettest(x, mean, r));
        EXPECT_NEAR(r.t, c.t, 1e-10 * std::fabs(c.t)) << c.mean;
        EXPECT_NEAR(r.p, c.p, 2e-9) << c.mean; // betai is good to about 1e-9
    }
}

TEST(OnesampleWilcoxon, AgainstR)
{
    SignedRankTest r;
    ASSERT_TRUE(onesamplewilcoxon(tenvalues, 4.5, r));
    EXPECT_EQ(r.n, 10);
    EXPECT_EQ(r.W, 46); // R's V, the larger of the two rank sums here
    EXPECT_NEAR(r.z, 1.88569460831921, 1e-12);
    EXPECT_NEAR(r.p, 0.0593361198809086, 1e-6);
    EXPECT_DOUBLE_EQ(r.pexact, 0.064453125);

    // Thirteen differences: the normal p alone decides.
    const TarrayD thirteen = numtest::vec({1.1, 2.3, -0.4, 3.5, 2.2, 0.9, 1.7, -1.2, 2.8, 3.1, 0.3, 1.9, 2.6});
    ASSERT_TRUE(onesamplewilcoxon(thirteen, 0, r));
    EXPECT_EQ(r.W, 84);
    EXPECT_NEAR(r.p, 0.00713241369939521, 1e-6);
    EXPECT_TRUE(std::isnan(r.pexact));
    const QString text = onesamplewilcoxontext(thirteen, QStringLiteral("0"));
    EXPECT_TRUE(text.endsWith(QStringLiteral("Exact test not executed (N>12)<br><br>Medians are significantly different<br>")))
        << text.toStdString();
}

TEST(OnesampleWilcoxon, SmallSamplesAndDroppedValues)
{
    SignedRankTest r;
    // Values equal to the median are dropped before ranking: one difference left.
    ASSERT_TRUE(onesamplewilcoxon(numtest::vec({2, 2, 3, 2}), 2, r));
    EXPECT_EQ(r.n, 1);
    EXPECT_EQ(r.W, 1);
    EXPECT_DOUBLE_EQ(r.z, 1);
    EXPECT_DOUBLE_EQ(r.pexact, 1);
    // Three positive differences of distinct sizes.
    ASSERT_TRUE(onesamplewilcoxon(numtest::vec({1, 2, 3}), 0, r));
    EXPECT_EQ(r.W, 6);
    EXPECT_DOUBLE_EQ(r.pexact, 0.25);
    EXPECT_NEAR(r.z, 3 / std::sqrt(3.5), 1e-12);
    const QString text = onesamplewilcoxontext(numtest::vec({1, 2, 3, 7}), QStringLiteral("0.0"));
    // The sample median counts every value; the entry stays as typed.
    EXPECT_TRUE(text.startsWith(QStringLiteral("Normal approximation inaccurate (N<6)</br><br><b>Given median:</b>"
                                               "<ind x=\"120\">0.0<br><b>Sample median:</b><ind x=\"120\">2.5<br>")))
        << text.toStdString();
    EXPECT_TRUE(text.endsWith(QStringLiteral("<b><i>p</i> (exact)</b>:<ind x=\"120\">0.125<br><br>"
                                             "Medians are not significantly different</br>")))
        << text.toStdString();
}

// Whole numbers moved by a few 1e-9 and written to 9 decimals, against a
// median of 10: the differences (1.000000003, -1.000000002, ...) differ as
// written and take their own ranks; scipy.stats.wilcoxon (method='exact')
// gives p 0.05224609375, W 78 - 14 = 64, and (method='approx',
// correction=False) p 0.04986020375690694. The whole numbers would tie (W
// 62.5).
TEST(OnesampleWilcoxon, WholeNumbersWithAJitterKeepTheirExactRanks)
{
    const TarrayD x = rankdesigns::column({"11.000000003", "8.999999998", "12.000000001", "10.999999996",
                                           "8.000000002", "12.999999999", "11.000000004", "11.999999997",
                                           "9.000000002", "12.000000005", "12.999999998", "10.999999999"});
    SignedRankTest r;
    ASSERT_TRUE(onesamplewilcoxon(x, 10, r));
    EXPECT_EQ(r.W, 64);
    EXPECT_NEAR(r.p, 0.04986020375690694, 1e-7);
    EXPECT_NEAR(r.pexact, 0.05224609375, 1e-15);
}

// Random designs (rankdesigns.py: values from 1e-20 to 1, ordinary data,
// whole numbers with a jitter of 1e-9) against their given median as typed:
// scipy.stats.wilcoxon (method='approx', correction=False) of the
// differences as written, and the enumeration of the sign patterns of their
// mid-ranks over exact fractions.
TEST(OnesampleWilcoxon, RandomDesignsAgainstScipyAndExactFractions)
{
    for (const rankdesigns::Design &c : rankdesigns::designs) {
        const std::string where = std::string(c.kind) + " " + c.x[0];
        SignedRankTest r;
        ASSERT_TRUE(onesamplewilcoxon(rankdesigns::column(c.x), std::strtod(c.m0, nullptr), r)) << where;
        EXPECT_EQ(r.W, c.W1) << where;
        EXPECT_NEAR(r.p, c.p1, 1e-6 * c.p1) << where; // erfcc's precision
        EXPECT_NEAR(r.pexact, c.exact1, 1e-14) << where;
    }
}

TEST(OnesampleSingleCase, AgainstHandComputation)
{
    // mean 5.04 and sd 0.776316... of the ten values; z = (7 - mean) / sd,
    // t = (7 - mean) / (sd sqrt(11 / 10)) on 9 df.
    SingleCaseTest r;
    ASSERT_TRUE(singlecasetest(tenvalues, 7, r));
    EXPECT_NEAR(r.z, 2.57262059441686, 1e-12);
    EXPECT_NEAR(r.pz, 0.0100931785935942, 1e-7);
    EXPECT_NEAR(r.t, 2.45289749309924, 1e-12);
    EXPECT_NEAR(r.pt, 0.0365824209189367, 1e-6);
    EXPECT_TRUE(singlecasetext(tenvalues, QStringLiteral("7")).endsWith(
        QStringLiteral("Single case is significantly different from sample")));
}

TEST(OnesampleBinomial, NonZeroValuesAreSuccesses)
{
    // 2, -1, 3, 1, 1 and 5 all count: 6 of 12.
    const TarrayD x = numtest::vec({0, 1, 2, -1, 0, 0, 3, 0, 1, 0, 0, 5});
    const ProportionTest r = proportiontest(0.5, 6, 12, 0.3);
    EXPECT_NEAR(r.lower, 0.210944638239297, 1e-9);
    EXPECT_NEAR(r.upper, 0.789055361760703, 1e-9);
    EXPECT_NEAR(r.normallower, 0.217098368097083, 1e-12);
    EXPECT_NEAR(r.normalupper, 0.782901631902917, 1e-12);
    EXPECT_NEAR(r.z, 1.51185789203691, 1e-12);
    EXPECT_NEAR(r.p, 0.130570018115736, 1e-7);
    const QString text = onesamplebinomialtext(x, QStringLiteral("0.3"));
    EXPECT_EQ(text, QStringLiteral("<b>Sample proportion:</b><ind x=\"160\">0.5<br><b><i>N</i> </b>:<ind x=\"160\">12<br>"
                                   "<b>95% conf. (exact):</b><ind x=\"160\">(0.2109 0.7891)<br>"
                                   "<b>95% conf. (normal):</b><ind x=\"160\">(0.2171 0.7829)<br><br>"
                                   "<b>Hypothetical proportion:</b><ind x=\"160\">0.3<br><br>"
                                   "<b><i>Z</i> </b>:<ind x=\"160\">1.5119<br><b><i>p</i> (same)</b>:<ind x=\"160\">0.13057<br><br>"));
}

TEST(ProportionLimits, ExactIntervalAgainstR)
{
    struct Case {
        int k, n;
        double lower, upper;
    };
    for (const Case &c : {Case{0, 12, 0, 0.264648469397051}, Case{12, 12, 0.735351530602949, 1},
                          Case{2, 5, 0.0527449505263169, 0.8533672003653268}, Case{4, 7, 0.184051567640083, 0.901011721557492},
                          Case{6, 20, 0.118931590405728, 0.542789182276289}}) {
        double lower, upper;
        proportionlimits(c.k, c.n, lower, upper);
        EXPECT_NEAR(lower, c.lower, 1e-9) << c.k << " of " << c.n;
        EXPECT_NEAR(upper, c.upper, 1e-9) << c.k << " of " << c.n;
    }
    // Halves go to the even neighbour.
    EXPECT_EQ(proportionsuccesses(0.5, 5), 2);
    EXPECT_EQ(proportionsuccesses(0.5, 7), 4);
}

TEST(Onesample, InvalidEntries)
{
    const TarrayD equal = numtest::vec({3, 3, 3});
    // Equal decimals: R's t.test says "data are essentially constant".
    const TarrayD equaldecimals = numtest::vec({0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1});
    struct Case {
        QString text, expected;
    };
    for (const Case &c : {Case{onesamplettext(tenvalues, "abc"), "Invalid value for mean<br>"},
                          Case{onesamplettext(equal, "1"), "Zero variance in data, can not compute<br>"},
                          Case{singlecasetext(tenvalues, ""), "Invalid value for mean<br>"},
                          Case{onesamplettext(equaldecimals, "0.2"), "Zero variance in data, can not compute<br>"},
                          Case{singlecasetext(equal, "1"), "Zero variance in data, can not compute<br>"},
                          Case{singlecasetext(equaldecimals, "1"), "Zero variance in data, can not compute<br>"},
                          Case{onesamplewilcoxontext(tenvalues, "1 2"), "Invalid value for median<br>"},
                          Case{onesamplewilcoxontext(equal, "3"), "All values equal the given median, can not compute<br>"},
                          Case{onesamplebinomialtext(tenvalues, "x"), "Invalid value for proportion<br>"},
                          Case{onesamplebinomialtext(tenvalues, "0"), "Invalid value for proportion<br>"},
                          Case{onesamplebinomialtext(tenvalues, "1"), "Invalid value for proportion<br>"},
                          Case{onesamplebinomialtext(tenvalues, "-0.2"), "Invalid value for proportion<br>"}})
        EXPECT_EQ(c.text, c.expected);
}

} // namespace onesampletests_test
