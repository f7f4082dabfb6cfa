/*
 * Runs the commands that select, insert, remove and fill cells on tables held in memory, without a
 * window. The focus cell or the selection set in the grid tells a command where to work, so it has
 * to be in place before the call. The command forms ask for their count or text through a dialog,
 * whose answer must be pushed beforehand; insertRows, insertColumns and fillSelection take it as
 * an argument. A large insertion can also go in three steps: planned from the table, built into a
 * separate store, then adopted if the table is still the one planned for.
 */
#include "platform/entries.h"
#include "table/editcommands.h"
#include "tabletest.h"

namespace editcommands_test {

using namespace tabletest;

TEST(EditCommands, SelectAllTakesTheAttributeCellsWithTheData)
{
    TmainData d;
    // Starting from another mode shows that selectAllCells sets the cell range mode itself.
    d.MainGrid.setSelectionMode(SelectionMode::DisjunctColumns);
    selectAllCells(d);
    const GridModel &g = d.MainGrid;
    EXPECT_EQ(g.selectionMode(), SelectionMode::CellRange);
    // Row 0 and column 0 stay out of the selection: a new table has 30 columns and 102 rows, so
    // the last indexes are 29 and 101.
    EXPECT_EQ(g.selection().left, 1);
    EXPECT_EQ(g.selection().top, 1);
    EXPECT_EQ(g.selection().right, 29);
    EXPECT_EQ(g.selection().bottom, 101);
    EXPECT_EQ(g.focusCol(), 1);
    EXPECT_EQ(g.focusRow(), 1);
}

TEST(EditCommands, InsertRowsAtTheTopGetDefaultAttributes)
{
    TmainData d;
    load(d, {{"1"}, {"2"}});
    d.MainGrid.setCell(1, row(1), QStringLiteral("Red"));
    // The colour is written straight into the grid, so this call comes after it and the state
    // saved includes "Red".
    saveAsLoaded(d);
    d.MainGrid.selectCell(col(1), 1); // a type cell: rows go in at the first data row
    testsupport::modal().pushText("2");
    UndoCheck check(d);
    insertRowsCommand(d);
    // The two rows add to the 102 of a new table. The first data row has no data row above it to
    // copy from, hence the default "Black" and "Dot" below.
    EXPECT_EQ(d.MainGrid.rowCount(), 104);
    EXPECT_EQ(column(d, 1, 1, 4), (QStringList{"", "", "1", "2"}));
    EXPECT_EQ(d.MainGrid.cell(1, row(1)), "Black");
    EXPECT_EQ(d.MainGrid.cell(2, row(2)), "Dot");
    EXPECT_EQ(d.MainGrid.cell(3, row(1)), "r1");
    EXPECT_EQ(d.MainGrid.cell(3, row(2)), "r2");
    EXPECT_EQ(d.MainGrid.cell(1, row(3)), "Red");
    EXPECT_EQ(d.MainGrid.cell(3, row(3)), "1"); // existing names are not renumbered
    check.verify();
}

TEST(EditCommands, InsertedRowsTakeTheAttributesOfTheRowAbove)
{
    TmainData d;
    d.MainGrid.setCell(1, 9, QStringLiteral("Red"));
    d.MainGrid.setCell(2, 9, QStringLiteral("Star"));
    // Rows go in above the focused row, so row 9 is the one whose colour and symbol are copied.
    d.MainGrid.selectCell(5, 10);
    insertRows(d, 2);
    for (int r : {10, 11}) {
        EXPECT_EQ(d.MainGrid.cell(1, r), "Red");
        EXPECT_EQ(d.MainGrid.cell(2, r), "Star");
    }
    // A new row is named after its place among the data rows, which start at grid row 3: 10 - 2
    // gives "r8".
    EXPECT_EQ(d.MainGrid.cell(3, 10), "r8");
    EXPECT_EQ(d.MainGrid.cell(3, 11), "r9");
    EXPECT_EQ(d.MainGrid.cell(3, 12), "8"); // the old row 10 moved down
}

TEST(EditCommands, InsertCountsThatAreNotWholeNumbersChangeNothing)
{
    TmainData d;
    UndoCheck check(d);
    // Each answer serves the one command that follows it. "Cancel" and an empty answer end the
    // command silently, so four commands leave only two messages.
    testsupport::modal().pushText("abc");
    insertRowsCommand(d);
    testsupport::modal().pushText("2.5");
    insertColumnsCommand(d);
    testsupport::modal().pushText("Cancel");
    insertRowsCommand(d);
    testsupport::modal().pushText("");
    insertColumnsCommand(d);
    EXPECT_EQ(messages(), (QStringList{"'abc' is not a valid integer value", "'2.5' is not a valid integer value"}));
    check.verifyUnchanged();
}

TEST(EditCommands, InsertColumnsNamesThemAfterTheirPlaces)
{
    TmainData d;
    load(d, {{"1", "2"}});
    d.MainGrid.selectCell(col(2), row(1));
    UndoCheck check(d);
    insertColumns(d, 2);
    // 30 columns and two new ones. The old second column, named "B", moves from place 2 to place 4
    // with its value.
    EXPECT_EQ(d.MainGrid.colCount(), 32);
    EXPECT_EQ(dataRow(d, 1, 1, 4), (QStringList{"1", "", "", "2"}));
    EXPECT_EQ(d.MainGrid.cell(col(2), 2), "c2");
    EXPECT_EQ(d.MainGrid.cell(col(3), 2), "c3");
    EXPECT_EQ(d.MainGrid.cell(col(3), 1), "-");
    EXPECT_EQ(d.MainGrid.cell(col(4), 2), "B");
    check.verify();
}

// Nothing to insert says why, where it left the table as it was without a word.
TEST(EditCommands, InsertNothingSaysWhyAndStillStoresAnUndoState)
{
    for (int count : {0, -5}) {
        testsupport::modal().clear();
        TmainData d;
        UndoCheck check(d);
        insertColumns(d, count);
        insertRows(d, count);
        EXPECT_EQ(d.MainGrid.colCount(), 30);
        EXPECT_EQ(d.MainGrid.rowCount(), 102);
        // Unlike an insertion refused for its size, a count below 1 still marks the table as
        // changed.
        EXPECT_TRUE(d.dirtyflag);
        EXPECT_EQ(d.undopt, 2);
        EXPECT_EQ(messages(), (QStringList{"Nothing was inserted: the number of columns must be 1 or more",
                                           "Nothing was inserted: the number of rows must be 1 or more"}))
            << count;
    }
}

TEST(EditCommands, InsertRefusesATableTooLargeToHold)
{
    TmainData d;
    // The sum with the present 102 rows, 2,000,000,102, still fits in a 32-bit int, so the refusal
    // does not depend on the addition overflowing.
    insertRows(d, 2'000'000'000);
    EXPECT_EQ(messages(), QStringList{"The table would become too large"});
    EXPECT_EQ(d.MainGrid.rowCount(), 102);
    EXPECT_FALSE(d.dirtyflag);
}

// The rows' cells are judged against the memory free now, not a fixed
// count: 200,000 rows write their colour, symbol and name, 16 bytes each,
// about 10 MB, beyond the half of 16 MB a store may take.
TEST(EditCommands, InsertJudgedAgainstTheMemoryFree)
{
    TmainData d;
    const double machine = platform::setavailablememory(16 << 20);
    insertRows(d, 200'000);
    insertColumns(d, 200'000); // 160 bytes each: 32 MB
    // The earlier amount is put back before the checks, so the small limit does not reach beyond
    // this test.
    platform::setavailablememory(machine);
    EXPECT_EQ(messages(), (QStringList{"Not enough memory for 200000 rows", "Not enough memory for 200000 columns"}));
    EXPECT_EQ(d.MainGrid.rowCount(), 102);
    EXPECT_EQ(d.MainGrid.colCount(), 30);
    EXPECT_FALSE(d.dirtyflag);
}

// A column whose last cells were cleared is judged and moved by its values:
// rows inserted below its last value copy none of its empty tail, so the
// plan counts the cells of the same table never written that far.
TEST(EditCommands, InsertBelowAColumnsLastValueCostsNothingForItsClearedTail)
{
    // Returns the planned cell count for 500 rows inserted at data row 2, just below the only
    // value "x". With cleared set, row 90 is written and emptied first.
    const auto planned = [](bool cleared) {
        TmainData d;
        d.MainGrid.setCell(col(1), row(1), QStringLiteral("x"));
        if (cleared) {
            d.MainGrid.setCell(col(1), row(90), QStringLiteral("y"));
            d.MainGrid.setCell(col(1), row(90), QString());
        }
        d.MainGrid.selectCell(col(1), row(2));
        const std::optional<Insertion> plan = planInsertion(d, true, 500);
        EXPECT_TRUE(plan);
        // Two missing plans would compare equal as -1, but the expectation above has then already
        // failed.
        return plan ? plan->cells : -1.0;
    };
    EXPECT_EQ(planned(true), planned(false));
}

// An insertion built apart stops when asked (between blocks of rows), and
// is not taken into a table that changed meanwhile.
TEST(EditCommands, AnInsertionBuiltApartStopsOrMeetsAChangedTable)
{
    TmainData d;
    load(d, {{"1"}, {"2"}});
    saveAsLoaded(d);
    d.MainGrid.selectCell(col(1), row(2));
    testsupport::modal().pushText("Yes"); // a table of that size keeps no undo
    const std::optional<Insertion> plan = planInsertion(d, true, 200'000);
    ASSERT_TRUE(plan);
    int asked = 0;
    // The callback answers false three times and true at the fourth call. The build must then give
    // no store and not ask again, so the count stays at 4.
    EXPECT_FALSE(buildInsertion(*plan, [&asked] { return ++asked > 3; }, {}));
    EXPECT_EQ(asked, 4) << "asked past the stop";
    // The same plan serves again, since the stopped build left it untouched; with empty callbacks
    // the build runs to its end.
    std::optional<CellStore> cells = buildInsertion(*plan, {}, {});
    ASSERT_TRUE(cells);
    EXPECT_EQ(cells->rowCount(), 200'102);
    EXPECT_EQ(cells->text(3, row(2)), "r2");
    EXPECT_EQ(cells->text(col(1), row(2) + 200'000), "2");

    // One edit after the planning is enough for the finished store to be refused, even though the
    // edited row lies above the insertion.
    d.MainGrid.setCell(col(1), row(1), QStringLiteral("7"));
    EXPECT_FALSE(adoptInsertion(d, *plan, *cells));
    EXPECT_EQ(messages().back(), "The cells read were changed (an edit, a rearrangement or an undo) before their "
                                 "result was written: nothing was written");
    EXPECT_EQ(d.MainGrid.rowCount(), 102);
}

TEST(EditCommands, RemoveDeletesOnlyThePickedRows)
{
    TmainData d;
    load(d, {{"1"}, {"2"}, {"3"}, {"4"}});
    GridModel &g = d.MainGrid;
    g.setSelectionMode(SelectionMode::DisjunctRows);
    g.selectRange({0, row(1), g.colCount() - 1, row(1)});
    // Row 3 joins the pick without row 2 between them, so two separate rows go and 102 becomes
    // 100.
    g.toggleRow(row(3));
    UndoCheck check(d);
    removeSelected(d);
    EXPECT_EQ(g.rowCount(), 100);
    EXPECT_EQ(column(d, 1, 1, 2), (QStringList{"2", "4"}));
    EXPECT_EQ(g.cell(3, row(1)), "2");
    check.verify();
}

TEST(EditCommands, RemoveDeletesOnlyThePickedColumns)
{
    TmainData d;
    load(d, {{"1", "2", "3", "4"}});
    GridModel &g = d.MainGrid;
    g.setSelectionMode(SelectionMode::DisjunctColumns);
    g.selectRange({col(2), 0, col(2), g.rowCount() - 1});
    g.toggleColumn(col(4));
    UndoCheck check(d);
    removeSelected(d);
    // Columns 2 and 4 go, 30 - 2, and "C" moves to place 2 with its name.
    EXPECT_EQ(g.colCount(), 28);
    EXPECT_EQ(dataRow(d, 1, 1, 2), (QStringList{"1", "3"}));
    EXPECT_EQ(g.cell(col(2), 2), "C");
    check.verify();
}

TEST(EditCommands, RemoveWithoutWholeDataRowsOrColumnsDeletesNothing)
{
    TmainData d;
    load(d, {{"1", "2"}});
    GridModel &g = d.MainGrid;
    selectCells(d, 1, 1, 2, 1);
    UndoCheck check(d);
    removeSelected(d);
    g.setSelectionMode(SelectionMode::DisjunctColumns);
    g.selectRange({2, 0, col(1), g.rowCount() - 1}); // starts in an attribute column
    removeSelected(d);
    EXPECT_EQ(g.colCount(), 30);
    EXPECT_EQ(g.rowCount(), 102);
    EXPECT_EQ(dataRow(d, 1, 1, 2), (QStringList{"1", "2"}));
    // The table counts as changed even though neither call deleted anything.
    EXPECT_TRUE(d.dirtyflag);
}

TEST(EditCommands, FillAWholeColumnWritesEveryCellOfIt)
{
    TmainData d;
    GridModel &g = d.MainGrid;
    g.setSelectionMode(SelectionMode::DisjunctColumns);
    g.selectRange({col(2), 0, col(2), g.rowCount() - 1});
    testsupport::modal().pushText("?");
    UndoCheck check(d);
    fillCommand(d);
    // The range was picked from row 0, so the heading rows above the data are filled as well.
    for (int r = 0; r < g.rowCount(); ++r)
        EXPECT_EQ(g.cell(col(2), r), "?") << r;
    EXPECT_EQ(g.cell(col(1), row(1)), "");
    EXPECT_EQ(g.cell(col(3), row(1)), "");
    check.verify();
}

TEST(EditCommands, FillWritesOnlyPickedRowsAndSelectedCells)
{
    TmainData d;
    GridModel &g = d.MainGrid;
    g.setSelectionMode(SelectionMode::DisjunctRows);
    g.selectRange({0, row(1), g.colCount() - 1, row(1)});
    g.toggleRow(row(3));
    fillSelection(d, QStringLiteral("x"));
    EXPECT_EQ(column(d, 5, 1, 3), (QStringList{"x", "", "x"}));
    // The picked rows start at column 0, so their attribute cells take the text too.
    EXPECT_EQ(g.cell(1, row(1)), "x");

    selectCells(d, 1, 5, 2, 6);
    fillSelection(d, QStringLiteral("1,5"));
    // Rows 4 and 7 border the selected rows 5 and 6 and must stay empty; the text with its comma
    // is stored as typed.
    EXPECT_EQ(column(d, 2, 4, 7), (QStringList{"", "1,5", "1,5", ""}));
    EXPECT_EQ(at(d, 3, 5), "");
}

TEST(EditCommands, FillCancelledOrEmptyChangesNothing)
{
    TmainData d;
    UndoCheck check(d);
    testsupport::modal().pushText("Cancel");
    fillCommand(d);
    // An empty answer does not clear the selected cells; it leaves the table alone just as
    // "Cancel" does.
    testsupport::modal().pushText("");
    fillCommand(d);
    check.verifyUnchanged();
}

} // namespace editcommands_test
