// Diversity profiles: Hill numbers against vegan's renyi(x, scales, hill =
// TRUE), the conditional-binomial replicates against the multinomial's
// moments, a seeded bootstrap and the window with its band.
#include "../linear/modeldialogtest.h"
#include "diversity/divfamilyUnit.h"
#include "diversity/divprofile.h"

#include <QCheckBox>
#include <gtest/gtest.h>

namespace divprofile_test {

using tabletest::putColumn;

namespace {

const TarrayD sampleA{0, 10, 20, 5, 0, 3, 12}, sampleB{0, 8, 8, 15, 2, 1, 9};

} // namespace

TEST(HillProfile, AgainstVeganRenyi)
{
    // Orders 0, 0.04, 0.48, 1, 2 and 3.96 are k = 1, 2, 13, 26, 51, 100.
    const int ks[] = {1, 2, 13, 26, 51, 100};
    const double a[] = {5, 4.95945516553, 4.55651392320, 4.17859452892, 3.68731563422, 3.20244147860};
    const double b[] = {6, 5.91922240996, 5.21839528454, 4.71459083718, 4.21184510251, 3.74595681519};
    const TarrayD ha = hillprofile(sampleA), hb = hillprofile(sampleB);
    for (int i = 0; i < 6; ++i) {
        EXPECT_NEAR(ha[size_t(ks[i])], a[i], 1e-9) << ks[i];
        EXPECT_NEAR(hb[size_t(ks[i])], b[i], 1e-9) << ks[i];
    }
    for (int k = 2; k <= ProfileOrders; ++k)
        EXPECT_LE(ha[size_t(k)], ha[size_t(k - 1)] * (1 + 1e-12));
    const TarrayD single = hillprofile({0, 0, 7, 0});
    for (int k = 1; k <= ProfileOrders; ++k)
        EXPECT_DOUBLE_EQ(single[size_t(k)], 1);
    EXPECT_TRUE(std::isnan(hillprofile({0, 0, 0})[1]));
}

// Each taxon's count of a draw of n is binomial(n, w_j / sum w).
TEST(HillProfile, ConditionalBinomialsHaveTheMultinomialMoments)
{
    runtimegenerator().seed(12345);
    const TarrayD w{0, 1, 0, 2, 3, 4};
    const int64_t n = 1000;
    const int draws = 20000;
    std::vector<double> sum(6, 0), sumsq(6, 0);
    std::vector<int64_t> counts;
    for (int d = 0; d < draws; ++d) {
        multinomialdraw(n, w, counts, runtimerandom);
        int64_t total = 0;
        for (size_t j = 1; j <= 5; ++j) {
            sum[j] += double(counts[j]);
            sumsq[j] += double(counts[j]) * double(counts[j]);
            total += counts[j];
        }
        ASSERT_EQ(total, n);
        ASSERT_EQ(counts[2], 0);
    }
    for (size_t j : {1, 3, 4, 5}) {
        const double p = w[j] / 10, mean = sum[j] / draws, var = sumsq[j] / draws - mean * mean;
        EXPECT_NEAR(mean, n * p, 0.3) << j;
        EXPECT_NEAR(var / (n * p * (1 - p)), 1, 0.05) << j;
    }
}

TEST(HillProfile, SeededBootstrapRepeatsAndBandsHoldTheProfile)
{
    const std::vector<TarrayD> samples{sampleA, {0, 0, 4, 0}, {0, 0.4, 0.3}};
    runtimegenerator().seed(7);
    const std::vector<ProfileBand> first = profilebootstrap(samples);
    runtimegenerator().seed(7);
    const std::vector<ProfileBand> second = profilebootstrap(samples);
    ASSERT_EQ(first.size(), 3u);
    EXPECT_EQ(first[0].lo, second[0].lo);
    EXPECT_EQ(first[0].hi, second[0].hi);
    const TarrayD h = hillprofile(sampleA);
    for (int k = 1; k <= ProfileOrders; ++k) {
        EXPECT_LE(first[0].lo[size_t(k)], first[0].hi[size_t(k)]);
        EXPECT_DOUBLE_EQ(first[1].lo[size_t(k)], 1);
        EXPECT_DOUBLE_EQ(first[1].hi[size_t(k)], 1);
    }
    // The band of a sample of 50 individuals holds its Shannon number.
    EXPECT_LT(first[0].lo[26], h[26]);
    EXPECT_GT(first[0].hi[26], h[26]);
    // Less than one individual: no band.
    EXPECT_TRUE(first[2].lo.empty());
    const CellStore cells = profilecells({h, h, hillprofile(samples[2])}, {"A", "B", "C"}, first);
    EXPECT_EQ(cells.colCount(), 10);
    EXPECT_EQ(cells.text(8, 1), "NA");
    EXPECT_EQ(cells.text(9, 0), "Boot hi");
}

using ProfileDialog = ModelDialog<TdivfamilyForm>;

TEST_F(ProfileDialog, CurvesGridBandAndRefusals)
{
    putColumn(data, 1, 1, {"10", "20", "5", "0", "3", "12"});
    putColumn(data, 2, 1, {"8", "8", "15", "2", "1", "9"});
    putColumn(data, 3, 1, {"0", "0", "0", "0", "0", "0"});
    putColumn(data, 4, 1, {"10", "-2", "5", "0", "3", "12"}); // proportions above 1
    TdivfamilyForm &f = run(1, 1, 2, 1);
    EXPECT_FALSE(f.isVisible());
    run(1, 1, 3, 6);
    EXPECT_FALSE(f.isVisible());
    run(4, 1, 4, 6);
    EXPECT_FALSE(f.isVisible());
    run(1, 1, 2, 6);
    ASSERT_TRUE(f.isVisible());
    EXPECT_EQ(messages(), (QStringList{"At least two rows must be selected", "A column contains all zero or negative values",
                                       "Negative counts are not allowed (-2 in row 2, column D)"}));
    ASSERT_EQ(numbers()->columnCount(), 3);
    ASSERT_EQ(numbers()->rowCount(), 101);
    EXPECT_EQ(numbers(0, 0), "alpha");
    EXPECT_EQ(numbers(26, 0), "1");
    EXPECT_EQ(numbers(1, 1), "5");
    EXPECT_EQ(numbers(1, 2), "6");
    EXPECT_EQ(objects(otype::Polyline).size(), 2u);

    runtimegenerator().seed(99);
    f.bootCheck->setChecked(true);
    ASSERT_TRUE(waitWhileBusy(f));
    EXPECT_EQ(numbers()->columnCount(), 7);
    EXPECT_EQ(numbers(0, 2), "Boot lo");
    EXPECT_EQ(objects(otype::Polyline).size(), 6u);
    const QString lo = numbers(50, 2);
    f.bootCheck->setChecked(false);
    EXPECT_EQ(objects(otype::Polyline).size(), 2u);
    EXPECT_EQ(numbers()->columnCount(), 7);
    f.bootCheck->setChecked(true);
    EXPECT_FALSE(f.processing());
    EXPECT_EQ(numbers(50, 2), lo);
    expectfinite();
}

// The bootstrap draws every individual: a column past 2^53 of them, or of
// values that count no individuals (decimal abundances, which drew trunc(T)
// individuals and gave 24 taxa a band of 14 to 20; a missing cell filled with
// its column's mean, here 2.5), is refused once, and the box unticks. The
// profiles themselves stand: the filled cell counts at alpha 0.
TEST_F(ProfileDialog, BootstrapRefusesWhatHoldsNoWholeIndividuals)
{
    putColumn(data, 1, 1, {"1e16", "1e16", "5"});
    putColumn(data, 2, 1, {"0.5", "1.25", "3"});
    putColumn(data, 3, 1, {"3", "", "2"});
    const struct {
        int column;
        const char *refusal;
    } cases[] = {{1, "Counts too large: a sample may hold at most 9007199254740992 individuals"},
                 {2, "Counts must be whole numbers"},
                 {3, "Counts must be whole numbers"}};
    for (const auto &c : cases) {
        TdivfamilyForm &f = run(c.column, 1, c.column, 3);
        ASSERT_TRUE(f.isVisible());
        EXPECT_EQ(numbers(1, 1), "3");
        f.bootCheck->setChecked(true);
        EXPECT_FALSE(f.processing());
        EXPECT_FALSE(f.bootCheck->isChecked());
        EXPECT_EQ(messages().value(messages().size() - 1), c.refusal);
        EXPECT_EQ(numbers()->columnCount(), 2);
    }
    EXPECT_EQ(messages().size(), 3);
}

} // namespace divprofile_test
