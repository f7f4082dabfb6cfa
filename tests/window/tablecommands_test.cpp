// The table commands run from the main window's menus and toolbar.
#include "app/counterUnit.h"
#include "app/findreplaceUnit.h"
#include "app/rowcolsymUnit.h"
#include "app/window/maingrid.h"
#include "app/window/mainUnit.h"
#include "app/window/startup.h"
#include "testsupport.h"

#include <QAction>
#include <QComboBox>
#include <QPushButton>
#include <QToolButton>
#include <gtest/gtest.h>

namespace tablecommands_test {

namespace {

// Both are positions in the grid model, whose row 0 and column 0 hold no data cells, so the tests
// write A and R1 for the first data cell and add offsets to them.
constexpr int A = TmainData::FirstDataCol;
constexpr int R1 = TmainData::FirstDataRow;

// The windows member is built before the constructor body shows the main window, and googletest
// makes a new fixture object for each test, so cells, selection and undo state do not carry over
// from one test to the next.
class TableCommands : public testing::Test {
protected:
    TableCommands() { windows.main().show(); }
    TmainForm &form() { return windows.main(); }
    // Takes grid coordinates but reads through the view's index, so a command that changes the
    // grid without the view following makes the test fail.
    QString shown(int c, int r) { return form().gridView->indexOf(c, r).data().toString(); }
    // The action found is used unchecked, so the path must match the menu text exactly, including
    // the " > " separators and the " ..." endings.
    void trigger(const char *path) { form().menuAction(QString::fromUtf8(path))->trigger(); }

    VurnWindows windows;
};

} // namespace

TEST_F(TableCommands, EveryCommandOfTheTableIsAvailable)
{
    // No cell is typed or selected beforehand, so these commands have to be enabled on a freshly
    // opened window.
    for (const char *path :
         {"Edit > Select all", "Edit > Insert more rows ...", "Edit > Insert more columns ...", "Edit > Remove",
          "Edit > Remove uninformative rows/columns ...", "Edit > Row colors/symbols ...", "Edit > Find ...", "Edit > Replace ...", "Edit > Fill ...",
          "Edit > Counter ...", "Edit > Rearrange > Transpose", "Edit > Rearrange > Grouped columns to multivar ...",
          "Edit > Rearrange > Grouped rows to multivar ...", "Edit > Rearrange > Observations to contingency table",
          "Edit > Rearrange > Stack grouped rows into columns", "Edit > Rearrange > Value pairs to matrix",
          "Edit > Rearrange > Sort ascending", "Edit > Rearrange > Sort descending", "Transform > Log",
          "Transform > Subtract mean", "Transform > Remove trend", "Transform > Convert to ranks",
          "Transform > Row percentage", "Transform > Row normalize length",
          "Transform > Landmarks > Bookstein fitting (2D)"})
        EXPECT_TRUE(form().menuAction(QString::fromUtf8(path))->isEnabled()) << path;
    EXPECT_TRUE(form().selectallButton->isEnabled());
}

TEST_F(TableCommands, SortFromTheMenuShowsInTheGridAndUndoes)
{
    GridModel &g = form().MainGrid;
    // The values tell numeric order from text order: ascending must give 1, 2, 10, ?, while a text
    // sort would put 10 before 2. The missing value goes last.
    for (const auto &[r, text] : {std::pair{0, "10"}, {1, "2"}, {2, "?"}, {3, "1"}})
        g.setCell(A, R1 + r, QString::fromUtf8(text));
    // The cells were written straight into the model, so the state is saved here, with 10 on top,
    // before the sort changes it.
    form().undosave();
    g.selectCell(A, R1);
    trigger("Edit > Rearrange > Sort ascending");
    EXPECT_EQ(shown(A, R1), "1");
    EXPECT_EQ(shown(A, R1 + 2), "10");
    EXPECT_EQ(shown(A, R1 + 3), "?");
    EXPECT_TRUE(form().dirtyflag);
    trigger("Edit > Undo");
    EXPECT_EQ(shown(A, R1), "10");
    // The script command works on the order restored by the undo. Descending is the full reverse,
    // so the missing value now comes first.
    EXPECT_TRUE(form().runScriptCommand(QStringLiteral("SORT DESCENDING")));
    EXPECT_EQ(shown(A, R1), "?");
}

TEST_F(TableCommands, SelectAllButtonAndTransposeResizeTheView)
{
    GridModel &g = form().MainGrid;
    g.setCell(A, R1, QStringLiteral("1"));
    g.setCell(A + 1, R1, QStringLiteral("2"));
    form().selectallButton->click();
    // The selection starts at column 1 because column 0 is not part of the table, and it ends at
    // the last grid row, whose index is one less than the row count.
    EXPECT_EQ(g.selection().left, 1);
    EXPECT_EQ(g.selection().bottom, g.rowCount() - 1);
    trigger("Edit > Rearrange > Transpose");
    // The view's model has one row and one column fewer than the grid, and must follow when
    // transposing changes the grid's size.
    EXPECT_EQ(form().gridView->model()->rowCount(), g.rowCount() - 1);
    EXPECT_EQ(form().gridView->model()->columnCount(), g.colCount() - 1);
    // The 2 stood one column to the right of the first cell, so it now stands one row below it.
    EXPECT_EQ(shown(A, R1 + 1), "2");
}

TEST_F(TableCommands, FindWindowBelongsToTheMainWindowAndSelectsTheCell)
{
    form().MainGrid.setCell(A + 2, R1 + 4, QStringLiteral("needle"));
    trigger("Edit > Find ...");
    auto *find = form().findChild<TfindForm *>();
    ASSERT_NE(find, nullptr);
    EXPECT_TRUE(find->isVisible());
    // Upper case and only part of "needle": the search has to ignore case and match within a cell.
    find->findChild<QComboBox *>(QStringLiteral("findEdit"))->setEditText(QStringLiteral("NEED"));
    find->findChild<QPushButton *>(QStringLiteral("findButton"))->click();
    EXPECT_FALSE(find->isVisible());
    EXPECT_EQ(form().MainGrid.selection().left, A + 2);
    EXPECT_EQ(form().MainGrid.selection().top, R1 + 4);
    EXPECT_TRUE(testsupport::modal().messages().isEmpty());
    trigger("Edit > Find ...");
    // Opening the window again must not leave a second one under the main window.
    EXPECT_EQ(form().findChildren<TfindForm *>().size(), 1);
}

TEST_F(TableCommands, RowStylesAndCounterOpenOnTheSelection)
{
    GridModel &g = form().MainGrid;
    g.setCell(A, R1, QStringLiteral("2"));
    g.setCell(A + 1, R1, QStringLiteral("5"));
    // The corners go left, top, right, bottom: one row, two columns wide.
    g.selectRange({A, R1, A + 1, R1});
    trigger("Edit > Row colors/symbols ...");
    auto *styles = form().findChild<TrowcolsymForm *>();
    ASSERT_NE(styles, nullptr);
    EXPECT_TRUE(styles->isVisible());
    // One selected row gives one style entry; the size is asserted first because the next line
    // indexes it.
    ASSERT_EQ(styles->styles().size(), 1u);
    EXPECT_EQ(styles->styles()[0].name, "All");
    styles->close();

    trigger("Edit > Counter ...");
    auto *counter = form().findChild<TcounterForm *>();
    ASSERT_NE(counter, nullptr);
    EXPECT_TRUE(counter->isVisible());
    // The counter starts from the selected cells: 2 + 5 = 7.
    EXPECT_EQ(counter->tally().total(), 7);
    counter->close();
    EXPECT_TRUE(testsupport::modal().messages().isEmpty());
}

} // namespace tablecommands_test
