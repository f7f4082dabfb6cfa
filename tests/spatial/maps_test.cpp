// The map window: the compiled-in outlines (polygon counts from the
// TopoJSON files, counted with Python's json: 125 land polygons in
// land-110m, 1616 country polygons in countries-50m), Web Mercator, the
// ground circle (a radius of 2 pi 6371 km / 360 reaches one degree of arc),
// and what each option puts on the map from the table.
#include "../table/tabletest.h"
#include "graph/graphrecord.h"
#include "platform/trackbar.h"
#include "spatial/fncmapsUnit.h"
#include "spatial/mapview.h"
#include "spatial/worldmap.h"

#include <QApplication>
#include <QPointer>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QWheelEvent>
#include <cmath>
#include <numbers>

namespace maps_test {

using namespace tabletest;

TEST(Worldmap, OutlinesLoadWithTheirPolygonCounts)
{
    const Worldmap &map = worldmap();
    EXPECT_EQ(map.land.size(), 125u);
    EXPECT_EQ(map.countries.size(), 1616u);
    // All of them inside the world, none empty.
    for (const std::vector<Worldpolygon> *layer : {&map.land, &map.countries})
        for (const Worldpolygon &p : *layer) {
            ASSERT_FALSE(p.rings.empty());
            EXPECT_GE(p.rings.front().size(), 3);
            EXPECT_TRUE(QRectF(-1e-9, -1e-9, 1 + 2e-9, 1 + 2e-9).contains(p.bounds));
        }
    // A damaged file is refused, not read past its end.
    EXPECT_FALSE(readworldmap(QByteArray("garbage")).has_value());
    EXPECT_FALSE(readworldmap(qCompress(QByteArray("VMAP\1\0\0\0\2\0\0\0\5", 13))).has_value());
}

TEST(Worldmap, MercatorAndGroundCircle)
{
    EXPECT_EQ(mercator(0, 0), QPointF(0.5, 0.5));
    EXPECT_NEAR(mercator(85.0511287798066, -180).y(), 0, 1e-12);
    EXPECT_NEAR(mercator(-90, 180).y(), 1, 1e-12);
    EXPECT_NEAR(mercator(85.0511287798066, -180).x(), 0, 1e-12);
    EXPECT_NEAR(mercatorlatitude(mercator(59.33, 18).y()), 59.33, 1e-12);

    const double oneDegree = 2 * std::numbers::pi * 6371000.0 / 360;
    const std::vector<Mapposition> c = groundcircle({0, 0}, oneDegree);
    ASSERT_EQ(c.size(), 72u);
    EXPECT_NEAR(c[0].lat, 1, 1e-12);   // north
    EXPECT_NEAR(c[18].lon, 1, 1e-12);  // east, bearing 90
    EXPECT_NEAR(c[36].lat, -1, 1e-12); // south
    EXPECT_NEAR(c[54].lon, -1, 1e-12);
}

namespace {

constexpr TAlphaColor Black = 0xFF000000u, Red = 0xFFFF0000u, Blue = 0xFF0000FFu, Green = 0xFF008000u;

class Maps : public testing::Test {
protected:
    void TearDown() override { delete form; }
    TfncmapsForm &run(int c2, int r2)
    {
        selectCells(data, 1, 1, c2, r2);
        form = new TfncmapsForm;
        form->execute();
        return *form;
    }
    const Mapcontent &content() const { return form->TMSFNCMaps1->content(); }
    void rowattributes(int r, const char *name, const char *symbol, const char *colour)
    {
        data.MainGrid.setCell(3, row(r), QString(name));
        data.MainGrid.setCell(2, row(r), QString(symbol));
        data.MainGrid.setCell(1, row(r), QString(colour));
    }

    TmainData data;
    QPointer<TfncmapsForm> form;
};

} // namespace

TEST_F(Maps, MarkersTakeTheRowSymbolAndTheChosenColour)
{
    putRows(data, 1, {{"59.33", "18.07"}, {"60.17", "24.94"}, {"", "12.57"}, {"55.68", "12.57"}, {"1", "2"}});
    rowattributes(1, "Stockholm", "X", "");
    rowattributes(2, "Helsinki", "Fill diamond", "");
    rowattributes(4, "Copenhagen", "Image 3", ""); // a picture symbol draws a dot
    TfncmapsForm &f = run(2, 5);
    ASSERT_TRUE(f.isVisible());
    EXPECT_EQ(f.windowTitle(), "Map");
    ASSERT_EQ(content().markers.size(), 4u); // the row without a latitude is skipped
    EXPECT_EQ(content().markers[0].kind, otype::Crossx);
    EXPECT_EQ(content().markers[0].title, "Stockholm");
    EXPECT_EQ(content().markers[0].colour, Black);
    EXPECT_EQ(content().markers[1].kind, otype::Filldiamond);
    EXPECT_EQ(content().markers[2].kind, otype::Dot);
    EXPECT_EQ(content().markers[2].at.lat, 55.68);
    EXPECT_EQ(content().markers[3].kind, otype::Dot); // no symbol given
    for (auto [radio, colour] : {std::pair{f.RadioRed, Red}, {f.RadioBlue, Blue}, {f.RadioGreen, Green}}) {
        radio->setChecked(true);
        for (const Mapmarker &m : content().markers)
            EXPECT_EQ(m.colour, colour);
    }
    // Options redraw the selection as it now stands.
    put(data, 1, 3, "58");
    f.RadioBlack->setChecked(true);
    EXPECT_EQ(content().markers.size(), 5u);
    EXPECT_TRUE(content().circles.empty());
    EXPECT_TRUE(testsupport::modal().messages().isEmpty());
}

TEST_F(Maps, CirclesFromTheThirdColumn)
{
    putRows(data, 1, {{"10", "20", "2.5"}, {"-10", "30", ""}, {"0", "0", "0.0004"}});
    rowattributes(1, "a", "Dot", "Red");
    rowattributes(2, "b", "Dot", "#FF0000FF");
    TfncmapsForm &f = run(3, 3);
    ASSERT_EQ(content().circles.size(), 3u);
    EXPECT_TRUE(content().markers.empty());
    EXPECT_EQ(content().circles[0].radius, 2500);
    EXPECT_EQ(content().circles[0].colour, Red);
    EXPECT_EQ(content().circles[0].name, "a");
    EXPECT_EQ(content().circles[0].outline.size(), 72u);
    EXPECT_EQ(content().circles[1].radius, 1); // an empty radius cell
    EXPECT_EQ(content().circles[1].colour, Blue);
    EXPECT_EQ(content().circles[2].radius, 0); // 0.4 m truncated
    // The colour choice is for symbols only.
    f.RadioGreen->setChecked(true);
    EXPECT_EQ(content().circles[0].colour, Red);
    delete form;

    // Four columns put nothing on the map; one column neither, without a message.
    putColumn(data, 4, 1, {"1", "1", "1"});
    run(4, 3);
    EXPECT_TRUE(content().circles.empty() && content().markers.empty());
    delete form;
    run(1, 3);
    EXPECT_TRUE(content().markers.empty());
    EXPECT_TRUE(testsupport::modal().messages().isEmpty());
}

TEST_F(Maps, PolygonsAndLinesPerGroupOfThreeOrMore)
{
    data.MainGrid.setCell(col(3), 1, QStringLiteral("Group"));
    putRows(data, 1,
            {{"1", "1", "A"}, {"2", "1", "B"}, {"1", "2", "A"}, {"3", "3", "B"}, {"2", "2", "A"}, {"", "5", "B"},
             {"4", "4", "C"}, {"5", "5", "C"}, {"6", "6", "C"}});
    rowattributes(1, "r1", "Dot", "Green");
    rowattributes(7, "r7", "Dot", "Blue");
    TfncmapsForm &f = run(3, 9);
    f.polygonRadio->setChecked(true);
    // Group B has two located rows only.
    ASSERT_EQ(content().polygons.size(), 2u);
    EXPECT_EQ(content().polygons[0].points.size(), 3u);
    EXPECT_EQ(content().polygons[0].points[1].lat, 1); // row order: rows 1, 3, 5
    EXPECT_EQ(content().polygons[0].points[1].lon, 2);
    EXPECT_EQ(content().polygons[0].colour, Green);
    EXPECT_EQ(content().polygons[1].colour, Blue);
    EXPECT_TRUE(content().markers.empty());
    f.lineRadio->setChecked(true);
    EXPECT_TRUE(content().polygons.empty());
    EXPECT_EQ(content().lines.size(), 2u);
    delete form;

    // Without a group column no polygon is drawn.
    run(2, 9);
    form->polygonRadio->setChecked(true);
    EXPECT_TRUE(content().polygons.empty());
}

TEST_F(Maps, ZoomControlsAndRendering)
{
    putRows(data, 1, {{"59.33", "18.07"}, {"-33.9", "18.4"}});
    TfncmapsForm &f = run(2, 2);
    TmapView &view = *f.TMSFNCMaps1;
    EXPECT_EQ(view.zoom(), 0);
    EXPECT_NEAR(mercatorlatitude(view.centre().y()), 40.689247, 1e-9);
    // "-" stops at 1, "+" at 18.
    f.minusButton->click();
    EXPECT_EQ(f.TMSFMXTrackBar1->position(), 0);
    f.plusButton->click();
    f.minusButton->click();
    EXPECT_EQ(f.TMSFMXTrackBar1->position(), 1);
    f.TMSFMXTrackBar1->setPosition(18);
    f.plusButton->click();
    EXPECT_EQ(f.TMSFMXTrackBar1->position(), 18);
    EXPECT_EQ(view.zoom(), 18);
    f.TMSFMXTrackBar1->setPosition(2);
    EXPECT_EQ(view.zoom(), 2);
    // The wheel moves the track bar.
    QWheelEvent wheel(QPointF(10, 10), view.mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, 240), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&view, &wheel);
    EXPECT_EQ(f.TMSFMXTrackBar1->position(), 4);
    EXPECT_EQ(view.zoom(), 4);

    // Offscreen rendering: the sea, land and a marker in the chosen colour.
    view.setzoom(0);
    view.setcentre(mercator(0, 0));
    view.resize(512, 512);
    const QImage image = view.picture();
    ASSERT_EQ(image.size(), QSize(512, 512));
    const QPointF stockholm = QPointF(256, 256) + (mercator(59.33, 18.07) - QPointF(0.5, 0.5)) * 256;
    EXPECT_EQ(image.pixel(stockholm.toPoint()), Black);
    EXPECT_EQ(image.pixel(2, 2), 0xFFD6E6F2u);                                     // sea outside the world
    const QPointF sahara = QPointF(256, 256) + (mercator(23, 10) - QPointF(0.5, 0.5)) * 256; // land
    EXPECT_EQ(image.pixel(sahara.toPoint()), 0xFFF2EFE4u);
    QTemporaryDir dir;
    EXPECT_TRUE(view.exportGraph(dir.filePath("map.png")));
    EXPECT_EQ(QImage(dir.filePath("map.png")).size(), QSize(512, 512));
    // The window holds no network object.
    for (const QObject *o : f.findChildren<QObject *>())
        EXPECT_FALSE(QString(o->metaObject()->className()).contains("Network"));
}

} // namespace maps_test
