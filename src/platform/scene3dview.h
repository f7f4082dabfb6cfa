#pragma once
// A window area showing a 3D scene. Dragging with the mouse turns the camera
// round its target and the wheel moves it nearer or farther; dialogs set the
// same orbit from their own controls and hear of the mouse's changes through
// orbitChanged, so both stay in step.

#include "platform/graphexport.h"
#include "platform/scene3d.h"
#include "platform/scene3drender.h"

#include <QImage>
#include <QPoint>
#include <QWidget>

namespace scene3d {

class SceneView : public QWidget, public platform::ExportableGraph {
    Q_OBJECT
public:
    explicit SceneView(QWidget *parent = nullptr);

    // The scene to change; taking it schedules a repaint.
    Scene &scene();
    const Scene &scene() const { return content; }
    // Repaints after changes made through a reference kept from scene().
    void refresh();

    // Places the camera on its orbit (the elevation and distance kept within
    // the limits) and repaints.
    void setOrbit(const Orbit &orbit);
    const Orbit &orbit() const { return current; }
    void setOrbitLimits(double lowestelevation, double highestelevation, double nearest, double farthest);
    // With a fitting distance, the field of view is the one at which the
    // scene, seen at that distance from the orbit's direction at this call
    // (the view's home direction), fills the view: the camera's own distance
    // (the zoom) then enlarges or shrinks it from there. The fit is made
    // again when the scene or the view's size changes, not when the camera
    // turns, so a turning view keeps its scale. 0 keeps the camera's field
    // of view.
    void setFitDistance(double distance);

    // The view as shown, at the window's size in device pixels.
    QImage snapshot();
    // The texts of the view as shown, with the extents of their letters.
    const std::vector<DrawnText> &drawnTexts();
    // Saves the snapshot by the file's extension (JPG by default); false,
    // with the reason in error, when it could not be written.
    bool saveSnapshot(const QString &fileName, QString *error = nullptr);
    // saveSnapshot that reports a failure in a message box.
    bool exportGraph(const QString &fileName) override;
    // The tick labels of the view as shown, one axis per label group.
    std::vector<platform::DrawnAxis> drawnAxes() override;

signals:
    // The mouse turned or moved the camera.
    void orbitChanged(double azimuth, double elevation, double distance);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    const QImage &frame();
    void changeOrbit(const Orbit &orbit);

    Scene content;
    Renderer renderer;
    QImage picture;
    bool stale = true;
    Orbit current;
    double lowest = -90, highest = 90, nearest = 0.01, farthest = 1e6;
    double fitdistance = 0;
    Orbit fitorbit;        // the home direction the fit is made from
    bool fitstale = true;  // the scene or the size changed since the fit
    QPoint dragfrom;
    bool dragging = false;
};

} // namespace scene3d
