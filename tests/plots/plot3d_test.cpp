// The 3D scatter view: the points it takes from the selection, their sizes,
// and the scene the dialog builds and switches.
#include "plots/plot3dUnit.h"
#include "view3dtest.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QImageReader>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <cmath>
#include <numbers>

namespace plot3d_test {

using namespace tabletest;
using namespace scene3d;

namespace {

constexpr double M = missingcode;

// Builds a selection whose values and colours count from 1, while its symbols count from 0. The
// first row sets the number of columns, so rows must not be empty and no later row may be shorter.
// Each row gets its own colour, which lets a test tell which row a point came from.
Tmyarray array(std::vector<std::vector<double>> rows, QStringList symbols = {})
{
    Tmyarray a;
    a.numrows = int(rows.size());
    a.numcolumns = int(rows[0].size());
    a.arr = TarrayDD(a.numrows + 1, a.numcolumns + 1);
    a.rowcolors.assign(a.numrows + 1, 0);
    for (int r = 1; r <= a.numrows; ++r) {
        for (int c = 1; c <= a.numcolumns; ++c)
            a.arr[r][c] = rows[r - 1][c - 1];
        a.rowcolors[r] = 0xFF000000u + r;
        a.rowsymbols << symbols.value(r - 1, "Dot");
    }
    return a;
}

// Sorts the scene's objects by tag: negative tags are sticks, exactly 1000000 is a line segment,
// and the positive tags on either side of it are markers. A new kind of object needs a tag outside
// these ranges, or it changes the counts.
class Plot3dDialog : public view3dtest::ViewDialog<Tplot3dForm> {
protected:
    // Objects with a tag in [lo, hi], and of them the visible ones.
    int count(int lo, int hi, bool onlyvisible = false) const
    {
        int n = 0;
        // The whole condition is a bool, so an object adds 1 or 0; with onlyvisible false the
        // visibility test always passes.
        for (const auto &o : scene().objects())
            n += o->tag >= lo && o->tag <= hi && (o->visible || !onlyvisible);
        return n;
    }
    int markers(bool v = false) const { return count(1, 999999, v) + count(1000001, 1 << 30, v); }
    int sticks(bool v = false) const { return count(-999999, -1, v); }
    int segments(bool v = false) const { return count(1000000, 1000000, v); }
};

} // namespace

TEST(Plot3d, LayoutRule)
{
    // Four columns pass although 4 is no multiple of 3, and a single row fails even with three
    // columns.
    const QString message = "Need at least 2 rows, and either a multiple of 3 or exactly 4 columns";
    struct Case {
        int rows, columns;
        bool ok;
    } cases[] = {{2, 3, true}, {2, 4, true}, {2, 6, true}, {9, 12, true}, {1, 3, false},
                 {2, 2, false}, {2, 5, false}, {3, 7, false}};
    for (const Case &c : cases)
        EXPECT_EQ(plot3dlayout(c.rows, c.columns), c.ok ? QString() : message) << c.rows << " x " << c.columns;
}

TEST(Plot3d, PointsFromColumnTriplesAndBubbles)
{
    // Six columns: two points a row, numbered row by row; an incomplete
    // triple is left out, its row's other point kept.
    const Tpoints3d p = points3d(array({{1, 2, 3, 4, 5, 6}, {7, M, 9, 10, 11, 12}}, {"Star", "Oval"}));
    ASSERT_EQ(p.num, 3);
    EXPECT_FALSE(p.hasbubble);
    // Row 1 gives x = 1 and 4; row 2 loses its first triple to the missing y and gives only 10.
    // The leading 0 is the unused element 0.
    EXPECT_EQ(p.vecx, TarrayD({0, 1, 4, 10}));
    EXPECT_EQ(p.vecz, TarrayD({0, 3, 6, 12}));
    EXPECT_EQ(p.colors, TarrayCol({0, 0xFF000001u, 0xFF000001u, 0xFF000002u}));
    EXPECT_EQ(p.symbols, QStringList({"Star", "Star", "Oval"}));
    // Without bubbles every point has one size, 0.04 at 100 percent, so 250 percent gives 0.04 x
    // 2.5 = 0.1.
    EXPECT_DOUBLE_EQ(pointsize3d(p, 2, 100), 0.04);
    EXPECT_DOUBLE_EQ(pointsize3d(p, 2, 250), 0.1);

    // Four columns: the fourth sizes bubbles from 0.2 to 1.2 tenths of the
    // size percentage.
    const Tpoints3d b = points3d(array({{0, 0, 0, 5}, {1, 1, 1, M}, {2, 2, 2, 15}, {3, 3, 3, 10}}));
    // The row without a size is dropped and the later rows move up: point 2 has size value 15 and
    // point 3 has 10.
    ASSERT_EQ(b.num, 3);
    EXPECT_TRUE(b.hasbubble);
    EXPECT_EQ(b.minw, 5);
    EXPECT_EQ(b.maxw, 15);
    EXPECT_DOUBLE_EQ(pointsize3d(b, 1, 100), 0.02);
    EXPECT_DOUBLE_EQ(pointsize3d(b, 2, 100), 0.12);
    // Value 10 lies halfway from 5 to 15, so (0.2 + 0.5) / 10 = 0.07, doubled by the 200 percent.
    EXPECT_DOUBLE_EQ(pointsize3d(b, 3, 200), 0.14);
    const Tpoints3d same = points3d(array({{0, 0, 0, 5}, {1, 1, 1, 5}}));
    EXPECT_DOUBLE_EQ(pointsize3d(same, 1, 100), 0.07) << "equal bubbles take the middle size";
}

TEST(Plot3d, SceneCountsMarkersSticksAndSegments)
{
    // Rows: Star (four cylinders), X (two), Oval, and a picture symbol
    // that has no solid: a stick and a segment each all the same.
    const Tpoints3d p = points3d(array({{0, 0, 0}, {1, 2, 3}, {2, 1, 0}, {3, 3, 3}}, {"Star", "X", "Oval", "Image 2"}));
    Scene s;
    const scatter3d::Tbox3d box = plotpoints3d(s, p, {"x", "y", "z"});
    int markers = 0, sticks = 0, segments = 0;
    for (const auto &o : s.objects()) {
        markers += o->tag > 0 && o->tag != 1000000;
        sticks += o->tag < 0;
        segments += o->tag == 1000000;
        const bool marker = o->tag > 0 && o->tag != 1000000, hidden = o->tag < 0 || o->tag == 1000000;
        // Each check reads "if it is of this kind, then": the first half is true for objects of
        // other kinds, which therefore pass.
        EXPECT_TRUE(!marker || o->visible) << "markers start shown";
        EXPECT_TRUE(!hidden || !o->visible) << "sticks and lines start hidden";
    }
    // The picture symbol adds no marker, but its point still counts for the sticks, one per point,
    // and the segments, one fewer than the points.
    EXPECT_EQ(markers, 4 + 2 + 1);
    EXPECT_EQ(sticks, 4);
    EXPECT_EQ(segments, 3);
    EXPECT_EQ(s.withTag(1000003).size(), 1u) << "the oval of point 3";

    // The segment from point 1 to point 2 spans data (1, 2, 3): length
    // sqrt(14) / r with r = 1.1 x 1.5 = 1.65.
    const Object &first = *s.withTag(1000000).front();
    EXPECT_DOUBLE_EQ(box.boundsphere_radius, 1.65);
    EXPECT_NEAR(first.size.y, std::sqrt(14.0) / 1.65, 1e-12);
    EXPECT_NEAR(first.size.x, 0.008, 1e-15);
    // The segment is placed by its middle, halfway between (0, 0, 0) and (1, 2, 3).
    const Vec3 mid = box.toscene(0.5, 1, 1.5);
    EXPECT_NEAR(first.position.x, mid.x, 1e-12);
    EXPECT_NEAR(first.position.y, mid.y, 1e-12);
    // Turned about Y by 90 - atan2(2, 1) degrees after -arccos(3 / sqrt(14))
    // degrees about X.
    EXPECT_NEAR(first.rotation.y, 90 - std::atan2(2.0, 1.0) * 180 / std::numbers::pi, 1e-9);
    // In numbers: 3 / 3.742 = 0.802, whose arccosine is 36.7 degrees, so x turns by -36.7; y turns
    // by 90 - 63.4 = 26.6.
    EXPECT_NEAR(first.rotation.x, -std::acos(3 / std::sqrt(14.0)) * 180 / std::numbers::pi, 1e-9);
}

TEST_F(Plot3dDialog, ShowsTheRowsAndSwitchesTheirStyle)
{
    putRows(data, 1, {{"0", "0", "0"}, {"1", "2", "3"}, {"2", "1", "?"}, {"3", "3", "3"}});
    data.MainGrid.setCell(2, row(2), QStringLiteral("Square"));
    Tplot3dForm &f = run(1, 1, 3, 4);
    ASSERT_TRUE(f.isVisible());
    EXPECT_EQ(f.windowTitle(), "3D plot");
    EXPECT_EQ(f.points().num, 3) << "the row with a missing z is left out";
    EXPECT_EQ(markers(), 3);
    EXPECT_EQ(sticks(), 3);
    // Three points remain after the gap, and two segments join them.
    EXPECT_EQ(segments(), 2);
    EXPECT_EQ(markers(true), 3);
    EXPECT_EQ(sticks(true) + segments(true), 0);
    EXPECT_EQ(scene().withTag(2).front()->shape, Shape::Cube);
    EXPECT_NEAR(scene().withTag(2).front()->size.x, 0.04, 1e-15);

    f.typeComboBox->setCurrentText("Bubbles+sticks");
    // Three markers and three sticks show together; "Bars" below hides the markers and leaves the
    // sticks.
    EXPECT_EQ(markers(true) + sticks(true), 6);
    f.typeComboBox->setCurrentText("Bars");
    EXPECT_EQ(markers(true), 0);
    EXPECT_EQ(sticks(true), 3);
    f.sizeTrack->setPosition(250);
    EXPECT_EQ(f.findChild<QLabel *>("sizeLabel")->text(), "250");
    EXPECT_NEAR(scene().withTag(-2).front()->size.x, 0.1, 1e-15) << "bars as thick as the bubbles";
    f.linesCheck->setChecked(true);
    EXPECT_EQ(segments(true), 2);

    // Running the command again replaces the scene, in the styles chosen.
    const std::size_t objects = scene().count();
    // The style, size and lines set above must survive this run, while an unchanged object count
    // shows that the old scene was cleared first.
    run(1, 1, 3, 4);
    EXPECT_EQ(scene().count(), objects);
    EXPECT_EQ(markers(true), 0);
    EXPECT_EQ(segments(true), 2);
    EXPECT_NEAR(scene().withTag(-2).front()->size.x, 0.1, 1e-15);

    // The camera as the controls say: zoom 10 is 1 unit from the centre.
    f.controls->zoomTrack->setPosition(10);
    EXPECT_NEAR(length(scene().camera.position), 1, 1e-12);
    EXPECT_DOUBLE_EQ(scene().light.rotation.x, 120 + 90);
    EXPECT_DOUBLE_EQ(scene().light.rotation.y, 180);
}

TEST_F(Plot3dDialog, BubblesFromAFourthColumn)
{
    putRows(data, 1, {{"0", "0", "0", "1"}, {"1", "1", "1", "3"}, {"2", "0", "1", "2"}});
    Tplot3dForm &f = run(1, 1, 4, 3);
    ASSERT_TRUE(f.isVisible());
    EXPECT_TRUE(f.points().hasbubble);
    // The size values 1, 3 and 2 span 1 to 3, so they give the smallest, the largest and the
    // middle bubble at 100 percent.
    EXPECT_NEAR(scene().withTag(1).front()->size.x, 0.02, 1e-15);
    EXPECT_NEAR(scene().withTag(2).front()->size.x, 0.12, 1e-15);
    EXPECT_NEAR(scene().withTag(3).front()->size.x, 0.07, 1e-15);
    QStringList titles;
    for (const auto &o : scene().objects())
        if (o->shape == Shape::Text && o->align == TextAlign::Center)
            titles << o->text;
    // The fourth column only sizes the bubbles, so D names no axis.
    EXPECT_EQ(titles, QStringList({"A", "B", "C"})) << "the first three columns' names";
}

TEST_F(Plot3dDialog, RefusedSelectionsSayWhy)
{
    putRows(data, 1, {{"1", "2"}, {"3", "4"}});
    Tplot3dForm &f = run(1, 1, 2, 2);
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(messages(), QStringList({"Need at least 2 rows, and either a multiple of 3 or exactly 4 columns"}));

    // This selection passes the layout rule with 2 rows and 3 columns, but each row lacks one
    // value, so no point is left and the scene must stay empty.
    putRows(data, 1, {{"1", "?", "3"}, {"?", "4", "5"}});
    run(1, 1, 3, 2);
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(messages().last(), "No row has all the values of a point");
    EXPECT_EQ(scene().count(), 0u);
}

TEST_F(Plot3dDialog, CopySnapshotAndClose)
{
    putRows(data, 1, {{"0", "0", "0"}, {"1", "1", "1"}});
    Tplot3dForm &f = run(1, 1, 3, 2);
    f.resize(640, 480);
    QTemporaryDir dir;
    const QString file = dir.filePath("scatter.jpg");
    // The file name is queued before the click, because the save asks for it while the click is
    // still being handled.
    testsupport::modal().push(file);
    f.controls->savejpgButton->click();
    // The reader checks the file's data, so another format under a .jpg name would fail here.
    EXPECT_EQ(QImageReader(file).format(), QByteArray("jpeg"));
    EXPECT_EQ(QImage(file).size(), f.Viewport3D1->size());
    f.copyButton->click();
    f.closeButton->click();
    // Deferred deletion waits for the event loop, which does not run between these lines, so the
    // pending events are sent by hand before form is tested.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(form);
}

} // namespace plot3d_test
