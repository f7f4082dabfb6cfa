// The controls of the 3D views: real-valued track bars, and the dial and
// track bars that place the camera and the light and follow the mouse.
#include "platform/scene3dcontrols.h"
#include "testsupport.h"

#include <QApplication>
#include <QImageReader>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace scene3dcontrols_test {

using namespace scene3d;

namespace {

// A view with its controls in a panel beside it.
struct Panel {
    QWidget window;
    SceneView *view = new SceneView(&window);
    QVBoxLayout *layout = new QVBoxLayout(&window);
    ViewControls controls{view, [this](QWidget *w) { layout->addWidget(w); }};

    Panel() { view->resize(200, 150); }
};

void expectCamera(const SceneView &view, Vec3 want)
{
    const Vec3 p = view.scene().camera.position;
    EXPECT_NEAR(p.x, want.x, 1e-9);
    EXPECT_NEAR(p.y, want.y, 1e-9);
    EXPECT_NEAR(p.z, want.z, 1e-9);
}

} // namespace

TEST(ViewControls, TrackBarKeepsWholeStepsOfItsResolution)
{
    platform::TrackBar t(0.1, 4, 1, 0.01);
    EXPECT_EQ(t.position(), 1);
    EXPECT_EQ(t.minimum(), 0);
    EXPECT_EQ(t.maximum(), 390);
    std::vector<double> heard;
    QObject::connect(&t, &platform::TrackBar::positionChanged, [&heard](double v) { heard.push_back(v); });
    t.setPosition(2);
    EXPECT_EQ(t.position(), 2) << "not 0.1 + 1.9";
    EXPECT_EQ(heard, std::vector<double>{2});
    t.setPosition(0.123);
    EXPECT_DOUBLE_EQ(t.position(), 0.12);
    t.setPosition(7);
    EXPECT_DOUBLE_EQ(t.position(), 4);
    t.setPosition(std::nan(""));
    EXPECT_DOUBLE_EQ(t.position(), 4);

    EXPECT_EQ(valueText(2.5, ViewControls::ValueText::Rounded), "2") << "halves go to the even neighbour";
    EXPECT_EQ(valueText(3.5, ViewControls::ValueText::Rounded), "4");
    EXPECT_EQ(valueText(7.354, ViewControls::ValueText::General3), "7.35");
    EXPECT_EQ(valueText(10, ViewControls::ValueText::General3), "10");
}

TEST(ViewControls, CameraFromAzimuthElevationAndZoom)
{
    Panel p;
    p.controls.addCamera(-90, 0, -20, 89, 20, 4);
    p.controls.addZoom(1, 10, 7, 11);
    p.controls.addLight(0, 180, 120, 90);
    ASSERT_TRUE(p.controls.AziDial && p.controls.eLabel && p.controls.zoomLabel && p.controls.lightelLabel);
    EXPECT_EQ(p.controls.AziDial->objectName(), "AziDial");
    EXPECT_EQ(p.controls.eLabel->text(), "20");
    EXPECT_EQ(p.controls.zoomLabel->text(), "7");
    // Distance D = 11 - zoom; X = -D cos(t) cos(f), Y = D sin(t),
    // Z = -D cos(t) sin(f) with f = pi - azimuth and t = elevation - pi,
    // evaluated with Python's math module.
    expectCamera(*p.view, {0, -1.3680805733026755, -3.7587704831436333});
    p.controls.AziDial->setValue(150);
    p.controls.eleTrack->setPosition(-20);
    p.controls.zoomTrack->setPosition(5);
    expectCamera(*p.view, {4.882786088096243, 2.052120859954012, 2.8190778623577244});
    EXPECT_EQ(p.controls.eLabel->text(), "-20");
    EXPECT_EQ(p.controls.zoomLabel->text(), "5");
    p.controls.zoomTrack->setPosition(10);
    EXPECT_NEAR(length(p.view->scene().camera.position), 1, 1e-12);
    p.controls.zoomTrack->setPosition(1);
    EXPECT_NEAR(length(p.view->scene().camera.position), 10, 1e-12);
    p.controls.zoomTrack->setPosition(7.35);
    EXPECT_EQ(p.controls.zoomLabel->text(), "7.35");
    EXPECT_NEAR(length(p.view->scene().camera.position), 3.65, 1e-12);

    EXPECT_DOUBLE_EQ(p.view->scene().light.rotation.x, 210);
    p.controls.lightelTrack->setPosition(30);
    EXPECT_DOUBLE_EQ(p.view->scene().light.rotation.x, 120);
    EXPECT_EQ(p.controls.lightelLabel->text(), "30");
}

TEST(ViewControls, SurfaceCameraLooksFromTheOtherSide)
{
    // a = elevation, b = pi - azimuth: (-80 cos a cos b, -80 sin a,
    // -80 cos a sin b); 80 cos 45 degrees = 56.5685424949238.
    Panel p;
    p.controls.addCamera(0, 180, -10, 90, 45, 80);
    expectCamera(*p.view, {56.5685424949238, -56.5685424949238, 0});
    p.controls.AziDial->setValue(90);
    p.controls.eleTrack->setPosition(0);
    expectCamera(*p.view, {0, 0, -80});
    // Without a zoom track bar the wheel cannot move the camera.
    QWheelEvent wheel({50, 50}, p.view->mapToGlobal(QPointF(50, 50)), {}, {0, 120}, Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(p.view, &wheel);
    EXPECT_NEAR(length(p.view->scene().camera.position), 80, 1e-12);
}

TEST(ViewControls, ControlsFollowTheMouse)
{
    Panel p;
    p.controls.addCamera(0, 180, -10, 90, 45, 80);
    auto mouse = [&p](QEvent::Type type, QPointF at) {
        QMouseEvent event(type, at, p.view->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(p.view, &event);
    };
    // Half a degree per pixel: 40 pixels right and 20 down turn the orbit
    // to azimuth 200 (dial 20) and elevation 55.
    mouse(QEvent::MouseButtonPress, {10, 10});
    mouse(QEvent::MouseMove, {50, 30});
    mouse(QEvent::MouseButtonRelease, {50, 30});
    EXPECT_EQ(p.controls.AziDial->value(), 20);
    EXPECT_EQ(p.controls.eleTrack->position(), 55);
    EXPECT_EQ(p.controls.eLabel->text(), "55");
    const Vec3 want = orbitPosition({-160, 55, 80, {}});
    expectCamera(*p.view, want);
}

TEST(ViewControls, SavesTheViewAsAJpgImage)
{
    Panel p;
    p.controls.addCamera(0, 0, -90, 90, 0, 4);
    QPushButton *save = p.controls.addSaveButton();
    EXPECT_EQ(save->text(), "Save JPG image");
    QTemporaryDir dir;
    const QString file = dir.filePath("view.jpg");
    testsupport::modal().push(file);
    save->click();
    const auto &prompts = testsupport::modal().prompts();
    ASSERT_FALSE(prompts.empty());
    EXPECT_EQ(prompts.back().file.caption, "Save JPG image");
    EXPECT_EQ(prompts.back().file.defaultSuffix, "jpg");
    EXPECT_EQ(QImageReader(file).format(), QByteArray("jpeg"));
    EXPECT_EQ(QImage(file).size(), QSize(200, 150));

    // Cancelled: nothing written, nothing said.
    testsupport::modal().push(QString());
    save->click();
    EXPECT_EQ(testsupport::modal().pendingAnswers(), 0);
    EXPECT_TRUE(testsupport::modal().messages().isEmpty());
}

} // namespace scene3dcontrols_test
