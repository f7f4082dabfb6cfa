// The script window in the running program: Script > "Open scripting",
// quitting while a script runs, and scripts run by vurn-drive.
#include "../table/tabletest.h"
#include "app/window/mainUnit.h"
#include "app/window/startup.h"
#include "drivetest.h"
#include "platform/events.h"
#include "platform/scripteditor.h"
#include "script/scriptUnit.h"
#include "testsupport.h"

#include <QAction>
#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

namespace scriptwindow_test {

// The quit question waits until the running script has stopped.
TEST(ScriptWindow, QuittingDuringARunAsksAfterTheRun)
{
    VurnWindows windows;
    TmainForm &main = windows.main();
    main.show();
    // Unsaved changes are what make closing the window ask its question.
    main.dirtyflag = true;
    // Lets events through while the script runs. Without it the timer below could not fire and the
    // endless loop would never be stopped.
    platform::setPendingMessageHandler([] { QCoreApplication::processEvents(); });
    main.menuAction("Script > Open scripting")->trigger();
    testsupport::modal().push(platform::Button::Cancel); // stay
    // Starts as true so that the check below also fails when the timer never fires during the run.
    bool closedDuringRun = true;
    QTimer::singleShot(100, [&] { closedDuringRun = main.close(); });
    scriptForm->TMSFMXMemo1->setPlainText("while true do x := 1");
    // Returns only once the script has stopped, so the timer's close request falls inside this
    // call.
    scriptForm->runSpeedButton->click();
    EXPECT_FALSE(closedDuringRun);
    // At this point only the stop is reported; the quit question is still waiting for the next
    // pass of events.
    EXPECT_EQ(testsupport::modal().messages(), QStringList{"Script stopped; Line 1"});
    QCoreApplication::processEvents();
    // The handler outlives this test unless it is reset.
    platform::setPendingMessageHandler({});
    EXPECT_EQ(testsupport::modal().messages(),
              (QStringList{"Script stopped; Line 1", "The table \"Untitled\" has unsaved changes. Save them before quitting?"}));
    EXPECT_TRUE(main.isVisible());
    // The table still counts as changed, so the second close asks again; this answer lets it go
    // through.
    testsupport::modal().push(platform::Button::Discard);
    EXPECT_TRUE(main.close());
}

// A script's writes go into the table it ran on and are one undo step: an
// edit or an undo made while it lets events pass is the user's own, and
// stays when the script's step is undone.
TEST(ScriptWindow, WritesAreOneUndoStepAmongTheUsersChanges)
{
    using tabletest::col;
    using tabletest::row;
    // One thing the user may do while the script sleeps, with the cells expected after a single
    // undo, listed row by row.
    struct Case {
        const char *what;
        std::function<void(TmainForm &)> meanwhile;
        QStringList afterUndo; // columns 1 to 3 of rows 1 to 3 after one undo
    };
    // The table starts with 1, 3, 5 in column 1 and an edit, 44, in row 1 of column 3. Undoing the
    // script must clear column 2 alone: an edited 7 stays, and a 44 that was undone during the run
    // doesn't come back.
    const Case cases[] = {
        {"nothing", [](TmainForm &) {}, {"1", "", "44", "3", "", "", "5", "", ""}},
        {"a cell read edited",
         [](TmainForm &m) {
             m.MainGrid.setCell(col(1), row(2), QStringLiteral("7"));
             m.undosavecell(col(1), row(2));
         },
         {"1", "", "44", "7", "", "", "5", "", ""}},
        {"an edit undone", [](TmainForm &m) { m.undo(); }, {"1", "", "", "3", "", "", "5", "", ""}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        VurnWindows windows;
        TmainForm &main = windows.main();
        tabletest::load(main, {{"1"}, {"3"}, {"5"}});
        tabletest::put(main, 3, 1, "44"); // an edit before the run
        main.undosavecell(col(3), row(1));
        tabletest::selectCells(main, 1, 1, 1, 3);
        bool changed = false;
        // The handler may be called many times during a run; the exchange lets the user's action
        // happen on the first call only.
        platform::setPendingMessageHandler([&] {
            if (!std::exchange(changed, true))
                c.meanwhile(main);
        });
        main.menuAction("Script > Open scripting")->trigger();
        // The array is read before the sleep, so row 2 still gives 3 * 100 = 300 when its cell is
        // changed to 7 in the meantime.
        scriptForm->TMSFMXMemo1->setPlainText("A := spreadsheet_array;\nsleep(1);\n"
                                              "for i := 1 to 3 do spreadsheet_set(i, 2, FloatToStr(A[i, 1] * 100));");
        scriptForm->runSpeedButton->click();
        // The handler refers to locals of this loop pass and must be gone before they are.
        platform::setPendingMessageHandler({});
        // Proves that the action took place; otherwise the cases would pass or fail for the wrong
        // reason.
        EXPECT_TRUE(changed);
        EXPECT_EQ(tabletest::column(main, 2, 1, 3), (QStringList{"100", "300", "500"}));
        EXPECT_TRUE(main.dirtyflag);
        main.undo();
        QStringList cells;
        for (int r = 1; r <= 3; ++r)
            cells << tabletest::dataRow(main, r, 1, 3);
        EXPECT_EQ(cells, c.afterUndo);
        EXPECT_TRUE(testsupport::modal().messages().isEmpty()) << testsupport::modal().messages().join('|').toStdString();
        testsupport::modal().clear();
    }
}

// A menu command of a script acts on the script's table: after another
// table replaced it, the script stops there; a table the script opens or
// makes itself becomes its table.
TEST(ScriptWindow, MenuCommandsFollowTheScriptsTable)
{
    VurnWindows windows;
    TmainForm &main = windows.main();
    const auto run = [](const char *script) {
        scriptForm->TMSFMXMemo1->setPlainText(script);
        scriptForm->runSpeedButton->click();
    };
    main.menuAction("Script > Open scripting")->trigger();
    // With no unsaved changes, the script's NEW has nothing to ask about.
    main.dirtyflag = false;
    run("clickmenu('NEW');\nspreadsheet_set(1, 1, 'mine')");
    EXPECT_EQ(tabletest::at(main, 1, 1), "mine");
    EXPECT_TRUE(testsupport::modal().messages().isEmpty());

    tabletest::load(main, {{"1", "2"}, {"3", "4"}});
    bool replaced = false;
    // Replaces the table once, from outside the script, while it sleeps. The flag is cleared first
    // so that no question about saving comes up.
    platform::setPendingMessageHandler([&main, &replaced] {
        if (std::exchange(replaced, true))
            return;
        main.dirtyflag = false;
        main.MenuNewClick();
        tabletest::put(main, 1, 1, "new");
    });
    run("sleep(1);\nclickmenu('CUT')");
    platform::setPendingMessageHandler({});
    EXPECT_EQ(tabletest::at(main, 1, 1), "new") << "the new table's cell was cut";
    EXPECT_EQ(testsupport::modal().messages(),
              QStringList{"clickmenu: The table was replaced (a file opened or a new table) after the cells were read: "
                          "nothing was written; Line 2"});
    testsupport::modal().clear();
}

// Runs one valid and one broken script from files and compares the first message of each dump. The
// valid one adds the squares 1 + 4 + 9 = 14; the broken one lacks an operand on its third line,
// which the message must name.
TEST(ScriptWindow, DriverRunsAScriptFromAFile)
{
    QTemporaryDir dir;
    const QString ok = dir.filePath("ok.pas"), bad = dir.filePath("bad.pas");
    QFile okFile(ok), badFile(bad);
    ASSERT_TRUE(okFile.open(QIODevice::WriteOnly) && badFile.open(QIODevice::WriteOnly));
    okFile.write("function square(x: double): double;\nbegin result := x * x end;\n"
                 "s := 0; for i := 1 to 3 do s := s + square(i);\nShowMessage('sum of squares ' + FloatToStr(s))\n");
    badFile.write("x := 1;\ny := 2;\nz := (x + ;\n");
    okFile.close();
    badFile.close();
    for (const auto &[file, expected] : {std::pair{ok, "Information: sum of squares 14\n"},
                                         std::pair{bad, "Error: Expression expected but ';' found; Line 3\n"}}) {
        const DriveRun run = runDriver({"--menu", "Script > Open scripting", "--set", "TMSFMXMemo1=@" + file, "--click",
                                        "runSpeedButton", "--dump"});
        // A script error is shown as a message and doesn't fail the driver, so both runs end with
        // 0.
        EXPECT_EQ(run.status, 0) << run.out.toStdString();
        EXPECT_TRUE(run.out.contains(QStringLiteral("== messages ==\n") + expected)) << run.out.toStdString();
    }
    // A script file that can't be read is an error of the driver's own arguments, told apart by
    // status 2.
    EXPECT_EQ(runDriver({"--menu", "Script > Open scripting", "--set", "TMSFMXMemo1=@/nonexistent/x.pas"}).status, 2);
}

} // namespace scriptwindow_test
