/*
 * Checks how grid cells are shown, compared, edited, picked and dragged, by calling the event
 * functions directly and reading back the grid model. Display and picture tests look at returned
 * values; edit and drag tests also look at the stored cells and the undo history. Row 1 of the
 * grid holds column types, row 2 column names and column 3 row names, so a moved column or row can
 * be followed by its name. Many steps build on the picks or moves made before them in the same
 * test, so their order matters.
 */
#include "table/gridevents.h"
#include "table/maindata.h"
#include "platform/numberformat.h"
#include "testsupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace gridevents_test {

namespace {

constexpr int A = TmainData::FirstDataCol; // grid column of data column A
constexpr int R1 = TmainData::FirstDataRow; // grid row of data row 1

// Reads the names from grid row 2; both ends are included.
QStringList columnNames(const TmainData &d, int from, int to)
{
    QStringList names;
    for (int c = from; c <= to; ++c)
        names << d.MainGrid.cell(c, 2);
    return names;
}

} // namespace

// Rounding is for display only: the stored text must survive, or saved data would lose digits.
TEST(GridDisplay, HeadersShowNamesAndDecimalsRoundOnlyOnScreen)
{
    TmainData d;
    GridModel &g = d.MainGrid;
    g.setCell(3, R1, QStringLiteral("first"));
    g.setCell(A, 2, QStringLiteral("length"));
    EXPECT_EQ(MainGridGetCellData(d, 0, R1, -1), "first");
    EXPECT_EQ(MainGridGetCellData(d, A, 0, -1), "length");
    EXPECT_EQ(MainGridGetCellData(d, 1, 0, -1), "Color");

    // A negative count of decimals leaves the text as it is. "1,26" is read with its comma as a
    // decimal separator, rounded to 1.3 and shown with a point; texts that are not numbers pass
    // through.
    struct Case {
        const char *stored;
        int decimals;
        const char *shown;
    } cases[] = {{"3.14159", 2, "3.14"}, {"3.14159", -1, "3.14159"}, {"1,26", 1, "1.3"}, {"2", 0, "2"},
                 {"-0.5", 3, "-0.500"},  {"?", 2, "?"},               {"abc", 2, "abc"}, {"", 2, ""}};
    for (const Case &c : cases) {
        g.setCell(A, R1, QString::fromUtf8(c.stored));
        EXPECT_EQ(MainGridGetCellData(d, A, R1, c.decimals), c.shown) << c.stored << " " << c.decimals;
        EXPECT_EQ(g.cell(A, R1), c.stored);
    }
    // Group and text columns show their labels unchanged.
    g.setCell(A, R1, QStringLiteral("3.14159"));
    for (const char *type : {"Group", "String"}) {
        g.setCell(A, 1, QString::fromUtf8(type));
        EXPECT_EQ(MainGridGetCellData(d, A, R1, 2), "3.14159") << type;
    }
    g.setCell(A, 1, QStringLiteral("Ordinal"));
    EXPECT_EQ(MainGridGetCellData(d, A, R1, 2), "3.14");

    // Declared last because the expectations above need the point; the stored "3.14159" is now
    // shown as "3,14".
    numfmt::SeparatorGuard comma(',');
    EXPECT_EQ(MainGridGetCellData(d, A, R1, 2), "3,14");
}

// Zero gets a square while an empty cell gets none, so the two must not be merged. The last case
// is all digits and is still refused.
TEST(GridDisplay, BinarySquaresForNumbersOnly)
{
    struct Case {
        const char *cell;
        bool square;
        double value;
    } cases[] = {{"1", true, 1},   {"0.5", true, 0.5}, {"-2", true, -2}, {"0", true, 0},
                 {"", false, 0},   {"abc", false, 0},  {"?", false, 0},  {"2147483647", false, 0}};
    for (const Case &c : cases) {
        // No case expects -99, so a call that returned true without setting the value would fail.
        double v = -99;
        EXPECT_EQ(binaryCellValue(c.cell, v), c.square) << c.cell;
        if (c.square) {
            EXPECT_EQ(v, c.value) << c.cell;
        }
    }
}

TEST(GridDisplay, ColumnTypePictures)
{
    EXPECT_EQ(columnTypePicture("Group"), "g_blue");
    EXPECT_EQ(columnTypePicture("Ordinal"), "o_blue");
    EXPECT_EQ(columnTypePicture("Nominal"), "n_blue");
    EXPECT_EQ(columnTypePicture("Binary"), "b_blue");
    EXPECT_EQ(columnTypePicture("String"), "s_blue");
    EXPECT_EQ(columnTypePicture("-"), "");
    // Type names are matched with their case: "group" gets no picture.
    EXPECT_EQ(columnTypePicture("group"), "");
}

TEST(GridSort, NumbersByValueAndTextsByCharacterCode)
{
    QStringList values = {"10", "9", "abc", "?", "1,5"};
    // The sort needs a consistent order, so numbers come before texts: 1.5, 9, 10, then "?" before
    // "abc" by character code. Compared as texts, "10" would precede "9".
    std::sort(values.begin(), values.end(),
              [](const QString &a, const QString &b) { return MainGridCustomCompare(a, b) < 0; });
    EXPECT_EQ(values, (QStringList{"1,5", "9", "10", "?", "abc"}));
    EXPECT_EQ(MainGridCustomCompare("2.0", "2"), 0);
    EXPECT_EQ(MainGridCustomCompare("abc", "abc"), 0);
    // As texts, "a" would sort after "2"; the negative result shows that the reading as a number
    // comes first.
    EXPECT_EQ(MainGridCustomCompare("a", "2"), -1); // "a" reads as the nucleotide code 1
}

TEST(GridEdit, ColourCellsTakeTheColoursTextFormAndEditsAreUndoable)
{
    TmainData d;
    MainGridCellEditDone(d, 1, R1, QStringLiteral("red"));
    EXPECT_EQ(d.MainGrid.cell(1, R1), "Red");
    // An unknown colour falls back to "Black", which this cell already holds, so no undo state is
    // added.
    MainGridCellEditDone(d, 1, R1 + 1, QStringLiteral("not a colour"));
    EXPECT_EQ(d.MainGrid.cell(1, R1 + 1), "Black");
    MainGridCellEditDone(d, A, R1, QStringLiteral("7"));
    EXPECT_TRUE(d.dirtyflag);
    EXPECT_EQ(d.undostatelist.size(), 3u); // start-up, "Red", "7" ("Black" changed nothing)
    d.undo();
    EXPECT_EQ(d.MainGrid.cell(A, R1), "");
    d.redo();
    EXPECT_EQ(d.MainGrid.cell(A, R1), "7");
}

TEST(GridClicks, HeadersPickColumnsAndRowsAndCtrlAddsMore)
{
    TmainData d;
    GridModel &g = d.MainGrid;
    MainGridFixedCellClick(g, A + 1, 0, false);
    EXPECT_EQ(g.selectionMode(), SelectionMode::DisjunctColumns);
    EXPECT_TRUE(g.columnSelected(A + 1));
    MainGridFixedCellClick(g, A + 3, 0, true);
    EXPECT_TRUE(g.columnSelected(A + 1));
    EXPECT_TRUE(g.columnSelected(A + 3));
    EXPECT_FALSE(g.columnSelected(A + 2));
    // Ctrl on a column already picked takes it out again and leaves the other picks alone.
    MainGridFixedCellClick(g, A + 1, 0, true);
    EXPECT_FALSE(g.columnSelected(A + 1));
    // A plain click picks that column alone.
    MainGridFixedCellClick(g, A, 0, false);
    EXPECT_TRUE(g.columnSelected(A));
    EXPECT_FALSE(g.columnSelected(A + 3));

    // A row header while columns are picked switches to picking rows.
    MainGridFixedCellClick(g, 0, R1 + 4, false);
    EXPECT_EQ(g.selectionMode(), SelectionMode::DisjunctRows);
    EXPECT_TRUE(g.rowSelected(R1 + 4));
    EXPECT_FALSE(g.columnSelected(A));
    // The pick runs from the row already picked to the new one and includes the row between them.
    extendHeaderPick(g, R1 + 4, R1 + 6, false);
    EXPECT_TRUE(g.rowSelected(R1 + 5));
    EXPECT_TRUE(g.rowSelected(R1 + 6));

    // In the drag mode a header click picks nothing.
    g.setSelectionMode(SelectionMode::None);
    MainGridFixedCellClick(g, A, 0, false);
    EXPECT_EQ(g.selectionMode(), SelectionMode::None);
    EXPECT_FALSE(g.columnSelected(A));
}

TEST(GridDrag, ColumnDroppedOnAnotherMovesInFrontOfIt)
{
    TmainData d;
    GridModel &g = d.MainGrid;
    for (int c = A; c <= A + 5; ++c)
        g.setCell(c, R1, QStringLiteral("x"));
    g.setCell(A + 4, R1, QStringLiteral("e1"));
    g.setCell(A + 4, 1, QStringLiteral("Group"));
    // E leaves grid column A + 4 and takes B's place at A + 1; B, C and D each shift one to the
    // right, and F stays.
    ASSERT_TRUE(MainGridBeforeColumnDrop(d, A + 4, A + 1)); // E onto B
    EXPECT_EQ(columnNames(d, A, A + 5), (QStringList{"A", "E", "B", "C", "D", "F"}));
    EXPECT_EQ(g.cell(A + 1, R1), "e1");
    EXPECT_EQ(g.cell(A + 1, 1), "Group");
    EXPECT_EQ(g.colCount(), 30);
    EXPECT_TRUE(d.dirtyflag);

    // The target counts before the move: C stands at A + 3, but once A is taken out C slides to A
    // + 2, so A lands there, directly in front of C.
    ASSERT_TRUE(MainGridBeforeColumnDrop(d, A, A + 3)); // A onto C
    EXPECT_EQ(columnNames(d, A, A + 5), (QStringList{"E", "B", "A", "C", "D", "F"}));

    // Drops onto the attribute columns, onto itself or next to itself change nothing.
    EXPECT_FALSE(MainGridBeforeColumnDrop(d, A + 2, 2));
    EXPECT_FALSE(MainGridBeforeColumnDrop(d, A + 2, A + 2));
    // The dragged column already stands directly in front of this target, so the move would have
    // no effect.
    EXPECT_FALSE(MainGridBeforeColumnDrop(d, A + 2, A + 3));
    EXPECT_EQ(columnNames(d, A, A + 2), (QStringList{"E", "B", "A"}));

    // One undo takes back the move of A, which shows that the three refused drops left no undo
    // state behind.
    d.undo();
    EXPECT_EQ(columnNames(d, A, A + 5), (QStringList{"A", "E", "B", "C", "D", "F"}));
}

TEST(GridDrag, RowsMoveBelowTheAttributeRowsOnly)
{
    TmainData d;
    GridModel &g = d.MainGrid;
    for (int k = 0; k < 4; ++k)
        g.setCell(A, R1 + k, QString::number(k + 1));
    ASSERT_TRUE(moveRowByDrag(d, R1 + 3, R1)); // row 4 to the top
    EXPECT_EQ(g.cell(A, R1), "4");
    EXPECT_EQ(g.cell(3, R1), "4"); // the row's name travels with it
    EXPECT_EQ(g.cell(A, R1 + 1), "1");
    // The same rule as for columns: dropping at R1 + 4 puts the row at R1 + 3, because its old
    // place above closes up.
    ASSERT_TRUE(moveRowByDrag(d, R1, R1 + 4)); // back in front of row 5
    EXPECT_EQ(g.cell(A, R1 + 3), "4");
    // An attribute row is refused both as the row dragged and as the target.
    EXPECT_FALSE(moveRowByDrag(d, 2, R1 + 2)); // the column-name row stays
    EXPECT_FALSE(moveRowByDrag(d, R1 + 2, 2));
    EXPECT_EQ(g.cell(A, 2), "A");
}

} // namespace gridevents_test
