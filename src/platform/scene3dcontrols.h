#pragma once
// The controls beside a 3D view: an azimuth dial, track bars for the
// elevation, the zoom and the light's elevation, each with its value shown
// beside its caption, track bars of the dialog's own, and "Save JPG image".
// They keep the view's camera and light in step with them and follow the
// mouse when it turns the view or moves the camera.
//
// The camera circles the origin. Its azimuth is the dial's value plus an
// offset (the surface views look from the other side at the same dial
// value); its distance is fixed, or reach - zoom with a zoom track bar.

#include "platform/scene3dview.h"
#include "platform/trackbar.h"

#include <QObject>
#include <QString>
#include <functional>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace scene3d {

class ViewControls : public QObject {
    Q_OBJECT
public:
    // place puts each new control into the dialog's panel, below the
    // controls placed before.
    using Place = std::function<void(QWidget *)>;
    ViewControls(SceneView *view, Place place, QObject *parent = nullptr);

    // How a track bar's value is shown: rounded to a whole number, or in
    // general format with 3 significant digits.
    enum class ValueText { Rounded, General3 };

    // "Azimuth:" AziDial, and "Elevation:" eleTrack with its value in eLabel.
    void addCamera(int azimuth, double azimuthoffset, double lowestelevation, double highestelevation,
                   double elevation, double distance);
    // "Zoom:" zoomTrack with its value in zoomLabel; the camera stands
    // reach - zoom from the origin.
    void addZoom(double lowest, double highest, double zoom, double reach);
    // "Light elevation:" lightelTrack with its value in lightelLabel; the
    // light is turned value + offset degrees about X.
    void addLight(double lowest, double highest, double value, double offset);
    // A track bar named name under its caption, its value shown in a label
    // named labelname.
    platform::TrackBar *addTrack(const char *name, const QString &caption, const char *labelname, double lowest,
                                 double highest, double value, double resolution, ValueText text);
    // "Save JPG image": asks for a file name and saves the view there.
    QPushButton *addSaveButton();

    // The camera from the dial and the track bars.
    void setcamera();
    void setlight();
    void savejpgButtonClick();

    platform::AngleDial *AziDial = nullptr;
    platform::TrackBar *eleTrack = nullptr;
    platform::TrackBar *zoomTrack = nullptr;
    platform::TrackBar *lightelTrack = nullptr;
    QLabel *eLabel = nullptr;
    QLabel *zoomLabel = nullptr;
    QLabel *lightelLabel = nullptr;
    QPushButton *savejpgButton = nullptr;

private:
    platform::TrackBar *labelledTrack(const char *name, const QString &caption, const char *labelname, double lowest,
                                      double highest, double value, double resolution, ValueText text, QLabel *&label);
    void followMouse(double azimuth, double elevation, double distance);
    void setlimits();

    SceneView *view_;
    Place place_;
    double azimuthoffset_ = 0, distance_ = 4, reach_ = 0, lightoffset_ = 0;
    bool following_ = false; // the controls are being set from the view
};

// Lays out host as view beside an options column (Panel6) of the given
// width, whose layout is returned for the controls.
QVBoxLayout *viewbesideoptions(QWidget *host, SceneView *view, int width = 152);

// The text of a track bar's value.
QString valueText(double value, ViewControls::ValueText text);

} // namespace scene3d
