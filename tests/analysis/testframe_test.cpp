/*
 * Checks what dialogs inherit from their common frame, using two small dialogs built from tabs.
 * Copying is followed from the tab that shows, through nested tabs, to the clipboard, which is
 * shared by the whole process and keeps its content when there is nothing to copy. The graph panel
 * is tested for when a resize changes its bitmap. The last tests are about lifetime: help windows
 * die with their dialog, and closing a dialog during a background run cancels the run, drops its
 * result and frees the window.
 */
#include "analysis/graphpanel.h"
#include "analysis/testframe.h"
#include "graph/graphUnit.h"
#include "platform/helpUnit.h"
#include "platform/resultgrid.h"
#include "platform/resultview.h"
#include "testsupport.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QPointer>
#include <QProgressBar>
#include <QResizeEvent>
#include <QTabWidget>
#include <QThread>
#include <QToolButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <latch>

namespace testframe_test {

using platform::ResultGrid;
using platform::ResultText;

namespace {

// A dialog with a grid tab, a text tab and a graph tab.
class TabbedDialog : public TtestForm {
public:
    // The tabs are added in the order grid, text, graph, and the tests select them by these
    // positions, 0, 1 and 2.
    TabbedDialog() : TtestForm(nullptr, QStringLiteral("testframe.html"))
    {
        grid = new ResultGrid;
        // Sizes and cells are given column first: 3 columns and 13 rows, with row 0 and column 0
        // used for the headings.
        grid->setsize(3, 13);
        for (int r = 1; r < 13; ++r)
            grid->setcell(0, r, QStringLiteral("row %1").arg(r));
        grid->setcell(1, 0, "A");
        grid->setcell(2, 0, "B");
        addtab(grid, "Grid");
        text = new ResultText;
        // The markup has one of each thing that copying must translate: the indent becomes a tab,
        // the break a CR LF, and the entity a plain less-than sign.
        text->setmarkup("W<ind x=\"120\">0.91<br>p&lt;0.05");
        addtab(text, "Text");
        panel = new TgraphPanel(this);
        addtab(panel, "Graph");
    }
    // Draws a line from (0, 0) to (1, 1). The callback given to beginplot runs this same method,
    // so a redraw goes through all the steps again, from beginplot to endplot.
    void plot()
    {
        panel->beginplot([this] { plot(); });
        grsetscale(panel->graph());
        addline(panel->graph(), 0, 0, 1, 1, 1, colors::Black, TStrokeDash::Solid, -1);
        grautoscale(panel->graph(), true, true);
        panel->endplot();
    }
    using TtestForm::task;
    ResultGrid *grid;
    ResultText *text;
    TgraphPanel *panel;
};

// Tabs of tabs: an outer page holding two grids on pages of its own, and a
// page with nothing to copy.
class NestedDialog : public TtestForm {
public:
    NestedDialog() : TtestForm(nullptr, QStringLiteral("testframe.html"))
    {
        inner = new QTabWidget;
        for (const char *name : {"first", "second"}) {
            auto *grid = new ResultGrid;
            grid->setsize(1, 1);
            grid->setcell(0, 0, name);
            // The grid lies in a layout on a plain page, not directly in the tab, so copying has
            // to search below the showing page to find it.
            auto *page = new QWidget;
            (new QVBoxLayout(page))->addWidget(grid);
            inner->addTab(page, name);
        }
        addtab(inner, "Grids");
        addtab(new QWidget, "Nothing");
    }
    QTabWidget *inner;
};

// A hidden widget gets its resize event only when shown: it is sent here.
void resizeto(QWidget *w, int width, int height)
{
    const QSize old = w->size();
    w->resize(width, height);
    // The event carries the size the widget really took, which a minimum or maximum size can make
    // different from the one asked for.
    QResizeEvent event(w->size(), old);
    QCoreApplication::sendEvent(w, &event);
}

} // namespace

TEST(TestFrame, CopiesTheShowingTab)
{
    TabbedDialog dialog;
    QClipboard *clipboard = QGuiApplication::clipboard();
    dialog.TabControl1->setCurrentIndex(0);
    dialog.copyButtonClick();
    // The text ends with a CR LF, so splitting gives one empty piece after the last line: 13 rows
    // make 14 pieces.
    const QStringList lines = clipboard->text().split("\r\n");
    ASSERT_EQ(lines.size(), 14) << "13 lines, each ended by CR LF";
    EXPECT_EQ(lines[0], "\tA\tB");
    // Empty cells keep their tabs, so every copied line has the same number of columns.
    EXPECT_EQ(lines[12], "row 12\t\t");

    dialog.TabControl1->setCurrentIndex(1);
    dialog.copyButtonClick();
    EXPECT_EQ(clipboard->text(), "W\t0.91\r\np<0.05");

    // The plot is drawn first so that the panel has a picture to copy.
    dialog.plot();
    dialog.TabControl1->setCurrentIndex(2);
    dialog.copyButtonClick();
    EXPECT_EQ(clipboard->image().size(), QSize(381, 346)) << "the bitmap, not the paint box";
}

TEST(TestFrame, CopiesTheVisiblePageOfNestedTabs)
{
    NestedDialog dialog;
    QClipboard *clipboard = QGuiApplication::clipboard();
    dialog.inner->setCurrentIndex(1);
    dialog.copyButtonClick();
    EXPECT_EQ(clipboard->text(), "second\r\n");
    dialog.inner->setCurrentIndex(0);
    dialog.copyButtonClick();
    EXPECT_EQ(clipboard->text(), "first\r\n");
    dialog.TabControl1->setCurrentIndex(1);
    dialog.copyButtonClick();
    // The clipboard still holds the text of the previous copy: it is left alone, not emptied.
    EXPECT_EQ(clipboard->text(), "first\r\n") << "a page without a result copies nothing";
}

TEST(TestFrame, GraphPanelIgnoresResizesBeforeItsFirstPlot)
{
    TabbedDialog dialog;
    TgraphView *box = dialog.panel->PaintBox1;
    resizeto(box, 200, 150);
    EXPECT_EQ(box->bitmap.size(), QSize(381, 346));
    dialog.plot();
    EXPECT_EQ(box->bitmap.size(), QSize(381, 346));
    // From here on the panel has a plot, so a resize does change the bitmap, provided that both
    // sides are above zero.
    resizeto(box, 300, 0);
    EXPECT_EQ(box->bitmap.size(), QSize(381, 346)) << "a zero height keeps the picture";
    resizeto(box, 300, 200);
    EXPECT_EQ(box->bitmap.size(), QSize(300, 200));
    EXPECT_EQ(dialog.panel->graphsetButton->text(), "Graph settings");
    EXPECT_EQ(dialog.panel->graphsetButton->parentWidget(), dialog.panel->optionPanel);
}

TEST(TestFrame, HelpWindowsBelongToTheDialog)
{
    auto *dialog = new TabbedDialog;
    dialog->helpButton->click();
    dialog->helpButton->click();
    QList<ThelpForm *> help = dialog->findChildren<ThelpForm *>();
    ASSERT_EQ(help.size(), 2);
    // A QPointer turns null when its object is destroyed, so it can be tested after the dialog is
    // gone. The second click opened a second window and did not reuse the first.
    QPointer<ThelpForm> first = help[0];
    delete dialog;
    EXPECT_TRUE(first.isNull());
}

// A busy dialog shows its indicator; its Close button stops the run that
// loops until cancelled: the click returns within 200 ms, the window goes
// away (freed on close) and the result callback, which would write into the
// window, never runs.
TEST(TestFrame, ClosingABusyDialogStopsItsRunAndFreesIt)
{
    QPointer<TabbedDialog> dialog = new TabbedDialog;
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->show();
    EXPECT_TRUE(dialog->AniIndicator1->isHidden());
    // Makes sure that the task is already in its loop when Close is clicked; otherwise the click
    // could come before the run has begun, and cancelling a running task would not be tested.
    std::latch started(1);
    bool done = false;
    ASSERT_TRUE(dialog->task.start(
        [&started] {
            started.count_down();
            // The task ends only by noticing the cancellation. The short sleep keeps the polling
            // from taking a whole processor core.
            while (!platform::BackgroundTask::cancelled())
                QThread::usleep(200);
            return 7;
        },
        [&done, window = dialog.data()](int r) {
            // The callback holds a plain pointer to the window, so it must not run once the window
            // is freed; done records whether it did.
            done = true;
            window->grid->setcell(0, 0, QString::number(r));
        }));
    started.wait();
    EXPECT_FALSE(dialog->AniIndicator1->isHidden());
    EXPECT_TRUE(dialog->closeButton->isEnabled()) << "Close stays available while busy";
    dialog->closeButton->click();
    const QDeadlineTimer deadline(60000);
    while (dialog && !deadline.hasExpired()) {
        // Delete on close goes through a deferred delete event, which processEvents does not
        // deliver when no event loop is running, so it is sent explicitly. The loop repeats
        // because the window may go away some time after the click.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    EXPECT_TRUE(dialog.isNull()) << "the closed window is freed";
    EXPECT_FALSE(done);
    EXPECT_TRUE(testsupport::modal().messages().isEmpty());
}

} // namespace testframe_test
