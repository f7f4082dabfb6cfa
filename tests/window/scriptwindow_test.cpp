// The script window in the running program: Script > "Open scripting",
// quitting while a script runs, and scripts run by vurn-drive.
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
    main.dirtyflag = true;
    platform::setPendingMessageHandler([] { QCoreApplication::processEvents(); });
    main.menuAction("Script > Open scripting")->trigger();
    testsupport::modal().push(platform::Button::Cancel); // stay
    bool closedDuringRun = true;
    QTimer::singleShot(100, [&] { closedDuringRun = main.close(); });
    scriptForm->TMSFMXMemo1->setPlainText("while true do x := 1");
    scriptForm->runSpeedButton->click();
    EXPECT_FALSE(closedDuringRun);
    EXPECT_EQ(testsupport::modal().messages(), QStringList{"Script stopped; Line 1"});
    QCoreApplication::processEvents();
    platform::setPendingMessageHandler({});
    EXPECT_EQ(testsupport::modal().messages(),
              (QStringList{"Script stopped; Line 1", "The table \"Untitled\" has unsaved changes. Save them before quitting?"}));
    EXPECT_TRUE(main.isVisible());
    testsupport::modal().push(platform::Button::Discard);
    EXPECT_TRUE(main.close());
}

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
        EXPECT_EQ(run.status, 0) << run.out.toStdString();
        EXPECT_TRUE(run.out.contains(QStringLiteral("== messages ==\n") + expected)) << run.out.toStdString();
    }
    EXPECT_EQ(runDriver({"--menu", "Script > Open scripting", "--set", "TMSFMXMemo1=@/nonexistent/x.pas"}).status, 2);
}

} // namespace scriptwindow_test
