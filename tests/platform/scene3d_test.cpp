#include "platform/scene3d.h"
#include "platform/scene3drender.h"
#include "platform/scene3dview.h"
#include "testsupport.h"

#include <QApplication>
#include <QFileInfo>
#include <QImageReader>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QWheelEvent>
#include <cmath>
#include <limits>
#include <gtest/gtest.h>

namespace scene3d_test {

using namespace scene3d;

namespace {

// Every picture is 200 x 200 with the camera 5 units before the origin
// looking along +Z: a point (x, y, z) appears at pixel column
// 100 + f x / (z + 5) with f = 100 / tan(22.5 degrees) = 241.421.
const QSize frame(200, 200);
constexpr TAlphaColor red = 0xFFFF0000, green = 0xFF00FF00, blue = 0xFF0000FF, grey = 0xFF808080;

Scene sceneBeforeOrigin()
{
    Scene s;
    s.camera.position = {0, 0, -5};
    return s;
}

QRgb pixel(const QImage &image, int x, int y) { return image.pixel(x, y) & 0xFFFFFFu; }

::testing::AssertionResult near(QRgb actual, QRgb expected, int tolerance = 1)
{
    const int dr = qRed(actual) - qRed(expected), dg = qGreen(actual) - qGreen(expected);
    const int db = qBlue(actual) - qBlue(expected);
    if (std::abs(dr) <= tolerance && std::abs(dg) <= tolerance && std::abs(db) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel " << std::hex << actual << " expected " << expected;
}

// A square of side 2 in the plane z = 0 with ramp coordinates from 0 at
// the left to 1 at the right.
std::shared_ptr<Mesh> rampSquare()
{
    auto m = std::make_shared<Mesh>();
    m->positions = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
    m->rampcoords = {0, 1, 1, 0};
    m->indices = {0, 1, 2, 0, 2, 3};
    m->prepare();
    return m;
}

} // namespace

TEST(Scene3d, OrbitCameraFromAzimuthElevationZoom)
{
    // Distance 11 - zoom; positions from X = -D cos(t) cos(p), Y = D sin(t),
    // Z = -D cos(t) sin(p) with p = pi - azimuth and t = elevation - pi,
    // evaluated with Python's math module.
    struct Case {
        double azimuth, elevation, zoom, x, y, z;
    } cases[] = {
        {-90, 20, 7, 0, -1.3680805733026755, -3.7587704831436333},
        {0, 0, 10, -1, 0, 0},
        {45, 89, 1, -0.12340714939826743, -9.998476951563912, 0.12340714939826745},
        {150, -20, 5, 4.882786088096243, 2.052120859954012, 2.8190778623577244},
    };
    for (const Case &c : cases) {
        const Vec3 target{1, 2, 3};
        const Vec3 p = orbitPosition({c.azimuth, c.elevation, 11 - c.zoom, target}) - target;
        EXPECT_NEAR(p.x, c.x, 1e-12) << c.azimuth << " " << c.elevation;
        EXPECT_NEAR(p.y, c.y, 1e-12) << c.azimuth << " " << c.elevation;
        EXPECT_NEAR(p.z, c.z, 1e-12) << c.azimuth << " " << c.elevation;
    }
}

TEST(Scene3d, SticksLieAlongTheirSegment)
{
    // The turn of the 3D views for a segment with data components (1, 2, 2)
    // (scene (1, -2, 2)): 90 - atan2(2, 1) degrees about Y after
    // -arccos(2/3) degrees about X.
    const Rotation r = alongDirection({1, -2, 2});
    EXPECT_NEAR(r.x, -48.18968510422141, 1e-9);
    EXPECT_NEAR(r.y, 26.56505117707799, 1e-9);
    EXPECT_EQ(r.z, 0);

    const Vec3 directions[] = {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}, {0, -1, 0}, {1, -1, 2}, {-3, 0.5, -1}};
    for (const Vec3 &d : directions) {
        const Vec3 top = rotationTransform(alongDirection(d)).applyLinear({0, -1, 0});
        const Vec3 want = normalized(d);
        EXPECT_NEAR(top.x, want.x, 1e-12);
        EXPECT_NEAR(top.y, want.y, 1e-12);
        EXPECT_NEAR(top.z, want.z, 1e-12);
    }

    Scene s;
    Object &o = s.addStick({1, 1, 1}, {1, -2, 5}, 0.1, lightMaterial(red, 0));
    EXPECT_DOUBLE_EQ(o.position.x, 1);
    EXPECT_DOUBLE_EQ(o.position.y, -0.5);
    EXPECT_DOUBLE_EQ(o.position.z, 3);
    EXPECT_DOUBLE_EQ(o.size.y, 5);
    EXPECT_DOUBLE_EQ(o.size.x, 0.1);
    const Vec3 end = o.transform().apply({0, -0.5, 0});
    EXPECT_NEAR(end.y, -2, 1e-12);
    EXPECT_NEAR(end.z, 5, 1e-12);
}

TEST(Scene3d, NearerObjectHidesFartherOne)
{
    // A red cube of side 1 at z = -1 (front face 3.5 from the camera) before
    // a blue cube of side 2 at z = 1 (front face 5 away). Column 138 shows
    // the blue face at x = 0.8 beside the red cube, which ends at column 134.5.
    for (bool redFirst : {true, false}) {
        Scene s = sceneBeforeOrigin();
        if (redFirst)
            s.addCube({0, 0, -1}, {1, 1, 1}, colourMaterial(red));
        s.addCube({0, 0, 1}, {2, 2, 2}, colourMaterial(blue));
        if (!redFirst)
            s.addCube({0, 0, -1}, {1, 1, 1}, colourMaterial(red));
        const QImage image = Renderer().render(s, frame);
        EXPECT_EQ(pixel(image, 100, 100), red & 0xFFFFFFu) << redFirst;
        EXPECT_EQ(pixel(image, 138, 100), blue & 0xFFFFFFu) << redFirst;
        EXPECT_EQ(pixel(image, 2, 2), 0xFFFFFFu) << redFirst;
    }
}

TEST(Scene3d, TranslucentObjectsBlendOverWhatLiesBehind)
{
    Scene s = sceneBeforeOrigin();
    s.addCube({0, 0, 1}, {2, 2, 2}, colourMaterial(red));
    s.addCube({0, 0, -1}, {1, 1, 1}, colourMaterial(blue)).opacity = 0.5;
    QImage image = Renderer().render(s, frame);
    EXPECT_TRUE(near(pixel(image, 100, 100), qRgb(128, 0, 128))); // half of 255 each
    EXPECT_EQ(pixel(image, 138, 100), red & 0xFFFFFFu);

    // Behind an opaque object a translucent one does not show.
    Scene hidden = sceneBeforeOrigin();
    hidden.addCube({0, 0, 1}, {2, 2, 2}, colourMaterial(blue)).opacity = 0.5;
    hidden.addCube({0, 0, -1}, {1, 1, 1}, colourMaterial(red));
    image = Renderer().render(hidden, frame);
    EXPECT_EQ(pixel(image, 100, 100), red & 0xFFFFFFu);
    EXPECT_TRUE(near(pixel(image, 138, 100), qRgb(128, 128, 255)));

    // Two triangles sharing an edge cover each pixel once: no darker seam.
    Scene square = sceneBeforeOrigin();
    Object &o = square.addMesh(rampSquare(), colourMaterial(blue));
    o.twosided = true;
    o.opacity = 0.5;
    image = Renderer().render(square, frame);
    int seams = 0;
    for (int y = 60; y <= 140; ++y)
        for (int x = 60; x <= 140; ++x)
            seams += pixel(image, x, y) != pixel(image, 100, 100);
    EXPECT_EQ(seams, 0);
    EXPECT_TRUE(near(pixel(image, 100, 100), qRgb(128, 128, 255)));
}

TEST(Scene3d, TagsFindAndRemoveADialogsOwnObjects)
{
    Scene s = sceneBeforeOrigin();
    for (int i = 1; i <= 3; ++i) {
        s.addSphere({0, 0, 0}, {1, 1, 1}, lightMaterial(red, 0), i);
        s.addCylinder({0, 0, 0}, {1, 1, 1}, lightMaterial(red, 0), -i);
    }
    s.addCube({0, 0, -1}, {0.5, 0.5, 0.5}, colourMaterial(green), 1000000);
    EXPECT_EQ(s.count(), 7u);
    EXPECT_EQ(s.withTag(-2).size(), 1u);
    EXPECT_EQ(s.withTag(-2).front()->shape, Shape::Cylinder);

    EXPECT_EQ(s.removeIf([](const Object &o) { return o.tag > 0 && o.tag < 1000000; }), 3u);
    EXPECT_EQ(s.removeTagged(-2), 1u);
    EXPECT_EQ(s.count(), 3u);
    EXPECT_EQ(s.withTag(-1).size(), 1u);
    EXPECT_EQ(s.withTag(-3).size(), 1u);
    EXPECT_TRUE(s.withTag(1).empty());

    // The kept cube still draws; the removed cube no longer does.
    EXPECT_EQ(s.removeTagged(-1) + s.removeTagged(-3), 2u);
    QImage image = Renderer().render(s, frame);
    EXPECT_EQ(pixel(image, 100, 100), green & 0xFFFFFFu);
    s.removeTagged(1000000);
    image = Renderer().render(s, frame);
    EXPECT_EQ(pixel(image, 100, 100), 0xFFFFFFu);
}

TEST(Scene3d, MeshTakesItsColoursFromTheRamp)
{
    auto ramp = std::make_shared<std::vector<TAlphaColor>>(std::vector<TAlphaColor>{red, green, blue, grey});
    Scene s;
    s.camera.position = {0, 0, -4};
    Material unlit = colourMaterial(colors::White);
    unlit.ramp = ramp;
    Object &o = s.addMesh(rampSquare(), unlit);
    o.twosided = true;
    // Pixel centres 54.5, 84.5, 115.5 and 145.5 lie at x = -0.754, -0.257,
    // 0.257 and 0.754 (x = (column - 100) 4 / 241.421): ramp positions
    // 0.12, 0.37, 0.63 and 0.88, one in each quarter.
    QImage image = Renderer().render(s, frame);
    EXPECT_EQ(pixel(image, 54, 100), red & 0xFFFFFFu);
    EXPECT_EQ(pixel(image, 84, 100), green & 0xFFFFFFu);
    EXPECT_EQ(pixel(image, 115, 100), blue & 0xFFFFFFu);
    EXPECT_EQ(pixel(image, 145, 100), grey & 0xFFFFFFu);

    // Lit, with the light straight onto the square: ambient 64 plus diffuse
    // 128 tint the ramp colour, 255 x 192 / 255.
    o.material = lightMaterial(0xFF808080, 0xFF404040);
    o.material.ramp = ramp;
    image = Renderer().render(s, frame);
    EXPECT_TRUE(near(pixel(image, 54, 100), qRgb(192, 0, 0)));
    EXPECT_TRUE(near(pixel(image, 145, 100), qRgb(96, 96, 96)));

    // Vertex colours tint the material: red on the left, blue on the right.
    o.material = colourMaterial(colors::White);
    o.mesh->colours = {red, blue, blue, red};
    o.mesh->prepare();
    image = Renderer().render(s, frame);
    // 12.3 % of the way: 255 x 0.877 and 255 x 0.123.
    EXPECT_TRUE(near(pixel(image, 54, 100), qRgb(224, 0, 31)));
    EXPECT_TRUE(near(pixel(image, 145, 100), qRgb(31, 0, 224)));
}

TEST(Scene3d, SolidsAreLitByAmbientAndDirectionalLight)
{
    Scene s = sceneBeforeOrigin();
    s.light.rotation = {}; // shining along +Z, onto the sphere's front
    s.addSphere({0, 0, 0}, {2, 2, 2}, lightMaterial(0xFF00C800, 0xFF003200));
    QImage image = Renderer().render(s, frame);
    EXPECT_TRUE(near(pixel(image, 100, 100), qRgb(0, 250, 0), 2)); // 50 + 200 x cos 0

    // Light from behind leaves the ambient part.
    s.light.rotation = {0, 180, 0};
    image = Renderer().render(s, frame);
    EXPECT_EQ(pixel(image, 100, 100), qRgb(0, 50, 0) & 0xFFFFFFu);
    s.light.enabled = false;
    s.light.rotation = {};
    image = Renderer().render(s, frame);
    EXPECT_EQ(pixel(image, 100, 100), qRgb(0, 50, 0) & 0xFFFFFFu);
}

TEST(Scene3d, GeometryThroughTheCameraIsClipped)
{
    // A floor at y = 1 from 100 units behind the camera to 100 beyond: it
    // fills the picture below the horizon (row 100) from row 103 on.
    auto floor = std::make_shared<Mesh>();
    floor->positions = {{-100, 1, -100}, {100, 1, -100}, {100, 1, 100}, {-100, 1, 100}};
    floor->indices = {0, 1, 2, 0, 2, 3};
    floor->prepare();
    Scene s = sceneBeforeOrigin();
    s.addMesh(floor, colourMaterial(grey)).twosided = true;
    const QImage image = Renderer().render(s, frame);
    for (QPoint p : {QPoint(100, 199), QPoint(0, 199), QPoint(199, 199), QPoint(100, 150), QPoint(0, 104)})
        EXPECT_EQ(pixel(image, p.x(), p.y()), grey & 0xFFFFFFu) << p.x() << "," << p.y();
    for (QPoint p : {QPoint(100, 50), QPoint(0, 0), QPoint(199, 99)})
        EXPECT_EQ(pixel(image, p.x(), p.y()), 0xFFFFFFu) << p.x() << "," << p.y();
}

TEST(Scene3d, PointsThatAreNotFiniteAreLeftOut)
{
    // Scales of zero ranges reach the scene as infinities and NaNs.
    const double inf = std::numeric_limits<double>::infinity(), nan = std::numeric_limits<double>::quiet_NaN();
    Scene s = sceneBeforeOrigin();
    s.addSphere({nan, 0, 0}, {1, 1, 1}, lightMaterial(red, 0));
    s.addCylinder({0, 0, 0}, {0.5, inf, 0.5}, lightMaterial(red, 0));
    s.addStick({0, 0, 0}, {0, 0, 0}, 0.1, lightMaterial(red, 0)); // no length
    s.addLines({{0, 0, 0}, {inf, 1, 0}}, red);
    s.addText(QStringLiteral("x"), {0, 0, 0}, {nan, 1, 0}, TextAlign::Leading, colourMaterial(red));
    auto mesh = rampSquare();
    mesh->positions[1] = {float(nan), 0, 0};
    mesh->rampcoords[0] = float(nan);
    mesh->prepare();
    Material ramp = colourMaterial(colors::White);
    ramp.ramp = std::make_shared<std::vector<TAlphaColor>>(std::vector<TAlphaColor>{green, blue});
    s.addMesh(mesh, ramp).twosided = true;
    s.addCube({0, 0, 2}, {1e6, 1e6, 1}, colourMaterial(grey));
    const QImage image = Renderer().render(s, frame);
    EXPECT_EQ(pixel(image, 2, 2), grey & 0xFFFFFFu);
    EXPECT_EQ(pixel(image, 60, 120), green & 0xFFFFFFu); // the square's finite half
}

TEST(Scene3d, LinesAndGridPlanes)
{
    Scene s = sceneBeforeOrigin();
    // y = 0.01 lies at row 100.48, so the one pixel wide line covers row 100.
    s.addLines({{-1, 0.01, 0}, {1, 0.01, 0}}, red);
    QImage image = Renderer().render(s, frame);
    EXPECT_EQ(pixel(image, 100, 100), red & 0xFFFFFFu);
    EXPECT_EQ(pixel(image, 60, 100), red & 0xFFFFFFu);
    EXPECT_EQ(pixel(image, 100, 98), 0xFFFFFFu);
    EXPECT_EQ(pixel(image, 100, 102), 0xFFFFFFu);
    EXPECT_EQ(pixel(image, 30, 100), 0xFFFFFFu); // x = -1.44, beyond the end

    const std::vector<Vec3> grid = gridSegments(4, 2);
    ASSERT_EQ(grid.size(), 16u); // 5 vertical and 3 horizontal lines
    EXPECT_DOUBLE_EQ(grid[2].x, -0.25);
    EXPECT_DOUBLE_EQ(grid[12].y, 0);
    EXPECT_DOUBLE_EQ(grid[15].y, 0.5);

    // A translucent grid line over a blue wall.
    Scene wall = sceneBeforeOrigin();
    wall.addCube({0, 0, 1}, {4, 4, 0.1}, colourMaterial(blue));
    Object &g = wall.addLines(gridSegments(2, 2), colors::Black);
    g.size = {2, 2, 1};
    g.position = {0, 0.01, 0};
    g.opacity = 0.5;
    image = Renderer().render(wall, frame);
    EXPECT_TRUE(near(pixel(image, 80, 100), qRgb(0, 0, 128)));
    EXPECT_EQ(pixel(image, 80, 90), blue & 0xFFFFFFu);
}

TEST(Scene3d, ThinCylindersAreDrawnAsBands)
{
    // A stick 0.004 across (0.1 pixel) along X at y = 0.01: a band one
    // pixel wide on row 100, from x = -1 to 1 (columns 51.7 to 148.3).
    Scene s = sceneBeforeOrigin();
    s.light.rotation = {}; // shining along +Z, onto the stick's front
    Object &stick = s.addStick({-1, 0.01, 0}, {1, 0.01, 0}, 0.004, lightMaterial(0xFF00C800, 0xFF003200));
    QImage image = Renderer().render(s, frame);
    EXPECT_TRUE(near(pixel(image, 100, 100), qRgb(0, 250, 0), 2)); // lit as the side facing the camera
    EXPECT_TRUE(near(pixel(image, 60, 100), qRgb(0, 250, 0), 2));
    EXPECT_EQ(pixel(image, 100, 98), 0xFFFFFFu);
    EXPECT_EQ(pixel(image, 100, 102), 0xFFFFFFu);
    EXPECT_EQ(pixel(image, 30, 100), 0xFFFFFFu);

    // Unlit, and hidden behind a nearer cube.
    stick.material = colourMaterial(red);
    s.addCube({0.25, 0, -1}, {0.5, 0.5, 0.5}, colourMaterial(blue));
    image = Renderer().render(s, frame);
    EXPECT_EQ(pixel(image, 60, 100), red & 0xFFFFFFu);
    EXPECT_EQ(pixel(image, 110, 100), blue & 0xFFFFFFu);
}

TEST(Scene3d, TextsAreDrawnInTheirBox)
{
    // A box 2 by 0.5 facing the camera appears from column 52 to 148 and
    // from row 88 to 112.
    Scene s = sceneBeforeOrigin();
    s.addText(QStringLiteral("888"), {0, 0, 0}, {2, 0.5, 0}, TextAlign::Center, colourMaterial(colors::Black));
    const QImage image = Renderer().render(s, frame);
    int inside = 0, outside = 0;
    for (int y = 0; y < frame.height(); ++y)
        for (int x = 0; x < frame.width(); ++x) {
            if (qRed(image.pixel(x, y)) > 128)
                continue;
            (x >= 51 && x <= 149 && y >= 87 && y <= 113 ? inside : outside)++;
        }
    EXPECT_GT(inside, 30);
    EXPECT_EQ(outside, 0);
}

TEST(Scene3d, MeshBuffersAndFitting)
{
    Mesh m;
    m.positions = {{0, -1, 5}, {10, -1, 5}, {10, 1, 5}, {0, 1, 5}};
    m.indices = {0, 1, 2, 0, 2, 3, 1, 2, 7, 0};
    m.colours = {red};
    m.prepare();
    EXPECT_EQ(m.indices.size(), 6u); // the triangle naming vertex 7 and the stray index dropped
    EXPECT_TRUE(m.colours.empty());  // one colour for four vertices is no vertex colouring
    ASSERT_EQ(m.normals.size(), 4u);
    EXPECT_FLOAT_EQ(m.normals[3].z, 1);

    Object o;
    o.shape = Shape::Mesh;
    o.mesh = std::make_shared<Mesh>(m);
    o.fittosize = true;
    o.size = {40, 19, 40};
    o.position = {1, 2, 3};
    const Vec3 low = o.transform().apply({0, -1, 5}), high = o.transform().apply({10, 1, 5});
    EXPECT_DOUBLE_EQ(low.x, -19);
    EXPECT_DOUBLE_EQ(low.y, -7.5);
    EXPECT_DOUBLE_EQ(low.z, 3); // a flat extent stays flat
    EXPECT_DOUBLE_EQ(high.x, 21);
    EXPECT_DOUBLE_EQ(high.y, 11.5);
}

TEST(Scene3d, SnapshotIsSavedAsAnImageFile)
{
    Scene s = sceneBeforeOrigin();
    s.addSphere({0, 0, 0}, {2, 2, 2}, lightMaterial(red, halfColour(red)));
    s.addCube({1, 1, -1}, {0.5, 0.5, 0.5}, lightMaterial(blue, halfColour(blue)));
    const QImage image = Renderer().render(s, frame);
    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("view.png"));
    ASSERT_TRUE(saveImage(image, png));
    const QImage back(png);
    ASSERT_EQ(back.size(), frame);
    EXPECT_EQ(back.convertToFormat(QImage::Format_RGB32), image);

    const QString plain = dir.filePath(QStringLiteral("view"));
    ASSERT_TRUE(saveImage(image, plain));
    EXPECT_EQ(QImageReader(plain).format(), QByteArray("jpeg"));
    QString error;
    EXPECT_FALSE(saveImage(image, dir.filePath(QStringLiteral("missing/view.png")), &error));
    EXPECT_FALSE(error.isEmpty());
    // A name that promises another kind of file gets no JPG under it.
    for (const char *name : {"view.svg", "view.pdf"}) {
        error.clear();
        EXPECT_FALSE(saveImage(image, dir.filePath(QLatin1String(name)), &error)) << name;
        EXPECT_TRUE(error.contains(QLatin1String("Unknown image type"))) << name;
        EXPECT_FALSE(QFileInfo::exists(dir.filePath(QLatin1String(name)))) << name;
    }
}

TEST(Scene3d, ViewTurnsWithTheMouseAndSavesItsSnapshot)
{
    SceneView view;
    view.resize(200, 150);
    view.setOrbitLimits(-20, 89, 1, 10);
    view.setOrbit({-90, 20, 4, {}});
    view.scene().addSphere({0, 0, 0}, {1, 1, 1}, lightMaterial(red, halfColour(red)));
    std::vector<std::array<double, 3>> heard;
    QObject::connect(&view, &SceneView::orbitChanged,
                     [&heard](double a, double e, double d) { heard.push_back({a, e, d}); });

    auto mouse = [&view](QEvent::Type type, QPointF at, Qt::MouseButtons buttons) {
        QMouseEvent event(type, at, view.mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                          buttons, Qt::NoModifier);
        QApplication::sendEvent(&view, &event);
    };
    mouse(QEvent::MouseButtonPress, {10, 10}, Qt::LeftButton);
    mouse(QEvent::MouseMove, {30, 20}, Qt::LeftButton); // half a degree per pixel
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_DOUBLE_EQ(heard[0][0], -80);
    EXPECT_DOUBLE_EQ(heard[0][1], 25);
    EXPECT_DOUBLE_EQ(heard[0][2], 4);
    const Vec3 camera = view.scene().camera.position, want = orbitPosition({-80, 25, 4, {}});
    EXPECT_NEAR(camera.x, want.x, 1e-12);
    EXPECT_NEAR(camera.z, want.z, 1e-12);
    mouse(QEvent::MouseMove, {30, 400}, Qt::LeftButton);
    EXPECT_DOUBLE_EQ(view.orbit().elevation, 89); // held at the upper limit
    mouse(QEvent::MouseButtonRelease, {30, 400}, Qt::NoButton);
    mouse(QEvent::MouseMove, {60, 60}, Qt::NoButton);
    EXPECT_EQ(heard.size(), 2u);

    auto wheel = [&view](int delta) {
        QWheelEvent event({50, 50}, view.mapToGlobal(QPointF(50, 50)), {}, {0, delta}, Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(&view, &event);
    };
    wheel(120);
    EXPECT_DOUBLE_EQ(heard.back()[2], 4 * 0.9);
    wheel(-120 * 40);
    EXPECT_DOUBLE_EQ(view.orbit().distance, 10);

    view.setOrbit({-90, 0, 2, {}});
    const QImage shot = view.snapshot();
    ASSERT_EQ(shot.size(), QSize(200, 150));
    EXPECT_EQ(qGreen(shot.pixel(100, 75)), 0);
    EXPECT_GT(qRed(shot.pixel(100, 75)), 100);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("view.png"));
    ASSERT_TRUE(view.saveSnapshot(file));
    EXPECT_EQ(QImage(file).convertToFormat(QImage::Format_RGB32), shot);

    // As the graph of a dialog it reports a failure to write.
    platform::ExportableGraph &graph = view;
    EXPECT_TRUE(graph.exportGraph(dir.filePath(QStringLiteral("view.bmp"))));
    EXPECT_TRUE(testsupport::modal().messages().isEmpty());
    EXPECT_FALSE(graph.exportGraph(dir.filePath(QStringLiteral("missing/view.bmp"))));
    ASSERT_EQ(testsupport::modal().messages().size(), 1);
    EXPECT_FALSE(testsupport::modal().messages().front().isEmpty());
}

// Straight above the target the azimuth still turns the view, and the
// picture does not jump between just below and at the top.
TEST(Scene3d, ViewFromStraightAboveTurnsWithTheAzimuth)
{
    SceneView view;
    view.resize(200, 200);
    view.scene().light.enabled = false;
    view.scene().addSphere({1, 0, 0}, {0.3, 0.3, 0.3}, colourMaterial(red));
    auto marker = [&view](double azimuth, double elevation) {
        view.setOrbit({azimuth, elevation, 5, {}});
        const QImage shot = view.snapshot();
        double sx = 0, sy = 0;
        int n = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                if (pixel(shot, x, y) == (red & 0xFFFFFFu))
                    sx += x, sy += y, ++n;
        return QPointF(sx / std::max(n, 1), sy / std::max(n, 1));
    };
    for (const double elevation : {90.0, -90.0}) {
        const QPointF top = marker(60, elevation), below = marker(60, elevation * 0.999);
        EXPECT_NEAR(top.x(), below.x(), 1) << elevation;
        EXPECT_NEAR(top.y(), below.y(), 1) << elevation;
        const QPointF turned = marker(150, elevation);
        EXPECT_GT(std::hypot(turned.x() - top.x(), turned.y() - top.y()), 20) << elevation;
    }
}

// A fitted view keeps the scale of its scene while it turns: the field of
// view is made again only when the scene or the view's size changes. The
// rod is long along x, so seen end-on (azimuth 0) a fit made from that
// direction would be a much narrower one.
TEST(Scene3d, FittedViewKeepsItsScaleWhileItTurns)
{
    SceneView view;
    view.resize(200, 150);
    view.setOrbit({-90, 20, 4, {}});
    view.setFitDistance(4);
    view.scene().addCube({0, 0, 0}, {3, 0.4, 0.4}, colourMaterial(red));
    const SceneView &shown = view;
    const QImage home = view.snapshot();
    const double fitted = shown.scene().camera.fieldofview;

    for (const Orbit &turned : {Orbit{0, 20, 4, {}}, Orbit{-30, 60, 4, {}}, Orbit{-90, -20, 4, {}}}) {
        view.setOrbit(turned);
        view.snapshot();
        EXPECT_EQ(shown.scene().camera.fieldofview, fitted) << turned.azimuth << " " << turned.elevation;
    }
    view.setOrbit({-90, 20, 4, {}});
    EXPECT_EQ(view.snapshot(), home); // the same projection as before the turns

    view.resize(100, 150); // a narrower view: the rod needs a wider field
    view.snapshot();
    EXPECT_GT(shown.scene().camera.fieldofview, fitted);
    view.resize(200, 150);
    view.snapshot();
    EXPECT_EQ(shown.scene().camera.fieldofview, fitted);

    // A longer rod is a new scene, fitted again from the home direction even
    // when the view has turned meanwhile.
    view.setOrbit({0, 20, 4, {}});
    view.scene().addCube({0, 0, 0}, {6, 0.4, 0.4}, colourMaterial(red));
    view.snapshot();
    EXPECT_GT(shown.scene().camera.fieldofview, fitted * 1.5);
}

// A text shows its front side only, unless it is two-sided.
TEST(Scene3d, TextsAreSeenFromTheFrontOnly)
{
    auto darkPixels = [](const Scene &s) {
        const QImage image = Renderer().render(s, frame);
        int dark = 0;
        for (int y = 0; y < frame.height(); ++y)
            for (int x = 0; x < frame.width(); ++x)
                dark += qRed(image.pixel(x, y)) < 128;
        return dark;
    };
    const struct {
        double turn;   // about Y, degrees
        double width;  // negative: mirrored, still facing -Z
        bool twosided;
        bool seen;
    } cases[] = {
        {0, 2, false, true}, {180, 2, false, false}, {180, 2, true, true}, {0, -2, false, true}, {180, -2, false, false},
    };
    for (const auto &c : cases) {
        Scene s = sceneBeforeOrigin();
        Object &text = s.addText(QStringLiteral("888"), {0, 0, 0}, {c.width, 0.5, 0}, TextAlign::Center,
                                 colourMaterial(colors::Black));
        text.rotation.y = c.turn;
        text.twosided = c.twosided;
        EXPECT_EQ(darkPixels(s) > 30, c.seen) << c.turn << " " << c.width << " " << c.twosided;
    }
}

} // namespace scene3d_test

namespace scene3d_test {

namespace {

// The texts of label group 1, then of group 2, ..., as the renderer keeps them.
std::vector<std::string> keptLabels(const Scene &s)
{
    Renderer renderer;
    renderer.render(s, frame);
    std::vector<std::pair<int, std::string>> kept;
    for (const DrawnText &t : renderer.drawnTexts())
        kept.emplace_back(t.object->labelgroup, t.object->text.toStdString());
    std::sort(kept.begin(), kept.end());
    std::vector<std::string> out;
    for (const auto &[group, text] : kept)
        out.push_back(text);
    return out;
}

Object &label(Scene &s, const char *text, Vec3 at, Vec3 size, double turn, int group)
{
    Object &o = s.addText(QString::fromLatin1(text), at, size, TextAlign::Center, colourMaterial(colors::Black));
    o.rotation.z = turn;
    o.labelgroup = group;
    return o;
}

} // namespace

// Two labels turned 45 degrees, 0.6 apart across the picture: their boxes
// (0.2 high) stand 0.6 sin 45 = 0.42 apart square to their slant, about 20
// pixels, though the extents round them overlap by far. 0.25 apart they
// stand 0.18 apart, less than the 0.2 a box takes: one gives way.
TEST(Scene3d, SlantedLabelsKeepApartByTheirBoxes)
{
    for (const auto &[offset, kept] : {std::pair{0.6, 2u}, std::pair{0.25, 1u}}) {
        Scene s = sceneBeforeOrigin();
        label(s, "88888888", {-offset / 2, 0, 0}, {2, 0.2, 0}, 45, 1);
        label(s, "88888888", {offset / 2, 0, 0}, {2, 0.2, 0}, 45, 1);
        EXPECT_EQ(keptLabels(s).size(), kept) << offset;
    }
}

// A group of one label beside a group of five, one of whose labels it
// meets: the single label stays, and the five give up the one it meets,
// whatever their groups' numbers.
TEST(Scene3d, TheGroupOfFewestLabelsKeepsThemFirst)
{
    for (const auto &[many, one] : {std::pair{1, 2}, std::pair{2, 1}}) {
        Scene s = sceneBeforeOrigin();
        const char *texts[] = {"1", "2", "3", "4", "5"};
        for (int k = 0; k < 5; ++k)
            label(s, texts[k], {0.7 * (k - 2), 0, 0}, {0.6, 0.3, 0}, 0, many);
        label(s, "X", {1.4, 0.15, 0}, {0.6, 0.3, 0}, 0, one);
        const std::vector<std::string> expected =
            many == 1 ? std::vector<std::string>{"1", "2", "3", "4", "X"} : std::vector<std::string>{"X", "1", "2", "3", "4"};
        EXPECT_EQ(keptLabels(s), expected) << many;
    }
}

} // namespace scene3d_test
