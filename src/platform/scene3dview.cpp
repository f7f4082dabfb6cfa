#include "platform/scene3dview.h"

#include "platform/modal.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace scene3d {

namespace {

constexpr double degreesPerPixel = 0.5;
constexpr double zoomPerNotch = 0.9; // distance factor of one wheel notch towards the scene

double wrappedAzimuth(double a)
{
    a = std::fmod(a, 360.0);
    if (a > 180)
        a -= 360;
    else if (a <= -180)
        a += 360;
    return a;
}

} // namespace

SceneView::SceneView(QWidget *parent) : QWidget(parent)
{
    setMinimumSize(50, 50);
    setFocusPolicy(Qt::ClickFocus);
    setOrbit(current);
}

Scene &SceneView::scene()
{
    refresh();
    return content;
}

void SceneView::refresh()
{
    stale = true;
    update();
}

void SceneView::setOrbitLimits(double lowestelevation, double highestelevation, double nearestdistance,
                               double farthestdistance)
{
    lowest = lowestelevation, highest = std::max(lowestelevation, highestelevation);
    nearest = nearestdistance, farthest = std::max(nearestdistance, farthestdistance);
    setOrbit(current);
}

void SceneView::setOrbit(const Orbit &orbit)
{
    current = orbit;
    current.elevation = std::clamp(orbit.elevation, lowest, highest);
    current.distance = std::clamp(orbit.distance, nearest, farthest);
    content.camera.position = orbitPosition(current);
    content.camera.target = current.target;
    content.camera.up = orbitUp(current);
    refresh();
}

void SceneView::changeOrbit(const Orbit &orbit)
{
    setOrbit(orbit);
    emit orbitChanged(current.azimuth, current.elevation, current.distance);
}

const QImage &SceneView::frame()
{
    const QSize size = (QSizeF(this->size()) * devicePixelRatioF()).toSize().expandedTo({1, 1});
    if (picture.size() != size) {
        picture = QImage(size, QImage::Format_RGB32);
        stale = true;
    }
    if (stale) {
        renderer.render(content, picture);
        stale = false;
    }
    return picture;
}

QImage SceneView::snapshot()
{
    QImage copy = frame().copy();
    copy.setDevicePixelRatio(1);
    return copy;
}

bool SceneView::saveSnapshot(const QString &fileName, QString *error)
{
    return saveImage(snapshot(), fileName, error);
}

bool SceneView::exportGraph(const QString &fileName)
{
    QString error;
    if (saveSnapshot(fileName, &error))
        return true;
    platform::showError(error);
    return false;
}

void SceneView::paintEvent(QPaintEvent *)
{
    QImage shown = frame();
    shown.setDevicePixelRatio(devicePixelRatioF());
    QPainter(this).drawImage(0, 0, shown);
}

void SceneView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    dragging = true;
    dragfrom = event->position().toPoint();
}

void SceneView::mouseMoveEvent(QMouseEvent *event)
{
    if (!dragging)
        return QWidget::mouseMoveEvent(event);
    const QPoint at = event->position().toPoint(), moved = at - dragfrom;
    dragfrom = at;
    Orbit o = current;
    o.azimuth = wrappedAzimuth(o.azimuth + moved.x() * degreesPerPixel);
    o.elevation += moved.y() * degreesPerPixel;
    changeOrbit(o);
}

void SceneView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        dragging = false;
    QWidget::mouseReleaseEvent(event);
}

void SceneView::wheelEvent(QWheelEvent *event)
{
    const double notches = event->angleDelta().y() / 120.0;
    if (notches == 0)
        return QWidget::wheelEvent(event);
    Orbit o = current;
    o.distance *= std::pow(zoomPerNotch, notches);
    changeOrbit(o);
    event->accept();
}

} // namespace scene3d
