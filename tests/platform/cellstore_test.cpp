#include "platform/cellstore.h"
#include "platform/largepages.h"
#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace cellstore_test {

// A part of a cell's own text written back into it (a trimmed or cut text),
// in short and long texts, with the column shared by a copy or not.
TEST(CellStore, WritesBackAPartOfTheCellsOwnText)
{
    const std::string texts[] = {"  short  ", "  a text longer than fifteen bytes  "};
    for (const std::string &text : texts)
        for (const bool shared : {false, true}) {
            CellStore cells;
            cells.resize(1, 1);
            cells.set(0, 0, text);
            std::optional<CellStore> copy;
            if (shared)
                copy = cells;
            const std::string_view own = cells.view(0, 0);
            cells.set(0, 0, own.substr(2, own.size() - 4));
            EXPECT_EQ(std::string(cells.view(0, 0)), text.substr(2, text.size() - 4)) << text << shared;
            if (copy) {
                EXPECT_EQ(std::string(copy->view(0, 0)), text);
            }
        }
}

// Growing on threads (here the pieces in reverse order, as threads may take
// them) gives the table a serial resize gives: kept texts, empty new cells,
// fewer columns when asked, and a copy taken before keeps its own cells.
TEST(CellStore, ResizeSpreadOverPiecesAsOne)
{
    CellStore cells;
    cells.resize(3, 2);
    cells.set(0, 1, std::string_view("kept"));
    cells.set(2, 0, std::string_view("a text longer than fifteen bytes"));
    const CellStore before = cells;
    const CellStore::Spread backwards = [](int count, const std::function<void(int)> &work) {
        for (int c = count - 1; c >= 0; --c)
            work(c);
    };
    cells.resize(5, 4, backwards);
    ASSERT_EQ(cells.colCount(), 5);
    ASSERT_EQ(cells.rowCount(), 4);
    EXPECT_EQ(cells.view(0, 1), "kept");
    EXPECT_EQ(cells.view(2, 0), "a text longer than fifteen bytes");
    for (int c = 0; c < 5; ++c)
        for (int r = 0; r < 4; ++r)
            if (!(c == 0 && r == 1) && !(c == 2 && r == 0)) {
                EXPECT_TRUE(cells.isEmpty(c, r)) << c << "," << r;
            }
    cells.set(0, 1, std::string_view("changed"));
    EXPECT_EQ(before.view(0, 1), "kept");
    EXPECT_EQ(before.rowCount(), 2);
    cells.resize(2, 4, backwards);
    EXPECT_EQ(cells.colCount(), 2);
    EXPECT_EQ(cells.view(0, 1), "changed");
}

// A copy shares the columns until one side changes them: shrinking,
// growing and writing (the same text or another) leave the copy as it was.
TEST(CellStore, ACopyKeepsItsCellsWhileTheOtherChanges)
{
    CellStore cells;
    cells.resize(2, 3);
    for (int r = 0; r < 3; ++r)
        cells.set(1, r, "cell " + std::to_string(r) + " with a text on the heap");
    const CellStore copy = cells;
    cells.set(1, 0, copy.view(1, 0)); // its own text again
    cells.resize(2, 2);
    EXPECT_EQ(cells.view(1, 1), copy.view(1, 1));
    cells.resize(3, 4);
    cells.set(1, 1, std::string_view("changed"));
    EXPECT_EQ(cells.view(1, 0), "cell 0 with a text on the heap");
    EXPECT_EQ(cells.view(1, 1), "changed");
    EXPECT_TRUE(cells.isEmpty(1, 2));
    EXPECT_TRUE(cells.isEmpty(2, 3));
    EXPECT_EQ(copy.rowCount(), 3);
    for (int r = 0; r < 3; ++r)
        EXPECT_EQ(copy.view(1, r), "cell " + std::to_string(r) + " with a text on the heap");
}

// Columns of different lengths (one written to its last row, one to its
// first, one never) under every change of rows: inserted and removed rows
// (some past the end of a short column), a new order, fewer rows and then
// more again (the cut cells come back empty). Each cell ends where a table
// of full columns would have it.
TEST(CellStore, ShortColumnsMoveWithTheRowsAsFullOnes)
{
    CellStore cells;
    cells.resize(3, 6);
    for (int r = 0; r < 6; ++r)
        cells.set(0, r, std::to_string(r));
    cells.set(1, 0, std::string_view("top"));
    cells.insertRows(1, 2); // rows 0, -, -, 1..5
    cells.removeRows(4, 3); // rows 0, -, -, 1, 5
    EXPECT_EQ(cells.rowCount(), 5);
    const char *afterEdits[] = {"0", "", "", "1", "5"};
    for (int r = 0; r < 5; ++r) {
        EXPECT_EQ(cells.view(0, r), afterEdits[r]) << r;
        EXPECT_EQ(cells.view(1, r), r == 0 ? "top" : "") << r;
        EXPECT_TRUE(cells.isEmpty(2, r)) << r;
    }
    cells.permuteRows(0, {4, 3, 2, 1, 0});
    EXPECT_EQ(cells.view(0, 0), "5");
    EXPECT_EQ(cells.view(1, 4), "top");
    EXPECT_TRUE(cells.isEmpty(1, 0));
    cells.resize(3, 2);
    cells.resize(3, 6);
    const char *afterCut[] = {"5", "1", "", "", "", ""};
    for (int r = 0; r < 6; ++r) {
        EXPECT_EQ(cells.view(0, r), afterCut[r]) << r;
        EXPECT_TRUE(cells.isEmpty(1, r)) << r;
    }
}

// Millions of inserted rows are made a piece of a column at a time, with
// the stop asked between pieces: a stop leaves the insertion unfinished; an
// insertion let run puts every cell where a short one would. A column
// lengthened for the new rows' cells stops alike.
TEST(CellStore, MillionsOfInsertedRowsStopBetweenPieces)
{
    CellStore cells;
    cells.resize(2, 3);
    for (int r = 0; r < 3; ++r)
        cells.set(0, r, std::to_string(r));
    const CellStore before = cells;
    int asked = 0;
    EXPECT_FALSE(cells.insertRows(1, 3000000, [&asked] { return ++asked == 3; }));
    EXPECT_EQ(asked, 3) << "asked once a column, not between its pieces";
    cells = before;
    ASSERT_TRUE(cells.insertRows(1, 3000000, [] { return false; }));
    EXPECT_EQ(cells.rowCount(), 3000003);
    EXPECT_EQ(cells.view(0, 0), "0");
    EXPECT_TRUE(cells.isEmpty(0, 1));
    EXPECT_TRUE(cells.isEmpty(0, 3000000));
    EXPECT_EQ(cells.view(0, 3000001), "1");
    EXPECT_EQ(cells.view(0, 3000002), "2");
    EXPECT_EQ(before.view(0, 1), "1") << "the table it was copied from keeps its cells";
    asked = 0;
    EXPECT_FALSE(cells.lengthen(1, 3000000, [&asked] { return ++asked == 2; }));
    EXPECT_EQ(asked, 2);
    EXPECT_TRUE(cells.lengthen(1, 3000000, {}));
    cells.set(1, 2999999, std::string_view("last"));
    EXPECT_EQ(cells.view(1, 2999999), "last");
}

// The rows and columns a file gave the table follow the rows and columns
// inserted and removed among them, stay with a copy and are cut with the
// table (by hand, one step at a time).
TEST(CellStore, GivenRowsAndColumnsFollowTheEdits)
{
    CellStore cells;
    cells.resize(6, 10);
    cells.setGiven(5, 4);
    const struct {
        std::function<void()> edit;
        int rows, cols;
    } steps[] = {
        {[&] { cells.insertRows(2, 3); }, 8, 4},  // among the given rows
        {[&] { cells.insertRows(8, 1); }, 8, 4},  // after them
        {[&] { cells.removeRows(6, 4); }, 6, 4},  // two of them and two after
        {[&] { cells.removeRows(0, 1); }, 5, 4},
        {[&] { cells.insertCols(0, 2); }, 5, 6},
        {[&] { cells.removeCols(5, 2); }, 5, 5},
        {[&] { cells.resize(3, 2); }, 2, 3},
    };
    for (const auto &step : steps) {
        step.edit();
        EXPECT_EQ(cells.givenRows(), step.rows);
        EXPECT_EQ(cells.givenCols(), step.cols);
    }
    const CellStore copy = cells;
    EXPECT_EQ(copy.givenRows(), 2);
    EXPECT_EQ(copy.givenCols(), 3);
}

// A cell written with the text of another cell of its column lower down than
// the column yet reaches (as Fill down does): the text is read before the
// column grows.
TEST(CellStore, WritesTheTextOfACellOfTheSameColumnBelowItsEnd)
{
    for (const std::string text : {"short", "a text longer than fifteen bytes"}) {
        CellStore cells;
        cells.resize(1, 100);
        cells.set(0, 0, text);
        for (int r = 1; r < 100; ++r)
            cells.set(0, r, cells.view(0, r - 1));
        EXPECT_EQ(cells.view(0, 99), text);
    }
}

// Columns of many cells live in 2 MB pages, short ones on the heap. A column
// that grows from one kind to the other, is copied, cut and moved keeps
// every cell, and each block goes back the way it came (the sanitizer build
// reports a mismatch).
TEST(CellStore, ColumnsInLargePagesKeepTheirCells)
{
    constexpr int Rows = 120000; // 1.9 MB of cells: two megabyte pages
    const auto textOf = [](int r) { return std::to_string(r) + (r % 3 ? "" : " and a text of the heap"); };
    CellStore cells;
    cells.resize(2, 10);
    cells.set(0, 0, std::string_view("top"));
    cells.resize(2, Rows);
    for (int r = 1; r < Rows; ++r)
        cells.set(0, r, textOf(r));
    const CellStore copy = cells;
    cells.insertRows(0, 3);
    cells.removeRows(3 + Rows - 100000, 100000); // the rows from 20,000 on
    cells.set(1, 5, std::string_view("other column"));
    EXPECT_EQ(cells.rowCount(), 3 + Rows - 100000);
    EXPECT_EQ(cells.view(0, 3), "top");
    for (int r = 1; r < Rows - 100000; ++r)
        ASSERT_EQ(cells.view(0, r + 3), textOf(r)) << r;
    EXPECT_EQ(copy.view(0, 0), "top");
    for (int r = 1; r < Rows; ++r)
        ASSERT_EQ(copy.view(0, r), textOf(r)) << r;
}

// A mapped block is aligned to 2 MB and holds every byte of its whole
// pages (writing the last faults where the spare page cut off after it
// took part of the block); given back, its memory maps again.
TEST(LargePages, MappedBlocksHoldTheirWholePages)
{
    constexpr std::size_t MB = std::size_t(1) << 20;
    for (const std::size_t bytes : {std::size_t(1), 2 * MB - 1, 2 * MB, 3 * MB + 5, 64 * MB}) {
        SCOPED_TRACE(bytes);
        const std::size_t whole = (bytes + 2 * MB - 1) / (2 * MB) * (2 * MB);
        for (int again = 0; again < 2; ++again) {
            auto *p = static_cast<unsigned char *>(platform::mapLargePages(bytes));
            ASSERT_EQ(reinterpret_cast<std::uintptr_t>(p) % (2 * MB), 0u);
            EXPECT_EQ(p[whole / 2], 0);
            p[0] = 1;
            p[whole - 1] = 2;
            EXPECT_EQ(p[0] + p[whole - 1], 3);
            platform::unmapLargePages(p, bytes);
        }
    }
}

} // namespace cellstore_test
