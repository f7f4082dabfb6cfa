// The shared ordination plots and the 3D scatter scene.
#include "graph/graphUnit.h"
#include "ordination/ordination3d.h"
#include "analysis/ordinationplots.h"

#include <QComboBox>
#include <QImage>
#include <cmath>
#include <gtest/gtest.h>

namespace ordinationplots_test {

namespace {

// A graph drawing into a bitmap of its own.
struct TestGraph {
    // Must stay above grc: members are initialised in the order declared, and grinit takes the
    // bitmap's address. The destructor body frees grc before the bitmap goes.
    QImage bitmap{360, 360, QImage::Format_ARGB32_Premultiplied};
    grcontextP grc = grinit(&bitmap, nullptr, nullptr);
    TestGraph() { grsetscale(grc); }
    ~TestGraph() { grfree(grc); }
};

} // namespace

// The shares are percentages indexed from 1. For two components the first expects 100 x (1 + 1/2)
// / 2 = 75 and the second 100 x (1/2) / 2 = 25.
TEST(OrdinationPlots, BrokenStickAddsToAHundred)
{
    for (int q : {1, 2, 5, 19}) {
        const TarrayD b = ordplot::brokenstick(q);
        double sum = 0;
        for (int i = 1; i <= q; ++i)
            sum += b[i];
        EXPECT_NEAR(sum, 100, 1e-12) << q;
    }
    EXPECT_DOUBLE_EQ(ordplot::brokenstick(2)[1], 75); // (1 + 1/2) / 2
}

TEST(OrdinationPlots, BiplotVectorsScaleWithTheVerticalRange)
{
    TestGraph g;
    // Element 0 is unused. The values run from -1 to 3, a range of 4, so L is 2.8.
    const TarrayD y{0, -1, 3, 1};
    const double L = ordplot::biplotlength(y);
    EXPECT_DOUBLE_EQ(L, 0.7 * 4);
    // A unit coefficient reaches L; an undefined correlation draws nothing.
    ordplot::plotbiplotvectors(g.grc, {0, 1, NAN, 0.5}, {0, 0, 0.3, -0.5}, L, {"a", "b", "c"}, ordplot::Green);
    // These point into the graph's own object list, so nothing may be drawn while they are in use.
    std::vector<const grobject *> lines, texts;
    for (const grobject &o : g.grc->grobjects)
        (o.otyp == otype::Line ? lines : texts).push_back(&o);
    ASSERT_EQ(lines.size(), 2u);
    // The vector with the NAN coefficient loses its label as well as its line, so index 1 below is
    // the third variable, c, ending at y = -0.5 x 2.8 = -1.4.
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_DOUBLE_EQ(lines[0]->x2, L);
    EXPECT_DOUBLE_EQ(lines[1]->y2, -0.5 * L);
    EXPECT_EQ(texts[1]->text, "c");
    EXPECT_EQ(lines[0]->Color, ordplot::Green);
}

TEST(OrdinationPlots, ScreeTicksEachComponentUpTo18)
{
    for (int q : {3, 18, 19}) {
        TestGraph g;
        TarrayD pct(q + 1, 100.0 / q);
        ordplot::plotscree(g.grc, pct, {}, {}, true);
        grautoscale(g.grc, true, true);
        // Read after autoscaling, so it is the automatic tick setting. With 18 components the
        // category range replaces it by 20; with 19 it must stay as it was.
        const int before = g.grc->mintick;
        ordplot::setcategoryrange(g.grc, q, true);
        EXPECT_EQ(g.grc->mintick, q <= 18 ? q + 2 : before) << q;
        EXPECT_EQ(g.grc->xscaleend, q + 1);
    }
}

namespace {

// Fills only the row count, symbols and colours. The colours have an unused element 0, while the
// symbol list starts at 0, so row r has symbol r - 1.
Tmyarray rowsof(const QStringList &symbols)
{
    Tmyarray a;
    a.numrows = int(symbols.size());
    a.rowsymbols = symbols;
    a.rowcolors.assign(a.numrows + 1, 0xFF102030u);
    return a;
}

// Counts the objects whose tag lies from lo to hi, both ends included.
int tagged(const scene3d::Scene &scene, int lo, int hi)
{
    int n = 0;
    for (const auto &o : scene.objects())
        n += o->tag >= lo && o->tag <= hi;
    return n;
}

} // namespace

TEST(Ordination3d, ObjectsAndTagsPerSymbol)
{
    // Tags carry the row number: the symbol of row r has tag r, an oval has ovaltag + r, and the
    // stick has -r. The oval is row 3, hence ovaltag + 3 below.
    const Tmyarray rows = rowsof({"Star", "X", "Oval", "Cross-hatch"});
    const std::array<TarrayD, 3> s{TarrayD{0, -1, 1, 2, 0}, TarrayD{0, 0, 1, -1, 2}, TarrayD{0, 1, -2, 0, 1}};
    // The third variable has no coefficient on the three axes: no rod.
    const ord3d::Trods rods{{0, 1, 0.5, 0}, {0, 0, 0.5, 0}, {0, 0, 0.5, 0}};
    scene3d::Scene scene;
    ord3d::plotordination3d(scene, s, rows, rods, {"PC 1", "PC 2", "PC 3"});
    EXPECT_EQ(tagged(scene, 1, 1), 4) << "a star is four cylinders";
    EXPECT_EQ(tagged(scene, 2, 2), 2) << "an X two";
    EXPECT_EQ(tagged(scene, scatter3d::ovaltag + 3, scatter3d::ovaltag + 3), 1);
    EXPECT_EQ(tagged(scene, 4, 4), 0) << "an unknown symbol has only its stick";
    EXPECT_EQ(tagged(scene, -4, -1), 4);
    // Three variables, but only the first two have a coefficient other than 0.
    EXPECT_EQ(scene.withTag(scatter3d::linetag).size(), 2u);
    int titles = 0;
    for (const auto &o : scene.objects())
        titles += o->shape == scene3d::Shape::Text && o->text.startsWith("PC ");
    EXPECT_EQ(titles, 3);
}

TEST(Ordination3d, UnitLengthGrowsToTheRawExtreme)
{
    // x spans 2, y spans 10: R is y's raw half-range from its centre, 5.
    const scatter3d::Tbox3d box = ord3d::ordinationbox({0, 0, 2}, {0, 0, 10}, {0, 1, 2});
    // The other axes are smaller even when widened: x has 1.1 x 1 = 1.1. The y limit itself is
    // widened, to 5 + 5.5 = 10.5, though the radius takes the raw 5.
    EXPECT_DOUBLE_EQ(box.boundsphere_radius, 5);
    EXPECT_DOUBLE_EQ(box.maxy2, 5 + 1.1 * 5);
    // The widened x half-range when it is the largest.
    EXPECT_DOUBLE_EQ(ord3d::ordinationbox({0, 0, 10}, {0, 0, 2}, {0, 1, 2}).boundsphere_radius, 5.5);
}

// Moves the tab's controls after one rebuild and reads the scene's objects and camera, so each
// control has to act on the scene already built.
TEST(Ordination3d, TabControlsSizeTypeAndCamera)
{
    Tscatter3dtab tab;
    const Tmyarray rows = rowsof({"Dot", "Square"});
    const std::array<TarrayD, 3> s{TarrayD{0, 0, 1}, TarrayD{0, 0, 1}, TarrayD{0, 0, 1}};
    tab.rebuild([&](scene3d::Scene &scene) { ord3d::plotordination3d(scene, s, rows, {}, {"a", "b", "c"}); });
    tab.sizeTrack->setPosition(500);
    for (const scene3d::Object *o : tab.scene().withTag(1))
        EXPECT_NEAR(o->size.x, 0.2, 1e-12);
    // Bars hide the symbols and show the sticks, which take the size set on the track before the
    // switch.
    tab.typeComboBox->setCurrentIndex(2); // "Bars"
    for (const scene3d::Object *o : tab.scene().withTag(-1)) {
        EXPECT_TRUE(o->visible);
        EXPECT_NEAR(o->size.x, 0.2, 1e-12);
    }
    for (const scene3d::Object *o : tab.scene().withTag(1))
        EXPECT_FALSE(o->visible);
    // The camera's distance from the origin falls as the zoom rises: both positions tested fit 10
    // / position.
    tab.controls->zoomTrack->setPosition(10);
    EXPECT_NEAR(scene3d::length(tab.scene().camera.position), 1, 1e-12);
    tab.controls->zoomTrack->setPosition(1);
    EXPECT_NEAR(scene3d::length(tab.scene().camera.position), 10, 1e-12);
}

} // namespace ordinationplots_test
