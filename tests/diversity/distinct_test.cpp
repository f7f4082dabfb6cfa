// Taxonomic distinctness: Delta and Delta* against vegan's taxondive() with
// taxa2dist() (its path lengths rescaled from 100 to our steps), the
// weights, repeatable limits after a reseed, the single-sample case and the
// window.
#include "../linear/modeldialogtest.h"
#include "diversity/distinct.h"
#include "diversity/distinctUnit.h"
#include "numlib/random.h"
#include "platform/numberformat.h"
#include "platform/resultgrid.h"

#include <gtest/gtest.h>

namespace distinct_test {

using tabletest::col;
using tabletest::putColumn;

namespace {

// Six taxa (rows) in genera 1 1 2 3 3 4 and families 1 1 1 2 2 2.
Tmyarray sixtaxa(const std::vector<std::vector<double>> &samples, int levels = 2)
{
    Tmyarray t;
    t.numrows = 6;
    t.numcolumns = int(samples.size());
    t.numgroups = levels;
    t.arr = TarrayDD(7, t.numcolumns + 1, 0);
    for (int j = 1; j <= t.numcolumns; ++j)
        for (int i = 1; i <= 6; ++i)
            t.arr[i][j] = samples[size_t(j - 1)][size_t(i - 1)];
    t.group1nums = {0, 1, 1, 2, 3, 3, 4};
    t.group2nums = {0, 1, 1, 1, 2, 2, 2};
    return t;
}

const std::vector<std::vector<double>> threeSamples{{4, 2, 0, 1, 3, 0}, {1, 1, 1, 1, 1, 1}, {0, 5, 2, 0, 0, 7}};

} // namespace

TEST(Distinctness, AgainstVeganTaxondive)
{
    setrandomseed(-2);
    const DistinctResult r = distinctness(sixtaxa(threeSamples), 200);
    ASSERT_EQ(r.samples.size(), 3u);
    const double delta[] = {1.84444444444, 2.46666666667, 1.83516483516};
    const double dstar[] = {2.37142857143, 2.46666666667, 2.83050847458};
    for (size_t j = 0; j < 3; ++j) {
        EXPECT_NEAR(r.samples[j].diversity, delta[j], 1e-10) << j;
        EXPECT_NEAR(r.samples[j].distinctness, dstar[j], 1e-10) << j;
        EXPECT_LE(r.samples[j].divlo, r.samples[j].divhi);
        EXPECT_LE(r.samples[j].distlo, r.samples[j].disthi);
    }
}

TEST(Distinctness, PathWeights)
{
    const TarrayII w = pathweights(sixtaxa(threeSamples));
    EXPECT_EQ(w[2][1], 1);
    EXPECT_EQ(w[3][1], 2);
    EXPECT_EQ(w[6][4], 2);
    EXPECT_EQ(w[4][1], 3);
    const TarrayII one = pathweights(sixtaxa(threeSamples, 1));
    EXPECT_EQ(one[2][1], 1);
    EXPECT_EQ(one[4][1], 2);
    // One genus level: taxa of one genus give 1, of different genera 2.
    double d = 0, dstar = 0;
    taxonomicindices({0, 3, 5, 0, 0, 0, 0}, one, d, dstar);
    EXPECT_EQ(dstar, 1);
    taxonomicindices({0, 1, 0, 1, 0, 0, 0}, one, d, dstar);
    EXPECT_EQ(d, 2);
    EXPECT_EQ(dstar, 2);
    taxonomicindices({0, 0, 0, 9, 0, 0, 0}, one, d, dstar);
    EXPECT_TRUE(std::isnan(d) && std::isnan(dstar));
}

TEST(Distinctness, LimitsRepeatAfterReseedAndSingleSampleDrawsItself)
{
    setrandomseed(-2);
    const DistinctResult a = distinctness(sixtaxa(threeSamples));
    setrandomseed(-2);
    const DistinctResult b = distinctness(sixtaxa(threeSamples));
    for (size_t j = 0; j < 3; ++j) {
        EXPECT_EQ(a.samples[j].divlo, b.samples[j].divlo);
        EXPECT_EQ(a.samples[j].disthi, b.samples[j].disthi);
    }
    const DistinctResult one = distinctness(sixtaxa({threeSamples[0]}), 50);
    const DistinctSample &s = one.samples[0];
    EXPECT_DOUBLE_EQ(s.divlo, s.diversity);
    EXPECT_DOUBLE_EQ(s.divhi, s.diversity);
    EXPECT_DOUBLE_EQ(s.distlo, s.distinctness);
    EXPECT_DOUBLE_EQ(s.disthi, s.distinctness);
}

// Half individuals give a diversity but no whole individual to draw: no
// replicate is written and the limits read NA.
TEST(Distinctness, NoWrittenReplicateGivesNA)
{
    const DistinctResult r = distinctness(sixtaxa({{0.5, 0, 0, 0.5, 0, 0}}), 20);
    ASSERT_TRUE(r.samples[0].computed);
    EXPECT_DOUBLE_EQ(r.samples[0].distinctness, 3);
    const CellStore cells = distinctcells(r, {"A"});
    EXPECT_EQ(cells.text(1, 4), "3");
    for (int row : {2, 3, 5, 6})
        EXPECT_EQ(cells.text(1, row), "NA") << row;
}

// Abundances of millions (the sweep's tables plus 1e6): a replicate draws
// its taxa's counts, not its individuals one by one (which took minutes of
// 1000 times a million swaps per sample). With so many individuals every
// replicate lies close to the pool's proportions, so the narrow limits hold
// the indices of the sample's size at the pool's proportions, c = n P /
// Ntot (by hand in Python: Delta 1.99880 for every sample, Delta* 2.473619).
TEST(Distinctness, MillionsOfIndividualsDrawnByTaxon)
{
    const std::vector<std::vector<double>> samples{{2000000, 1000000, 0, 500000, 1500000, 0},
                                                   {1000003, 1000001, 999999, 1000007, 1000000, 999998},
                                                   {0, 2500000, 700000, 0, 0, 3100000}};
    const double delta[] = {1.9987976082624075, 1.9987975416353652, 1.9987975257723343}, dstar = 2.4736187349421375;
    setrandomseed(-2);
    const DistinctResult r = distinctness(sixtaxa(samples));
    ASSERT_TRUE(r.error.isEmpty());
    ASSERT_EQ(r.samples.size(), 3u);
    for (size_t j = 0; j < 3; ++j) {
        const DistinctSample &x = r.samples[j];
        EXPECT_LE(x.divlo, delta[j]) << j;
        EXPECT_GE(x.divhi, delta[j]) << j;
        EXPECT_LT(x.divhi - x.divlo, 0.01) << j;
        EXPECT_LE(x.distlo, dstar) << j;
        EXPECT_GE(x.disthi, dstar) << j;
        EXPECT_LT(x.disthi - x.distlo, 0.01) << j;
    }
}

using DistinctDialog = ModelDialog<TdistinctForm>;

TEST_F(DistinctDialog, GridAndRefusals)
{
    putColumn(data, 1, 1, {"g1", "g1", "g2", "g3"});
    data.MainGrid.setCell(col(1), 1, QStringLiteral("Group"));
    putColumn(data, 2, 1, {"4", "2", "0", "1"});
    putColumn(data, 3, 1, {"0", "0", "6", ""});
    putColumn(data, 4, 1, {"1", "-1", "0", "0"});
    TdistinctForm &f = run(2, 1, 3, 4);
    run(1, 1, 3, 1);
    run(1, 1, 4, 4);
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(messages(), (QStringList{"At least one Group column must be included",
                                       "At least two rows must be selected",
                                       "Negative counts are not allowed (-1 in row 2, column D)"}));
    run(1, 1, 3, 4);
    ASSERT_TRUE(waitWhileBusy(f));
    ASSERT_TRUE(f.isVisible());
    EXPECT_EQ(f.distinctGrid->colCount(), 3);
    EXPECT_EQ(f.distinctGrid->cell(0, 4), "Distinctness");
    // 4, 2 and 1 individuals in genera g1, g1, g3: A = 8 + 2 * (4 + 2), B = 14.
    EXPECT_EQ(f.distinctGrid->cell(1, 4), "1.429");
    EXPECT_EQ(f.distinctGrid->cell(1, 1), numfmt::gen(20.0 / 21, 4, 2));
    // A single taxon (its missing cell counts 0): an empty column.
    EXPECT_EQ(f.distinctGrid->cell(2, 0), data.MainGrid.cell(col(3), 2));
    EXPECT_TRUE(f.distinctGrid->cell(2, 1).isEmpty());
}

} // namespace distinct_test
