#include "table/cellwrites.h"
#include "table/editcommands.h"
#include "table/findreplace.h"
#include "table/gridclipboard.h"
#include "table/maindata.h"
#include "table/rearrangeCommands.h"
#include "table/transformCommands.h"
#include "tabletest.h"

#include <functional>
#include <gtest/gtest.h>

namespace undo_test {

namespace {

void edit(TmainData &d, int c, int r, const char *text)
{
    d.MainGrid.setCell(c, r, QString::fromUtf8(text));
    d.undosavecell(c, r);
}

using tabletest::messages;

} // namespace

// A run of writes (a script's) is one undo step among the edits made while
// it ran, however long it is, and its states do not pile up.
TEST(Undo, ARunOfWritesIsOneStepAmongEdits)
{
    using tabletest::at;
    using tabletest::col;
    using tabletest::row;
    TmainData d;
    tabletest::load(d, {{"1"}});
    const std::uint64_t run = GridModel::mark();
    for (int i = 1; i <= 2500; ++i) {
        d.MainGrid.setCell(col(2), row(i % 7 + 1), QString::number(i));
        d.undosavecell(col(2), row(i % 7 + 1), run);
        if (i == 1200)
            edit(d, col(1), row(1), "user");
    }
    EXPECT_LE(d.undostatelist.size(), size_t(TmainData::MaxUndoCells) + 4) << "joined while it ran";
    d.joinundo(run);
    EXPECT_LE(d.undostatelist.size(), 4u);
    EXPECT_EQ(at(d, 2, 1), "2499");
    d.undo();
    EXPECT_EQ(tabletest::column(d, 2, 1, 7), QStringList(7, QString()));
    EXPECT_EQ(at(d, 1, 1), "user");
    d.undo();
    EXPECT_EQ(at(d, 1, 1), "1");
    d.redo();
    d.redo();
    EXPECT_EQ(at(d, 2, 1), "2499");
    EXPECT_TRUE(messages().isEmpty());
}

TEST(Undo, NothingToUndoOrRedoAtStartUp)
{
    TmainData d;
    d.undo();
    d.redo();
    EXPECT_EQ(messages(), (QStringList{"Cannot undo", "Cannot redo"}));
    EXPECT_FALSE(d.dirtyflag);
}

TEST(Undo, OneCellEditUndoneAndRedone)
{
    TmainData d;
    edit(d, 5, 3, "7");
    EXPECT_TRUE(d.dirtyflag);
    d.undo();
    EXPECT_EQ(d.MainGrid.cell(5, 3), "");
    d.redo();
    EXPECT_EQ(d.MainGrid.cell(5, 3), "7");
    EXPECT_TRUE(messages().isEmpty());
}

TEST(Undo, CellEditsReplayOnTopOfTheNearestWholeState)
{
    TmainData d;
    d.MainGrid.setCell(4, 3, QStringLiteral("pasted"));
    d.undosave();
    edit(d, 4, 4, "1");
    edit(d, 4, 5, "2");
    edit(d, 4, 6, "3");
    d.undo();
    EXPECT_EQ(d.MainGrid.cell(4, 5), "2");
    EXPECT_EQ(d.MainGrid.cell(4, 6), "");
    d.undo();
    d.undo();
    EXPECT_EQ(d.MainGrid.cell(4, 3), "pasted");
    EXPECT_EQ(d.MainGrid.cell(4, 4), "");
    d.undo();
    EXPECT_EQ(d.MainGrid.cell(4, 3), "");
}

// The table is unsaved exactly when its cells differ from the saved ones,
// whichever way undo and redo get there; a table never saved stays unsaved.
TEST(Undo, UnsavedExactlyWhenTheCellsDifferFromTheSavedOnes)
{
    TmainData d;
    edit(d, 4, 3, "1");
    edit(d, 4, 4, "2");
    d.marksaved();
    const struct {
        void (TmainData::*step)();
        bool dirty;
    } steps[] = {{&TmainData::undo, true}, {&TmainData::undo, true}, {&TmainData::redo, true},
                 {&TmainData::redo, false}};
    for (const auto &s : steps) {
        (d.*s.step)();
        EXPECT_EQ(bool(d.dirtyflag), s.dirty);
    }
    // A later edit undone returns to the saved cells.
    edit(d, 4, 4, "3");
    d.undo();
    EXPECT_FALSE(d.dirtyflag);

    d.setCaption(QStringLiteral("renamed.dat")); // Save as: undo keeps the new name
    d.undo();
    EXPECT_EQ(d.caption(), QStringLiteral("renamed.dat"));

    d.startundohistory();
    d.markneversaved();
    edit(d, 4, 5, "x");
    d.undo();
    EXPECT_TRUE(d.dirtyflag);
    EXPECT_TRUE(messages().isEmpty());
}

TEST(Undo, NewChangeCutsTheRedoTail)
{
    TmainData d;
    edit(d, 4, 3, "1");
    edit(d, 4, 4, "2");
    d.undo();
    d.undo();
    edit(d, 5, 5, "x");
    d.redo();
    EXPECT_EQ(messages(), QStringList{"Cannot redo"});
    EXPECT_EQ(d.MainGrid.cell(4, 3), "");
}

TEST(Undo, AtMostTenWholeStatesAreKept)
{
    TmainData d;
    for (int k = 1; k <= 11; ++k) {
        d.MainGrid.setCell(4, 3, QString::number(k));
        d.undosave();
    }
    int undos = 0;
    while (messages().isEmpty()) {
        d.undo();
        ++undos;
    }
    EXPECT_EQ(undos - 1, 9);               // the start-up state is gone
    EXPECT_EQ(d.MainGrid.cell(4, 3), "2"); // the oldest state kept
}

TEST(Undo, RowDeletionUndoneRestoresAttributes)
{
    TmainData d;
    d.MainGrid.setCell(3, 101, QStringLiteral("last"));
    d.undosave();
    d.MainGrid.removeRows(90, 12);
    d.undosave();
    d.undo();
    EXPECT_EQ(d.MainGrid.rowCount(), 102);
    EXPECT_EQ(d.MainGrid.cell(3, 101), "last");
    EXPECT_EQ(d.MainGrid.cell(2, 95), "Dot");
}

// A large table keeps no whole state, so no earlier table can be restored
// over it: Undo of a later cell edit refuses rather than bring back the
// start-up table and lose the data.
TEST(Undo, LargeTablesKeepNoWholeStatesButStayDirty)
{
    TmainData d;
    d.MainGrid.setRowCount(1001);
    d.MainGrid.setCell(4, 3, QStringLiteral("data"));
    d.undosave();
    EXPECT_TRUE(d.dirtyflag);
    edit(d, 4, 1000, "5");
    d.undo();
    d.redo();
    EXPECT_EQ(messages(), (QStringList{"Cannot undo", "Cannot redo"}));
    EXPECT_EQ(d.MainGrid.rowCount(), 1001);
    EXPECT_EQ(d.MainGrid.cell(4, 3), "data");
    EXPECT_EQ(d.MainGrid.cell(4, 1000), "5");

    // Shrunk below the limit again, the table's states are kept once more.
    d.MainGrid.setRowCount(500);
    d.undosave();
    edit(d, 4, 4, "6");
    d.undo();
    EXPECT_EQ(d.MainGrid.cell(4, 4), "");
    EXPECT_EQ(d.MainGrid.cell(4, 3), "data");
}

// A table of 1,200 rows cannot be undone: every command that edits,
// rearranges or transforms it, and every dialog that writes into it, says so
// first, and answering No (the default) keeps it.
TEST(Undo, ChangesTooLargeToUndoAskFirst)
{
    using namespace tabletest;
    TmainData d;
    constexpr int n = 1200;
    d.MainGrid.setRowCount(row(n) + 1);
    for (int i = 1; i <= n; ++i) {
        d.MainGrid.setCell(col(1), row(i), QString::number(n + 1 - i));
        d.MainGrid.setCell(col(2), row(i), QString::number(i % 7 + 1));
    }
    saveAsLoaded(d);
    const std::pair<const char *, std::function<void()>> commands[] = {
        {"transpose", [&] { transposeTable(d); }},
        {"grouped rows", [&] { groupedRowsToMultivar(d, 2); }},
        {"grouped columns", [&] { groupedColumnsToMultivar(d, 2); }},
        {"value pairs", [&] { valuePairsToMatrix(d); }},
        {"stack", [&] { stackGroupedRows(d); }},
        {"sort", [&] { sortRows(d, true); }},
        {"log", [&] { logTransform(d); }},
        {"subtract mean", [&] { subtractMean(d); }},
        {"ranks", [&] { convertToRanks(d); }},
        {"row percentage", [&] { rowPercentage(d); }},
        {"row length", [&] { rowNormalizeLength(d); }},
        {"remove trend", [&] { removeTrend(d); }},
        {"fill", [&] { fillSelection(d, QStringLiteral("0")); }},
        {"replace", [&] { EXPECT_FALSE(replaceInSelection(d, FindOptions{QStringLiteral("1")}, QStringLiteral("2"))); }},
        {"remove", [&] {
             d.MainGrid.setSelectionMode(SelectionMode::DisjunctRows);
             d.MainGrid.selectRange({1, row(1), d.MainGrid.colCount() - 1, row(1)});
             removeSelected(d);
         }},
        {"insert rows", [&] { insertRows(d, 2); }},
        {"insert columns", [&] { insertColumns(d, 2); }},
        {"paste", [&] { pasteCells(d, QStringLiteral("9\t9")); }},
        {"clear", [&] { clearSelectedCells(d); }},
        {"a dialog's cell writes", [&] {
             TmyarrayP arr;
             ASSERT_TRUE(d.getarray(arr, false));
             CellWrites writes(*arr);
             writes.add(col(1), row(1), std::string_view("5"));
             EXPECT_FALSE(writes.apply(d));
         }},
    };
    const CellStore before = d.MainGrid.snapshot();
    for (const auto &[name, command] : commands) {
        SCOPED_TRACE(name);
        testsupport::modal().clear();
        selectCells(d, 1, 1, 2, n);
        testsupport::modal().pushText("No");
        command();
        EXPECT_EQ(messages(), QStringList{"Undo keeps tables of up to 1000 rows and 1000 columns: this change could "
                                          "not be undone.\nGo on?"});
        EXPECT_TRUE(d.MainGrid.cells().sameCells(before));
        EXPECT_FALSE(d.dirtyflag);
    }
    testsupport::modal().pushText("Yes");
    sortRows(d, true);
    EXPECT_EQ(d.MainGrid.cell(col(1), row(1)), "1");
    EXPECT_TRUE(d.dirtyflag);
}

TEST(Undo, GrownTableUndoneAndRedone)
{
    TmainData d;
    d.MainGrid.setColCount(32);
    d.MainGrid.setRowCount(104);
    d.MainGrid.setCell(31, 103, QStringLiteral("far"));
    d.undosave();
    d.undo();
    EXPECT_EQ(d.MainGrid.colCount(), 30);
    EXPECT_EQ(d.MainGrid.rowCount(), 102);
    d.redo();
    EXPECT_EQ(d.MainGrid.cell(31, 103), "far");
}

} // namespace undo_test
