/*
 * Shows a scene through an orbiting camera and renders it again only when something marked it
 * stale. Painting, snapshots and the drawn texts all get their picture from frame(), so an export
 * matches the window. Mouse and wheel go through changeOrbit(), which places the camera with
 * setOrbit() and then announces the limited values. The field of view is fitted apart from this,
 * just before a render.
 */
#include "platform/scene3dview.h"

#include "platform/modal.h"
#include "platform/scene3dtext.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <map>

namespace scene3d {

namespace {

constexpr double degreesPerPixel = 0.5;
constexpr double zoomPerNotch = 0.9; // distance factor of one wheel notch towards the scene

double wrappedAzimuth(double a)
{
    // fmod leaves a value strictly between -360 and 360 with the sign of a, so one step of 360
    // brings it above -180 and up to 180: 190 becomes -170, and -180 becomes 180.
    a = std::fmod(a, 360.0);
    if (a > 180)
        a -= 360;
    else if (a <= -180)
        a += 360;
    return a;
}

// The points that bound what an object draws: its box's corners, a line's
// segment ends, a text's letters.
std::vector<Vec3> outline(const Object &o)
{
    const Transform t = o.transform();
    std::vector<Vec3> points;
    if (o.shape == Shape::Lines) {
        for (const Vec3 &p : o.segments)
            points.push_back(t.apply(p));
        return points;
    }
    Vec3 lo{-0.5, -0.5, -0.5}, hi{0.5, 0.5, 0.5};
    if (o.shape == Shape::Mesh && o.mesh)
        lo = {o.mesh->boundsmin.x, o.mesh->boundsmin.y, o.mesh->boundsmin.z},
        hi = {o.mesh->boundsmax.x, o.mesh->boundsmax.y, o.mesh->boundsmax.z};
    if (o.shape == Shape::Text) {
        const QRectF box = letterBox(o);
        lo = {box.left(), box.top(), 0}, hi = {box.right(), box.bottom(), 0};
    }
    // The bits of k pick low or high for x, y and z, so 0 to 7 gives the eight corners; a text's
    // box is flat at z = 0 and gives its four corners twice.
    for (int k = 0; k < 8; ++k)
        points.push_back(t.apply({k & 1 ? hi.x : lo.x, k & 2 ? hi.y : lo.y, k & 4 ? hi.z : lo.z}));
    return points;
}

// The field of view (degrees) at which the scene's visible objects, seen
// from orbit, fill 92 % of a view of the given size; fallback when there is
// nothing in front of the camera.
double fittedFieldOfView(const Scene &scene, const Orbit &orbit, QSize size, double fallback)
{
    const Vec3 eye = orbitPosition(orbit), ahead = normalized(orbit.target - eye);
    const Vec3 right = normalized(cross(orbitUp(orbit) * -1, ahead)), down = cross(ahead, right);
    double tx = 0, ty = 0;
    for (const auto &item : scene.objects()) {
        if (!item->visible || (item->shape == Shape::Text && item->text.isEmpty()))
            continue;
        for (const Vec3 &p : outline(*item)) {
            const Vec3 d = p - eye;
            const double z = dot(d, ahead);
            // Points level with the eye or behind it have no usable projection: dividing by their
            // z would give huge or mirrored extents.
            if (z <= 1e-6 || !std::isfinite(z))
                continue;
            tx = std::max(tx, std::fabs(dot(d, right)) / z);
            ty = std::max(ty, std::fabs(dot(d, down)) / z);
        }
    }
    if (tx <= 0 && ty <= 0)
        return fallback;
    const double w = size.width() / 2.0, h = size.height() / 2.0;
    // focal is the distance in pixels at which the widest point still fits both half sizes. For
    // 800 x 600 with tx 0.5 and ty 0.25, min(800, 1200) * 0.92 is 736, and 2 * atan(300 / 736)
    // gives about 44.4 degrees. An extent of 0 sets no bound.
    const double focal = 0.92 * std::min(tx > 0 ? w / tx : HUGE_VAL, ty > 0 ? h / ty : HUGE_VAL);
    return std::clamp(2 * std::atan(h / focal) * 180 / std::acos(-1.0), 5.0, 120.0);
}

} // namespace

SceneView::SceneView(QWidget *parent) : QWidget(parent)
{
    setMinimumSize(50, 50);
    setFocusPolicy(Qt::ClickFocus);
    setOrbit(current);
}

// The caller may change the scene's objects: the fit is made again.
Scene &SceneView::scene()
{
    fitstale = true;
    refresh();
    return content;
}

// Leaves fitstale alone: setOrbit() calls this on each turn of the camera, and a new fit there
// would change the scale.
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
    // orbit may be current itself, as from the constructor and setOrbitLimits(); each limited
    // value is computed from its own field only, so that works. setOrbitLimits() keeps each upper
    // limit at or above the lower, which std::clamp needs.
    current.elevation = std::clamp(orbit.elevation, lowest, highest);
    current.distance = std::clamp(orbit.distance, nearest, farthest);
    content.camera.position = orbitPosition(current);
    content.camera.target = current.target;
    content.camera.up = orbitUp(current);
    refresh();
}

void SceneView::setFitDistance(double distance)
{
    fitdistance = distance;
    // Takes the direction and target as they are now, so the home orbit has to be set before this
    // call; later turns do not alter fitorbit.
    fitorbit = current;
    fitorbit.distance = distance;
    fitstale = true;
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
        stale = fitstale = true;
    }
    if (stale) {
        if (fitdistance > 0 && fitstale)
            content.camera.fieldofview = fittedFieldOfView(content, fitorbit, size, content.camera.fieldofview);
        fitstale = false;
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

const std::vector<DrawnText> &SceneView::drawnTexts()
{
    frame();
    return renderer.drawnTexts();
}

bool SceneView::saveSnapshot(const QString &fileName, QString *error)
{
    return saveImage(snapshot(), fileName, error);
}

std::vector<platform::DrawnAxis> SceneView::drawnAxes()
{
    std::map<int, platform::DrawnAxis> groups;
    std::map<int, int> labels; // of each group, drawn or thinned
    for (const auto &item : content.objects())
        if (item->tickstep > 0)
            ++labels[item->labelgroup];
    for (const DrawnText &t : drawnTexts())
        if (t.object->tickstep > 0) {
            platform::DrawnAxis &axis = groups[t.object->labelgroup];
            axis.name = QStringLiteral("label group %1").arg(t.object->labelgroup);
            axis.ticks.push_back({t.object->tickvalue, t.object->tickstep, 0, t.object->text});
        }
    std::vector<platform::DrawnAxis> axes;
    for (auto &[group, axis] : groups) {
        // Thinned labels are counted in labels but missing from the drawn texts: 6 drawn of 11
        // makes the axis crowded. A group with none drawn gives no axis.
        axis.crowded = int(axis.ticks.size()) < labels[group];
        axes.push_back(std::move(axis));
    }
    return axes;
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
    // Moving the start along makes each event add only its own step: 40 pixels to the right turn
    // the azimuth by 20 degrees.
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
    // A power lets fractions of a notch add up: two half notches scale the distance by 0.9 like
    // one whole, and a notch back divides by 0.9.
    o.distance *= std::pow(zoomPerNotch, notches);
    changeOrbit(o);
    event->accept();
}

} // namespace scene3d
