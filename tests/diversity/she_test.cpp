// SHE analysis: the pools by hand (numpy), the grid, the refusals and the
// plot's axes.
#include "../linear/modeldialogtest.h"
#include "diversity/she.h"
#include "diversity/sheUnit.h"

#include <QCheckBox>
#include <gtest/gtest.h>

namespace she_test {

using tabletest::putColumn;
using SheDialog = ModelDialog<TsheForm>;

namespace {

// Samples (2, 1, 0), (0, 1, 3), (1, 0, 0): pools of 3, 7 and 8 individuals.
void putsamples(TmainData &data)
{
    // Each column is a sample and each row a taxon; pools add up from left to right, giving 3, 3 +
    // 4 = 7 and 7 + 1 = 8.
    putColumn(data, 1, 1, {"2", "1", "0"});
    putColumn(data, 2, 1, {"0", "1", "3"});
    putColumn(data, 3, 1, {"1", "0", "0"});
}

} // namespace

// ln E is H - ln S. The second pool holds 2, 2 and 3 of 7 individuals, so H = -(2 * 2/7 ln(2/7) +
// 3/7 ln(3/7)) = 1.07899, and subtracting ln 3 = 1.09861 leaves -0.01962.
TEST_F(SheDialog, PoolsGridAndPlot)
{
    putsamples(data);
    TsheForm &f = run(1, 1, 3, 3);
    ASSERT_TRUE(f.isVisible());
    const struct {
        const char *N;
        double lnN, lnS, H, lnE;
    } pools[] = {{"3", 1.0986122887, 0.6931471806, 0.6365141683, -0.0566330123},
                 {"7", 1.9459101491, 1.0986122887, 1.0789922079, -0.0196200808},
                 {"8", 2.0794415417, 1.0986122887, 1.0821955300, -0.0164167586}};
    // Row 0 holds the headings, so three pools make four rows.
    ASSERT_EQ(numbers()->rowCount(), 4);
    EXPECT_EQ(numbers(0, 5), "ln E");
    for (int i = 1; i <= 3; ++i) {
        const auto &p = pools[i - 1];
        EXPECT_EQ(numbers(i, 0), QString::number(i));
        EXPECT_EQ(numbers(i, 1), p.N);
        const double expected[] = {p.lnN, p.lnS, p.H, p.lnE};
        // The cells are text, so the tolerance is relative to the expected value: about 8e-7 for
        // the last ln E.
        for (int c = 2; c <= 5; ++c)
            EXPECT_NEAR(numbers(i, c).toDouble(), expected[c - 2], 5e-5 * std::abs(expected[c - 2])) << i << c;
    }
    // The third sample adds no taxon: ln S stays while N grows.
    EXPECT_EQ(numbers(3, 3), numbers(2, 3));
    EXPECT_EQ(objects(otype::Polyline).size(), 3u);
    EXPECT_EQ(graph()->xlabeltext, "N");
    EXPECT_EQ(graph()->ylabeltext, "Diversity");
    // With the ln N box still unticked, the x values are the plain pool sizes.
    EXPECT_EQ(*objects(otype::Polyline)[0]->pointlistx, (std::vector<double>{3, 7, 8}));
    EXPECT_EQ(objects(otype::Polyline)[1]->Color, 0xFFFF0000u);
    f.lognCheck->setChecked(true);
    EXPECT_EQ(graph()->xlabeltext, "ln N");
    // The ln N setting stays on here, so the flip must carry its label over to the y axis.
    f.flipCheck->setChecked(true);
    EXPECT_EQ(graph()->xlabeltext, "Diversity");
    EXPECT_EQ(graph()->ylabeltext, "ln N");
    expectfinite();
    EXPECT_TRUE(messages().isEmpty());
}

// Both samples hold only taxon 1, so its proportion is 1 and ln S, H and their difference are 0.
TEST(Shepools, SingleTaxonPoolIsZeroThroughout)
{
    Tmyarray a;
    a.numrows = 2;
    a.numcolumns = 2;
    // Indices start at 1, hence one extra row and column; taxon 2 keeps the fill value 0.
    a.arr = TarrayDD(3, 3, 0);
    a.arr[1][1] = 5;
    a.arr[1][2] = 2;
    const ShePools p = shepools(a);
    ASSERT_TRUE(p.error.isEmpty());
    EXPECT_EQ(p.N[2], 7);
    for (const TarrayD *v : {&p.lnS, &p.H, &p.lnE})
        EXPECT_EQ((*v)[2], 0);
}

TEST_F(SheDialog, Refusals)
{
    putsamples(data);
    putColumn(data, 4, 1, {"0", "0", "0"});
    putColumn(data, 5, 1, {"1", "2", "2"});
    putColumn(data, 6, 1, {"1", "", "2"});
    putColumn(data, 7, 1, {"1", "-1", "2"});
    // A valid column, paired with columns 7 and 9 so that only those can cause the refusal.
    putColumn(data, 8, 1, {"1", "1", "1"});
    putColumn(data, 9, 1, {"1e308", "1", "2"}); // its N would print as -9223372036854775808
    // Cover values: N summed their integer parts, 3 under a pool of 4, and the
    // proportions of the pool summed to 4/3.
    putColumn(data, 10, 1, {"2.5", "1", "0.5"});
    // Column 10 adds up to a whole 4, so a check of sample totals alone would miss its fractions.
    putColumn(data, 11, 1, {"1", "1", "1"});
    const struct {
        int c1, r1, c2, r2;
    } selections[] = {{1, 1, 1, 3}, {1, 1, 3, 1}, {5, 1, 6, 3}, {4, 1, 5, 3},
                      {7, 1, 8, 3}, {8, 1, 9, 3}, {10, 1, 11, 3}};
    for (const auto &s : selections)
        EXPECT_FALSE(run(s.c1, s.r1, s.c2, s.r2).isVisible());
    // One message per selection, in the same order; the limit is 2^53, up to which a double holds
    // every whole number exactly.
    EXPECT_EQ(messages(), (QStringList{"At least two columns must be selected", "At least two rows must be selected",
                                       "Missing values not supported in SHE analysis",
                                       "First column contains all zero counts",
                                       "Negative counts are not allowed (-1 in row 2, column G)",
                                       "Counts too large: a sample may hold at most 9007199254740992 individuals",
                                       "Counts must be whole numbers"}));
    // A refused repeated run keeps the pools and plot of the one before.
    run(1, 1, 3, 3);
    run(4, 1, 5, 3);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(numbers(3, 1), "8");
    EXPECT_EQ(objects(otype::Polyline).size(), 3u);
}

} // namespace she_test
