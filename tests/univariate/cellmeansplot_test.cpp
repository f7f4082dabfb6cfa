// The graph of cell means: lines, symbols, legend and category labels of a
// 3 x 5 design both ways round, flipped axes and the symbol of a 17th line.
#include "analysis/graphpanel.h"
#include "graph/graphcolors.h"
#include "univariate/cellmeansplot.h"

#include <gtest/gtest.h>

#include <cmath>

namespace cellmeansplot_test {

namespace {

// Builds a design whose mean in cell (i, j) is 10 * i + j, so a plotted value tells its cell: 12
// is A1 x B2. The means are indexed from 1, hence the extra row and column, while the name lists
// start at 0.
CellMeans cellMeans(int r, int c)
{
    CellMeans m;
    m.r = r;
    m.c = c;
    m.meang = TarrayDD(r + 1, c + 1, 0);
    for (int i = 1; i <= r; ++i) {
        m.anames << QStringLiteral("A%1").arg(i);
        for (int j = 1; j <= c; ++j)
            m.meang[i][j] = 10 * i + j;
    }
    for (int j = 1; j <= c; ++j)
        m.bnames << QStringLiteral("B%1").arg(j);
    m.valuename = QStringLiteral("Length");
    return m;
}

// Returns the lines or everything else, in list order. The pointers lead into the graph's own
// list, so fetch them again after each plot.
std::vector<const grobject *> cellObjects(const grcontextP grc, bool lines)
{
    std::vector<const grobject *> out;
    for (const grobject &o : grc->grobjects)
        if ((o.otyp == otype::Line) == lines)
            out.push_back(&o);
    return out;
}

} // namespace

TEST(CellMeansPlot, LinesPerLevelBothWaysRound)
{
    QWidget owner;
    TgraphPanel panel(&owner);
    const CellMeans m = cellMeans(3, 5);
    columnsplot(panel, m, true, false, {});
    grcontextP grc = panel.graph();
    // A line of n means is drawn as n - 1 segments.
    EXPECT_EQ(cellObjects(grc, true).size(), 5u * 2) << "5 lines of 3 means";
    ASSERT_EQ(cellObjects(grc, false).size(), 15u);
    EXPECT_EQ(grc->legendstringlist, m.bnames);
    EXPECT_EQ(grc->xlabelstringlist.mid(0, 3), m.anames);
    EXPECT_EQ(grc->M, 3);
    EXPECT_EQ(grc->xscalestart, 0);
    EXPECT_EQ(grc->xscaleend, 4);
    EXPECT_EQ(grc->ylabeltext, "Length");
    // The second line's first point: A1 x B2 at category 1.
    const grobject *point = cellObjects(grc, false)[3];
    // Each line has three symbols, at indices 0 to 2 for the first, so index 3 starts the second.
    EXPECT_EQ(point->x1, 1);
    EXPECT_EQ(point->y1, 12);
    EXPECT_NE(point->otyp, cellObjects(grc, false)[0]->otyp) << "each line its own symbol";

    // The same panel is plotted again with the factors swapped, so nothing of the first plot may
    // remain in the counts.
    columnsplot(panel, m, false, true, {});
    EXPECT_EQ(cellObjects(grc, true).size(), 3u * 4) << "3 lines of 5 means";
    EXPECT_EQ(grc->legendstringlist, m.anames);
    TarrayCol palette;
    makepalette(palette, 3, grc->discretecolorscheme);
    // Legend colors count from 1 and the palette from 0.
    EXPECT_EQ(grc->legendcolors[3], palette[2]);
    EXPECT_TRUE(grc->flipaxes);
    EXPECT_EQ(grc->yscalestart, 0);
    EXPECT_EQ(grc->yscaleend, 6);
    EXPECT_EQ(grc->xlabeltext, "Length");
    EXPECT_EQ(grc->ylabeltext, "");
    // Index 5 follows the five symbols of the first line: A2 x B1, mean 21.
    EXPECT_EQ(cellObjects(grc, false)[5]->x1, 21) << "flipped: the mean across";
}

TEST(CellMeansPlot, SeventeenthLineAndAnEmptyCell)
{
    QWidget owner;
    TgraphPanel panel(&owner);
    CellMeans m = cellMeans(17, 2);
    m.meang[2][1] = std::nan("");
    columnsplot(panel, m, false, false, {});
    const auto symbols = cellObjects(panel.graph(), false);
    ASSERT_EQ(symbols.size(), 17u * 2 - 1) << "the empty cell has no symbol";
    EXPECT_EQ(symbols.back()->otyp, symbols.front()->otyp) << "the 17th line starts the symbols again";
    EXPECT_EQ(cellObjects(panel.graph(), true).size(), 16u) << "the line of the empty cell has one point";
}

} // namespace cellmeansplot_test
