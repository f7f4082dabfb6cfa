// Beta diversity: pairwise Whittaker, Cody and Wilson-Shmida against vegan's
// betadiver(), the global indices by hand (R), column order, empty samples
// and the window.
#include "../linear/modeldialogtest.h"
#include "diversity/betadiv.h"
#include "diversity/betadivUnit.h"
#include "platform/resultgrid.h"
#include "platform/resultview.h"

#include <QComboBox>
#include <gtest/gtest.h>

namespace betadiv_test {

namespace {

// Six taxa in four samples (columns), as presences.
const PresenceTable fourSamples{{1, 0, 1, 0, 1, 1}, {0, 1, 1, 1, 0, 0}, {1, 1, 0, 0, 1, 1}, {0, 0, 0, 1, 0, 1}};

PresenceTable reordered(const std::vector<int> &order)
{
    PresenceTable t;
    for (int j : order)
        t.push_back(fourSamples[size_t(j)]);
    return t;
}

} // namespace

TEST(BetaDiversity, GlobalIndicesByHand)
{
    const BetaValues b = betadiversities(fourSamples);
    const BetaValues expected{0.8461538462, 0.2820512821, 7, 0.2453612441, 2.153846154, 0.7179487179, 0.1666666667,
                              0.3333333333};
    for (int k = 0; k < BetaIndexCount; ++k)
        EXPECT_NEAR(b[size_t(k)], expected[size_t(k)], k == Routledge ? 1e-6 : 1e-9) << k;
}

// Only the gain-and-loss indices depend on the order of the columns.
TEST(BetaDiversity, ColumnOrderChangesOnlyGainsAndLosses)
{
    const BetaValues a = betadiversities(fourSamples), b = betadiversities(reordered({0, 2, 1, 3}));
    EXPECT_DOUBLE_EQ(b[Cody], 5);
    EXPECT_NEAR(b[WilsonShmida], 1.538461538, 1e-9);
    EXPECT_NEAR(b[Mourelle], 0.5128205128, 1e-9);
    for (int k : {Whittaker, Harrison, Routledge, Harrison2, Williams})
        EXPECT_EQ(a[size_t(k)], b[size_t(k)]) << k;
}

// vegan: betadiver(t(x > 0), "w"), "c" and "t".
TEST(BetaDiversity, PairwiseAgainstVegan)
{
    const QStringList names{"A", "B", "C", "D"};
    const struct {
        BetaIndex index;
        double v12, v13, v14, v23, v24, v34;
    } cases[] = {
        {Whittaker, 0.7142857143, 0.25, 0.6666666667, 0.7142857143, 0.6, 0.6666666667},
        {Cody, 2.5, 1, 2, 2.5, 1.5, 2},
        {WilsonShmida, 0.7142857143, 0.25, 0.6666666667, 0.7142857143, 0.6, 0.6666666667},
    };
    for (const auto &c : cases) {
        const CellStore g = betapairwise(fourSamples, c.index, names);
        ASSERT_EQ(g.colCount(), 5);
        EXPECT_EQ(g.text(0, 2), "B");
        EXPECT_EQ(g.text(3, 0), "C");
        const double expected[4][4] = {{0, c.v12, c.v13, c.v14}, {c.v12, 0, c.v23, c.v24},
                                       {c.v13, c.v23, 0, c.v34}, {c.v14, c.v24, c.v34, 0}};
        for (int i = 1; i <= 4; ++i)
            for (int j = 1; j <= 4; ++j)
                EXPECT_NEAR(g.text(i, j).toDouble(), expected[i - 1][j - 1], 1e-4) << c.index << " " << i << j;
        EXPECT_EQ(g.text(2, 2), "0");
    }
}

// Two samples with no taxon in common, three taxa each; identical samples.
TEST(BetaDiversity, DisjointAndIdenticalPairs)
{
    const BetaValues d = betadiversities({{1, 1, 1, 0, 0, 0}, {0, 0, 0, 1, 1, 1}});
    const BetaValues expected{1, 1, 3, std::log10(2.0), 1, 1, 1, 0.5};
    for (int k = 0; k < BetaIndexCount; ++k)
        EXPECT_NEAR(d[size_t(k)], expected[size_t(k)], 1e-7) << k;
    const BetaValues same = betadiversities({{1, 0, 1, 1}, {1, 0, 1, 1}});
    for (int k = 0; k < BetaIndexCount; ++k)
        EXPECT_NEAR(same[size_t(k)], 0, k == Routledge ? 1e-6 : 0) << k;
}

// An empty column lowers the mean richness and adds gains and losses; with
// nothing present anywhere every index that divides by zero is NA; a pair
// of empty samples is NA whatever the index.
TEST(BetaDiversity, EmptySamples)
{
    const BetaValues b = betadiversities({{1, 1, 0}, {0, 0, 0}, {0, 1, 1}});
    EXPECT_DOUBLE_EQ(b[Whittaker], 3 / (4.0 / 3) - 1);
    EXPECT_DOUBLE_EQ(b[Cody], 2);
    const BetaValues none = betadiversities({{0, 0}, {0, 0}});
    EXPECT_EQ(none[Cody], 0);
    const QString summary = betasummary(none);
    EXPECT_EQ(summary.count("NA"), 7);
    EXPECT_TRUE(summary.startsWith("<b>Global beta diversities</b><br><br><b>Whittaker:</b><ind x=\"150\">NA<br>"));
    const CellStore g = betapairwise({{0, 0}, {0, 0}, {1, 0}}, Cody, {"a", "b", "c"});
    EXPECT_EQ(g.text(1, 2), "NA");
    EXPECT_EQ(g.text(2, 1), "NA");
    EXPECT_EQ(g.text(1, 3), "0.5");
}

using BetaDialog = ModelDialog<TbetadivForm>;

TEST_F(BetaDialog, SummaryPairwiseGridAndRefusal)
{
    using tabletest::putColumn;
    putColumn(data, 1, 1, {"3", "", "1", "0"});
    putColumn(data, 2, 1, {"0", "2", "4", "1"});
    TbetadivForm &f = run(1, 1, 1, 4);
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(messages(), QStringList{"At least two columns (samples) required"});
    run(1, 1, 2, 4);
    ASSERT_TRUE(f.isVisible());
    // Two taxa in A, three in B, one shared: Whittaker 4 / 2.5 - 1.
    EXPECT_TRUE(f.TMSFMXHTMLText1->markup().contains("<b>Whittaker:</b><ind x=\"150\">0.6<br>"));
    EXPECT_EQ(f.TMSFMXGrid1->cell(1, 2), "0.6");
    f.indexCombo->setCurrentText("Cody");
    EXPECT_EQ(f.TMSFMXGrid1->cell(2, 1), "1.5");
    EXPECT_EQ(f.TMSFMXGrid1->cell(1, 1), "0");
}

} // namespace betadiv_test
