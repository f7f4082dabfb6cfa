// The graph record: defaults, clearing, freeing and copies for the basket.
#include "graphtest.h"

#include <gtest/gtest.h>

namespace record_test {

using namespace graphtest;

namespace {

// A stand-in settings window that records what the engine shows in it.
class FakeSettings : public GraphSettingsWindow {
public:
    using GraphSettingsWindow::GraphSettingsWindow;
    // Keeps the x range as it is at the moment of the call, so later changes to the graph do not
    // alter what was recorded.
    void showviewport(const grcontext &grc) override { shown.push_back({grc.xscalestart, grc.xscaleend}); }
    std::vector<std::pair<double, double>> shown;
};

void addPolygon(grcontextP grc, std::vector<double> xs, std::vector<double> ys)
{
    grobject &o = grc->grobjects.emplace_back();
    o.otyp = otype::Polygon;
    o.pointlistx = TpointList(std::move(xs));
    o.pointlisty = TpointList(std::move(ys));
    o.tag = 1;
    o.Color = colors::Black;
    o.fillColor = 0xFFFF0000u;
}

} // namespace

// The bitmap lives on the test's stack and the graph only borrows it. grfree sets the caller's
// pointer to null, so the freed graph cannot be reached through it.
TEST(GraphRecord, InitSetsTheDefaults)
{
    QImage bitmap(200, 200, QImage::Format_ARGB32);
    grcontextP grc = grinit(&bitmap, nullptr, nullptr);
    EXPECT_EQ(grc->bitmap, &bitmap);
    EXPECT_TRUE(grc->grobjects.empty());
    EXPECT_EQ(grc->xscalestart, 0);
    EXPECT_EQ(grc->xscaleend, 1);
    EXPECT_EQ(grc->yscaleend, 1);
    EXPECT_EQ(grc->ellipselevel, 95);
    EXPECT_EQ(grc->symbolsize, 1.5);
    EXPECT_EQ(grc->vertfontrotation, 90);
    EXPECT_EQ(grc->mintick, 11);
    EXPECT_EQ(grc->mintick2, 11);
    EXPECT_EQ(grc->penwidth, 1);
    EXPECT_EQ(grc->fontsize, 11.0f);
    EXPECT_TRUE(grc->axes && grc->colors && grc->frame);
    EXPECT_FALSE(grc->legend || grc->grid || grc->svg || grc->pdf || grc->logx || grc->blue);
    EXPECT_EQ(grc->font, "Segoe UI");
    EXPECT_EQ(grc->framecol, 0xFFADD8E6u);
    EXPECT_EQ(grc->prefForm, nullptr); // no settings window maker installed
    grfree(grc);
    EXPECT_EQ(grc, nullptr);
}

TEST(GraphRecord, ClearKeepsSettingsAndDropsObjectsAndLists)
{
    TestGraph g;
    grclear(g.grc); // an empty graph with no lists clears without trouble
    g.grc->title = "T";
    g.grc->logx = true;
    g.grc->xlabelstringlist = {"a", "b"};
    g.grc->legendstringlist = {"x"};
    // Element 0 is a filler, since these arrays count from 1; the string lists beside them count
    // from 0.
    g.grc->legendcolors = {0, colors::Black};
    g.grc->xlabelpos = {0, 1.5};
    adddot(g.grc, 1, 1, 2, colors::Black);
    grclear(g.grc);
    EXPECT_TRUE(g.grc->grobjects.empty());
    EXPECT_TRUE(g.grc->xlabelstringlist.isEmpty());
    EXPECT_TRUE(g.grc->legendstringlist.isEmpty());
    EXPECT_TRUE(g.grc->legendcolors.empty());
    EXPECT_TRUE(g.grc->xlabelpos.empty());
    EXPECT_EQ(g.grc->title, "T");
    EXPECT_TRUE(g.grc->logx);
    // 240 is the scale of the test graph, not the 1 that grinit sets, so this shows that clearing
    // leaves the viewport alone.
    EXPECT_EQ(g.grc->xscaleend, 240);
}

TEST(GraphRecord, CopyIsIndependentAndDrawableAfterTheSourceIsFreed)
{
    // Made on the heap so that it can be deleted before the copy is drawn; src points into it and
    // must not be used after that.
    auto *source = new TestGraph;
    grcontextP src = source->grc;
    src->framecol = 0xFF112233u;
    src->xlabels = true;
    src->M = 2;
    src->xlabelstringlist = {"first", "second"};
    src->plotcallback = [] {};
    addPolygon(src, {10, 100, 50}, {10, 10, 100});
    grobject &pic = src->grobjects.emplace_back();
    pic.otyp = otype::Bbitmap;
    pic.bitmap = QImage(4, 4, QImage::Format_ARGB32);
    pic.bitmap.fill(Qt::red);
    source->draw();

    grcontextP copy = nullptr;
    grcopy(src, copy);
    // The copy drops what ties a graph to its window: bitmap, paint box, settings window and
    // callback. The frame colour goes back to the default, while label switches, M and the lists
    // are carried over.
    EXPECT_EQ(copy->bitmap, nullptr);
    EXPECT_EQ(copy->paintbox, nullptr);
    EXPECT_EQ(copy->prefForm, nullptr);
    EXPECT_FALSE(copy->plotcallback);
    EXPECT_EQ(copy->framecol, 0xFFADD8E6u);
    EXPECT_TRUE(copy->xlabels);
    EXPECT_EQ(copy->M, 2);
    EXPECT_EQ(copy->xlabelstringlist, src->xlabelstringlist);
    EXPECT_EQ(copy->thumbnail.size(), QSize(80, 80));
    ASSERT_EQ(copy->grobjects.size(), 2u);
    // Point arrays are shared until one side changes them.
    EXPECT_TRUE(copy->grobjects[0].pointlistx.sharedWith(src->grobjects[0].pointlistx));
    // edit() gives the source an array of its own before the write, so the copy still reads the
    // old 10.
    src->grobjects[0].pointlistx.edit()[0] = 999;
    EXPECT_EQ((*copy->grobjects[0].pointlistx)[0], 10);
    // The picture of a Bbitmap object is the copy's own.
    src->grobjects[1].bitmap.fill(Qt::blue);
    EXPECT_EQ(copy->grobjects[1].bitmap.pixelColor(0, 0), QColor(Qt::red));

    delete source; // frees the source graph
    QImage bitmap(360, 360, QImage::Format_ARGB32_Premultiplied);
    // The copy has no bitmap of its own and must be given one before grdraw. Pixel (110, 260) is
    // data point (50, 30), inside the triangle.
    copy->bitmap = &bitmap;
    grdraw(copy);
    EXPECT_NE(bitmap.pixelColor(60 + 50, 290 - 30), QColor(Qt::white)) << "the copied polygon is drawn";
    grfree(copy);
}

TEST(GraphRecord, AppendCopiesObjectsInOrder)
{
    TestGraph g;
    adddot(g.grc, 1, 1, 2, colors::Black);
    // An empty list is allowed and changes nothing.
    grappend(g.grc, {});
    EXPECT_EQ(g.grc->grobjects.size(), 1u);
    std::vector<grobject> more(2);
    more[0].otyp = otype::Star;
    more[1].otyp = otype::Txt;
    more[1].text = "label";
    grappend(g.grc, more);
    ASSERT_EQ(g.grc->grobjects.size(), 3u);
    EXPECT_EQ(g.grc->grobjects[1].otyp, otype::Star);
    EXPECT_EQ(g.grc->grobjects[2].text, "label");
}

TEST(GraphRecord, SettingsWindowIsMadeShownTheViewportAndFreed)
{
    // A QPointer turns null when its object is deleted, which is how the last check sees that
    // grfree destroyed the window.
    QPointer<FakeSettings> window;
    setprefformmaker([&](grcontextP, QWidget *owner) {
        auto *w = new FakeSettings(owner);
        window = w;
        return w;
    });
    QImage bitmap(300, 300, QImage::Format_ARGB32);
    grcontextP grc = grinit(&bitmap, nullptr, nullptr);
    // The maker is used inside grinit, so it can be removed at once. Doing so before the first
    // assertion means that an early exit leaves no maker behind that refers to this test's locals,
    // and other tests get graphs without a settings window.
    setprefformmaker(nullptr);
    ASSERT_TRUE(window);
    EXPECT_EQ(grc->prefForm, window.data());
    grc->xscalestart = 2;
    grc->xscaleend = 7;
    grsetscale(grc);
    // Exactly one entry also shows that grinit itself reported no viewport to the window.
    ASSERT_EQ(window->shown.size(), 1u);
    EXPECT_EQ(window->shown[0], std::make_pair(2.0, 7.0));
    grfree(grc);
    EXPECT_FALSE(window) << "freeing the graph frees its settings window";
}

} // namespace record_test
