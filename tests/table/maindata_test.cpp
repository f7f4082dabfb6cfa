/*
 * Checks the data table behind the main window: its default layout, the reading of numbers, the
 * bounds of filled cells and the readers that turn a selection into arrays or columns. The tests
 * write cells, select a range or pick columns, call a reader and compare its result with the
 * cells. getarray keeps values aligned by row, getcolumns lets each column start at its own first
 * value, and the group functions split values by label. Refusals show up as a false result and a
 * recorded message, so the order of calls decides the order of the expected messages.
 */
#include "table/maindata.h"
#include "numlib/random.h"
#include "platform/numberformat.h"
#include "testsupport.h"

#include <gtest/gtest.h>

namespace maindata_test {

namespace {

// Data cell (column c, row r) counted from 1, as the user sees them.
constexpr int col(int c) { return TmainData::FirstDataCol + c - 1; }
// Data row 1 is grid row 3 and data row 99 is grid row 101.
constexpr int row(int r) { return TmainData::FirstDataRow + r - 1; }

// The text goes in as given, which lets tests place unreadable values such as "abc".
void put(TmainData &d, int c, int r, const char *text) { d.MainGrid.setCell(col(c), row(r), QString::fromUtf8(text)); }

// Takes data positions counted from 1; both corners belong to the selection.
void selectCells(TmainData &d, int c1, int r1, int c2, int r2)
{
    d.MainGrid.setSelectionMode(SelectionMode::CellRange);
    d.MainGrid.selectRange({col(c1), row(r1), col(c2), row(r2)});
}

QStringList messages() { return testsupport::modal().messages(); }

} // namespace

TEST(DataTable, ResetGivesTheDefaultTable)
{
    TmainData d;
    const GridModel &g = d.MainGrid;
    // Three header and attribute rows plus 99 data rows; likewise 4 columns plus the 26 from A to
    // Z make 30.
    EXPECT_EQ(g.rowCount(), 102);
    EXPECT_EQ(g.colCount(), 30);
    EXPECT_EQ(g.cell(3, 3), "1");
    EXPECT_EQ(g.cell(3, 101), "99");
    EXPECT_EQ(g.cell(1, 50), "Black");
    EXPECT_EQ(g.cell(2, 50), "Dot");
    EXPECT_EQ(g.cell(4, 2), "A");
    EXPECT_EQ(g.cell(29, 2), "Z");
    EXPECT_EQ(g.cell(29, 1), "-");
    EXPECT_EQ(g.cell(1, 0), "Color");
    EXPECT_EQ(g.cell(0, 1), "Type");
    EXPECT_EQ(g.fixedCols(), 4);
    EXPECT_EQ(g.fixedRows(), 3);
    // Hidden attributes are kept at size zero, not removed: column 2 has no width yet still holds
    // "Dot".
    EXPECT_EQ(g.colWidth(2), 0);
    EXPECT_EQ(g.rowHeight(1), 0);
    EXPECT_EQ(g.selection().left, 4);
    EXPECT_EQ(g.selection().top, 3);
    EXPECT_FALSE(d.dirtyflag);
    // The start state is entry 0 of the undo list, so the list is never empty here and the
    // position points at it.
    EXPECT_EQ(d.undopt, 0);
    EXPECT_EQ(d.undostatelist.size(), 1u);
}

TEST(DataTable, AttributeColumnsShowAndHide)
{
    TmainData d;
    // Showing the attributes lowers the fixed columns from 4 to 1, so columns 1 to 3 act as
    // ordinary cells, and the search start moves with them.
    d.setRowAttributesShown(true);
    EXPECT_EQ(d.MainGrid.fixedCols(), 1);
    EXPECT_EQ(d.MainGrid.colWidth(1), 100);
    EXPECT_EQ(d.findstartcol, 1);
    d.setRowAttributesShown(false);
    EXPECT_EQ(d.MainGrid.fixedCols(), 4);
    EXPECT_EQ(d.MainGrid.colWidth(3), 0);
    EXPECT_EQ(d.findstartcol, 4);
    d.setColAttributesShown(true);
    EXPECT_EQ(d.MainGrid.fixedRows(), 1);
    EXPECT_EQ(d.MainGrid.rowHeight(2), 20);
    EXPECT_EQ(d.findstartrow, 1);
}

TEST(DataTable, ChangeCommasInBothLocales)
{
    // Spaces and tabs at the ends are cut, either separator becomes the current one, and other
    // text turns to capitals. A single nucleotide letter becomes its code: a 1, t or u 2, c 3, g
    // 4. "AT" has two letters and stays text.
    struct Case {
        const char *in;
        const char *point;
        const char *comma;
    } cases[] = {
        {" 2,5 ", "2.5", "2,5"}, {"1.5", "1.5", "1,5"}, {"a", "1", "1"}, {"A", "1", "1"}, {"t", "2", "2"},
        {"u", "2", "2"},         {"c", "3", "3"},       {"g", "4", "4"}, {"AT", "AT", "AT"}, {"abc", "ABC", "ABC"},
        {"\t?\t", "?", "?"},     {"1e5", "1E5", "1E5"},
    };
    for (char sep : {'.', ','}) {
        numfmt::SeparatorGuard guard(sep);
        for (const auto &c : cases) {
            QString s = QString::fromUtf8(c.in);
            TmainData::changecommas(s);
            EXPECT_EQ(s, QString::fromUtf8(sep == '.' ? c.point : c.comma)) << c.in;
        }
        double v = 0;
        // Reading accepts point and comma whichever separator is set, so data typed under one
        // locale still reads under the other.
        EXPECT_EQ(TmainData::readNumber(" 2,5 ", v), CellValue::Number);
        EXPECT_EQ(v, 2.5);
        EXPECT_EQ(TmainData::readNumber("2.5", v), CellValue::Number);
        EXPECT_EQ(v, 2.5);
        EXPECT_EQ(TmainData::readNumber("g", v), CellValue::Number);
        EXPECT_EQ(v, 4);
        // Invalid and Missing must stay apart: an unreadable text makes the selection readers
        // refuse, while "?" and an empty cell count as no value.
        EXPECT_EQ(TmainData::readNumber("AT", v), CellValue::Invalid);
        EXPECT_EQ(TmainData::readNumber(" ? ", v), CellValue::Missing);
        EXPECT_EQ(TmainData::readNumber("", v), CellValue::Missing);
    }
}

TEST(DataTable, ValidSymbol)
{
    // The match ignores case and returns the listed spelling; an empty name falls back to "Dot".
    EXPECT_EQ(TmainData::validsymbol("dot"), "Dot");
    EXPECT_EQ(TmainData::validsymbol("Image 3"), "Image 3");
    EXPECT_EQ(TmainData::validsymbol("Fill inv. tri"), "Fill inv. tri");
    EXPECT_EQ(TmainData::validsymbol(""), "Dot");
}

TEST(DataTable, BoundGrid)
{
    TmainData d;
    int maxrow = -1, maxcol = -1;
    d.boundgrid(maxrow, maxcol);
    // The default names, colours and symbols in the attribute cells do not count as data, so an
    // untouched table gives 0 for both.
    EXPECT_EQ(maxrow, 0);
    EXPECT_EQ(maxcol, 0);
    d.MainGrid.setCell(10, 5, QStringLiteral("1"));
    d.boundgrid(maxrow, maxcol);
    EXPECT_EQ(maxrow, 5);
    EXPECT_EQ(maxcol, 10);
    // Clearing the cell must let the bounds shrink. The two new cells then set one bound each: row
    // 40 comes from column 6, column 25 from row 4.
    d.MainGrid.setCell(10, 5, QString());
    d.MainGrid.setCell(6, 40, QStringLiteral("x"));
    d.MainGrid.setCell(25, 4, QStringLiteral("y"));
    d.boundgrid(maxrow, maxcol);
    EXPECT_EQ(maxrow, 40);
    EXPECT_EQ(maxcol, 25);
}

TEST(DataTable, BoundSelectedCountsColumnsWithValues)
{
    TmainData d;
    put(d, 1, 2, "1");
    put(d, 2, 4, "2");
    put(d, 4, 3, "3");
    selectCells(d, 1, 1, 4, 10);
    int top, bottom, left, right;
    // Column 3 is inside the range but empty, so the count is 3 while left and right still span 1
    // to 4. The rows shrink from 1-10 to 2-4, the first and last with a value.
    EXPECT_EQ(d.boundselected(top, bottom, left, right), 3);
    EXPECT_EQ(top, row(2));
    EXPECT_EQ(bottom, row(4));
    EXPECT_EQ(left, col(1));
    EXPECT_EQ(right, col(4));
    selectCells(d, 3, 1, 3, 10);
    // A selection without values is signalled by the count 0, which callers must test before using
    // the bounds.
    EXPECT_EQ(d.boundselected(top, bottom, left, right), 0);
}

// Columns B to D, data rows 1 to 8: B holds rows 1-5, C is empty, D rows 3-8.
class WorkedSelection : public testing::Test {
protected:
    void SetUp() override
    {
        for (int r = 1; r <= 5; ++r)
            put(d, 2, r, std::to_string(r).c_str());
        for (int r = 3; r <= 8; ++r)
            put(d, 4, r, std::to_string(10 * r).c_str());
        selectCells(d, 2, 1, 4, 8);
    }
    // Each test gets a fresh fixture, so changes to this table do not reach the next one.
    TmainData d;
};

TEST_F(WorkedSelection, GetColumns)
{
    TcolumnsP cols;
    ASSERT_TRUE(d.getcolumns(cols));
    // The empty column C is left out, so D is the second entry, though its colnum still gives its
    // place in the grid.
    ASSERT_EQ(cols->numcolumns, 2);
    EXPECT_EQ(cols->numrows, 8);
    EXPECT_EQ(cols->firstrow, row(1));
    EXPECT_EQ(cols->firstcol, col(2));
    const Tcolumn &b = cols->columnlist[0], &dd = cols->columnlist[1];
    EXPECT_EQ(b.name, "B");
    // firstrow is a grid row: B starts at data row 1, grid row 3, and D at data row 3, grid row 5.
    EXPECT_EQ(b.firstrow, 3);
    EXPECT_EQ(b.nall, 5);
    EXPECT_EQ(b.n, 5);
    EXPECT_EQ(b.vec[5], 5);
    EXPECT_EQ(dd.name, "D");
    EXPECT_EQ(dd.firstrow, 5);
    EXPECT_EQ(dd.nall, 6);
    EXPECT_EQ(dd.colnum, col(4));
    // vec counts from 1 at the column's own first value, not at the top of the selection: D's
    // first entry is 30, from data row 3.
    EXPECT_EQ(dd.vec[1], 30);
    EXPECT_EQ(cols->numgroups, 0);
    // Without group columns every row still belongs to one group named "All", so code that loops
    // over groups needs no special case.
    EXPECT_EQ(cols->group1names, QStringList{"All"});
    EXPECT_EQ(cols->group2nums[8], 1);
    // Mind the index bases: rownames starts at 0, rowcolors and the group numbers at 1.
    EXPECT_EQ(cols->rownames.size(), 8);
    EXPECT_EQ(cols->rowcolors[1], colors::Black);
    TmainData::freecolumns(cols);
    // Freeing also resets the caller's pointer to null.
    EXPECT_EQ(cols, nullptr);
}

TEST_F(WorkedSelection, GetArray)
{
    TmyarrayP a;
    ASSERT_TRUE(d.getarray(a, false));
    EXPECT_EQ(a->numrows, 8);
    EXPECT_EQ(a->numcolumns, 2);
    EXPECT_EQ(a->colnames, (QStringList{"B", "D"}));
    // arr is indexed by row, then column, both from 1, and datacolnums also counts from 1, but
    // colnames starts at 0.
    EXPECT_EQ(a->datacolnums[2], col(4));
    EXPECT_EQ(a->arr[1][1], 1);
    EXPECT_EQ(a->arr[5][1], 5);
    // The array is rectangular: B ends at row 5 and D begins at row 3, so the gaps hold
    // missingcode and rows stay aligned across columns.
    for (int r = 6; r <= 8; ++r)
        EXPECT_EQ(a->arr[r][1], missingcode);
    EXPECT_EQ(a->arr[1][2], missingcode);
    EXPECT_EQ(a->arr[2][2], missingcode);
    EXPECT_EQ(a->arr[3][2], 30);
    EXPECT_EQ(a->rownames.first(), "1");
    // An unused first group level counts as one group, while the third counts as none and has no
    // names.
    EXPECT_EQ(a->numgroups1, 1);
    EXPECT_EQ(a->numgroups3, 0);
    EXPECT_TRUE(a->group3names.isEmpty());
    TmainData::freearray(a);
    EXPECT_EQ(a, nullptr);
}

TEST(SelectionReaders, RefusalMessages)
{
    TmainData d;
    TmyarrayP a;
    TcolumnsP cols;
    // Default cells have no data, so both readers refuse before any value is read.
    selectCells(d, 1, 1, 2, 2);
    EXPECT_FALSE(d.getarray(a, false));
    EXPECT_FALSE(d.getcolumns(cols));

    put(d, 1, 3, "abc");
    selectCells(d, 1, 1, 1, 5);
    EXPECT_FALSE(d.getarray(a, false));
    EXPECT_FALSE(d.getcolumns(cols));

    // "?" is a legal missing value, so the cell itself is no error; the refusal comes from having
    // no number at all.
    put(d, 1, 3, "?");
    EXPECT_FALSE(d.getarray(a, false));
    EXPECT_FALSE(d.getcolumns(cols));
    // The second argument lets an array without any valid number through, with missingcode in its
    // cells.
    EXPECT_TRUE(d.getarray(a, true));
    EXPECT_EQ(a->arr[1][1], missingcode);

    // Messages come in pairs, getarray first and getcolumns second. The two readers word the empty
    // cases differently but report an unreadable cell alike, with data row and column name.
    EXPECT_EQ(messages(), (QStringList{"No data selected", "No data columns selected",
                                       "Invalid value \"abc\" in row 3 column A",
                                       "Invalid value \"abc\" in row 3 column A", "No valid data in array",
                                       "No valid data in column A"}));
    // Rows 1 to 5 were selected, but only row 3 has content, so the array shrinks to that one row.
    EXPECT_EQ(a->numrows, 1);
    EXPECT_EQ(cols, nullptr);
}

// A long selection is read in blocks of rows on the cores: the first
// unreadable cell in row order is still the one reported, silent reading
// counts every number of every block, and each row keeps its own symbol
// and colour where neighbours share theirs.
TEST(SelectionReaders, LongColumnsReadAsShortOnes)
{
    constexpr int n = 10000;
    TmainData d;
    // Row numbers start at 0, so the last data row needs a count one higher than its index.
    d.MainGrid.setRowCount(row(n) + 1);
    for (int r = 1; r <= n; ++r) {
        d.MainGrid.setCell(3, row(r), QString::number(r));
        // "Star" is a known symbol and "Stars" is not; both the unknown name and the empty cell
        // must come out as "Dot".
        d.MainGrid.setCell(2, row(r), r < 5000 ? QStringLiteral("Star") : r < 9000 ? QStringLiteral("Stars") : QString());
        // The colour changes every 1500 rows, so long runs share a colour and the changes fall at
        // many places in the selection.
        d.MainGrid.setCell(1, row(r), r % 3000 < 1500 ? QStringLiteral("Red") : QStringLiteral("Blue"));
        put(d, 1, r, std::to_string(r).c_str());
    }
    // The later bad cell, row 9000, must not be reported in place of row 6000, even if its block
    // is read sooner.
    put(d, 1, 9000, "abc");
    put(d, 1, 6000, "x?");
    put(d, 1, 7000, "");
    selectCells(d, 1, 1, 1, n);
    TcolumnsP cols;
    EXPECT_FALSE(d.getcolumns(cols));
    EXPECT_EQ(messages(), QStringList{"Invalid value \"x?\" in row 6000 column A"});
    // Silent reading turns unreadable cells into missing values instead of refusing.
    d.getcolumns_silent = true;
    ASSERT_TRUE(d.getcolumns(cols));
    const Tcolumn &c = cols->columnlist[0];
    // Rows 6000, 7000 and 9000 have no number: two are unreadable and one is empty.
    EXPECT_EQ(c.n, n - 3);
    EXPECT_EQ(c.vec[4321], 4321);
    EXPECT_EQ(c.vec[6000], missingcode);
    EXPECT_EQ(c.vec[n], n);
    // rowsymbols starts at 0, so entry 4998 is data row 4999, the last one with "Star".
    EXPECT_EQ(cols->rowsymbols[4998], "Star");
    EXPECT_EQ(cols->rowsymbols[4999], "Dot") << "no symbol of that name";
    EXPECT_EQ(cols->rowsymbols[n - 1], "Dot");
    // The rows sit on both sides of the changes: 1499 is red and 1500 blue, 2999 blue and 3000
    // red. The leading FF is full opacity.
    for (int r : {1, 1499, 1500, 2999, 3000, 4500, n}) // red and blue by name: FF0000 and 0000FF
        EXPECT_EQ(cols->rowcolors[r], r % 3000 < 1500 ? 0xFFFF0000u : 0xFF0000FFu) << r;
    EXPECT_EQ(cols->rownames[n - 1], QString::number(n));
}

TEST(SelectionReaders, GroupColumnLimits)
{
    TmainData d;
    for (int c = 1; c <= 7; ++c) {
        d.MainGrid.setCell(col(c), 1, QStringLiteral("Group"));
        put(d, c, 1, "a");
    }
    put(d, 8, 1, "1");
    TmyarrayP a;
    TcolumnsP cols;
    selectCells(d, 1, 1, 8, 1);
    EXPECT_FALSE(d.getarray(a, false));
    EXPECT_FALSE(d.getcolumns(cols));
    // Leaving out the first column brings the count to exactly six, the most getarray accepts,
    // with column 8 as the values.
    selectCells(d, 2, 1, 8, 1);
    EXPECT_TRUE(d.getarray(a, false));
    EXPECT_EQ(a->numgroups, 6);
    EXPECT_EQ(messages(), (QStringList{"Maximum six group columns allowed", "Maximum two group columns allowed"}));
}

TEST(SelectionReaders, GroupLabelsTextColumnsAndSilentMode)
{
    TmainData d;
    d.MainGrid.setCell(col(1), 1, QStringLiteral("Group"));
    d.MainGrid.setCell(col(3), 1, QStringLiteral("String"));
    // Labels are trimmed and compared without case, so " a " and "A" are one group under its first
    // spelling. An empty label is a group of its own, while "?" puts the row in no group.
    const char *groups[] = {" a ", "A", "", "?", "b"};
    const char *texts[] = {"x", "", "z", "w", "v"};
    for (int r = 1; r <= 5; ++r) {
        put(d, 1, r, groups[r - 1]);
        put(d, 2, r, std::to_string(r).c_str());
        put(d, 3, r, texts[r - 1]);
    }
    selectCells(d, 1, 1, 3, 5);

    TmyarrayP a;
    ASSERT_TRUE(d.getarray(a, false));
    EXPECT_EQ(a->numcolumns, 1); // the text column is left out
    EXPECT_EQ(a->group1name, "A");
    EXPECT_EQ(a->group1names, (QStringList{"a", "", "b"}));
    EXPECT_EQ(a->numgroups1, 3);
    // Entry 0 is only filler because rows count from 1; rows 1 to 5 follow as 1, 1, 2, missing, 3.
    EXPECT_EQ(a->group1nums, (TarrayI{0, 1, 1, 2, missinggroup, 3}));
    EXPECT_EQ(a->group2names, QStringList{"All"});

    TcolumnsP cols;
    ASSERT_TRUE(d.getcolumns(cols));
    // Unlike getarray, getcolumns keeps the text column, as strings counted from 0; the empty
    // string counts towards n.
    ASSERT_EQ(cols->numcolumns, 2);
    EXPECT_EQ(cols->columnlist[1].strings, (QStringList{"x", "", "z", "w", "v"}));
    EXPECT_EQ(cols->columnlist[1].n, 5);
    EXPECT_EQ(cols->numgroups, 1);

    TcolumnsP bygroup;
    // Column B is split by label: rows 1 and 2 go to "a", row 3 to the empty label and row 5 to
    // "b". Row 4 has no group, so its value 4 is dropped.
    d.getgroups_ascolumns(cols, bygroup);
    ASSERT_EQ(bygroup->numcolumns, 3);
    EXPECT_EQ(bygroup->columnlist[0].name, "a");
    EXPECT_EQ(bygroup->columnlist[0].vec, (TarrayD{0, 1, 2}));
    EXPECT_EQ(bygroup->columnlist[1].vec, (TarrayD{0, 3}));
    EXPECT_EQ(bygroup->columnlist[2].vec, (TarrayD{0, 5}));
    EXPECT_EQ(bygroup->columnlist[2].n, 1);

    // In silent mode the bad cell becomes missing, n falls from 5 to 4, and no message is
    // recorded.
    put(d, 2, 2, "abc");
    d.getcolumns_silent = true;
    ASSERT_TRUE(d.getcolumns(cols));
    EXPECT_EQ(cols->columnlist[0].vec[2], missingcode);
    EXPECT_EQ(cols->columnlist[0].n, 4);
    EXPECT_TRUE(messages().isEmpty());
}

TEST(SelectionReaders, GroupsPairWithTheirOwnRowsAndGroupOnlySelections)
{
    TmainData d;
    d.MainGrid.setCell(col(1), 1, QStringLiteral("Group"));
    const char *groups[] = {"x", "y", "x", "y"};
    for (int r = 1; r <= 4; ++r)
        put(d, 1, r, groups[r - 1]);
    put(d, 2, 3, "30"); // the data column starts below the top of the selection
    put(d, 2, 4, "40");
    selectCells(d, 1, 1, 2, 4);
    TcolumnsP cols, bygroup;
    ASSERT_TRUE(d.getcolumns(cols));
    d.getgroups_ascolumns(cols, bygroup);
    ASSERT_EQ(bygroup->numcolumns, 2);
    // The values start at row 3 while the labels start at row 1, so the first value must be
    // matched through its row: 30 belongs to "x" of row 3, 40 to "y" of row 4.
    EXPECT_EQ(bygroup->columnlist[0].vec, (TarrayD{0, 30}));
    EXPECT_EQ(bygroup->columnlist[1].vec, (TarrayD{0, 40}));

    selectCells(d, 1, 1, 1, 4);
    // Group labels alone are enough for getcolumns to succeed, with no value columns; splitting
    // that result must give an empty list.
    ASSERT_TRUE(d.getcolumns(cols));
    EXPECT_EQ(cols->numcolumns, 0);
    d.getgroups_ascolumns(cols, bygroup);
    EXPECT_EQ(bygroup->numcolumns, 0);
    EXPECT_TRUE(bygroup->columnlist.empty());
}

TEST(SelectionReaders, DisjunctColumnsTakeOnlyPickedColumns)
{
    TmainData d;
    for (int r = 1; r <= 3; ++r) {
        put(d, 1, r, "1");
        put(d, 3, r, "3");
    }
    // The column between the two picks is longer, with 9 rows against 3, so it would raise the row
    // count if it were read by mistake.
    for (int r = 1; r <= 9; ++r)
        put(d, 2, r, "2");
    d.MainGrid.setSelectionMode(SelectionMode::DisjunctColumns);
    d.MainGrid.toggleColumn(col(1));
    d.MainGrid.toggleColumn(col(3));
    TmyarrayP a;
    ASSERT_TRUE(d.getarray(a, false));
    EXPECT_EQ(a->numcolumns, 2);
    EXPECT_EQ(a->numrows, 3);
    TcolumnsP cols;
    ASSERT_TRUE(d.getcolumns(cols));
    EXPECT_EQ(cols->numcolumns, 2);
    EXPECT_EQ(cols->numrows, 3);
}

TEST(DataTable, CreationStartsTheRandomGenerators)
{
    // Whatever came before, a new main window leaves the shared generator at
    // seed -2 with no cached normal deviate: its first normal deviate is the
    // one of a fresh start (-1.048294638851978, from an independent
    // implementation of the generator).
    setrandomseed(99);
    randomnormal(); // leaves the pair's partner cached
    // Held by reference, because the test needs to see what creating the table does to the shared
    // generator.
    RuntimeRandom &runtime = runtimegenerator();
    runtime.seed(5);
    TmainData d;
    EXPECT_EQ(randomnormal(), -1.048294638851978);
    // The run-time generator has moved on by exactly one draw.
    EXPECT_EQ(runtime.state(), 5u * 134775813u + 1u);

    // A second table restarts the generator once more, although the draw above had moved it on.
    TmainData again;
    EXPECT_EQ(randomuniform(), 0.34229876815448457);
}

// The intake of the dialogs that take columns or groups: text columns are
// left out before the columns are counted, so a value column beside a text
// column is split by its groups.
TEST(SelectionReaders, ColumnsOrGroupsLeaveTextColumnsOut)
{
    TmainData d;
    d.MainGrid.setCell(col(1), 1, QStringLiteral("Group"));
    d.MainGrid.setCell(col(3), 1, QStringLiteral("String"));
    const char *groups[] = {"x", "y", "x", "y"};
    for (int r = 1; r <= 4; ++r) {
        put(d, 1, r, groups[r - 1]);
        put(d, 2, r, std::to_string(r).c_str());
        put(d, 3, r, "t");
        put(d, 4, r, std::to_string(10 * r).c_str());
    }
    TcolumnsP cols;
    // With the text column left out, one value column remains, so it is split: "x" gets rows 1 and
    // 3, "y" gets rows 2 and 4.
    selectCells(d, 1, 1, 3, 4);
    ASSERT_TRUE(d.getcolumnsorgroups(cols));
    ASSERT_EQ(cols->numcolumns, 2);
    EXPECT_EQ(cols->columnlist[0].name, "x");
    EXPECT_EQ(cols->columnlist[0].vec, (TarrayD{0, 1, 3}));
    EXPECT_EQ(cols->columnlist[1].vec, (TarrayD{0, 2, 4}));

    // Columns 2 and 4 are both values, so nothing is split and the second result is column 4 with
    // all four rows.
    selectCells(d, 2, 1, 4, 4);
    ASSERT_TRUE(d.getcolumnsorgroups(cols));
    ASSERT_EQ(cols->numcolumns, 2) << "two value columns stay as they are";
    EXPECT_EQ(cols->columnlist[1].vec, (TarrayD{0, 10, 20, 30, 40}));

    selectCells(d, 2, 1, 2, 4);
    ASSERT_TRUE(d.getcolumnsorgroups(cols));
    ASSERT_EQ(cols->numcolumns, 1);
    // A single value column without groups passes through the split as one group, which gives it
    // the name "All" instead of its own.
    EXPECT_EQ(cols->columnlist[0].name, "All");

    // First only the group column, then only the text column: neither leaves a value column. The
    // pointer still held the last result, so the refusal must also clear it.
    for (const int right : {1, 3}) {
        selectCells(d, right == 1 ? 1 : 3, 1, right, 4);
        EXPECT_FALSE(d.getcolumnsorgroups(cols));
        EXPECT_FALSE(cols);
    }
    EXPECT_EQ(messages(), QStringList({"No data selected", "No data selected"}));
}

} // namespace maindata_test
