// The matrix plot: value range, viewport, labels and contours.
#include "plotdialogtest.h"
#include "graph/graphcolors.h"
#include "plots/matrixplotUnit.h"

#include <QCheckBox>
#include <set>

namespace matrixplot_test {

using namespace tabletest;

namespace {
constexpr double M = missingcode;
}

TEST(MatrixPlotRange, SkipsMissingCellsAndIsZeroWithoutAny)
{
    TarrayDD m(3, 3, M);
    double min, max;
    matrixrange(m, 2, 2, min, max);
    // With every cell missing the range is 0 to 0, so a caller gets usable numbers and not
    // variables that were never set.
    EXPECT_EQ(min, 0);
    EXPECT_EQ(max, 0);
    // Cell (1, 1) stays missing, so the range must come from the three others. Rows and columns
    // count from 1, with index 0 unused.
    m[1][2] = 5e7;
    m[2][1] = -3e6;
    m[2][2] = 4;
    matrixrange(m, 2, 2, min, max);
    EXPECT_EQ(min, -3e6);
    EXPECT_EQ(max, 5e7);
}

TEST(MatrixPlotRange, ContourColourStandsOutOnTheGradient)
{
    EXPECT_EQ(contourcolor(0), colors::Black);
    for (int scheme = 1; scheme <= 5; ++scheme)
        EXPECT_EQ(contourcolor(scheme), 0xFF0000FFu) << scheme;
}

namespace {
class MatrixDialog : public plottest::PlotDialogTest<TmatrixplotForm> {};
} // namespace

TEST_F(MatrixDialog, OneWorldUnitPerCellRowOneAtTheTop)
{
    putRows(data, 1, {{"1", "2", "3"}, {"4", "?", "6"}});
    data.MainGrid.setCell(3, row(1), QStringLiteral("top"));
    TmatrixplotForm &f = run(1, 1, 3, 2);
    ASSERT_TRUE(f.isVisible());
    const auto maps = objects(otype::Matrix);
    ASSERT_EQ(maps.size(), 1u);
    const grobject &m = *maps[0];
    EXPECT_EQ(m.x1, 0);
    EXPECT_EQ(m.x2, 3);
    // Row r lies between y = -r and -(r - 1): row 1 from -1 to 0 at the top, row 2 from -2 to -1
    // below it. Column c runs from c - 1 to c.
    EXPECT_EQ(m.y1, -2);
    EXPECT_EQ(m.y2, 0);
    EXPECT_EQ(m.symbol, NoMask);
    EXPECT_FALSE(m.colormapped);
    EXPECT_EQ((*m.matrix)[1][3], 3) << "row 1 is the top row of the image";
    EXPECT_EQ((*m.matrix)[2][2], M);
    EXPECT_TRUE(graph()->colorscale);
    // The missing cell keeps its code in the matrix but takes no part in the scale, which runs
    // from 1 to 6.
    EXPECT_EQ(graph()->colorscalemin, 1);
    EXPECT_EQ(graph()->colorscalemax, 6);
    EXPECT_EQ(graph()->xscalestart, 0);
    EXPECT_EQ(graph()->xscaleend, 3);
    EXPECT_EQ(graph()->yscalestart, -2);
    EXPECT_EQ(graph()->yscaleend, 0);
    EXPECT_TRUE(graph()->negativey);
    // Column 1 covers 0 to 1, so its middle lies at 1 - 0.5; the offset puts a label at the middle
    // of its cell.
    EXPECT_EQ(graph()->xlabeloffset, -0.5);

    f.interCheck->setChecked(true);
    EXPECT_TRUE(objects(otype::Matrix)[0]->colormapped);
    f.xlabelsCheck->setChecked(true);
    f.ylabelsCheck->setChecked(true);
    EXPECT_TRUE(graph()->xlabels);
    EXPECT_EQ(graph()->M, 3);
    EXPECT_EQ(graph()->xlabelstringlist, QStringList({"A", "B", "C"}));
    EXPECT_TRUE(graph()->ylabels);
    EXPECT_EQ(graph()->N, 2);
    EXPECT_EQ(graph()->ylabelstringlist.value(0), "top");
    f.xlabelsCheck->setChecked(false);
    EXPECT_FALSE(graph()->xlabels);
}

TEST_F(MatrixDialog, ContoursOverTheImage)
{
    // A ramp over 4 x 4 cells: 10 levels strictly between 0 and 6.
    putRows(data, 1, {{"0", "1", "2", "3"}, {"1", "2", "3", "4"}, {"2", "3", "4", "5"}, {"3", "4", "5", "6"}});
    TmatrixplotForm &f = run(1, 1, 4, 4);
    EXPECT_TRUE(objects(otype::Polyline).empty());
    f.contoursCheck->setChecked(true);
    const auto lines = objects(otype::Polyline);
    ASSERT_FALSE(lines.empty());
    for (const grobject *l : lines) {
        EXPECT_EQ(l->Color, colors::Black) << "on the Cold-hot gradient";
        for (double x : *l->pointlistx)
            EXPECT_TRUE(x >= 0 && x <= 4) << x;
        for (double y : *l->pointlisty)
            EXPECT_TRUE(y >= -4 && y <= 0) << y;
    }
    EXPECT_EQ(objects(otype::Matrix).size(), 1u) << "the image stays under the lines";

    graph()->colorscheme = 2;
    // Assigning the scheme is not a click in the dialog. The box is cleared and set again because
    // setChecked signals only a change of state, so setting a checked box would draw no new lines.
    f.contoursCheck->setChecked(false);
    f.contoursCheck->setChecked(true);
    EXPECT_EQ(objects(otype::Polyline)[0]->Color, 0xFF0000FFu);

    // One row: the image but no contour lines.
    run(1, 1, 4, 1);
    // The contours box is still checked here, so it is the single row that leaves the lines out,
    // not the setting.
    EXPECT_EQ(objects(otype::Matrix).size(), 1u);
    EXPECT_TRUE(objects(otype::Polyline).empty());
}

// A block far from zero is painted in as many colours as the same block
// about zero (by construction: the offsets and the values, multiples of
// 0.25, add without rounding, so each cell keeps its place on the gradient).
TEST_F(MatrixDialog, BlockFarFromZeroPaintsAsManyColoursAsAboutZero)
{
    const auto colourcount = [&](double offset) {
        // The remainder runs from 0 to 16, which gives steps of 0.25 from offset - 2 to offset +
        // 2: i = 0, j = 0 holds the lowest and i = 1, j = 3 the highest, (7 + 9) % 17 = 16. Two
        // fixed decimals write each quarter exactly, where the default six digits would merge the
        // values near 3.7e7.
        for (int i = 0; i < 6; ++i)
            for (int j = 0; j < 5; ++j)
                data.MainGrid.setCell(col(j + 1), row(i + 1),
                                      QString::number(offset + ((i * 7 + j * 3) % 17) * 0.25 - 2, 'f', 2));
        run(1, 1, 5, 6);
        std::set<TAlphaColor> colours;
        const TarrayDD &m = *objects(otype::Matrix)[0]->matrix;
        for (int i = 1; i <= 6; ++i)
            for (int j = 1; j <= 5; ++j)
                colours.insert(gradientcolor(*graph(), m[i][j]));
        EXPECT_DOUBLE_EQ(graph()->colorscalemin, offset - 2);
        EXPECT_DOUBLE_EQ(graph()->colorscalemax, offset + 2);
        return colours.size();
    };
    const size_t base = colourcount(0);
    EXPECT_GT(base, 10u);
    EXPECT_EQ(colourcount(3.7e7), base);
    EXPECT_EQ(colourcount(-1e8), base);
}

} // namespace matrixplot_test
