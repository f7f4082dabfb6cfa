// The data routines of the script vocabulary on a table: the selection copy
// of a run, whole columns read cell by cell, cells written back, and the
// shape routines.
#include "platform/events.h"
#include "platform/scripteditor.h"
#include "script/scriptUnit.h"
#include "table/maindata.h"
#include "table/tablecommand.h"
#include "testsupport.h"

#include <QPlainTextEdit>
#include <QToolButton>
#include <gtest/gtest.h>

namespace scriptdata_test {

namespace {

constexpr int gridcol(int c) { return TmainData::FirstDataCol + c - 1; }
constexpr int gridrow(int r) { return TmainData::FirstDataRow + r - 1; }

// A table and the two script windows as start-up makes them.
struct TableScripts {
    TableScripts()
    {
        scriptForm = &form;
        scriptoutputForm = &output;
    }
    ~TableScripts()
    {
        scriptForm = nullptr;
        scriptoutputForm = nullptr;
    }
    void put(int c, int r, const QString &text) { table.MainGrid.setCell(gridcol(c), gridrow(r), text); }
    QString at(int c, int r) const { return table.MainGrid.cell(gridcol(c), gridrow(r)); }
    void select(int c1, int r1, int c2, int r2)
    {
        table.MainGrid.setSelectionMode(SelectionMode::CellRange);
        table.MainGrid.selectRange({gridcol(c1), gridrow(r1), gridcol(c2), gridrow(r2)});
    }
    // Runs the script on a cleared output text; the text it wrote.
    QString run(const QString &script)
    {
        output.cleartext();
        form.TMSFMXMemo1->setPlainText(script);
        form.runSpeedButton->click();
        return output.Memo1->toPlainText();
    }
    TmainData table;
    TscriptoutputForm output;
    TscriptForm form;
};

} // namespace

// Empty, "?" and unreadable cells above the last filled one are missing;
// either decimal separator reads; a lone "G" is 4.
TEST(ScriptData, SpreadsheetColumnReadsCellByCell)
{
    TableScripts t;
    const QString mixed[] = {"1", "", "?", "word", "5"};
    for (int r = 1; r <= 5; ++r)
        t.put(1, r, mixed[r - 1]);
    t.put(2, 1, "2.5");
    t.put(2, 2, "2,5");
    t.put(2, 3, " g ");
    EXPECT_EQ(t.run("textout(spreadsheet_column(1)); textout(spreadsheet_column(2));"
                    "textout(spreadsheet_column(3)); textout(spreadsheet_column(500))"),
              "1\n?\n?\n?\n5\n2.5\n2.5\n4\n0\n0");
    t.run("textout(1);\nx := spreadsheet_column(0)");
    EXPECT_EQ(testsupport::modal().messages(), QStringList{"spreadsheet_column: the column starts at 1; Line 2"});
}

// One copy per run, whatever the script writes meanwhile; the next run
// takes a fresh one.
TEST(ScriptData, SelectionCopyHoldsForTheRun)
{
    TableScripts t;
    GridModel &g = t.table.MainGrid;
    g.setCell(gridcol(1), 1, QStringLiteral("-"));
    g.setCell(gridcol(3), 1, QStringLiteral("Group"));
    g.setCell(gridcol(1), 2, QStringLiteral("Len"));
    g.setCell(gridcol(2), 2, QStringLiteral("Wid"));
    g.setCell(2, gridrow(2), QStringLiteral("Triangle")); // 8 in the row-symbol editor, 4 in the graphs
    g.setCell(2, gridrow(3), QStringLiteral("Image 2"));
    g.setCell(3, gridrow(1), QStringLiteral("first"));
    const char *cells[3][3] = {{"1", "4", "a"}, {"2", "?", "b"}, {"3", "6", "a"}};
    for (int r = 1; r <= 3; ++r)
        for (int c = 1; c <= 3; ++c)
            t.put(c, r, QString::fromLatin1(cells[r - 1][c - 1]));
    t.select(1, 1, 3, 3);
    EXPECT_EQ(t.run("textout(spreadsheet_array); spreadsheet_set(1, 1, '100');"
                    "textout(spreadsheet_array); textout(spreadsheet_groups(1)); textout(spreadsheet_groups(2));"
                    "textout(spreadsheet_groups(0)); textout(spreadsheet_symbols);"
                    "textout(spreadsheet_rowlabels[1]); textout(spreadsheet_columnlabels[2])"),
              "1\t4\t\n2\t?\t\n3\t6\t\n1\t4\t\n2\t?\t\n3\t6\t\n1\n2\n1\n0\n0\n0\n4\n0\nfirst\nWid");
    EXPECT_EQ(t.run("textout(column(spreadsheet_array, 1))"), "100\n2\n3");

    t.select(5, 1, 5, 2); // nothing there: the table's message, and 0 for each asking routine
    EXPECT_EQ(t.run("textout(spreadsheet_array); textout(spreadsheet_rowlabels)"), "0\n0");
    EXPECT_EQ(testsupport::modal().messages(), (QStringList{"No data selected", "No data selected"}));
}

// Writes go to the data cell as given, grow the table as paste does and set
// the unsaved-changes flag; rows and columns below 1 are refused.
TEST(ScriptData, SpreadsheetSetWritesAndGrowsTheTable)
{
    TableScripts t;
    GridModel &g = t.table.MainGrid;
    const int rows = g.rowCount(), cols = g.colCount();
    EXPECT_FALSE(t.table.dirtyflag);
    t.run("spreadsheet_set(1, 1, 'first'); spreadsheet_set(" + QString::number(rows + 5) + ", " +
          QString::number(cols + 2) + ", 2.5)");
    EXPECT_EQ(g.cell(4, 3), "first");
    EXPECT_TRUE(t.table.dirtyflag);
    EXPECT_EQ(g.rowCount(), rows + 8);
    EXPECT_EQ(g.colCount(), cols + 6);
    EXPECT_EQ(g.cell(g.colCount() - 1, g.rowCount() - 1), "2.5");
    EXPECT_EQ(g.cell(1, g.rowCount() - 1), "Black"); // new rows and columns get their defaults
    EXPECT_EQ(g.cell(g.colCount() - 1, 1), "-");
    EXPECT_TRUE(testsupport::modal().messages().isEmpty());

    for (const char *call : {"spreadsheet_set(0, 1, 'x')", "spreadsheet_set(1, -2, 'x')"}) {
        testsupport::modal().clear();
        t.run(QStringLiteral("\n") + call);
        EXPECT_EQ(testsupport::modal().messages(), QStringList{"spreadsheet_set: row and column start at 1; Line 2"});
    }
    testsupport::modal().clear();
    t.run("spreadsheet_set(200000000, 5, 'x')");
    EXPECT_EQ(testsupport::modal().messages(),
              QStringList{"spreadsheet_set: The table would become too large; Line 1"});
    EXPECT_EQ(g.rowCount(), rows + 8);
}

// A run reads the table it started on: after another table replaced it
// while the script let events pass (File > Open or New), each routine that
// reads the table stops the run on its line, as a write does, instead of
// mixing the new table with what was read before.
TEST(ScriptData, ReadsStopWhenAnotherTableReplacedTheRunsTable)
{
    for (const char *read : {"spreadsheet_column(1)", "spreadsheet_array", "spreadsheet_groups(1)",
                             "spreadsheet_symbols", "spreadsheet_rowlabels", "spreadsheet_columnlabels"}) {
        SCOPED_TRACE(read);
        TableScripts t;
        t.put(1, 1, "1");
        t.put(1, 2, "2");
        t.select(1, 1, 1, 2);
        bool replaced = false;
        platform::setPendingMessageHandler([&t, &replaced] {
            if (std::exchange(replaced, true))
                return;
            t.table.initializeGrid(); // another table, as File > Open and New make
            t.put(1, 1, "7");
        });
        const QString out = t.run(
            QStringLiteral("x := spreadsheet_column(1);\nA := spreadsheet_array;\nsleep(1);\ny := %1;\ntextout(1)")
                .arg(QLatin1String(read)));
        platform::setPendingMessageHandler({});
        EXPECT_TRUE(replaced);
        EXPECT_EQ(out, "");
        EXPECT_EQ(testsupport::modal().messages(),
                  QStringList{QString::fromLatin1(read).section(QLatin1Char('('), 0, 0) +
                              ": The table was replaced (a file opened or a new table) after the cells were read: "
                              "nothing was written; Line 4"});
        testsupport::modal().clear();
    }
}

// Undo keeps no state of a table of more than 1000 rows: the run's first
// write into one asks, once a run. No writes nothing and stops the run on
// that line; Yes writes every cell. A table Undo keeps is not asked about.
TEST(ScriptData, WritesUndoCannotTakeBackAskFirst)
{
    const QString script = QStringLiteral("spreadsheet_set(1, 1, 'a');\nspreadsheet_set(2, 1, 'b');\ntextout(1)");
    const QString question = QStringLiteral(
        "Undo keeps tables of up to 1000 rows and 1000 columns: this change could not be undone.\nGo on?");
    for (const bool yes : {false, true}) {
        SCOPED_TRACE(yes ? "Yes" : "No");
        TableScripts t;
        lengthenTo(t.table.MainGrid, TmainData::MaxUndoCells + 5);
        t.table.startundohistory(); // as a file of that size opens
        testsupport::modal().pushText(yes ? QStringLiteral("Yes") : QStringLiteral("No"));
        const QString out = t.run(script);
        if (yes) {
            EXPECT_EQ(testsupport::modal().messages(), QStringList{question});
            EXPECT_EQ(QStringList({t.at(1, 1), t.at(1, 2)}), QStringList({"a", "b"}));
            EXPECT_EQ(out, "1");
        } else {
            EXPECT_EQ(testsupport::modal().messages(), (QStringList{question, "Script stopped; Line 1"}));
            EXPECT_EQ(QStringList({t.at(1, 1), t.at(1, 2)}), QStringList({"", ""}));
            EXPECT_EQ(out, "");
        }
        testsupport::modal().clear();
    }
    TableScripts t;
    EXPECT_EQ(t.run(script), "1");
    EXPECT_EQ(t.at(1, 2), "b");
    EXPECT_TRUE(testsupport::modal().messages().isEmpty());
}

TEST(ScriptData, ShapesRowsAndColumns)
{
    TableScripts t;
    EXPECT_EQ(t.run("a := array(3, 2); a[2, 1] := 7; a[3, 2] := 8; v := vector(4);"
                    "textout(nrows(a)); textout(ncols(a)); textout(nrows(v));"
                    "textout(row(a, 3)); textout(row(a, 4)); textout(column(a, 1)); textout(column(a, 3))"),
              "3\n2\n4\n0\n8\n0\n0\n0\n7\n0\n0\n0\n0");
    for (const auto &[call, message] :
         {std::pair{"row(a, 0)", "Index 0 out of range 1..3; Line 2"},
          std::pair{"vector(-2)", "Invalid array bounds 1..-2; Line 2"},
          std::pair{"ncols(vector(2))", "ncols: a vector has no columns; Line 2"},
          std::pair{"row(vector(2), 1)", "row: argument 1 must be a matrix; Line 2"}}) {
        testsupport::modal().clear();
        t.run(QStringLiteral("a := array(3, 2);\nx := ") + call);
        EXPECT_EQ(testsupport::modal().messages(), QStringList{message}) << call;
    }
}

} // namespace scriptdata_test
