// Diversity permutation test: observed indices against vegan's diversity()
// and fisher.alpha(), seeded repeats, identical samples, the rcont2 errors,
// the refusals and the window.
#include "../linear/modeldialogtest.h"
#include "diversity/divcompare.h"
#include "diversity/divcompareUnit.h"
#include "numlib/random.h"
#include "platform/resultgrid.h"

#include <QCheckBox>
#include <gtest/gtest.h>

namespace divcompare_test {

using tabletest::putColumn;

namespace {

Tmyarray twocolumns(const std::vector<double> &a, const std::vector<double> &b)
{
    Tmyarray t;
    t.numrows = int(a.size());
    t.numcolumns = 2;
    t.arr = TarrayDD(t.numrows + 1, 3, 0);
    for (int i = 1; i <= t.numrows; ++i) {
        t.arr[i][1] = a[size_t(i - 1)];
        t.arr[i][2] = b[size_t(i - 1)];
    }
    return t;
}

const std::vector<double> countsA{10, 20, 5, 0, 3, 12}, countsB{8, 8, 15, 2, 1, 9};

} // namespace

// vegan: diversity(x, "shannon"), diversity(x, "simpson"), fisher.alpha(x).
TEST(DivCompare, ObservedIndicesAgainstVegan)
{
    const DivcompareResult r = divcompare(twocolumns(countsA, countsB), false, 99);
    const CompareIndices &a = r.observed[0], &b = r.observed[1];
    EXPECT_EQ(a[CmpTaxa], 5);
    EXPECT_EQ(b[CmpIndividuals], 43);
    EXPECT_NEAR(a[CmpShannon], 1.42997495290, 1e-10);
    EXPECT_NEAR(b[CmpShannon], 1.55066213336, 1e-10);
    EXPECT_NEAR(a[CmpSimpson], 0.7288, 1e-12);
    EXPECT_NEAR(b[CmpSimpson], 0.762574364521, 1e-11);
    EXPECT_NEAR(a[CmpFisher], 1.38314482289, 1e-4);
    EXPECT_NEAR(b[CmpFisher], 1.89594007413, 1e-4);
    EXPECT_NEAR(a[CmpEvenness], std::exp(1.42997495290) / 5, 1e-10);
    EXPECT_NEAR(a[CmpMenhinick], 5 / std::sqrt(50.0), 1e-12);
    EXPECT_NEAR(a[CmpMargalef], 4 / std::log(50.0), 1e-12);
    EXPECT_NEAR(a[CmpEquitability], 1.42997495290 / std::log(5.0), 1e-10);
    EXPECT_NEAR(a[CmpBerger], 0.4, 1e-12);
    // Unbiased: sum x(x - 1) / (N(N - 1)) and H + (S - 1) / (2N), by hand in R.
    const CompareIndices u = divcompare(twocolumns(countsA, countsB), true, 9).observed[0];
    EXPECT_NEAR(u[CmpDominance], 0.2563265306, 1e-10);
    EXPECT_NEAR(u[CmpShannon], 1.469974953, 1e-9);
    for (int row = 1; row <= CompareRows; ++row)
        if (row != CmpIndividuals) {
            EXPECT_GE(r.p[size_t(row)], 0.01) << row;
            EXPECT_LE(r.p[size_t(row)], 1) << row;
        }
}

TEST(DivCompare, EqualSeedsGiveEqualProbabilities)
{
    const Tmyarray t = twocolumns(countsA, countsB);
    runtimegenerator().seed(2024);
    const DivcompareResult a = divcompare(t, false, 2500);
    runtimegenerator().seed(2024);
    const DivcompareResult b = divcompare(t, false, 2500);
    for (int row = 1; row <= CompareRows; ++row) {
        if (row != CmpIndividuals) {
            EXPECT_EQ(a.p[size_t(row)], b.p[size_t(row)]) << row;
        }
    }
    // Richness 5 against 6 in 50 and 43 individuals is no rare difference.
    EXPECT_GT(a.p[CmpTaxa], 0.1);
}

TEST(DivCompare, IdenticalSamplesGiveOneThroughout)
{
    const DivcompareResult r = divcompare(twocolumns(countsA, countsA), true, 999);
    const CellStore cells = divcomparecells(r, {"A", "B"});
    EXPECT_EQ(cells.text(3, 0), "Perm p(eq)");
    EXPECT_EQ(cells.text(0, CmpEvenness), "Evenness e^H/S");
    for (int row = 1; row <= CompareRows; ++row)
        EXPECT_EQ(cells.text(3, row), "1") << row;
}

// A single taxon in both samples (rcont2 error 1) and a total above
// rcont2's limit: the message, and every probability NA.
TEST(DivCompare, TableErrors)
{
    const struct {
        std::vector<double> a, b;
        const char *message;
    } cases[] = {{{5, 0, 0}, {3, 0, 0}, "Error 1 in permutation"},
                 {{150000, 1}, {50000, 1}, "Error in permutation, N>30000"},
                 // Counts beyond an int are refused before they are converted.
                 {{3e9, 1}, {2, 1}, "Error in permutation, N>30000"}};
    for (const auto &c : cases) {
        const DivcompareResult r = divcompare(twocolumns(c.a, c.b), false, 99);
        EXPECT_EQ(r.error, c.message);
        const CellStore cells = divcomparecells(r, {"A", "B"});
        for (int row : {CmpTaxa, CmpIndividuals, CmpDominance, CmpFisher, CmpBerger})
            EXPECT_EQ(cells.text(3, row), "NA") << row;
        // One taxon each: no J and no J probability.
        if (c.a.size() == 3) {
            EXPECT_TRUE(cells.isEmpty(1, CmpEquitability) && cells.isEmpty(3, CmpEquitability));
        }
    }
}

// Sums past 2^53 individuals (or infinite) are refused before any index.
TEST(DivCompare, CountsBeyondExactIntegersAreRefused)
{
    const char *const refusal = "Counts too large: a sample may hold at most 9007199254740992 individuals";
    EXPECT_EQ(divcomparerefusal(twocolumns({1e308, 1e308}, {1, 2})), refusal);
    EXPECT_EQ(divcomparerefusal(twocolumns({1, 2}, {1e16, 1})), refusal);
    EXPECT_EQ(divcomparerefusal(twocolumns({9007199254740991.0, 1}, {1, 2})), "");
}

TEST(DivCompare, FisherAlphaIsZeroWhenEveryIndividualIsATaxon)
{
    const DivcompareResult r = divcompare(twocolumns({1, 1, 1, 0}, {2, 0, 3, 4}), false, 9);
    EXPECT_EQ(r.observed[0][CmpFisher], 0);
}

using CompareDialog = ModelDialog<TdivcompareForm>;

TEST_F(CompareDialog, RefusalsGridAndUnbiased)
{
    putColumn(data, 1, 1, {"10", "20", "5", "0", "3", "12"});
    putColumn(data, 2, 1, {"8", "8", "15", "2", "1", "9"});
    putColumn(data, 3, 1, {"0", "0", "0", "0", "0", "0"});
    putColumn(data, 4, 1, {"1", "-2", "0", "0", "0", "0"});
    TdivcompareForm &f = run(1, 1, 1, 6);
    run(2, 1, 3, 6);
    run(3, 1, 4, 6);
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(messages(), (QStringList{"Two columns must be selected", "A column contains all zero or negative values",
                                       "Negative counts are not allowed"}));
    run(1, 1, 2, 6);
    ASSERT_TRUE(f.isVisible());
    ASSERT_TRUE(waitWhileBusy(f));
    EXPECT_EQ(f.divpermGrid->cell(1, 0), "A");
    EXPECT_EQ(f.divpermGrid->cell(1, CmpTaxa), "5");
    EXPECT_EQ(f.divpermGrid->cell(2, CmpIndividuals), "43");
    EXPECT_EQ(f.divpermGrid->cell(3, CmpIndividuals), "0");
    EXPECT_EQ(f.divpermGrid->cell(1, CmpSimpson), "0.7288");
    f.unbiasCheck->setChecked(true);
    ASSERT_TRUE(waitWhileBusy(f));
    EXPECT_EQ(f.divpermGrid->cell(1, CmpDominance), "0.2563");
    EXPECT_EQ(messages().size(), 3);
}

} // namespace divcompare_test
