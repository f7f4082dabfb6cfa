// The graphics basket window and its merged view.
#include "graph/basketUnit.h"
#include "graph/basketmergeUnit.h"
#include "graphwindowtest.h"
#include "testsupport.h"

#include <QFile>
#include <cmath>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QTemporaryDir>

namespace basket_test {

using namespace graphtest;

namespace {

// Drives the basket window through its buttons, list and file dialogs, and checks the stored
// graphs and the merged view against each other. A graph comes from a temporary plot window, is
// copied into the basket, and reaches the merged view by Show or Merged. The fixture's window is
// also published as basketForm while a test runs. List rows and basket.basket share one order, so
// a row number serves as an index into both. The merged view becomes a child of the window once a
// button has made it, so tests look it up after the click.
class Basket : public GraphWindowTest {
protected:
    void SetUp() override
    {
        GraphWindowTest::SetUp();
        basketForm = &basket;
    }
    // The pointer is cleared here because the basket member is destroyed after TearDown, when
    // basketForm would otherwise still point to it.
    void TearDown() override
    {
        basketForm = nullptr;
        GraphWindowTest::TearDown();
    }

    // Puts the graph of a window with its first dot at x into the basket.
    void put(const QString &name, double x)
    {
        // The plot window ends with this function, so the graph in the basket has to outlive the
        // one it was made from.
        PlotWindow w;
        w.x1 = x;
        w.columnsplot();
        w.graph()->name = name;
        basket.add(w.graph());
    }

    TbasketmergeForm *merged() const { return basket.findChild<TbasketmergeForm *>(); }
    // Dereferences merged() unchecked, so a view from Show or Merged must exist before this is
    // called.
    grcontextP mergedgraph() const { return merged()->findChild<TgraphView *>()->grc; }

    TbasketForm basket;
};

} // namespace

TEST_F(Basket, AddShowsThumbnailsUnderTheirNames)
{
    put("one", 1);
    put("two", -5);
    QListWidget *selector = basket.TMSFMXBitmapSelector1;
    ASSERT_EQ(selector->count(), 2);
    EXPECT_EQ(selector->item(0)->text(), "one");
    EXPECT_EQ(selector->item(1)->text(), "two");
    EXPECT_FALSE(selector->item(0)->icon().isNull());
    EXPECT_EQ(basket.basket[1]->name, "two");
    EXPECT_EQ(basket.basket[1]->prefForm, nullptr) << "the basket's copy has no settings window";
}

TEST_F(Basket, ShowNeedsASelectionAndReproducesTheViewport)
{
    basket.showButton->click();
    EXPECT_EQ(merged(), nullptr) << "Show with nothing selected does nothing";

    put("one", 1);
    put("two", -5);
    basket.basket[1]->xscalestart = -7.5; // a viewport no autoscaling would choose
    basket.basket[1]->yscaleend = 11;
    basket.TMSFMXBitmapSelector1->setCurrentRow(1);
    basket.showButton->click();
    ASSERT_NE(merged(), nullptr);
    EXPECT_EQ(merged()->windowTitle(), "Merged basket graphics");
    grcontextP shown = mergedgraph();
    // Both limits were changed on the stored graph after it was added, so they arrive here only if
    // Show takes over the viewport instead of scaling anew.
    EXPECT_EQ(shown->xscalestart, -7.5);
    EXPECT_EQ(shown->yscaleend, 11);
    ASSERT_EQ(shown->grobjects.size(), 2u);
    EXPECT_EQ(shown->grobjects[0].x1, -5);

    // After deleting the selected graph, Show on the next one shows that one.
    basket.TMSFMXBitmapSelector1->setCurrentRow(0);
    // Removing row 0 moves "two" from index 1 to 0. The row is then set again, so the test does
    // not depend on what the deletion leaves selected.
    basket.deleteButton->click();
    ASSERT_EQ(basket.basket.size(), 1u);
    EXPECT_EQ(basket.basket[0]->name, "two");
    basket.TMSFMXBitmapSelector1->setCurrentRow(0);
    basket.showButton->click();
    EXPECT_EQ(basket.findChildren<TbasketmergeForm *>().size(), 1) << "the open view is reused";
    EXPECT_EQ(mergedgraph()->grobjects[0].x1, -5);
    EXPECT_EQ(mergedgraph()->xscalestart, -7.5);
}

// A graph with Log y shows its points in its log viewport: points at y 1,
// 10, 100 and 1000 lie at log10 0 to 3, inside the viewport, only when the
// view's axis is logarithmic too. Merged, an axis is logarithmic when it is
// so in every graph.
TEST_F(Basket, ShowAndMergedKeepTheLogAxes)
{
    const auto putlog = [this](const QString &name, bool logy) {
        PlotWindow w;
        w.columnsplot();
        grcontextP g = w.graph();
        grclear(g);
        // Set before grautoscale, because the range depends on it: the points need 0 to 3 on a log
        // axis but 1 to 1000 on a linear one.
        g->logy = logy;
        for (const double y : {1.0, 10.0, 100.0, 1000.0})
            adddot(g, 2, y, 2, 0xFF000000u);
        grautoscale(g, true, true);
        g->name = name;
        basket.add(g);
    };
    // Compares in the unit of the axis. In a viewport ending at 3, y 1000 passes on a log axis as
    // 3, while on a linear axis y 10 already fails.
    const auto showsevery = [](grcontextP g) {
        for (const double y : {1.0, 10.0, 100.0, 1000.0}) {
            const double at = g->logy ? std::log10(y) : y;
            if (at < g->yscalestart || at > g->yscaleend)
                return false;
        }
        return true;
    };
    putlog("log", true);
    basket.TMSFMXBitmapSelector1->setCurrentRow(0);
    basket.showButton->click();
    ASSERT_NE(merged(), nullptr);
    EXPECT_TRUE(mergedgraph()->logy);
    EXPECT_FALSE(mergedgraph()->logx);
    EXPECT_EQ(mergedgraph()->yscaleend, basket.basket[0]->yscaleend);
    EXPECT_TRUE(showsevery(mergedgraph()));

    putlog("log too", true);
    basket.mergeButton->click();
    EXPECT_TRUE(mergedgraph()->logy);
    EXPECT_TRUE(showsevery(mergedgraph()));
    // One linear graph makes the merged axis linear, so the upper end must now reach 1000,
    // although two of the graphs store their limits as log10 values.
    putlog("linear", false);
    basket.mergeButton->click();
    EXPECT_FALSE(mergedgraph()->logy);
    EXPECT_TRUE(showsevery(mergedgraph()));
}

TEST_F(Basket, ShowMergedCoversAllGraphs)
{
    basket.mergeButton->click();
    ASSERT_NE(merged(), nullptr);
    EXPECT_TRUE(mergedgraph()->grobjects.empty()) << "an empty basket gives an empty graph";

    put("one", 1);
    put("far", 250);
    basket.mergeButton->click();
    grcontextP all = mergedgraph();
    ASSERT_EQ(all->grobjects.size(), 4u);
    // The dots at 1 and 250 come from different graphs, so the range has to be joined from both.
    EXPECT_LE(all->xscalestart, 1);
    EXPECT_GE(all->xscaleend, 250);
    EXPECT_LE(all->yscalestart, 1);
    EXPECT_GE(all->yscaleend, 4);
    EXPECT_EQ(all->plotcallback, nullptr);
    EXPECT_EQ(basket.basket[0]->grobjects.size(), 2u) << "the basket is not changed";
}

TEST_F(Basket, SavesAndLoadsThroughTheFileDialogs)
{
    QTemporaryDir dir;
    auto &modal = testsupport::modal();
    put("one", 1);
    put("two", 2);
    // The answer is queued before the click, since the dialog runs inside it.
    modal.push(dir.filePath("basket.bsk"));
    basket.saveButton->click();
    ASSERT_TRUE(QFile::exists(dir.filePath("basket.bsk")));

    modal.push(dir.filePath("basket.bsk"));
    basket.loadButton->click();
    ASSERT_EQ(basket.basket.size(), 4u) << "loaded graphs come after the others";
    // The order is now one, two, one, two, so index 3 and row 2 both belong to loaded graphs.
    EXPECT_EQ(basket.basket[3]->name, "two");
    EXPECT_EQ(basket.TMSFMXBitmapSelector1->count(), 4);
    EXPECT_EQ(basket.TMSFMXBitmapSelector1->item(2)->text(), "one");

    QFile bad(dir.filePath("bad.bsk"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    // Announces five graphs, then breaks off after the length 3 of the first name.
    bad.write(QByteArray("\x02\x05\x06\x03", 4));
    bad.close();
    modal.push(dir.filePath("bad.bsk"));
    basket.loadButton->click();
    EXPECT_EQ(basket.basket.size(), 4u);
    EXPECT_TRUE(modal.messages().last().startsWith("This is not a graphics basket file, or it is damaged"));

    modal.push(dir.filePath("missing.bsk"));
    basket.loadButton->click();
    EXPECT_EQ(basket.basket.size(), 4u);
    modal.push(platform::Button::Cancel);
    basket.saveButton->click();
    EXPECT_TRUE(modal.unexpectedPrompts().empty());
}

TEST_F(Basket, ClosingHidesAndKeepsTheGraphs)
{
    put("one", 1);
    basket.show();
    // The window is a member of the fixture, so closing may hide it but must not delete it.
    basket.closeButton->click();
    EXPECT_FALSE(basket.isVisible());
    EXPECT_EQ(basket.basket.size(), 1u);
    basket.execute();
    EXPECT_TRUE(basket.isVisible());
}

} // namespace basket_test
