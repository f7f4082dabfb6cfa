#include "table/gridclipboard.h"
#include "table/gridevents.h"
#include "table/maindata.h"
#include "platform/entries.h"
#include "testsupport.h"

#include <gtest/gtest.h>

namespace gridclipboard_test {

namespace {

constexpr int A = TmainData::FirstDataCol;
constexpr int R1 = TmainData::FirstDataRow;

void fill(TmainData &d, int cols, int rows)
{
    for (int c = 0; c < cols; ++c)
        for (int r = 0; r < rows; ++r)
            d.MainGrid.setCell(A + c, R1 + r, QStringLiteral("%1%2").arg(QChar('a' + c)).arg(r + 1));
}

} // namespace

TEST(GridClipboard, CopyTakesTheVisibleSelectedCells)
{
    TmainData d;
    fill(d, 3, 3);
    d.MainGrid.selectRange({A, R1, A + 1, R1 + 1});
    EXPECT_EQ(selectedCellsText(d), "a1\tb1\r\na2\tb2\r\n");

    // Picked columns come side by side; the hidden attribute rows stay out.
    MainGridFixedCellClick(d.MainGrid, A, 0, false);
    MainGridFixedCellClick(d.MainGrid, A + 2, 0, true);
    const QString text = selectedCellsText(d);
    EXPECT_TRUE(text.startsWith("a1\tc1\r\na2\tc2\r\na3\tc3\r\n\t\r\n")) << text.left(40).toStdString();
    EXPECT_EQ(text.count("\r\n"), 99);

    // With the attributes shown, the type and name rows come along.
    d.setColAttributesShown(true);
    EXPECT_TRUE(selectedCellsText(d).startsWith("-\t-\r\nA\tC\r\na1\tc1\r\n"));

    d.MainGrid.setSelectionMode(SelectionMode::None);
    EXPECT_EQ(selectedCellsText(d), "");
}

// A copy whose text would take more than half the memory available is
// refused before the text is made: 4 cells of 2 characters and their
// separators make 14 bytes of UTF-8, 56 with the text and the clipboard's.
TEST(GridClipboard, CopyTooLargeForMemoryIsRefused)
{
    TmainData d;
    fill(d, 2, 2);
    d.MainGrid.selectRange({A, R1, A + 1, R1 + 1});
    testsupport::modal().clear();
    const double machine = platform::setavailablememory(100);
    EXPECT_FALSE(selectedCellsFit(d));
    platform::setavailablememory(200);
    EXPECT_TRUE(selectedCellsFit(d));
    platform::setavailablememory(machine);
    EXPECT_EQ(testsupport::modal().messages(), QStringList{"Not enough memory for a copy of 4 cells"});
    testsupport::modal().clear();
}

TEST(GridClipboard, PasteGrowsTheTableAndCompletesTheAttributes)
{
    TmainData d;
    d.MainGrid.setFocusCell(29, 100); // column Z, data row 98
    pasteCells(d, "1\t2\t3\r\n4\t5\t6\r\n7\t8\t9\r\n");
    const GridModel &g = d.MainGrid;
    EXPECT_EQ(g.colCount(), 32);
    EXPECT_EQ(g.rowCount(), 103);
    EXPECT_EQ(g.cell(31, 102), "9");
    for (int c : {30, 31}) {
        EXPECT_EQ(g.cell(c, 1), "-");
        EXPECT_EQ(g.cell(c, 2), QString::number(c));
    }
    EXPECT_EQ(g.cell(1, 102), "Black");
    EXPECT_EQ(g.cell(2, 102), "Dot");
    EXPECT_EQ(g.cell(3, 102), "100");
    EXPECT_TRUE(d.dirtyflag);
    EXPECT_FALSE(d.pasting);
    // One undo state for the whole paste.
    EXPECT_EQ(d.undostatelist.size(), 2u);
    d.undo();
    EXPECT_EQ(g.colCount(), 30);
    EXPECT_EQ(g.cell(29, 100), "");
}

TEST(GridClipboard, PasteIntoAttributeCells)
{
    TmainData d;
    d.setColAttributesShown(true);
    d.setRowAttributesShown(true);
    d.MainGrid.setFocusCell(A, 1);
    pasteCells(d, "Group\n");
    EXPECT_EQ(d.MainGrid.cell(A, 1), "Group");
    EXPECT_EQ(columnTypePicture(d.MainGrid.cell(A, 1)), "g_blue");

    d.MainGrid.setFocusCell(1, R1);
    pasteCells(d, "red\tStar\tfirst\r\nnonsense\t\t\r\n");
    EXPECT_EQ(d.MainGrid.cell(1, R1), "red");
    EXPECT_EQ(d.MainGrid.cell(2, R1), "Star");
    EXPECT_EQ(d.MainGrid.cell(3, R1), "first");
    EXPECT_EQ(d.MainGrid.cell(1, R1 + 1), "Black");
    EXPECT_EQ(d.MainGrid.cell(2, R1 + 1), "Dot");
    EXPECT_EQ(d.MainGrid.cell(3, R1 + 1), "2");
}

TEST(GridClipboard, PasteSkipsHiddenAttributeCellsAndCutClears)
{
    TmainData d;
    d.MainGrid.setFocusCell(1, 1); // hidden: the paste starts at the first data cell
    pasteCells(d, "x\ty\n");
    EXPECT_EQ(d.MainGrid.cell(A, R1), "x");
    EXPECT_EQ(d.MainGrid.cell(A + 1, R1), "y");
    EXPECT_EQ(d.MainGrid.cell(1, 1), "");

    d.MainGrid.selectRange({A, R1, A, R1});
    clearSelectedCells(d);
    EXPECT_EQ(d.MainGrid.cell(A, R1), "");
    EXPECT_EQ(d.MainGrid.cell(A + 1, R1), "y");
    d.undo();
    EXPECT_EQ(d.MainGrid.cell(A, R1), "x");
}

// A clipboard text with one very wide line among very many would grow the
// table beyond memory: the paste is refused and the table stays as it was.
TEST(GridClipboard, PasteTooLargeForMemoryIsRefused)
{
    TmainData d;
    d.MainGrid.setFocusCell(A, R1);
    d.dirtyflag = false;
    const QString text = QString(15000, QLatin1Char('\t')) + QStringLiteral("x\n") + QStringLiteral("y\n").repeated(15000);
    pasteCells(d, text);
    EXPECT_EQ(testsupport::modal().messages(), QStringList{"The table would become too large"});
    EXPECT_EQ(d.MainGrid.rowCount(), 102);
    EXPECT_EQ(d.MainGrid.colCount(), 30);
    EXPECT_TRUE(d.MainGrid.isEmpty(A, R1));
    EXPECT_FALSE(d.dirtyflag);
}

} // namespace gridclipboard_test
