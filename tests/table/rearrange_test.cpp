/*
 * Runs the commands that rearrange a whole table against small tables and compares cells, names,
 * grid size and messages with worked-out results. A typical test fills the grid, stores it as a
 * freshly loaded state, takes an UndoCheck, runs the command and then lets the check undo and redo
 * it, or confirm that nothing changed. The order matters: UndoCheck remembers the table and the
 * undo position at its construction, so it must come after the setup and before the command.
 * Answers to questions are queued in testsupport::modal() before the command that asks, and what
 * was asked or refused is read back through messages().
 */
#include "table/rearrangeCommands.h"
#include "tabletest.h"

#include <algorithm>
#include <functional>

namespace rearrange_test {

using namespace tabletest;

namespace {

// Grid column 3 holds the row names, beside the colour in column 1 and the symbol in column 2.
// Data starts at grid column 4 and grid row 3, so names[0] goes to cell (3, 3).
void nameRows(TmainData &d, const QStringList &names)
{
    for (int i = 0; i < names.size(); ++i)
        d.MainGrid.setCell(3, row(i + 1), names[i]);
}

// Grid row 2 holds the column names and grid row 1 the column types. Both ends of the range count,
// in data columns from 1, so (1, 2) reads grid columns 4 and 5.
QStringList columnNames(const TmainData &d, int c1, int c2)
{
    QStringList out;
    for (int c = c1; c <= c2; ++c)
        out << d.MainGrid.cell(col(c), 2);
    return out;
}

QStringList rowNames(const TmainData &d, int r1, int r2)
{
    QStringList out;
    for (int r = r1; r <= r2; ++r)
        out << d.MainGrid.cell(3, row(r));
    return out;
}

} // namespace

// Rows and columns change places together with their names: the value in data row r, column c
// moves to row c, column r. The 2 x 3 block becomes 3 x 2, and one spare row and column are added.
TEST(Transpose, TwoByThreeBlock)
{
    TmainData d;
    putRows(d, 1, {{"1", "2", "3"}, {"4", "5", "6"}});
    nameRows(d, {"r1", "r2"});
    // A column type, a colour and a symbol that differ from the defaults are set here, so that the
    // loops at the end can show that transposing does not carry them over.
    d.MainGrid.setCell(col(2), 1, QStringLiteral("Group"));
    d.MainGrid.setCell(1, row(2), QStringLiteral("Red"));
    d.MainGrid.setCell(2, row(2), QStringLiteral("Star"));
    // Stored after the last change to the cells, so that the one undo step of the command leads
    // back to this state, types and colours included.
    saveAsLoaded(d);
    UndoCheck check(d);
    transposeTable(d);
    const GridModel &g = d.MainGrid;
    // 3 leading rows + 3 data rows + 1 spare make 7, and 4 leading columns + 2 data columns + 1
    // spare make 7 as well.
    EXPECT_EQ(g.rowCount(), 7);
    EXPECT_EQ(g.colCount(), 7);
    // The old column names A, B, C are now row names, and the spare row is named by its own
    // number, 4.
    EXPECT_EQ(rowNames(d, 1, 4), (QStringList{"A", "B", "C", "4"}));
    EXPECT_EQ(columnNames(d, 1, 2), (QStringList{"r1", "r2"}));
    EXPECT_EQ(dataRow(d, 1, 1, 3), (QStringList{"1", "4", ""}));
    EXPECT_EQ(dataRow(d, 2, 1, 3), (QStringList{"2", "5", ""}));
    EXPECT_EQ(dataRow(d, 3, 1, 3), (QStringList{"3", "6", ""}));
    EXPECT_EQ(dataRow(d, 4, 1, 3), (QStringList{"", "", ""}));
    for (int c = 4; c < g.colCount(); ++c)
        EXPECT_EQ(g.cell(c, 1), "-");
    for (int r = 3; r < g.rowCount(); ++r) {
        EXPECT_EQ(g.cell(1, r), "Black");
        EXPECT_EQ(g.cell(2, r), "Dot");
    }
    check.verify();
}

// The spare row and column do not pile up. The first call gives 3 x 2 values in 4 data rows and 3
// data columns, the second 2 x 3 values in 3 data rows and 4 data columns, again one more of each
// than the values need.
TEST(Transpose, TwiceAddsASpareRowAndColumnEachTime)
{
    TmainData d;
    load(d, {{"1", "2", "3"}, {"4", "5", "6"}});
    transposeTable(d);
    transposeTable(d);
    EXPECT_EQ(d.MainGrid.rowCount(), 3 + 2 + 1);
    EXPECT_EQ(d.MainGrid.colCount(), 4 + 3 + 1);
    EXPECT_EQ(dataRow(d, 1, 1, 4), (QStringList{"1", "2", "3", ""}));
    EXPECT_EQ(dataRow(d, 2, 1, 4), (QStringList{"4", "5", "6", ""}));
    EXPECT_EQ(columnNames(d, 1, 3), (QStringList{"A", "B", "C"}));
}

// One check covers five commands in a row, so a single undo state stored by one of them, or a
// dirtyflag left set, fails the test.
TEST(Transpose, EmptyTableIsLeftAlone)
{
    TmainData d;
    UndoCheck check(d);
    transposeTable(d);
    groupedColumnsToMultivar(d, 2);
    groupedRowsToMultivar(d, 2);
    observationsToContingency(d);
    valuePairsToMatrix(d);
    check.verifyUnchanged();
}

// Each group of columns becomes a row, and the source rows stand side by side in it. Counting from
// 0, the value at row r, column c goes to row c / 3, column 3r + c % 3: b5 at (1, 4) goes to row
// 1, column 4, the fifth cell of the second row.
TEST(GroupedColumns, SixColumnsInGroupsOfThree)
{
    TmainData d;
    load(d, {{"a1", "a2", "a3", "a4", "a5", "a6"}, {"b1", "b2", "b3", "b4", "b5", "b6"}});
    // The Command variant asks for the group size, so the answer must be queued before the call.
    // The variant without the suffix takes the size as an argument.
    testsupport::modal().pushText("3");
    UndoCheck check(d);
    groupedColumnsToMultivarCommand(d);
    EXPECT_EQ(dataRow(d, 1, 1, 6), (QStringList{"a1", "a2", "a3", "b1", "b2", "b3"}));
    EXPECT_EQ(dataRow(d, 2, 1, 6), (QStringList{"a4", "a5", "a6", "b4", "b5", "b6"}));
    EXPECT_EQ(d.MainGrid.colCount(), 30);
    check.verify();
}

// Columns (rows) after the last whole group would be dropped: the command
// names them and asks, and keeping the table is the default.
TEST(Grouping, DataAfterTheLastWholeGroupIsDroppedOnlyWhenAgreed)
{
    TmainData d;
    load(d, {{"1", "2", "3", "4", "5", "6", "7"}});
    UndoCheck kept(d);
    testsupport::modal().pushText("No");
    // 7 columns hold two whole groups of 3 and leave 7 % 3 = 1 column over, the seventh, G.
    groupedColumnsToMultivar(d, 3);
    EXPECT_EQ(messages(), QStringList{"1 data column after the last whole group of 3 would be dropped: G.\nGo on?"});
    kept.verifyUnchanged();

    testsupport::modal().pushText("Yes");
    groupedColumnsToMultivar(d, 3);
    EXPECT_EQ(dataRow(d, 1, 1, 4), (QStringList{"1", "2", "3", ""}));
    EXPECT_EQ(dataRow(d, 2, 1, 4), (QStringList{"4", "5", "6", ""}));
    // The third row stays empty across all seven columns: the 7 of column G is gone and was not
    // put into a partly filled group.
    EXPECT_EQ(dataRow(d, 3, 1, 7), (QStringList{"", "", "", "", "", "", ""}));

    TmainData e;
    load(e, {{"1", "2"}, {"3", "4"}, {"5", "6"}, {"7", "8"}, {"9", "10"}});
    // messages() gathers the texts of the whole test, so the question asked for d must be cleared
    // before those for e are compared.
    testsupport::modal().clear();
    UndoCheck keptRows(e);
    testsupport::modal().pushText("No");
    groupedRowsToMultivar(e, 2);
    EXPECT_EQ(messages(), QStringList{"1 data row after the last whole group of 2 would be dropped: 5.\nGo on?"});
    keptRows.verifyUnchanged();
    testsupport::modal().pushText("Yes");
    groupedRowsToMultivar(e, 2);
    EXPECT_EQ(dataRow(e, 2, 1, 4), (QStringList{"5", "6", "7", "8"}));
    // Five rows in pairs give two result rows. The old rows below them are blanked, among them row
    // 5 with the 9 and 10 that were given up.
    EXPECT_EQ(column(e, 1, 3, 5), (QStringList{"", "", ""}));
}

TEST(GroupedColumns, LengthensTheTableWithDefaultRows)
{
    TmainData d;
    // 4 grid rows leave room for one data row. Four groups of one column need four, so the grid
    // must grow to 3 + 4 = 7 rows.
    d.MainGrid.setRowCount(4);
    d.MainGrid.setColCount(8);
    load(d, {{"1", "2", "3", "4"}});
    groupedColumnsToMultivar(d, 1);
    ASSERT_EQ(d.MainGrid.rowCount(), 7);
    EXPECT_EQ(column(d, 1, 1, 4), (QStringList{"1", "2", "3", "4"}));
    // The added rows are filled in like those of a new table, with a colour, a symbol and their
    // number as the name.
    EXPECT_EQ(d.MainGrid.cell(1, row(4)), "Black");
    EXPECT_EQ(d.MainGrid.cell(2, row(4)), "Dot");
    EXPECT_EQ(d.MainGrid.cell(3, row(4)), "4");
}

TEST(GroupedRows, WidensTheTableWithDefaultColumns)
{
    TmainData d;
    // 8 grid columns hold just the 4 data columns. Two rows of 4 values side by side need 8 data
    // columns, so the grid grows to 4 + 8 = 12.
    d.MainGrid.setColCount(8);
    load(d, {{"1", "2", "3", "4"}, {"5", "6", "7", "8"}});
    groupedRowsToMultivar(d, 2);
    ASSERT_EQ(d.MainGrid.colCount(), 12);
    EXPECT_EQ(dataRow(d, 1, 1, 8), (QStringList{"1", "2", "3", "4", "5", "6", "7", "8"}));
    EXPECT_EQ(d.MainGrid.cell(col(8), 1), "-");
    // An added column is named by its grid index, col(8) = 4 + 8 - 1 = 11, while a column that was
    // there before keeps its letter, such as D.
    EXPECT_EQ(d.MainGrid.cell(col(8), 2), QString::number(col(8)));
    EXPECT_EQ(d.MainGrid.cell(col(4), 2), "D");
}

// Each group of rows becomes one row. Counting from 0, the value at row r, column c goes to row r
// / 2, column 2(r % 2) + c: the 7 at (3, 0) goes to row 1, column 2.
TEST(GroupedRows, FourRowsInGroupsOfTwo)
{
    TmainData d;
    load(d, {{"1", "2"}, {"3", "4"}, {"5", "6"}, {"7", "8"}});
    testsupport::modal().pushText("2");
    UndoCheck check(d);
    groupedRowsToMultivarCommand(d);
    EXPECT_EQ(dataRow(d, 1, 1, 4), (QStringList{"1", "2", "3", "4"}));
    EXPECT_EQ(dataRow(d, 2, 1, 4), (QStringList{"5", "6", "7", "8"}));
    EXPECT_EQ(column(d, 1, 3, 4), (QStringList{"", ""}));
    check.verify();
}

TEST(Grouping, CountsThatAreNotWholeNumbersOfAtLeastOneChangeNothing)
{
    TmainData d;
    load(d, {{"1", "2"}, {"3", "4"}});
    UndoCheck check(d);
    for (const char *count : {"abc", "0", "-2", "Cancel", ""}) {
        // The answer is queued once for each command, as both ask for a count of their own. Bad
        // counts are dropped without a message, which the check after the loop relies on.
        testsupport::modal().pushText(count);
        groupedColumnsToMultivarCommand(d);
        testsupport::modal().pushText(count);
        groupedRowsToMultivarCommand(d);
    }
    EXPECT_TRUE(messages().isEmpty());
    check.verifyUnchanged();
}

// A group larger than the data would leave nothing: refused.
TEST(Grouping, NoWholeGroupIsRefused)
{
    TmainData d;
    load(d, {{"1", "2"}, {"3", "4"}, {"5", "6"}, {"7", "8"}, {"9", "10"}});
    UndoCheck check(d);
    groupedRowsToMultivar(d, 7);
    // The message counts the 2 columns that hold data, not the width of the grid, which is larger.
    groupedColumnsToMultivar(d, 1'000'000'000);
    EXPECT_EQ(messages(), (QStringList{"There are 5 data rows, too few for one group of 7",
                                       "There are 2 data columns, too few for one group of 1000000000"}));
    check.verifyUnchanged();
}

// Rows (a, x, 5), (a, y, 7), (b, x, 2).
class CategoryPairs : public testing::Test {
protected:
    // Runs before each test of the fixture on a new table, so a test may add rows or columns. One
    // that changes the table and then checks undo() must store it again first.
    void SetUp() override { load(d, {{"a", "x", "5"}, {"a", "y", "7"}, {"b", "x", "2"}}); }
    TmainData d;
};

// Column 1 gives the rows, column 2 the columns and column 3 the values, with categories in order
// of first appearance. No row has the pair (b, y), so its cell is the missing value "?", not 0.
// The grid is cut to fit, 3 + 2 rows and 4 + 2 columns, with no spare ones.
TEST_F(CategoryPairs, ObservationsToContingencyTable)
{
    UndoCheck check(d);
    observationsToContingency(d);
    EXPECT_EQ(d.MainGrid.rowCount(), 5);
    EXPECT_EQ(d.MainGrid.colCount(), 6);
    EXPECT_EQ(rowNames(d, 1, 2), (QStringList{"a", "b"}));
    EXPECT_EQ(columnNames(d, 1, 2), (QStringList{"x", "y"}));
    EXPECT_EQ(dataRow(d, 1, 1, 2), (QStringList{"5", "7"}));
    EXPECT_EQ(dataRow(d, 2, 1, 2), (QStringList{"2", "?"}));
    EXPECT_EQ(d.MainGrid.cell(col(2), 1), "-");
    EXPECT_EQ(d.MainGrid.cell(1, row(2)), "Black");
    check.verify();
}

// Counts how often each pair occurs, so the absent pair (b, y) is a true 0 here. The values of
// column C play no part, which is why the command asks before it drops them.
TEST_F(CategoryPairs, ValuePairsToMatrix)
{
    UndoCheck check(d);
    testsupport::modal().pushText("Yes"); // the values of column C go
    valuePairsToMatrix(d);
    EXPECT_EQ(rowNames(d, 1, 2), (QStringList{"a", "b"}));
    EXPECT_EQ(columnNames(d, 1, 2), (QStringList{"x", "y"}));
    EXPECT_EQ(dataRow(d, 1, 1, 2), (QStringList{"1", "1"}));
    EXPECT_EQ(dataRow(d, 2, 1, 2), (QStringList{"1", "0"}));
    check.verify();
}

// A table of one data column, as an earlier command may leave it: the
// missing second column reads as empty categories.
TEST(CategoryPairsOneColumn, MissingColumnReadsEmpty)
{
    TmainData d;
    load(d, {{"a"}, {"b"}, {"a"}});
    // 4 leading columns and one data column: data column 2 is not just blank but outside the grid.
    // Both "a" rows then fall on the pair (a, empty), which gives the count 2.
    d.MainGrid.setColCount(5);
    valuePairsToMatrix(d);
    EXPECT_EQ(rowNames(d, 1, 2), (QStringList{"a", "b"}));
    EXPECT_EQ(dataRow(d, 1, 1, 1), (QStringList{"2"}));
    EXPECT_EQ(dataRow(d, 2, 1, 1), (QStringList{"1"}));
}

TEST_F(CategoryPairs, CategoriesAreExactTextsAndEmptyIsOne)
{
    // "A" and "X" differ from "a" and "x" in case alone and still get a row and a column of their
    // own. The empty text counts as a category too, third among the rows because it first appears
    // in row 4.
    putRows(d, 4, {{"", "X", "9"}, {"A", "x", "8"}});
    observationsToContingency(d);
    EXPECT_EQ(rowNames(d, 1, 4), (QStringList{"a", "b", "", "A"}));
    EXPECT_EQ(columnNames(d, 1, 3), (QStringList{"x", "y", "X"}));
    EXPECT_EQ(dataRow(d, 3, 1, 3), (QStringList{"?", "?", "9"}));
    EXPECT_EQ(dataRow(d, 4, 1, 3), (QStringList{"8", "?", "?"}));
}

// A pair of categories holds one value: rows that repeat a pair are named
// and the table is left as it was, not one value kept per pair.
TEST_F(CategoryPairs, RepeatedPairsAreRefused)
{
    // Rows 4 and 6 repeat the pair of row 1, and row 5 that of row 3. Each repeating row is
    // counted, so (a, x) is listed twice.
    putRows(d, 4, {{"a", "x", "8"}, {"b", "x", "1"}, {"a", "x", "3"}});
    UndoCheck check(d);
    observationsToContingency(d);
    EXPECT_EQ(messages(), QStringList{"A pair of categories holds one value, but 3 rows repeat the pair of an earlier "
                                      "row: 4 (a, x), 5 (b, x), 6 (a, x)"});
    check.verifyUnchanged();
}

// The table: 1,200 observations in 3 x 3 categories.
TEST(CategoryPairsLarge, ManyRepeatedPairsAreCountedAndTheFirstNamed)
{
    TmainData d;
    // row() gives an index, so the count needed to hold data row 1200 is one more: 1202 + 1 =
    // 1203.
    d.MainGrid.setRowCount(row(1200) + 1);
    for (int i = 1; i <= 1200; ++i) {
        d.MainGrid.setCell(col(1), row(i), QStringLiteral("r%1").arg(i % 3));
        // i % 3 and i / 3 % 3 run through all nine pairs in rows 1 to 9 and start again at row 9 +
        // 1 = 10. That leaves 1200 - 9 = 1191 repeats, of which five are named and 1186 counted.
        d.MainGrid.setCell(col(2), row(i), QStringLiteral("c%1").arg(i / 3 % 3));
        d.MainGrid.setCell(col(3), row(i), QString::number(i));
    }
    saveAsLoaded(d);
    const TableImage before = image(d);
    observationsToContingency(d);
    EXPECT_EQ(messages(), QStringList{"A pair of categories holds one value, but 1191 rows repeat the pair of an "
                                      "earlier row: 10 (r1, c0), 11 (r2, c0), 12 (r0, c1), 13 (r1, c1), 14 (r2, "
                                      "c1) and 1186 more"});
    EXPECT_TRUE(image(d) == before);
}

// Both commands replace the table: columns they do not use would be lost.
TEST_F(CategoryPairs, ColumnsNotUsedAreDroppedOnlyWhenAgreed)
{
    // Column 5 is filled and column 4 left blank, so the questions below also show that an empty
    // unused column is not listed as a loss.
    put(d, 5, 2, "note");
    d.MainGrid.setCell(col(5), 2, QStringLiteral("remark"));
    saveAsLoaded(d);
    UndoCheck check(d);
    testsupport::modal().pushText("No");
    observationsToContingency(d);
    testsupport::modal().pushText("No");
    valuePairsToMatrix(d);
    // The commands use different columns: the contingency table needs A to C and would lose just
    // "remark", while the pair matrix needs A and B and would lose C as well.
    EXPECT_EQ(messages(), (QStringList{"1 column not used here would be dropped: remark.\nGo on?",
                                       "2 columns not used here would be dropped: C, remark.\nGo on?"}));
    check.verifyUnchanged();
    testsupport::modal().pushText("Yes");
    observationsToContingency(d);
    EXPECT_EQ(dataRow(d, 1, 1, 2), (QStringList{"5", "7"}));
}

// The rows of each group move up into a block of columns of their own, blocks in order of first
// appearance and "?" treated as a group. Group a has rows 1 and 3, so len (a) reads 1, 3. Shorter
// blocks are padded with empty cells, and the missing value in wid (a) is also written as empty.
TEST(StackGroups, GroupsGoToBlocksOfColumns)
{
    TmainData d;
    load(d, {{"a", "1", "10"}, {"b", "2", "20"}, {"a", "3", "?"}, {"b", "4", "40"}, {"?", "5", "50"}});
    // The type "Group" in grid row 1 is what makes column 1 the grouping column. It must be set
    // before saveAsLoaded(), or undo would not bring it back.
    d.MainGrid.setCell(col(1), 1, QStringLiteral("Group"));
    d.MainGrid.setCell(col(2), 2, QStringLiteral("len"));
    d.MainGrid.setCell(col(3), 2, QStringLiteral("wid"));
    saveAsLoaded(d);
    selectCells(d, 1, 1, 3, 5);
    UndoCheck check(d);
    stackGroupedRows(d);
    EXPECT_EQ(columnNames(d, 1, 6), (QStringList{"len (a)", "wid (a)", "len (b)", "wid (b)", "len (?)", "wid (?)"}));
    EXPECT_EQ(dataRow(d, 1, 1, 7), (QStringList{"1", "10", "2", "20", "5", "50", ""}));
    EXPECT_EQ(dataRow(d, 2, 1, 6), (QStringList{"3", "", "4", "40", "", ""}));
    EXPECT_EQ(dataRow(d, 3, 1, 6), (QStringList{"", "", "", "", "", ""}));
    EXPECT_EQ(d.MainGrid.cell(col(1), 1), "-");
    // The 3 selected columns give way to 2 value columns for each of 3 groups, so the table of 30
    // columns becomes 30 - 3 + 6 = 33 wide.
    EXPECT_EQ(d.MainGrid.colCount(), 30 - 3 + 6);
    check.verify();
}

// A group column g, v and w, with g and v selected. The row of group "?"
// gets a block of its own and the new columns have names of their own. The
// column not selected would no longer stand beside the rows it was measured
// with (row 2 would pair v = 3 with w = 20): the command asks, No (the
// default) keeps the table, and Yes empties it.
TEST(StackGroups, ColumnsNotSelectedAreEmptiedOnlyWhenAgreed)
{
    TmainData d;
    load(d, {{"a", "1", "10"}, {"b", "2", "20"}, {"a", "3", "30"}, {"?", "4", "40"}, {"b", "5", "50"}});
    d.MainGrid.setCell(col(1), 1, QStringLiteral("Group"));
    d.MainGrid.setCell(col(1), 2, QStringLiteral("g"));
    d.MainGrid.setCell(col(2), 2, QStringLiteral("v"));
    d.MainGrid.setCell(col(3), 2, QStringLiteral("w"));
    saveAsLoaded(d);
    selectCells(d, 1, 1, 2, 5);
    UndoCheck check(d);
    testsupport::modal().pushText("No");
    stackGroupedRows(d);
    const QString question = "1 column not selected would be emptied, as the stacked rows no longer match the rows "
                             "there: w.\nGo on?";
    EXPECT_EQ(messages(), QStringList{question});
    check.verifyUnchanged();

    // The same question is asked again on the second run. Clearing the messages lets it be
    // compared on its own.
    testsupport::modal().clear();
    testsupport::modal().pushText("Yes");
    stackGroupedRows(d);
    EXPECT_EQ(messages(), QStringList{question});
    // Three new columns replace two selected ones, so w moves from data column 3 to 4. It keeps
    // its name but loses its values.
    EXPECT_EQ(columnNames(d, 1, 4), (QStringList{"v (a)", "v (b)", "v (?)", "w"}));
    EXPECT_EQ(column(d, 1, 1, 3), (QStringList{"1", "3", ""}));
    EXPECT_EQ(column(d, 2, 1, 3), (QStringList{"2", "5", ""}));
    EXPECT_EQ(column(d, 3, 1, 2), (QStringList{"4", ""}));
    EXPECT_EQ(column(d, 4, 1, 5), (QStringList{"", "", "", "", ""}));
}

// Cells of the selected columns outside the selected rows would go with
// the columns: the command says how many and asks.
TEST(StackGroups, CellsOutsideTheSelectedRowsAreDroppedOnlyWhenAgreed)
{
    TmainData d;
    load(d, {{"1"}, {"2"}, {"3"}});
    // Data row 3 is left out of the selection, so its cell, the 3 in column A, is the one the
    // question counts.
    selectCells(d, 1, 1, 1, 2);
    UndoCheck check(d);
    testsupport::modal().pushText("No");
    stackGroupedRows(d);
    EXPECT_EQ(messages(), QStringList{"1 cell outside the selected rows would be dropped, in A.\nGo on?"});
    check.verifyUnchanged();
}

TEST(StackGroups, WithoutGroupColumnAllRowsFormOneBlock)
{
    TmainData d;
    load(d, {{"x", "1,5"}, {"y", "2"}, {"z", "1e20"}});
    selectCells(d, 2, 1, 2, 3);
    testsupport::modal().pushText("Yes");
    stackGroupedRows(d);
    // Stacked values are read as numbers and written anew: the decimal comma becomes a point and
    // 1e20 becomes 1E20.
    EXPECT_EQ(column(d, 1, 1, 3), (QStringList{"1.5", "2", "1E20"}));
    // With a single block the column keeps its plain name, without a group in brackets. The block
    // goes to the front, so B now stands before A.
    EXPECT_EQ(columnNames(d, 1, 2), (QStringList{"B", "A"}));
    EXPECT_EQ(column(d, 2, 1, 3), (QStringList{"", "", ""})) << "the column not selected is emptied";
}

TEST(StackGroups, RefusedSelectionChangesNothing)
{
    TmainData d;
    load(d, {{"1", "abc"}});
    selectCells(d, 1, 1, 2, 1);
    UndoCheck check(d);
    stackGroupedRows(d);
    EXPECT_EQ(messages().size(), 1);
    check.verifyUnchanged();
}

TEST(Sort, NumbersByValueThenTextsMissingAndBlanksLast)
{
    TmainData d;
    load(d, {{"x", "10"}, {"y", "2"}, {"z", "?"}, {"w", ""}, {"v", "1"}});
    nameRows(d, {"n1", "n2", "n3", "n4", "n5"});
    saveAsLoaded(d);
    // The selection only picks the key, column 2. Whole rows move with it, including column 1 and
    // the row names.
    selectCells(d, 2, 1, 2, 5);
    UndoCheck check(d);
    sortRows(d, true);
    EXPECT_EQ(column(d, 2, 1, 5), (QStringList{"1", "2", "10", "?", ""}));
    EXPECT_EQ(column(d, 1, 1, 5), (QStringList{"v", "y", "x", "z", "w"}));
    EXPECT_EQ(rowNames(d, 1, 5), (QStringList{"n5", "n2", "n1", "n3", "n4"}));
    EXPECT_EQ(d.MainGrid.cell(0, row(1)), "1"); // the header column keeps the row numbers
    EXPECT_EQ(d.MainGrid.cell(col(2), 2), "B");
    EXPECT_EQ(d.MainGrid.cell(col(2), 1), "-");
    check.verify();

    sortRows(d, false);
    // Descending is not the ascending order reversed: "?" comes to the front, but the blank cell
    // stays last. verify() ends with a redo, so this sort starts from the ascending table.
    EXPECT_EQ(column(d, 2, 1, 5), (QStringList{"?", "10", "2", "1", ""}));
}

// Numbers go by value, so 9 comes before 10, although its character code is higher. The two rows
// with 9 keep their order, shown by 4 and 5 in column 2. Cells are moved as they are, so 1,5 is
// not rewritten as 1.5.
TEST(Sort, TextsByCharacterCodeAndEqualKeysKeepTheirOrder)
{
    TmainData d;
    load(d, {{"abc", "1"}, {"10", "2"}, {"?", "3"}, {"9", "4"}, {"9", "5"}, {"1,5", "6"}, {"a", "7"}});
    selectCells(d, 1, 1, 1, 7);
    sortRows(d, true);
    EXPECT_EQ(column(d, 1, 1, 7), (QStringList{"a", "1,5", "9", "9", "10", "?", "abc"}));
    EXPECT_EQ(column(d, 2, 3, 4), (QStringList{"4", "5"}));
}

TEST(Sort, InconsistentMixOfNumbersAndTextsKeepsEveryRow)
{
    TmainData d;
    QStringList values;
    for (int k = 0; k < 300; ++k)
        values << (k % 3 == 0 ? QString::number(k % 17) : k % 3 == 1 ? QStringLiteral("T") : QStringLiteral("%1x").arg(k % 7));
    d.MainGrid.setRowCount(values.size() + 3);
    for (int k = 0; k < values.size(); ++k)
        d.MainGrid.setCell(col(1), row(k + 1), values[k]);
    selectCells(d, 1, 1, 1, 1);
    sortRows(d, true);
    QStringList sorted = column(d, 1, 1, values.size());
    // Both lists are put into the same plain text order, so the test compares what the column
    // holds, not how it was sorted. A value lost or doubled by the sort would show up here.
    std::sort(values.begin(), values.end());
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, values);
}

TEST(Sort, SortColumnIsTheFirstSelectedColumnWithData)
{
    TmainData d;
    load(d, {{"2", "", "b"}, {"1", "", "a"}});
    // The mode is set first, as the selection then consists of whole columns and toggleColumn()
    // can add column 3 to it.
    d.MainGrid.setSelectionMode(SelectionMode::DisjunctColumns);
    d.MainGrid.selectRange({col(2), 0, col(2), d.MainGrid.rowCount() - 1});
    d.MainGrid.toggleColumn(col(3));
    sortRows(d, true);
    // Column 2 is selected but empty, so column 3 is the key, and a before b swaps the two rows.
    // With the blank column as the key they would have stayed in place.
    EXPECT_EQ(column(d, 1, 1, 2), (QStringList{"1", "2"}));
    EXPECT_EQ(column(d, 3, 1, 2), (QStringList{"a", "b"}));
}

TEST(Sort, NoSelectedDataSaysSo)
{
    TmainData d;
    UndoCheck check(d);
    sortRows(d, true);
    EXPECT_EQ(messages(), QStringList{"No data columns selected"});
    check.verifyUnchanged();
}

// A long table of distinct texts: as a table by its two categories, or
// folded into one row per group, it would outgrow memory. Each command says
// so and leaves the table as it was.
TEST(Rearrange, ResultTooLargeForMemoryIsRefused)
{
    // The texts are distinct, so a table by category would need 15000 x 15000 = 225 million cells.
    // One group of all rows would need 3 x 15000 = 45000 data columns, and groups of one column
    // 15000.
    constexpr int n = 15000;
    TmainData d;
    d.MainGrid.setRowCount(row(n) + 1);
    for (int i = 1; i <= n; ++i) {
        d.MainGrid.setCell(col(1), row(i), QStringLiteral("r%1").arg(i));
        d.MainGrid.setCell(col(2), row(i), QStringLiteral("c%1").arg(i));
        d.MainGrid.setCell(col(3), row(i), QString::number(i));
    }
    saveAsLoaded(d);
    const std::pair<const char *, std::function<void()>> commands[] = {
        {"observations to contingency", [&] { observationsToContingency(d); }},
        {"value pairs to matrix", [&] { valuePairsToMatrix(d); }},
        {"grouped rows, one group", [&] { groupedRowsToMultivar(d, n); }},
        {"grouped columns, one column a group", [&] { groupedColumnsToMultivar(d, 1); }},
    };
    for (const auto &[name, command] : commands) {
        SCOPED_TRACE(name);
        testsupport::modal().clear();
        UndoCheck check(d);
        command();
        // The refusal must be the sole message. For the pair matrix this also means that the size
        // is checked before the question about dropping column C is asked.
        EXPECT_EQ(messages(), QStringList{"The table would become too large"});
        check.verifyUnchanged();
    }
}

} // namespace rearrange_test
