// The mosaic plot: the layout of two and three factors worked by hand, zero
// totals, hidden zero cells, the checks of the selection and the dialog.
#include "plotdialogtest.h"
#include "plots/mosaicUnit.h"

#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QSlider>
#include <cmath>

namespace mosaic_test {

using namespace tabletest;

namespace {

constexpr double M = missingcode;

// An expected rectangle: (x1, y1) is the upper left corner and (x2, y2) the lower right, so y1 is
// at least y2. The colour is a palette index from 0 that follows the row or, with three factors,
// the last factor.
struct Rect {
    double x1, y1, x2, y2;
    int colour;
};

void expectRects(const MosaicLayout &layout, const std::vector<Rect> &expected)
{
    // A failed ASSERT leaves only this helper and the caller carries on; it keeps the loop from
    // reading past the shorter list.
    ASSERT_EQ(layout.rects.size(), expected.size());
    for (size_t k = 0; k < expected.size(); ++k) {
        const MosaicRect &r = layout.rects[k];
        const Rect &e = expected[k];
        EXPECT_NEAR(r.x1, e.x1, 1e-12) << k;
        EXPECT_NEAR(r.y1, e.y1, 1e-12) << k;
        EXPECT_NEAR(r.x2, e.x2, 1e-12) << k;
        EXPECT_NEAR(r.y2, e.y2, 1e-12) << k;
        EXPECT_EQ(r.colour, e.colour) << k;
    }
}

// Returns the first text that matches, or null. The pointer leads into layout.texts, so the layout
// must outlive it.
const MosaicText *findText(const MosaicLayout &layout, const QString &text)
{
    for (const MosaicText &t : layout.texts)
        if (t.text == text)
            return &t;
    return nullptr;
}

// A two-column table of counts.
MosaicTable twocolumns(std::initializer_list<std::array<double, 2>> rows)
{
    Tmyarray arr;
    arr.numrows = static_cast<int>(rows.size());
    arr.numcolumns = 2;
    // Rows and columns count from 1, so the array has one more of each than the table.
    arr.arr = TarrayDD(arr.numrows + 1, 3);
    int i = 1;
    for (const auto &r : rows) {
        arr.arr[i][1] = r[0];
        arr.arr[i][2] = r[1];
        arr.rownames << QStringLiteral("r%1").arg(i);
        ++i;
    }
    arr.colnames = QStringList({"c1", "c2"});
    MosaicTable table;
    // mosaictable returns its error text, empty on success. EXPECT is used since a failing ASSERT
    // returns without a value, which does not compile in a function that returns one.
    EXPECT_TRUE(mosaictable(arr, table).isEmpty());
    return table;
}

// Counts by two or three factors: (i, j[, p], count) per row.
Tmyarray grouped(int dims, std::initializer_list<std::array<double, 4>> rows, int N1, int N2, int N3)
{
    Tmyarray arr;
    arr.numrows = static_cast<int>(rows.size());
    arr.numcolumns = 1;
    arr.numgroups = dims;
    arr.arr = TarrayDD(arr.numrows + 1, 2);
    // All three lists get a slot for every row, also with two factors, because the loop below
    // writes group3nums for each row.
    for (int k = 1; k <= 3; ++k)
        arr.groupnums(k).assign(arr.numrows + 1, 0);
    int r = 1;
    for (const auto &row : rows) {
        arr.group1nums[r] = static_cast<int>(row[0]);
        arr.group2nums[r] = static_cast<int>(row[1]);
        arr.group3nums[r] = static_cast<int>(row[2]);
        arr.arr[r][1] = row[3];
        ++r;
    }
    arr.numgroups1 = N1;
    arr.numgroups2 = N2;
    arr.numgroups3 = N3;
    for (int g = 1; g <= 3; ++g)
        for (int n = 1; n <= arr.numgroupsof(g); ++n)
            arr.groupnames(g) << QStringLiteral("g%1.%2").arg(g).arg(n);
    return arr;
}

} // namespace

// Columns of 40 and 40 of a total of 80, each split 10:30 and 30:10.
TEST(MosaicLayout, TwoColumnsWorkedByHand)
{
    const MosaicTable table = twocolumns({{10, 30}, {30, 10}});
    const MosaicLayout layout = mosaiclayout(table, 2, MosaicAnnotation::Given, false);
    // Each strip holds 40 of 80 and is 50 wide; the second starts after the gap, at 52. The top is
    // 100 + 2 * 2 = 104. In the first strip 10 of 40 takes 25 of the height, 104 to 79, and after
    // a gap of 2 the other 75 run from 77 to 2.
    expectRects(layout, {{0, 104, 50, 79, 0}, {0, 77, 50, 2, 1}, {52, 104, 102, 29, 0}, {52, 27, 102, 2, 1}});
    EXPECT_EQ(layout.colours, 2);
    EXPECT_EQ(layout.xstart, -10);
    EXPECT_EQ(layout.xend, 104);
    EXPECT_EQ(layout.ystart, 0);
    // The view ends 15 above the topmost cell: 104 + 15 here and 108 + 15 = 123 with three
    // factors.
    EXPECT_EQ(layout.yend, 119);
    const MosaicText *column = findText(layout, "c2");
    ASSERT_NE(column, nullptr);
    EXPECT_EQ(column->x, 52);
    EXPECT_EQ(column->y, 111);
    EXPECT_FALSE(column->rotated);
    const MosaicText *row = findText(layout, "r2");
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(row->rotated);
    EXPECT_EQ(row->x, -8);
    EXPECT_EQ(row->y, 2) << "row labels only beside the first strip, at the rectangle's bottom";
    EXPECT_EQ(std::count_if(layout.texts.begin(), layout.texts.end(), [](const MosaicText &t) { return t.text == "r1"; }),
              1);
    const MosaicText *given = findText(layout, "10");
    ASSERT_NE(given, nullptr);
    // The first match is the cell of c1 and r1, whose middle is (25, 91.5); its text is placed 3
    // to the left of that and 1 up.
    EXPECT_EQ(given->x, 22);
    EXPECT_EQ(given->y, 92.5);

    // Percentages of the grand total; spacing 0 fills 100 x 100.
    const MosaicLayout percent = mosaiclayout(table, 0, MosaicAnnotation::Percent, false);
    // These are 10 and 30 of 80; shares of the strip's own 40 would read 25 and 75.
    EXPECT_NE(findText(percent, "12.5"), nullptr);
    EXPECT_NE(findText(percent, "37.5"), nullptr);
    expectRects(percent, {{0, 100, 50, 75, 0}, {0, 75, 50, 0, 1}, {50, 100, 100, 25, 0}, {50, 25, 100, 0, 1}});
    EXPECT_TRUE(mosaiclayout(table, 2, MosaicAnnotation::None, false).texts.size() == 4u) << "labels only";
}

// Blocks of 40 and 60 of 100; within them strips and cells as worked out:
// block 1 from 108 down to 66, 2a below it block 2 from 62 down to 0.
TEST(MosaicLayout, ThreeFactorsWorkedByHand)
{
    const Tmyarray arr = grouped(3,
                                 {{1, 1, 1, 10}, {1, 1, 2, 10}, {1, 2, 1, 5}, {1, 2, 2, 15},
                                  {2, 1, 1, 30}, {2, 1, 2, 10}, {2, 2, 1, 10}, {2, 2, 2, 10}},
                                 2, 2, 2);
    MosaicTable table;
    ASSERT_TRUE(mosaictable(arr, table).isEmpty());
    EXPECT_EQ(table.dims, 3);
    const MosaicLayout layout = mosaiclayout(table, 2, MosaicAnnotation::None, false);
    // Strip 1 of block 2 holds 30 + 10 = 40 of the block's 60, so it takes two thirds of the
    // width. A strip's width is a share of its own block, which is why the strips of the two
    // blocks do not line up.
    const double w = 200.0 / 3;
    // In the first strip of block 1 each cell has 10 of 20, half the block's height of 40: 108 to
    // 88, then 86 to 66. In block 2, 30 of 40 takes 45 of 60, from 62 to 17.
    expectRects(layout, {{0, 108, 50, 88, 0},
                         {0, 86, 50, 66, 1},
                         {52, 108, 102, 98, 0},
                         {52, 96, 102, 66, 1},
                         {0, 62, w, 17, 0},
                         {0, 15, w, 0, 1},
                         {w + 2, 62, 102, 32, 0},
                         {w + 2, 30, 102, 0, 1}});
    EXPECT_EQ(layout.colours, 2);
    // The view starts 6 further left than with two factors, which leaves room for the block names
    // at -14.
    EXPECT_EQ(layout.xstart, -16);
    EXPECT_EQ(layout.xend, 104);
    EXPECT_EQ(layout.yend, 123);
    const MosaicText *block = findText(layout, "g1.2");
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->x, -14);
    EXPECT_EQ(block->y, 3);
    EXPECT_EQ(block->layer, 1);
    const MosaicText *strip = findText(layout, "g2.2");
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->x, 52);
    EXPECT_EQ(strip->y, 118);
    EXPECT_EQ(std::count_if(layout.texts.begin(), layout.texts.end(),
                            [](const MosaicText &t) { return t.text == "g3.2"; }),
              2)
        << "third-factor names beside the first strip of each block";
}

TEST(MosaicLayout, ZeroCellsAndZeroTotals)
{
    // A hidden zero cell draws nothing but keeps its gap.
    const MosaicTable table = twocolumns({{0, 30}, {40, 10}});
    const MosaicLayout hidden = mosaiclayout(table, 2, MosaicAnnotation::Given, true);
    ASSERT_EQ(hidden.rects.size(), 3u);
    // The zero cell of c1 has no height at 104, then its gap of 2 follows, so the cell below
    // starts at 102.
    EXPECT_NEAR(hidden.rects[0].y1, 102, 1e-12);
    // Row names stand beside the cells of the first strip, so hiding that cell drops its name too,
    // though r1 is still drawn in c2.
    EXPECT_EQ(findText(hidden, "r1"), nullptr);
    EXPECT_EQ(findText(hidden, "0"), nullptr);
    const MosaicLayout shown = mosaiclayout(table, 2, MosaicAnnotation::Given, false);
    ASSERT_EQ(shown.rects.size(), 4u);
    EXPECT_EQ(shown.rects[0].y1, shown.rects[0].y2) << "height 0";
    EXPECT_NE(findText(shown, "0"), nullptr);

    // A strip whose total is 0, and a table whose total is 0: no width, no
    // heights, nothing that is not a number.
    for (const MosaicTable &t : {twocolumns({{0, 3}, {0, 5}}), twocolumns({{0, 0}, {M, 0}})}) {
        const MosaicLayout layout = mosaiclayout(t, 2, MosaicAnnotation::Percent, false);
        ASSERT_EQ(layout.rects.size(), 4u);
        EXPECT_EQ(layout.rects[0].x2, 0);
        EXPECT_EQ(layout.rects[0].y1, layout.rects[0].y2);
        // A NaN or infinity in one corner carries into the sum, so one check covers all four. A
        // share of a zero total, taken plainly, would be 0 / 0.
        for (const MosaicRect &r : layout.rects)
            EXPECT_TRUE(std::isfinite(r.x1 + r.x2 + r.y1 + r.y2));
        for (const MosaicText &text : layout.texts)
            EXPECT_TRUE(std::isfinite(text.x + text.y)) << text.text.toStdString();
    }
    // A missing count counts as 0.
    const MosaicTable odd = twocolumns({{M, 4}, {3, 4}});
    EXPECT_EQ(odd.cells[0].count, 0);

    // A block of three factors with nothing in it.
    MosaicTable empty;
    // Block 1 holds only a count of 0, so its strips have no total to divide by.
    ASSERT_TRUE(mosaictable(grouped(3, {{1, 1, 1, 0}, {2, 1, 1, 4}, {2, 2, 2, 4}}, 2, 2, 2), empty).isEmpty());
    for (const MosaicRect &r : mosaiclayout(empty, 1, MosaicAnnotation::None, false).rects)
        EXPECT_TRUE(std::isfinite(r.x1 + r.x2 + r.y1 + r.y2));
}

TEST(MosaicLayout, TheSelectionMustBeATable)
{
    MosaicTable table;
    Tmyarray three = grouped(2, {{1, 1, 0, 1}}, 1, 1, 0);
    three.numcolumns = 3;
    EXPECT_EQ(mosaictable(three, table), "Too many columns - must be either 2, or 1 with groups");
    EXPECT_EQ(mosaictable(grouped(1, {{1, 1, 0, 1}}, 1, 1, 0), table), "Must have either 2 or 3 group columns");
    EXPECT_EQ(mosaictable(grouped(2, {{1, 1, 0, 1}, {1, 2, 0, 1}, {1, 1, 0, 5}}, 1, 2, 0), table),
              "Duplicate group assignments - must be unique");
    // With three factors only all three groups together make a duplicate;
    // a row with a missing group takes no part.
    EXPECT_TRUE(mosaictable(grouped(3, {{1, 1, 1, 1}, {1, 1, 2, 1}, {missinggroup, 1, 1, 1}}, 1, 1, 2), table).isEmpty());
    EXPECT_EQ(table.cells.size(), 2u);
    // A negative count has no area: refused, naming its rows (-20 was drawn
    // as 0).
    Tmyarray negative = grouped(2, {{1, 1, 0, 5}, {1, 2, 0, -20}, {2, 1, 0, 3}, {2, 2, 0, -1}}, 2, 2, 0);
    negative.rownames = QStringList({"a", "b", "c", "d"});
    EXPECT_EQ(mosaictable(negative, table), "Negative counts in 2 rows (b, d): a mosaic plot shows counts of 0 or more only");
}

namespace {

class MosaicDialog : public plottest::PlotDialogTest<TmosaicForm> {};

} // namespace

TEST_F(MosaicDialog, GroupColumnsMakeTheTable)
{
    putRows(data, 1, {{"x", "u", "10"}, {"x", "v", "30"}, {"y", "u", "30"}, {"y", "v", "?"}, {"z", "v", "5"}});
    data.MainGrid.setCell(col(1), 1, QStringLiteral("Group"));
    data.MainGrid.setCell(col(2), 1, QStringLiteral("Group"));
    TmosaicForm &f = run(1, 1, 3, 5);
    ASSERT_TRUE(f.isVisible()) << messages().join("; ").toStdString();
    EXPECT_EQ(f.dims, 2);
    EXPECT_EQ(f.N1, 3);
    EXPECT_EQ(f.N2, 2);
    EXPECT_FALSE(graph()->axes);
    EXPECT_FALSE(graph()->frame);
    EXPECT_EQ(f.Label1->text(), "Spacing: 2");
    const auto rects = objects(otype::Rec);
    ASSERT_EQ(rects.size(), 5u) << "the absent cell (z, u) is not drawn";
    TarrayCol colours;
    // Colours belong to the first factor's levels x, y and z, and the rectangles come strip by
    // strip: u gives x and y, v gives x, y and z. Rectangle 0 therefore has the colour of x and
    // rectangle 4 that of z.
    makepalette(colours, 3, graph()->discretecolorscheme);
    EXPECT_EQ(rects[0]->Color, colours[0]);
    EXPECT_EQ(rects[4]->Color, colours[2]);
    // Strip u holds 40 of 75.
    EXPECT_NEAR(std::fabs(rects[0]->x2 - rects[0]->x1), 4000.0 / 75, 1e-12);
    // Names come from the cells of the first strip, u; z has none there and so gets no label.
    const auto rowlabels = objects(otype::TxtRot);
    ASSERT_EQ(rowlabels.size(), 2u) << "x and y beside the first strip";
    EXPECT_EQ(rowlabels[0]->text, "x");
    EXPECT_EQ(graph()->xscaleend, 104);
    // Three levels at spacing 2 put the top of the cells at 100 + 3 * 2 = 106, and the view ends
    // 15 above that.
    EXPECT_EQ(graph()->yscaleend, 3 * 2 + 115);

    f.spacingTrack->setValue(0);
    EXPECT_EQ(f.Label1->text(), "Spacing: 0");
    EXPECT_EQ(graph()->xscaleend, 100);
    f.percentRadio->setChecked(true);
    const auto texts = objects(otype::Txt);
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [](const grobject *t) { return t->text == "13.3"; }))
        << "10 of 75";
    f.hidezeroCheck->setChecked(true);
    EXPECT_EQ(objects(otype::Rec).size(), 4u) << "the missing count is 0 and hidden";
}

TEST_F(MosaicDialog, RefusedSelectionsLeaveTheWindowHidden)
{
    putRows(data, 1, {{"1", "2", "3"}, {"4", "5", "6"}});
    TmosaicForm &f = run(1, 1, 3, 2);
    EXPECT_FALSE(f.isVisible());
    // Without groups, three columns fail on their number before the groups are looked at; one
    // column passes that check and fails on the lack of groups. Both messages stay in the list, in
    // the order of the runs.
    run(1, 1, 1, 2);
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(messages(), QStringList({"Too many columns - must be either 2, or 1 with groups",
                                       "Must have either 2 or 3 group columns"}));
}

} // namespace mosaic_test
