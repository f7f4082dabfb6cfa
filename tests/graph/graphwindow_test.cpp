// The graph window frame: its life from the first plot to closing, resizing,
// copy, print and help.
#include "graphwindowtest.h"
#include "graph/graphdraw.h"
#include "platform/entries.h"
#include "platform/helpUnit.h"
#include "platform/resultgrid.h"
#include "platform/resultgridsource.h"
#include "platform/printing.h"
#include "testsupport.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QPointer>
#include <QPrinter>
#include <QTemporaryDir>
#include <QToolButton>
#include <QToolButton>

namespace graphwindow_test {

using namespace graphtest;

using GraphWindow = GraphWindowTest;

TEST_F(GraphWindow, LifecycleFromFirstPlotToClose)
{
    QPointer<PlotWindow> w = new PlotWindow;
    EXPECT_EQ(w->graph(), nullptr);
    w->PaintBox1->resize(200, 150); // before the first plot: nothing happens
    EXPECT_EQ(w->PaintBox1->bitmap.size(), QSize(392, 360));
    EXPECT_EQ(w->graph(), nullptr);

    w->columnsplot();
    w->show();
    ASSERT_NE(w->graph(), nullptr);
    EXPECT_EQ(w->newgraphs, 1);
    EXPECT_TRUE(w->graph()->axes);
    EXPECT_EQ(w->PaintBox1->bitmap.size(), w->PaintBox1->size());
    QPointer<GraphSettingsWindow> settings = w->graph()->prefForm.data();
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->parent(), w.data());

    // A re-plot keeps the graph; a resize only lays it out again.
    grcontextP graph = w->graph();
    w->columnsplot();
    EXPECT_EQ(w->graph(), graph);
    EXPECT_EQ(w->newgraphs, 1);
    const size_t objects = graph->grobjects.size();
    w->resize(700, 520);
    EXPECT_EQ(w->PaintBox1->bitmap.size(), w->PaintBox1->size());
    EXPECT_EQ(w->PaintBox1->bitmap.width(), 700 - 148);
    EXPECT_EQ(graph->grobjects.size(), objects);
    EXPECT_EQ(w->plots, 2);
    // A zero width or height leaves the bitmap at its last size.
    const QSize last = w->PaintBox1->bitmap.size();
    w->PaintBox1->resize(0, 100);
    EXPECT_EQ(w->PaintBox1->bitmap.size(), last);

    // Starting over frees the graph and its settings window.
    w->restart();
    EXPECT_EQ(w->graph(), nullptr);
    EXPECT_FALSE(settings);
    w->columnsplot();
    EXPECT_EQ(w->newgraphs, 2);
    settings = w->graph()->prefForm.data();

    w->closeButton->click();
    deletelater();
    EXPECT_FALSE(w) << "a closed window is destroyed";
    EXPECT_FALSE(settings) << "and the graph's settings window with it";
}

TEST_F(GraphWindow, CopyPutsTheShownBitmapOnTheClipboard)
{
    PlotWindow w;
    w.columnsplot();
    w.copyButton->click();
    const QImage copied = QApplication::clipboard()->image();
    EXPECT_EQ(copied.convertToFormat(QImage::Format_ARGB32), w.PaintBox1->bitmap.convertToFormat(QImage::Format_ARGB32));
}

// A result grid's copy is refused, before its text is made, when that text
// would take more than half the memory available: 90,000 cells of 10
// characters and their separators make about 1 million characters, 3 MB
// with the clipboard's UTF-8. The budgets are the memory the machine is
// said to have.
TEST(ResultCopy, LargeGridIsRefusedBeforeItsTextIsMade)
{
    struct Case {
        bool source;
        int side;
        double memory;
        bool copied;
    };
    const Case cases[] = {{true, 300, 4e6, false}, {true, 300, 8e6, true}, {false, 2, 20, false}, {false, 2, 1e6, true}};
    for (const Case &k : cases) {
        SCOPED_TRACE(testing::Message() << "source " << k.source << ", memory " << k.memory);
        platform::ResultGrid grid;
        int made = 0;
        const auto text = [&made](int c, int r) {
            ++made;
            return QStringLiteral("%1.%2").arg(c % 10).arg(r, 8, 10, QLatin1Char('0'));
        };
        if (k.source)
            platform::setcellsource(grid, k.side, k.side, text);
        else {
            grid.setsize(k.side, k.side);
            grid.setcell(1, 1, QStringLiteral("0.12345678"));
        }
        QApplication::clipboard()->setText(QStringLiteral("before"));
        testsupport::modal().clear();
        const double machine = platform::setavailablememory(k.memory);
        copyresultpage(&grid);
        platform::setavailablememory(machine);
        const QString copied = QApplication::clipboard()->text();
        if (k.copied) {
            EXPECT_TRUE(testsupport::modal().messages().isEmpty());
            EXPECT_EQ(copied.size(), k.source ? 300 * 300 * 11 + 300 : 16);
        } else {
            EXPECT_EQ(copied.left(20).toStdString(), "before");
            EXPECT_EQ(testsupport::modal().messages().join('|').toStdString(),
                      QStringLiteral("Not enough memory for a copy of %1 cells").arg(k.side * k.side).toStdString());
            EXPECT_LE(made, 64 * 64) << "the text was made";
        }
    }
    testsupport::modal().clear();
}

// A picture of several megabytes lies in memory of its own (large pages):
// it is drawn as into an ordinary image of its size, and a copy taken of it
// is changed apart from it.
TEST_F(GraphWindow, LargePictureDrawsAsAnOrdinaryImage)
{
    PlotWindow w;
    w.columnsplot();
    w.show();
    w.resize(1700, 1300);
    QImage &bitmap = w.PaintBox1->bitmap;
    ASSERT_EQ(bitmap.size(), w.PaintBox1->size());
    ASSERT_GT(bitmap.sizeInBytes(), 4 << 20);
    const QImage drawn = bitmap.copy();
    QImage shared = bitmap;
    shared.setPixel(0, 0, qRgb(1, 2, 3));
    EXPECT_EQ(bitmap, drawn);
    EXPECT_NE(shared.pixel(0, 0), drawn.pixel(0, 0));

    bitmap = QImage(drawn.size(), drawn.format());
    grdraw(w.graph());
    EXPECT_EQ(bitmap, drawn);
}

TEST_F(GraphWindow, PrintsTheWholeWindow)
{
    QTemporaryDir dir;
    QPrinter &printer = platform::sharedPrinter();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath("window.pdf"));
    PlotWindow w;
    w.columnsplot();
    testsupport::modal().push(platform::Button::OK);
    w.printButton->click();
    EXPECT_TRUE(QFile::exists(dir.filePath("window.pdf")));
}

TEST_F(GraphWindow, HelpButtonOnlyWithAHelpPage)
{
    PlotWindow plain;
    EXPECT_EQ(plain.helpButton, nullptr);
    EXPECT_EQ(plain.findChild<QToolButton *>("helpButton"), nullptr);

    QTemporaryDir dir;
    qputenv("VURN_HELP_BASE", dir.path().toUtf8());
    PlotWindow w(QStringLiteral("graph.html"));
    ASSERT_NE(w.helpButton, nullptr);
    w.helpButton->click();
    qunsetenv("VURN_HELP_BASE");
    auto *help = w.findChild<ThelpForm *>();
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
}

} // namespace graphwindow_test
