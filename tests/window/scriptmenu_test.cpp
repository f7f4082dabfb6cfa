// Scripts in the running program: clickmenu runs the main menu's commands by
// their script names, and a script run by vurn-drive reads the selection,
// fits a line and writes into the table.
#include "app/window/mainUnit.h"
#include "app/window/menucommands.h"
#include "app/window/startup.h"
#include "drivetest.h"
#include "platform/scripteditor.h"
#include "plots/histogramUnit.h"
#include "script/scriptUnit.h"
#include "testsupport.h"

#include <QApplication>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QToolButton>
#include <gtest/gtest.h>
#include <set>

namespace scriptmenu_test {

namespace {

constexpr int gridcol(int c) { return TmainData::FirstDataCol + c - 1; }
constexpr int gridrow(int r) { return TmainData::FirstDataRow + r - 1; }

void runscript(const QString &source)
{
    scriptForm->TMSFMXMemo1->setPlainText(source);
    scriptForm->runSpeedButton->click();
}

} // namespace

// Exact names only; a transformation keeps its undo state; a plot dialog
// opens on the selection and the script goes on.
TEST(ScriptMenu, ClickmenuRunsCommandsByExactName)
{
    VurnWindows windows;
    TmainForm &main = windows.main();
    GridModel &g = main.MainGrid;
    for (int r = 1; r <= 3; ++r)
        g.setCell(gridcol(1), gridrow(r), QString::number(r * 10));
    main.undosave(); // as a finished cell edit does
    g.setSelectionMode(SelectionMode::CellRange);
    g.selectRange({gridcol(1), gridrow(1), gridcol(1), gridrow(3)});

    runscript("clickmenu('Select all'); clickmenu('LOG '); clickmenu('NO SUCH COMMAND')");
    EXPECT_EQ(g.selection().bottom, gridrow(3));
    EXPECT_EQ(g.cell(gridcol(1), gridrow(2)), "20");

    runscript("clickmenu('LOG')");
    EXPECT_EQ(g.cell(gridcol(1), gridrow(1)), "1");
    main.MenuItemUndoClick();
    EXPECT_EQ(g.cell(gridcol(1), gridrow(1)), "10");

    runscript("clickmenu('HISTOGRAM'); textout('after')");
    const ThistogramForm *histogram = nullptr;
    for (QWidget *w : QApplication::allWidgets())
        if (auto *form = qobject_cast<ThistogramForm *>(w))
            histogram = form;
    ASSERT_NE(histogram, nullptr);
    EXPECT_TRUE(histogram->isVisible());
    EXPECT_TRUE(testsupport::modal().messages().isEmpty());
}

// The menu table names the 46 commands scripts may run, each with its launcher.
TEST(ScriptMenu, EveryScriptNameHasItsCommand)
{
    const std::set<QString> names = {
        "OPEN", "NEW", "SAVE", "SAVE AS", "EXIT", "CUT", "COPY", "PASTE", "SELECT ALL", "TRANSPOSE",
        "SORT ASCENDING", "SORT DESCENDING", "LOG", "SUBTRACT MEAN", "REMOVE TREND", "CONVERT TO RANKS",
        "ROW PERCENTAGE", "ROW NORMALIZE LENGTH", "BOX-COX", "COMPOSITIONAL DATA TRANSFORMS",
        "REMOVE SIZE FROM DISTANCES", "PROCRUSTES", "BOOKSTEIN FITTING", "LANDMARKS TRANSFORM",
        "REGULAR INTERPOLATION", "EVALUATE EXPRESSION", "GRAPH", "XY GRAPH", "XY GRAPH WITH ERROR BARS", "HISTOGRAM",
        "BARCHART/BOXPLOT", "PIE CHART", "STACKED CHART", "PERCENTILES", "NORMAL PROBABILITY PLOT", "TERNARY PLOT",
        "BUBBLE PLOT", "MATRIX PLOT", "MOSAIC PLOT", "VENN DIAGRAM", "RADAR CHART", "POLAR PLOT", "NETWORK PLOT",
        "SCATTER/BUBBLE/LINE", "SURFACE PLOT", "PARAMETRIC SURFACE"};
    ASSERT_EQ(names.size(), 46u);
    std::set<QString> table;
    for (const MenuCommand &command : menuCommands())
        if (*command.scriptName) {
            table.insert(QString::fromLatin1(command.scriptName));
            EXPECT_TRUE(command.launch) << command.path;
        }
    EXPECT_EQ(table, names);
}

// Select the table, load a script into the script window and run it: the
// line fit in the output text, the mean written into the table.
TEST(ScriptMenu, DriverRunsAScriptOnTheSelection)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("fit.pas");
    QFile script(file);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("a := spreadsheet_array;\n"
                 "textout(linfit(column(a, 1), column(a, 2)));\n"
                 "spreadsheet_set(1, 3, mean(column(a, 2)));\n");
    script.close();
    QStringList args;
    const char *x[] = {"1", "2", "3", "4", "5", "6"}, *y[] = {"2.1", "3.9", "6.2", "7.8", "10.1", "12.2"};
    for (int r = 0; r < 6; ++r)
        args << "--cell" << "1" << QString::number(r + 1) << x[r] << "--cell" << "2" << QString::number(r + 1) << y[r];
    args << "--select" << "1" << "1" << "2" << "6" << "--menu" << "Script > Open scripting" << "--set"
         << "TMSFMXMemo1=@" + file << "--click" << "runSpeedButton" << "--dump" << "--dump-table";
    const DriveRun run = runDriver(args);
    ASSERT_EQ(run.status, 0) << run.out.toStdString();
    // scipy.stats.linregress: slope, intercept and their standard errors;
    // the mean of y by hand (each as the last digits fall).
    for (const char *value : {"\\b2\\.0(2|19999)", "-0\\.0(2|19999)", "0\\.0427617987059", "0\\.166533279957",
                              "7\\.0(5|49999)"})
        EXPECT_TRUE(run.out.contains(QRegularExpression(QString::fromLatin1(value))))
            << value << "\n" << run.out.toStdString();
}

} // namespace scriptmenu_test
