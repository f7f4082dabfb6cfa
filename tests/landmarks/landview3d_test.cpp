// The 3D landmark deformation view: its geometry (segments, links, scaled
// directions, camera) against hand formulas evaluated in numpy, the scene
// it builds and moves, a rendered frame and the saved image.
#include "landmarks/landview3d.h"
#include "platform/trackbar.h"
#include "table/maindata.h"
#include "testsupport.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QImageReader>
#include <QPushButton>
#include <QTemporaryDir>
#include <cmath>
#include <map>

namespace landview3d_test {

using namespace scene3d;
using namespace landview3d;

namespace {

// The tolerance is absolute and applies per coordinate. With tol 0 it demands the same value,
// which the tests use to show that something did not move.
void expectnear(Vec3 got, Vec3 want, double tol = 1e-12)
{
    EXPECT_NEAR(got.x, want.x, tol);
    EXPECT_NEAR(got.y, want.y, tol);
    EXPECT_NEAR(got.z, want.z, tol);
}

// The way a cylinder's top or a cone's apex points after the object's turn.
Vec3 axisof(const Object &o) { return normalized(rotationTransform(o.rotation).applyLinear({0, -1, 0})); }

} // namespace

// The scene mapping swaps axes: data (x, y, z) goes to ((x - cx) / R, -(z - cz) / R, (y - cy) /
// R). The first case has its midpoint at (-0.75, 0.985, 3.25), which is (-1.75, -1.015, 0.25) from
// the box centre, so it lands on (-0.875, -0.125, -0.5075).
TEST(LandView3dGeometry, SegmentsLieAlongTheirDataPoints)
{
    // Box centre (1, 2, 3), R = 2; centre, height and axis by the scene
    // mapping in numpy; the angles by 90 - atan2(dy, dx) and -arccos(dz / L).
    scatter3d::Tbox3d box;
    box.cx = 1, box.cy = 2, box.cz = 3, box.boundsphere_radius = 2;
    const struct {
        Vec3 p, q, centre;
        double height;
        Vec3 axis;
        double rotx, roty;
    } cases[] = {
        {{1.25, 3.97, 2.76}, {-2.75, -2.0, 3.74}, {-0.875, -0.125, -0.5075}, 3.6263376842208177,
         {-0.551520617812992, -0.1351225513641831, -0.8231445220858906}, -82.23429350262761, 213.8227475964478},
        {{-4.95, 3.21, 2.97}, {-0.32, -1.97, -2.22}, {-1.8175, 1.3125, -0.69}, 4.336052352082479,
         {0.5338957678608685, 0.5984706339520319, -0.597317511343261}, -126.76044321509694, 138.208942182826},
        {{-2.45, -0.55, 0.05}, {0.53, 4.96, 2.93}, {-0.98, 0.755, 0.1025}, 3.447277911628246,
         {0.43222508837305534, -0.41772089077664404, 0.7991812875622599}, -65.30921880580746, 28.406067384002483},
    };
    for (const auto &c : cases) {
        Object stick, cone;
        stick.shape = Shape::Cylinder;
        // The starting height 7 matches no expected height, so the check on size.y proves that
        // placesegment sets it. The cone gets no such stretch: its size must stay 0.06.
        stick.size = {0.012, 7, 0.012};
        cone.shape = Shape::Cone;
        cone.size = {0.06, 0.06, 0.06};
        placesegment(stick, box, c.p, c.q);
        placesegment(cone, box, c.p, c.q);
        expectnear(stick.position, c.centre);
        EXPECT_NEAR(stick.size.y, c.height, 1e-12);
        EXPECT_EQ(stick.size.x, 0.012);
        expectnear(axisof(stick), c.axis);
        EXPECT_NEAR(stick.rotation.x, c.rotx, 1e-9);
        // Angles that differ by a full turn are the same turn, so the difference is reduced modulo
        // 360 first: 213.82 and -146.18 both pass.
        EXPECT_NEAR(std::remainder(stick.rotation.y - c.roty, 360), 0, 1e-9);
        expectnear(cone.position, c.centre);
        expectnear(axisof(cone), c.axis); // apex towards q
        EXPECT_EQ(cone.size.y, 0.06);
    }
    Object zero;
    zero.shape = Shape::Cylinder;
    // With p equal to q the length is 0 and dz / L has no value. The rotation starts away from
    // zero to show that it is reset and not merely left alone.
    zero.rotation = {10, 20, 30};
    placesegment(zero, box, {3, 4, 5}, {3, 4, 5});
    expectnear(zero.position, {1, -1, 1});
    EXPECT_EQ(zero.size.y, 0);
    expectnear({zero.rotation.x, zero.rotation.y, zero.rotation.z}, {0, 0, 0});
}

TEST(LandView3dGeometry, LinkEdgesFollowTheLinkRule)
{
    using Edges = std::vector<std::pair<int, int>>;
    // Two landmarks give one edge, three or more give a closed ring, and fewer give none. Numbers
    // outside 1 to n yield no edge here, and an edge that appears in two polygons is kept twice.
    // The last case refuses 10000 although n is 20000, while 9999 still passes: link tags leave
    // four decimal digits for the second landmark.
    const struct {
        LandmarkPolygons polygons;
        int n;
        Edges edges;
    } cases[] = {
        {{{1, 2}}, 3, {{1, 2}}},
        {{{1, 2, 3}}, 3, {{1, 2}, {2, 3}, {3, 1}}},
        {{{4, 3, 2, 1}}, 4, {{4, 3}, {3, 2}, {2, 1}, {1, 4}}},
        {{{2}}, 3, {}},
        {{{}}, 3, {}},
        {{{1, 4}}, 3, {}},
        {{{0, 1}}, 3, {}},
        {{{3, 1}, {2}, {1, 2, 3}}, 3, {{3, 1}, {1, 2}, {2, 3}, {3, 1}}},
        {{{9999, 1}, {10000, 1}}, 20000, {{9999, 1}}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(linkedges(c.polygons, c.n), c.edges);
}

TEST(LandView3dGeometry, EigenvalueScaleMultipliesByTheRootOrZero)
{
    // The first two directions have eigenvalues 4 and 0, so their coefficients are multiplied by 2
    // and by 0. The appended ones come from columns 3 and 4 of V, with eigenvalues NaN and 0.25:
    // the unknown one leaves its coefficients as they are, the other halves them, 2 to 1.
    std::vector<Tland3ddirection> directions = {{{0, 1, -2}, 4}, {{0, 3, 5}, 0}};
    TarrayDD V(3, 5);
    V[1][3] = -1, V[2][3] = 0.5, V[1][4] = 2, V[2][4] = 2;
    for (const Tland3ddirection &d : componentdirections(V, {0, 0, 0, NaN, 0.25}, 2, 3, 4))
        directions.push_back(d);
    const TarrayDD plain = scaleddirections(directions, 2, false);
    const TarrayDD scaled = scaleddirections(directions, 2, true);
    // Rows count from 1, so two coefficients need three rows. Columns count from 0, as the entries
    // of the component list do.
    ASSERT_EQ(scaled.rows(), 3);
    ASSERT_EQ(scaled.cols(), 4); // the listed directions only
    const double want[2][4] = {{2, 0, -1, 1}, {-4, 0, 0.5, 1}};
    for (int r = 1; r <= 2; ++r)
        for (int c = 0; c < 4; ++c) {
            EXPECT_EQ(plain[r][c], directions[c].coef[r]);
            EXPECT_EQ(scaled[r][c], want[r - 1][c]);
        }
}

namespace {

// Four landmarks; two directions with eigenvalues 4 and 0.25; the links
// 2-3 and the ring 1-2-4. Box centre (1, 0.5, 1.5), R = 1.65.
const TarrayD reference = {0, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0, 3};
// Entry 0 is unused; landmark k has its x, y, z at 3k - 2 to 3k. At score 0.5 landmark 2 moves
// from (2, 0, 0) to (2.2, 0, 0.05), which the box maps to (0.727, 0.879, -0.303).
const TarrayD coef0 = {0, 0.1, 0.2, -0.3, 0.4, 0.0, 0.1, -0.2, 0.3, 0.5, 0.0, -0.1, 0.2};
const TarrayD coef1 = {0, 0.3, -0.1, 0.0, 0.0, 0.2, 0.1, 0.1, 0.1, -0.2, -0.4, 0.0, 0.3};

// Fixture with a view that is already plotted at score 0.5 on the first component. Tests change
// the controls and then read the scene's objects, which they find by tag: k for a sphere, -k for
// the stick and cone of a vector, 0 for the axes, and above linktag for links.
class LandView3d : public testing::Test {
protected:
    void SetUp() override
    {
        // The queue of dialog answers and messages is shared with other tests, so leftovers would
        // spoil the checks on it.
        testsupport::modal().clear();
        // The third polygon names landmark 5 of four on purpose: it must add no link.
        table.landmarkpolygons = {{2, 3}, {1, 2, 4}, {5, 1}};
        view.resize(600, 400);
        view.compoCombo->addItems({"PC 1", "PC 2"});
        view.scoreSpin->setValue(0.5);
        view.plotpoints(input());
    }
    // Twelve coordinates make four landmarks. Base and reference are the same here, so at score 0
    // the shape lies on the reference and the vectors have no length.
    static Tland3dinput input()
    {
        Tland3dinput in;
        in.N = 12;
        in.reference = in.base = reference;
        in.directions = {{coef0, 4}, {coef1, 0.25}};
        return in;
    }
    const Scene &scene() const { return view.Viewport3D1->scene(); }
    // The shape is needed besides the tag because a stick and its cone share one tag.
    std::vector<const Object *> find(Shape shape, int tag) const
    {
        std::vector<const Object *> found;
        for (const Object *o : scene().withTag(tag))
            if (o->shape == shape)
                found.push_back(o);
        return found;
    }
    // Returns the scene's own object, not a copy. A value to be compared after a change must be
    // copied out before it.
    const Object &one(Shape shape, int tag) const
    {
        const auto found = find(shape, tag);
        EXPECT_EQ(found.size(), 1u);
        return *found.front();
    }
    // Spheres, vector sticks, cones, links and axes.
    std::map<std::string, int> counts() const
    {
        // Cylinders serve three purposes and are told apart by the sign of their tag. A kind that
        // is absent gets no entry, so comparing the whole map also fails if an unexpected shape
        // turns up under "other".
        std::map<std::string, int> c;
        for (const auto &o : scene().objects()) {
            const bool cyl = o->shape == Shape::Cylinder;
            c[o->shape == Shape::Sphere ? "spheres"
              : o->shape == Shape::Cone ? "cones"
              : cyl && o->tag < 0       ? "sticks"
              : cyl && o->tag > 0       ? "links"
              : cyl                     ? "axes"
                                        : "other"]++;
        }
        return c;
    }
    // The transforms are copied, so a list taken before a change can be compared with one taken
    // after it.
    std::vector<Transform> axes() const
    {
        std::vector<Transform> t;
        for (const Object *o : find(Shape::Cylinder, 0))
            t.push_back(o->transform());
        return t;
    }
    // Sphere 2 and 4, the stick of landmark 2 and the link 2-3 as numpy gives them.
    void expectdeformation(Vec3 sphere2, Vec3 sphere4, double stick2, Vec3 stickcentre, double link23,
                           Vec3 linkcentre) const
    {
        // The cone has the same expected centre as the stick: it sits at the middle of the vector,
        // not at its end.
        expectnear(one(Shape::Sphere, 2).position, sphere2);
        expectnear(one(Shape::Sphere, 4).position, sphere4);
        EXPECT_NEAR(one(Shape::Cylinder, -2).size.y, stick2, 1e-12);
        expectnear(one(Shape::Cylinder, -2).position, stickcentre);
        expectnear(one(Shape::Cone, -2).position, stickcentre);
        EXPECT_NEAR(one(Shape::Cylinder, 120003).size.y, link23, 1e-12);
        expectnear(one(Shape::Cylinder, 120003).position, linkcentre);
    }

    // Declared before the view, so it is built first and destroyed last.
    TmainData table;
    Tlandview3d view{true};
};

// The four links are 2-3 and the three sides of the ring 1-2-4.
const std::map<std::string, int> fourlandmarks = {{"spheres", 4}, {"sticks", 4}, {"cones", 4}, {"links", 4},
                                                   {"axes", 3}};

} // namespace

TEST_F(LandView3d, BuildsEachObjectOnceAndMovesThemInPlace)
{
    EXPECT_EQ(counts(), fourlandmarks);
    // The links 2-3, 1-2, 2-4, 4-1 in list order; {5, 1} names no landmark of four.
    std::vector<int> linktags;
    // A link's tag is 100000 + 10000 times its first landmark + its second, so 2-3 is 120003. The
    // order of the pair is kept: the side that closes the ring is 4-1, 140001, not 110004.
    for (const auto &o : scene().objects())
        if (o->tag > linktag)
            linktags.push_back(o->tag);
    EXPECT_EQ(linktags, (std::vector<int>{120003, 110002, 120004, 140001}));
    // Each stick is followed by its own cone.
    const auto &objects = scene().objects();
    for (std::size_t i = 0; i < objects.size(); ++i)
        if (objects[i]->shape == Shape::Cylinder && objects[i]->tag < 0) {
            // Stops the test before the next lines would read past the end of the list.
            ASSERT_LT(i + 1, objects.size());
            EXPECT_EQ(objects[i + 1]->shape, Shape::Cone);
            EXPECT_EQ(objects[i + 1]->tag, objects[i]->tag);
        }
    EXPECT_EQ(one(Shape::Sphere, 1).size.x, spheresize);
    EXPECT_EQ(one(Shape::Sphere, 1).material.diffuse, 0xFF808080u);
    EXPECT_EQ(one(Shape::Cone, -1).material.diffuse, 0xFF0000FFu);
    EXPECT_EQ(one(Shape::Cylinder, 110002).material.diffuse, 0xFFFF0000u);
    EXPECT_EQ(one(Shape::Cylinder, -1).size.x, 0.3 * def_size);
    EXPECT_EQ(one(Shape::Cone, -1).size.y, 1.5 * def_size);

    // Changing controls must neither add nor drop objects; hidden ones still count. The second
    // plotpoints below must replace the scene, or the counts would double.
    view.scoreSpin->setValue(-3);
    view.compoCombo->setCurrentIndex(1);
    view.eigenvalCheck->setChecked(true);
    view.vectorCheck->setChecked(false);
    view.linkCheck->setChecked(false);
    EXPECT_EQ(counts(), fourlandmarks);
    view.plotpoints(input());
    EXPECT_EQ(counts(), fourlandmarks);
}

TEST_F(LandView3d, ScoreComponentAndScaleMoveTheShapeButNotTheAxes)
{
    // numpy: reference + s x coefficient (x sqrt of the eigenvalue) in the
    // scene of the reference's box.
    expectdeformation({0.7272727272727273, 0.8787878787878787, -0.303030303030303},
                      {-0.606060606060606, -0.9696969696969697, -0.3333333333333333}, 0.12494259471568678,
                      {0.6666666666666666, 0.8939393939393939, -0.303030303030303}, 1.5631782274580521,
                      {0.030303030303030328, 0.8181818181818181, 0.04545454545454542});
    const std::vector<Transform> axesbefore = axes();
    ASSERT_EQ(axesbefore.size(), 3u);
    // The first eigenvalue is 4, so the shift doubles: landmark 2 goes to (2.4, 0, 0.1) and its
    // stick grows from 0.125 to 0.250.
    view.eigenvalCheck->setChecked(true);
    expectdeformation({0.8484848484848484, 0.8484848484848484, -0.303030303030303},
                      {-0.606060606060606, -1.0303030303030303, -0.3636363636363636}, 0.24988518943137328,
                      {0.7272727272727273, 0.8787878787878787, -0.303030303030303}, 1.7783516061965103,
                      {0.06060606060606052, 0.7272727272727272, 0.09090909090909091});
    view.compoCombo->setCurrentIndex(1);
    view.scoreSpin->setValue(-2);
    // Score -2 times the root of 0.25 is -1, so the second direction is subtracted once: landmark
    // 2 goes to (2, -0.2, -0.1).
    expectdeformation({0.606060606060606, 0.9696969696969697, -0.4242424242424242},
                      {-0.3636363636363636, -0.7272727272727273, -0.303030303030303}, 0.13551927136362363,
                      {0.606060606060606, 0.9393939393939393, -0.3636363636363636}, 1.448218563072548,
                      {-0.030303030303030328, 0.8787878787878787, -0.09090909090909091});
    const std::vector<Transform> axesafter = axes();
    // Tolerance 0: the box comes from the reference, so deforming the shape must leave the axes
    // exactly where they were.
    for (std::size_t i = 0; i < 3; ++i) {
        expectnear(axesafter[i].t, axesbefore[i].t, 0);
        expectnear(axesafter[i].applyLinear({0, 1, 0}), axesbefore[i].applyLinear({0, 1, 0}), 0);
    }
    // The axes meet at the corner (minx2, maxy2, minz2) and run along the
    // padded box: 2.2, 1.1 and 3.3 data units.
    const Vec3 corner{(-0.1 - 1) / 1.65, (1.5 + 0.15) / 1.65, (1.05 - 0.5) / 1.65};
    // The far ends of the axes along data x, y and z, in the order in which the scene holds them.
    // Data z runs towards negative scene y.
    const Vec3 ends[] = {{1.1 / 1.65 + 0.0, 1, 1.0 / 3}, {-2.0 / 3, 1, -1.0 / 3}, {-2.0 / 3, -1, 1.0 / 3}};
    for (std::size_t i = 0; i < 3; ++i) {
        // A cylinder spans -0.5 to 0.5 along its own y, so these are its two ends. Which of them
        // lies at the corner is left open, and the nearer one is taken for it.
        const Vec3 a = axesafter[i].apply({0, -0.5, 0}), b = axesafter[i].apply({0, 0.5, 0});
        const bool fromcorner = length(a - corner) < length(b - corner);
        expectnear(fromcorner ? a : b, corner, 1e-12);
        expectnear(fromcorner ? b : a, ends[i], 1e-12);
    }
}

TEST_F(LandView3d, ScoreZeroPutsTheSpheresOnTheReference)
{
    view.scoreSpin->setValue(0);
    const scatter3d::Tbox3d &box = view.box();
    // R is half the longest padded side, 3.3 / 2.
    EXPECT_NEAR(box.boundsphere_radius, 1.65, 1e-15);
    for (int k = 1; k <= 4; ++k) {
        expectnear(one(Shape::Sphere, k).position,
                   box.toscene(reference[3 * k - 2], reference[3 * k - 1], reference[3 * k]));
        // Exact zero is expected, since both ends of the vector are the same point.
        EXPECT_EQ(one(Shape::Cylinder, -k).size.y, 0);
    }
}

TEST_F(LandView3d, HiddenVectorsAndLinksStillMove)
{
    view.vectorCheck->setChecked(false);
    view.linkCheck->setChecked(false);
    EXPECT_FALSE(one(Shape::Cylinder, -2).visible);
    EXPECT_FALSE(one(Shape::Cone, -2).visible);
    EXPECT_FALSE(one(Shape::Cylinder, 120003).visible);
    EXPECT_TRUE(one(Shape::Sphere, 2).visible);
    // These changes are made while vectors and links are hidden. Shown again, they must have the
    // current shape, not the one they were hidden with; the numbers are those of the same settings
    // in the test above.
    view.compoCombo->setCurrentIndex(1);
    view.eigenvalCheck->setChecked(true);
    view.scoreSpin->setValue(-2);
    view.vectorCheck->setChecked(true);
    view.linkCheck->setChecked(true);
    EXPECT_TRUE(one(Shape::Cylinder, -2).visible);
    EXPECT_TRUE(one(Shape::Cone, -2).visible);
    EXPECT_TRUE(one(Shape::Cylinder, 120003).visible);
    expectdeformation({0.606060606060606, 0.9696969696969697, -0.4242424242424242},
                      {-0.3636363636363636, -0.7272727272727273, -0.303030303030303}, 0.13551927136362363,
                      {0.606060606060606, 0.9393939393939393, -0.3636363636363636}, 1.448218563072548,
                      {-0.030303030303030328, 0.8787878787878787, -0.09090909090909091});
}

TEST_F(LandView3d, ComponentIgnoredWhileComputing)
{
    bool busy = true;
    // The view asks this callback, and busy is captured by reference, so clearing it later is seen
    // without setting the callback again.
    view.computing = [&busy] { return busy; };
    const Vec3 before = one(Shape::Sphere, 2).position;
    view.compoCombo->setCurrentIndex(1);
    expectnear(one(Shape::Sphere, 2).position, before, 0);
    busy = false;
    view.scoreSpin->setValue(-2);
    EXPECT_GT(length(one(Shape::Sphere, 2).position - before), 0.1);
}

TEST_F(LandView3d, CameraFollowsAzimuthElevationAndZoom)
{
    // numpy: X = -D cos(el) cos(az), Y = -D sin(el), Z = D cos(el) sin(az), D = 11 - zoom.
    expectnear(scene().camera.position, {0, -1.368080573302675, -3.7587704831436333});
    expectnear(scene().camera.target, {0, 0, 0});
    view.controls->zoomTrack->setPosition(10);
    expectnear(scene().camera.position, {0, -0.34202014332566877, -0.9396926207859083});
    view.controls->zoomTrack->setPosition(1);
    expectnear(scene().camera.position, {0, -3.420201433256688, -9.396926207859083});
    // Zoom 3 gives D = 8. With elevation 45 and azimuth 30, Y is -8 sin 45 = -5.657 and Z is 8 cos
    // 45 sin 30 = 2.828.
    view.controls->zoomTrack->setPosition(3);
    view.controls->eleTrack->setPosition(45);
    view.controls->AziDial->setValue(30);
    expectnear(scene().camera.position, {-4.898979485566357, -5.656854249492381, 2.8284271247461903});
    EXPECT_EQ(scene().light.rotation.x, 210);
    EXPECT_EQ(scene().light.rotation.y, 180);
}

TEST_F(LandView3d, RenderedSphereAtTheOriginIsAtTheImageCentre)
{
    // Landmarks at two opposite corners of a cube and one at its centre,
    // the scene origin; the view's default camera looks at the origin.
    Tland3dinput in;
    in.N = 9;
    in.reference = in.base = {0, -1, -1, -1, 1, 1, 1, 0, 0, 0};
    // Zero coefficients keep the landmarks in place although the score is still 0.5.
    in.directions = {{TarrayD(10, 0.0), 1}};
    // The fixture's link 1-2 would run through the cube's centre and 2-3 would end there, covering
    // the pixel under test.
    table.landmarkpolygons.clear();
    view.vectorCheck->setChecked(false); // the cone of landmark 3 sits on it
    view.Viewport3D1->resize(300, 300);
    view.plotpoints(in);
    const auto centre = [this] {
        const QImage image = view.Viewport3D1->snapshot();
        return image.pixelColor(image.width() / 2, image.height() / 2);
    };
    const QColor shown = centre();
    EXPECT_LT(shown.lightness(), 200);
    EXPECT_NEAR(shown.red(), shown.blue(), 8); // grey
    // Hiding just this sphere must bring back the white background, which proves that the grey
    // pixel came from it and not from an axis.
    view.Viewport3D1->scene().withTag(3).front()->visible = false;
    EXPECT_EQ(centre(), QColor(Qt::white));
}

TEST_F(LandView3d, SavesTheViewAsTheExtensionSays)
{
    QTemporaryDir dir;
    for (const char *name : {"view.png", "view.jpg"}) {
        const QString file = dir.filePath(name);
        // The answer must be queued before the click, because the click asks for the file name and
        // takes it.
        testsupport::modal().push(file);
        view.controls->savejpgButton->click();
        const QImage image(file);
        EXPECT_EQ(image.size(), view.Viewport3D1->size()) << name;
        EXPECT_EQ(QImageReader(file).format(), QByteArray(name).endsWith("png") ? "png" : "jpeg");
    }
    testsupport::modal().push(platform::Button::Cancel);
    view.controls->savejpgButton->click();
    // Still the two files from the loop: the cancelled save wrote nothing.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2);
    EXPECT_TRUE(testsupport::modal().messages().isEmpty());
    // No answer left over means that the cancelled click asked for a name as well.
    EXPECT_EQ(testsupport::modal().pendingAnswers(), 0);
}

TEST(LandView3dMember, WithoutComponentsTheScoreMovesBaseAlongItsOneDirection)
{
    // The regression's member: spheres at intercepts + s x slopes, blue; the
    // vectors from the shape at the middle value. One landmark of four columns.
    TmainData table;
    Tlandview3d view(false);
    EXPECT_EQ(view.compoCombo, nullptr);
    EXPECT_EQ(view.eigenvalCheck, nullptr);
    Tland3dinput in;
    in.N = 4;
    in.reference = {0, 1, 2, 3, 4};
    in.base = {0, 0, 0, 0, 0};
    // The fourth value, 9, belongs to no landmark, as three columns make one, and must have no
    // effect.
    in.directions = {{{0, 1, 2, 3, 9}}};
    in.spheres = vectormaterial();
    view.scoreSpin->setValue(2);
    view.plotpoints(in);
    ASSERT_EQ(view.Viewport3D1->scene().withTag(1).size(), 1u);
    // This reference is read again after the score changes, which works because the objects are
    // moved in place and not rebuilt.
    const Object &sphere = *view.Viewport3D1->scene().withTag(1).front();
    EXPECT_EQ(sphere.material.diffuse, 0xFF0000FFu);
    // One landmark: every half-range is 0, so R = 1 about (1, 2, 3).
    expectnear(sphere.position, {1, -3, 2});
    // Stick and cone both have tag -1; the stick comes first in the scene.
    const Object &stick = *view.Viewport3D1->scene().withTag(-1).front();
    EXPECT_NEAR(stick.size.y, std::sqrt(1 + 4 + 9.0), 1e-12);
    // At score 1 the slopes alone give (1, 2, 3), the reference itself, so the sphere reaches the
    // origin and the vector vanishes.
    view.scoreSpin->setValue(1);
    expectnear(sphere.position, {0, 0, 0});
    EXPECT_EQ(stick.size.y, 0);
}

} // namespace landview3d_test
