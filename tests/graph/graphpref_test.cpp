// The graph settings window: loading a graph's settings, every kind of
// control writing its field and redrawing, the viewport edits' number check,
// resizing, equal axes, export and the hand-off to the basket.
#include "graph/basketUnit.h"
#include "graphwindowtest.h"
#include "platform/numberformat.h"
#include "testsupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QTemporaryDir>
#include <cmath>

namespace graphpref_test {

using namespace graphtest;

namespace {

// Each test starts with a plotted, visible window and its settings form opened through the button,
// as a user would open it. The pointers g and pref only refer to objects reached through the
// window; the fixture does not delete them.
class GraphSettings : public GraphWindowTest {
protected:
    void SetUp() override
    {
        GraphWindowTest::SetUp();
        window.columnsplot();
        window.show();
        g = window.graph();
        window.graphsetButton->click();
        // The click above creates the form and the graph keeps the pointer to it, so it can be
        // fetched only now. If the cast fails, the assertion ends SetUp and googletest skips the
        // test body.
        pref = qobject_cast<TgraphprefForm *>(g->prefForm.data());
        ASSERT_NE(pref, nullptr);
        ASSERT_TRUE(pref->isVisible());
    }

    // QLineEdit emits editingFinished for the user's Enter or loss of focus but not for setText,
    // so the signal is sent by hand. Without it the form would not take over the text.
    static void type(QLineEdit *edit, const QString &text)
    {
        edit->setText(text);
        emit edit->editingFinished();
    }

    PlotWindow window;
    grcontextP g = nullptr;
    TgraphprefForm *pref = nullptr;
};

} // namespace

TEST_F(GraphSettings, InitLoadsTheGraphWithoutDrawing)
{
    EXPECT_EQ(pref->windowTitle(), "Graph preferences");
    EXPECT_EQ(pref->symbolsizeSpin->value(), 3.0) << "twice the default symbol size 1.5";
    EXPECT_FALSE(pref->thickCheck->isChecked());
    EXPECT_TRUE(pref->axesCheck->isChecked());
    EXPECT_EQ(pref->widthNumberBox->value(), window.PaintBox1->width());
    EXPECT_EQ(pref->heightNumberBox->value(), window.PaintBox1->height());
    EXPECT_EQ(pref->xstartEdit->text(), numfmt::floattostr(g->xscalestart));

    // The fields are changed directly, behind the form's back, so the controls can show the new
    // values only if init reads them again.
    g->penwidth = 3;
    g->xlabeltext = "Depth";
    g->ellipselevel = 68;
    g->discretecolorscheme = 2;
    const int plots = window.plots;
    const QImage before = window.PaintBox1->bitmap;
    pref->init();
    EXPECT_TRUE(pref->thickCheck->isChecked()) << "any width but 1 shows as thick";
    EXPECT_EQ(pref->xlabelEdit->text(), "Depth");
    EXPECT_EQ(pref->ellipseSpin->value(), 68);
    EXPECT_EQ(pref->schemeCombo->currentIndex(), 2);
    EXPECT_EQ(window.plots, plots) << "loading re-plots nothing";
    EXPECT_EQ(window.PaintBox1->bitmap, before) << "loading draws nothing";

    // The check box knows two widths only: clearing it writes 1 and setting it writes 2, so the
    // width of 3 set above does not come back.
    pref->thickCheck->setChecked(false);
    EXPECT_EQ(g->penwidth, 1);
    pref->thickCheck->setChecked(true);
    EXPECT_EQ(g->penwidth, 2);
}

TEST_F(GraphSettings, EachControlWritesItsFieldAndRedraws)
{
    QImage shown = window.PaintBox1->bitmap;
    // Each call compares the bitmap with the one seen at the previous call and then remembers the
    // new one, so it answers for all the changes made since that call.
    auto redrawn = [&] {
        const bool changed = window.PaintBox1->bitmap != shown;
        shown = window.PaintBox1->bitmap;
        return changed;
    };
    pref->gridCheck->setChecked(true);
    EXPECT_TRUE(g->grid);
    EXPECT_TRUE(redrawn());
    pref->frameCheck->setChecked(false);
    EXPECT_FALSE(g->frame);
    EXPECT_TRUE(redrawn());
    // The box shows twice the stored size, so 8 is written as 4.
    pref->symbolsizeSpin->setValue(8);
    EXPECT_EQ(g->symbolsize, 4);
    EXPECT_TRUE(redrawn());
    pref->xtickSpinBox->setValue(1);
    EXPECT_EQ(g->mintick, 1);
    EXPECT_TRUE(redrawn()) << "one minimal tick mark: an x axis without ticks";
    type(pref->ylabelEdit, "Counts");
    EXPECT_EQ(g->ylabeltext, "Counts");
    EXPECT_TRUE(redrawn());
    pref->ellipseSpin->setValue(50);
    EXPECT_EQ(g->ellipselevel, 50);
    pref->colorCombo->setCurrentIndex(2);
    EXPECT_EQ(g->colorscheme, 2);
    type(pref->colormaxEdit, "12.5");
    EXPECT_EQ(g->colorscalemax, 12.5);
    pref->FontSizePicker1->setCurrentText("14");
    EXPECT_EQ(g->fontsize, 14.0f);
    // The previous call was after the y label, so this one covers the ellipse level, the colour
    // scheme, the colour maximum and the font size together.
    EXPECT_TRUE(redrawn());

    // What the user set survives a re-plot of the dialog.
    window.columnsplot();
    EXPECT_TRUE(g->grid);
    EXPECT_FALSE(g->frame);
    EXPECT_EQ(g->symbolsize, 4);
    EXPECT_EQ(g->ylabeltext, "Counts");
}

TEST_F(GraphSettings, ViewportEditsTakeOnlyCompleteNumbers)
{
    // The values are kept from before any typing, to show both that refused texts change nothing
    // and that an accepted one changes only its own end of the range.
    const double xs = g->xscalestart, xe = g->xscaleend, ys = g->yscalestart, scalex = g->scalex;
    // Each text is unfinished or no number: a lone sign, a separator without digits on one side,
    // letters, or nothing. The field must keep its old value for all of them.
    for (const char *text : {"-", "1.", ".5", "0,", "abc", ""}) {
        type(pref->xstartEdit, QString::fromLatin1(text));
        EXPECT_EQ(g->xscalestart, xs) << text;
    }
    type(pref->xstartEdit, "-1.5");
    EXPECT_EQ(g->xscalestart, -1.5);
    EXPECT_EQ(g->xscaleend, xe);
    EXPECT_EQ(g->yscalestart, ys) << "each edit reacts only to its own text";
    EXPECT_NE(g->scalex, scalex) << "the scale follows the viewport";
    // The scale is pixels per unit: the plot width divided by the end minus the start, here xe -
    // (-1.5).
    EXPECT_EQ(g->scalex, g->width / (xe + 1.5));
    {
        // The guard makes the comma the decimal separator for this block only, so 7,25 is a
        // complete number here.
        numfmt::SeparatorGuard comma(',');
        type(pref->yendEdit, "7,25");
        EXPECT_EQ(g->yscaleend, 7.25);
    }
}

// Enter in a field applies that field and presses no button (a default
// "Equal axes" would reset the viewport); the label fields show their text.
TEST_F(GraphSettings, EnterAppliesTheFieldAndPressesNoButton)
{
    int pressed = 0;
    // Every push button of the form is counted, not just the default one. Passing pref as context
    // ends the connections when the form is destroyed.
    for (QPushButton *button : pref->findChildren<QPushButton *>())
        QObject::connect(button, &QPushButton::clicked, pref, [&pressed] { ++pressed; });
    pref->xlabelEdit->setFocus();
    pref->xlabelEdit->setText(QStringLiteral("Frequency"));
    for (QLineEdit *edit : {pref->xlabelEdit, pref->xstartEdit}) {
        // A line edit applies its text on Return, but in a Qt dialog the key can also travel on to
        // the parent and click the default button; that second effect is what must not happen.
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QApplication::sendEvent(edit, &enter);
    }
    EXPECT_EQ(pressed, 0);
    EXPECT_EQ(g->xlabeltext, "Frequency");
    EXPECT_TRUE(pref->isVisible());
    // The 8 pixels allow for the edit's frame and inner margins, so that the whole word stays
    // readable.
    const QFontMetrics metrics = pref->xlabelEdit->fontMetrics();
    for (QLineEdit *edit : {pref->xlabelEdit, pref->ylabelEdit})
        EXPECT_GT(edit->width(), metrics.horizontalAdvance(QStringLiteral("Frequency")) + 8) << edit->objectName().toStdString();
}

// The settings window opens beside its graph window, not over it.
TEST(GraphSettingsPlace, BesideTheGraphWindowWhereTheScreenAllows)
{
    const QRect screen(0, 0, 1920, 1080);
    const QSize size(580, 500);
    // The gap is 8 pixels: right of the first window is 100 + 800 + 8 = 908, left of the second
    // 1000 - 580 - 8 = 412. The third fits on neither side and is pushed back to 1920 - 580 = 1340
    // and 1080 - 500 = 580. The last has its top above the screen, so y is raised to 0.
    const struct {
        QRect graph;
        QPoint expected;
    } cases[] = {
        {{100, 100, 800, 600}, {908, 100}},   // right of it
        {{1000, 100, 800, 600}, {412, 100}},  // no room on the right: left
        {{200, 700, 1600, 300}, {1340, 580}}, // room on neither side: at the screen's right, within it
        {{-50, -20, 600, 400}, {558, 0}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(besideWindow(c.graph, size, screen), c.expected) << c.graph.x() << "," << c.graph.y();
}

TEST_F(GraphSettings, LogYRescalesWithRoundingOfXOnly)
{
    // Both starts are moved far away from the dots first, so that limits close to the data
    // afterwards can come only from the rescaling.
    type(pref->xstartEdit, "-100");
    type(pref->ystartEdit, "-100");
    pref->logyCheck->setChecked(true);
    EXPECT_TRUE(g->logy);
    // The dots stand at y = 1 and 4: log10 0 to 0.60206, not rounded.
    EXPECT_DOUBLE_EQ(g->yscalestart, 0);
    EXPECT_DOUBLE_EQ(g->yscaleend, std::log10(4.0));
    // The x limits may be rounded outwards, so they are only required to enclose the dots from 1
    // to 3, while the y limits above must match exactly.
    EXPECT_LE(g->xscalestart, 1);
    EXPECT_GE(g->xscaleend, 3);
    EXPECT_GT(g->xscalestart, -100);
}

TEST_F(GraphSettings, SchemeChangeReplotsThroughTheCallback)
{
    const int plots = window.plots;
    // The new scheme is stored before the plot callback runs, since the objects take their colours
    // while the dialog builds them.
    pref->schemeCombo->setCurrentIndex(2);
    EXPECT_EQ(g->discretecolorscheme, 2);
    EXPECT_EQ(window.plots, plots + 1);
    TarrayCol primaries;
    makepalette(primaries, 2, 2);
    EXPECT_EQ(g->grobjects[0].Color, primaries[0]) << "the dialog rebuilt its graph in the new colours";

    // A graph without a callback still stores the scheme but nobody re-plots it. Index 3 is chosen
    // because setting the current index again would emit no signal.
    g->plotcallback = nullptr;
    pref->schemeCombo->setCurrentIndex(3);
    EXPECT_EQ(g->discretecolorscheme, 3);
    EXPECT_EQ(window.plots, plots + 1);
}

TEST_F(GraphSettings, SizeBoxesResizeThePaintBox)
{
    pref->widthNumberBox->setValue(500);
    EXPECT_EQ(window.PaintBox1->width(), 500);
    EXPECT_EQ(window.PaintBox1->bitmap.width(), 500);
    // The second change must keep the width set by the first, and the bitmap must follow the paint
    // box in both directions.
    pref->heightNumberBox->setValue(420);
    EXPECT_EQ(window.PaintBox1->height(), 420);
    EXPECT_EQ(window.PaintBox1->bitmap.size(), QSize(500, 420));
    // The left and right margins together take 120 pixels, which leaves 380 for the plot.
    EXPECT_EQ(g->width, 500 - 120);
}

TEST_F(GraphSettings, EqualAxesGiveOneScaleForBothAxes)
{
    // The x range is ten times the y range in the first case and a tenth of it in the second, so
    // each axis has its turn at being widened.
    for (auto [x0, x1, y0, y1] : {std::array<const char *, 4>{"0", "10", "0", "1"}, {"0", "1", "-5", "5"}}) {
        type(pref->xstartEdit, x0);
        type(pref->xendEdit, x1);
        type(pref->ystartEdit, y0);
        type(pref->yendEdit, y1);
        // The centres are taken after all four edits and before the click, because equalising must
        // widen a range evenly on both sides of its middle.
        const double cx = (g->xscalestart + g->xscaleend) / 2, cy = (g->yscalestart + g->yscaleend) / 2;
        pref->equalButton->click();
        EXPECT_NEAR(g->scalex, g->scaley, 1e-9 * g->scalex);
        EXPECT_DOUBLE_EQ((g->xscalestart + g->xscaleend) / 2, cx);
        EXPECT_DOUBLE_EQ((g->yscalestart + g->yscaleend) / 2, cy);
        EXPECT_TRUE(g->xscaleend - g->xscalestart >= std::atof(x1) - std::atof(x0) - 1e-12 &&
                    g->yscaleend - g->yscalestart >= std::atof(y1) - std::atof(y0) - 1e-12)
            << "a range only widens";
    }
}

// The box decides the format: a typed extension of an export format is
// replaced by the box's, never doubled; any other name gets the box's added.
TEST_F(GraphSettings, SaveAsTakesTheBoxsFormat)
{
    QTemporaryDir dir;
    auto &modal = testsupport::modal();
    // The first bytes tell the real format, so a file that merely has the right extension does not
    // pass. A missing file fails to open and gives false.
    auto starts = [&](const char *name, const QByteArray &magic) {
        QFile file(dir.filePath(name));
        return file.open(QIODevice::ReadOnly) && file.read(magic.size()) == magic;
    };
    const struct {
        const char *format, *typed, *written, *magic;
    } saves[] = {
        {"BMP", "pca-iris.png", "pca-iris.bmp", "BM"},
        {"BMP", "graph.SVG", "graph.bmp", "BM"},
        {"BMP", "graph.v2", "graph.v2.bmp", "BM"}, // not an export extension: kept
        {"GIF", "c.gif", "c.gif", "GIF8"},
        {"PNG", "x.gif", "x.png", "\x89PNG"},
        {"SVG", "x.pdf", "x.svg", "<?xml"},
    };
    for (const auto &c : saves) {
        SCOPED_TRACE(c.typed);
        pref->ComboBox1->setCurrentText(c.format);
        // The answer to the file dialog must be queued before the click, because the dialog runs
        // and returns inside it.
        modal.push(dir.filePath(c.typed));
        pref->expImageButton->click();
        EXPECT_TRUE(starts(c.written, c.magic));
    }
    // This must come before the next step, which creates pca-iris.png itself.
    for (const char *doubled : {"c.gif.gif", "x.gif.png", "pca-iris.png", "graph.SVG"})
        EXPECT_FALSE(QFile::exists(dir.filePath(doubled))) << doubled;

    // The file asked about is the one that would be replaced.
    pref->ComboBox1->setCurrentText("PNG");
    // Opening for writing creates an empty file, whose size of 0 later tells whether it was
    // replaced: still 0 after No, larger after Yes.
    QFile(dir.filePath("pca-iris.png")).open(QIODevice::WriteOnly);
    // The typed name has no extension, so the question can name pca-iris.png only if the extension
    // is added before the check for an existing file.
    modal.push(dir.filePath("pca-iris"));
    modal.push(platform::Button::No);
    pref->expImageButton->click();
    EXPECT_TRUE(modal.messages().last().startsWith("pca-iris.png already exists"));
    EXPECT_EQ(QFileInfo(dir.filePath("pca-iris.png")).size(), 0);
    modal.push(dir.filePath("pca-iris"));
    modal.push(platform::Button::Yes);
    pref->expImageButton->click();
    EXPECT_GT(QFileInfo(dir.filePath("pca-iris.png")).size(), 0);

    pref->ComboBox1->setCurrentText("SVG");
    // Cancelling the file dialog itself must write nothing, not even under a default name.
    modal.push(platform::Button::Cancel);
    pref->expImageButton->click();
    EXPECT_FALSE(QFile::exists(dir.filePath("graph.svg")));
    modal.push(dir.filePath("graph"));
    pref->expImageButton->click();
    EXPECT_TRUE(QFile::exists(dir.filePath("graph.svg")));

    modal.push(dir.filePath("ellipses.dat.txt"));
    pref->expEllipsButton->click();
    EXPECT_TRUE(QFile::exists(dir.filePath("ellipses.dat.txt"))) << "the ellipse file keeps its name";
    EXPECT_TRUE(modal.unexpectedPrompts().empty());
}

TEST_F(GraphSettings, PutInBasketTwiceGivesTwoIndependentCopies)
{
    TbasketForm basket;
    // The button hands the graph to the global basket form, so a local one takes that place for
    // the clicks.
    basketForm = &basket;
    auto &modal = testsupport::modal();
    modal.push(QStringLiteral("first"));
    pref->basketButton->click();
    modal.push(QStringLiteral("second"));
    pref->basketButton->click();
    // The third click cancels the question for a name, so no third copy may appear and the graph
    // keeps the name second.
    modal.push(platform::Button::Cancel);
    pref->basketButton->click();
    // Reset before the assertions, since a failing ASSERT returns at once and would leave the
    // global pointing at a destroyed local.
    basketForm = nullptr;

    ASSERT_EQ(basket.basket.size(), 2u);
    EXPECT_EQ(basket.basket[0]->name, "first");
    EXPECT_EQ(basket.basket[1]->name, "second");
    EXPECT_EQ(g->name, "second");
    EXPECT_NE(basket.basket[0].get(), basket.basket[1].get());
    const size_t objects = g->grobjects.size();
    // Emptying the graph's own list shows that the copies hold objects of their own; the count is
    // saved first because it is gone afterwards.
    g->grobjects.clear();
    EXPECT_EQ(basket.basket[0]->grobjects.size(), objects);
    EXPECT_EQ(basket.basket[1]->grobjects.size(), objects);
}

} // namespace graphpref_test
