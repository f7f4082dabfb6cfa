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

#include <cmath>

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

// Pollen counts run to millions: the test works from the counts. Two
// identical samples of 2.6 million individuals each give p 1 on every row
// (no random table can differ less than not at all).
TEST(DivCompare, MillionsOfIndividuals)
{
    const std::vector<double> big{1200000, 800000, 450000, 150000, 2};
    const DivcompareResult r = divcompare(twocolumns(big, big), false, 199);
    EXPECT_TRUE(r.error.isEmpty()) << r.error.toStdString();
    const CellStore cells = divcomparecells(r, {"A", "B"});
    for (int row = 1; row <= CompareRows; ++row)
        EXPECT_EQ(cells.text(3, row), "1") << row;
}

// A single taxon in both samples (rcont2 error 1) and a total above what a
// table can count: the message, and every probability NA.
TEST(DivCompare, TableErrors)
{
    const struct {
        std::vector<double> a, b;
        const char *message;
    } cases[] = {{{5, 0, 0}, {3, 0, 0}, "Error 1 in permutation"},
                 {{1.5e9, 1}, {1e9, 1}, "Error in permutation: more than 2,147,483,647 individuals"}};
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

// Every individual a taxon: Fisher's alpha is unbounded (vegan::fisher.alpha:
// "all species singletons: alpha arbitrarily high"), shown NA with no p.
// With "Unbiased" H is ln 4 + 3/8 = 1.761 beside ln 4, while evenness and J,
// from the plain H, read 1 (closed form).
TEST(DivCompare, SingletonsGiveNoFisherAlphaAndEvennessOne)
{
    const DivcompareResult r = divcompare(twocolumns({1, 1, 1, 1, 0}, {2, 0, 3, 4, 1}), true, 99);
    EXPECT_TRUE(std::isinf(r.observed[0][CmpFisher]));
    EXPECT_NEAR(r.observed[0][CmpShannon], std::log(4.0) + 3.0 / 8, 1e-12);
    EXPECT_NEAR(r.observed[0][CmpEvenness], 1, 1e-12);
    EXPECT_NEAR(r.observed[0][CmpEquitability], 1, 1e-12);
    const CellStore cells = divcomparecells(r, {"A", "B"});
    EXPECT_EQ(cells.text(1, CmpFisher), "NA");
    EXPECT_EQ(cells.text(3, CmpFisher), "NA");
    EXPECT_EQ(cells.text(1, CmpEvenness), "1");
}

// Decimal abundances: the proportions divide the values by their own sum, as
// vegan's diversity() does (R: diversity(x), exp(H) / 5, H / log(5), 1 -
// diversity(x, "simpson")), not by the sum of their integer parts, which made
// them add up to more than 1 and the evenness 1.015, J 1.009.
TEST(DivCompare, DecimalAbundancesGiveProportionsOfTheirSum)
{
    const DivcompareResult r = divcompare(twocolumns({30.9, 31.8, 29.7, 32.6, 30.95}, {12.4, 30.05, 22.9, 0.55, 18.2}),
                                          false, 99);
    const CompareIndices &a = r.observed[0], &b = r.observed[1];
    EXPECT_EQ(a[CmpIndividuals], 152);
    EXPECT_NEAR(a[CmpShannon], 1.608952010656, 1e-11);
    EXPECT_NEAR(a[CmpEvenness], 0.999514216253, 1e-11);
    EXPECT_NEAR(a[CmpEquitability], 0.999698092251, 1e-11);
    EXPECT_NEAR(a[CmpDominance], 0.200194157971, 1e-11);
    EXPECT_NEAR(b[CmpShannon], 1.368325744903, 1e-11);
    EXPECT_NEAR(b[CmpEvenness], 0.785753485417, 1e-11);
    EXPECT_NEAR(b[CmpDominance], 0.270432119624, 1e-11);
}

// The permuted tables hold whole individuals: tenths (S counting the cells
// between 0 and 1, N and every permuted table truncating them) gave Fisher's
// alpha 295.9 against permuted values near 70 at p 0.0001. A missing cell was
// read as 0, an absence. Both refused.
TEST(DivCompare, WhatIsNoCountIsRefused)
{
    const struct {
        std::vector<double> a;
        const char *refusal;
    } cases[] = {{{3, 15, 20, 7}, ""},
                 {{0.3, 1.5, 2, 0.7}, "Counts must be whole numbers"},
                 {{3, missingcode, 20, 7}, "Missing values not supported in this analysis"},
                 {{3, -3, 20, 7}, "Negative counts are not allowed (-3 in row 2, column %1)"}};
    for (const auto &c : cases) {
        // the cell named by its column; the table has no names
        const auto refusal = [&c](int column) { return QString(c.refusal).replace("%1", QString::number(column)); };
        EXPECT_EQ(divcomparerefusal(twocolumns(c.a, {1, 2, 3, 4})), refusal(1));
        EXPECT_EQ(divcomparerefusal(twocolumns({1, 2, 3, 4}, c.a)), refusal(2));
    }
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
                                       "Negative counts are not allowed (-2 in row 2, column D)"}));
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
