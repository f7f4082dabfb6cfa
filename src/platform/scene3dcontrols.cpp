/*
 * Builds the dial, track bars and save button beside a 3D view and ties them to its camera and
 * light in both directions. A change to the dial, elevation or zoom runs setcamera, which composes
 * a whole orbit from the current control values and hands it to the view. An orbit reported by the
 * view runs followMouse, which applies the inverse formulas to the controls. The flag following_
 * keeps the second path from triggering the first. addCamera has to come before addZoom, because
 * the limits and the orbit are read from eleTrack.
 */
#include "platform/scene3dcontrols.h"

#include "platform/modal.h"
#include "platform/numberformat.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

namespace scene3d {

namespace {

QLabel *namedLabel(const char *name, const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    return label;
}

// An angle in degrees brought into (-180, 180].
double wrapped(double degrees)
{
    // std::remainder gives a value in [-180, 180], and both ends name the same direction, so -180
    // is folded onto 180: 540 becomes -180, then 180.
    degrees = std::remainder(degrees, 360.0);
    return degrees == -180 ? 180 : degrees;
}

} // namespace

QVBoxLayout *viewbesideoptions(QWidget *host, SceneView *view, int width)
{
    auto *panel = new QWidget;
    panel->setObjectName(QStringLiteral("Panel6"));
    panel->setFixedWidth(width);
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(6, 6, 6, 6);
    auto *row = new QHBoxLayout(host);
    row->setContentsMargins(0, 0, 0, 0);
    // The stretch of 1 gives the view all the width the fixed panel leaves. Adding both to host's
    // layout also makes them children of host.
    row->addWidget(view, 1);
    row->addWidget(panel);
    return column;
}

QString valueText(double value, ViewControls::ValueText text)
{
    // 2.5 gives "2" and 3.5 gives "4"; -0.3 rounds to -0.0, which adding 0.0 turns into "0".
    if (text == ViewControls::ValueText::Rounded)
        return QString::number(std::nearbyint(value) + 0.0); // halves to the even neighbour; no "-0"
    return numfmt::gen(value, 3);
}

ViewControls::ViewControls(SceneView *view, Place place, QObject *parent)
    : QObject(parent), view_(view), place_(std::move(place))
{
    // Connected before any control exists; followMouse ignores the signal until addCamera has made
    // the dial.
    connect(view_, &SceneView::orbitChanged, this, &ViewControls::followMouse);
}

void ViewControls::addCamera(int azimuth, double azimuthoffset, double lowestelevation, double highestelevation,
                             double elevation, double distance)
{
    azimuthoffset_ = azimuthoffset;
    distance_ = distance;
    auto *box = new QWidget;
    auto *grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Azimuth:"), box), 0, 0);
    AziDial = new platform::AngleDial(azimuth, box);
    AziDial->setObjectName(QStringLiteral("AziDial"));
    AziDial->setFixedSize(41, 41);
    grid->addWidget(AziDial, 0, 1);
    place_(box);
    connect(AziDial, &QDial::valueChanged, this, &ViewControls::setcamera);
    eleTrack = labelledTrack("eleTrack", QStringLiteral("Elevation:"), "eLabel", lowestelevation, highestelevation,
                             elevation, 1, ValueText::Rounded, eLabel);
    connect(eleTrack, &platform::TrackBar::positionChanged, this, &ViewControls::setcamera);
    // Both calls read eleTrack and distance_, so they come after these are set. The limits reach
    // the view before the starting orbit does.
    setlimits();
    setcamera();
}

// Needs addCamera first. Once zoomTrack exists, the fixed distance_ is no longer used and the
// limits are computed afresh from the zoom range.
void ViewControls::addZoom(double lowest, double highest, double zoom, double reach)
{
    reach_ = reach;
    zoomTrack = labelledTrack("zoomTrack", QStringLiteral("Zoom:"), "zoomLabel", lowest, highest, zoom, 0.01,
                              ValueText::General3, zoomLabel);
    connect(zoomTrack, &platform::TrackBar::positionChanged, this, &ViewControls::setcamera);
    setlimits();
    setcamera();
}

void ViewControls::addLight(double lowest, double highest, double value, double offset)
{
    lightoffset_ = offset;
    lightelTrack = labelledTrack("lightelTrack", QStringLiteral("Light elevation:"), "lightelLabel", lowest, highest,
                                 value, 1, ValueText::Rounded, lightelLabel);
    connect(lightelTrack, &platform::TrackBar::positionChanged, this, &ViewControls::setlight);
    setlight();
}

platform::TrackBar *ViewControls::addTrack(const char *name, const QString &caption, const char *labelname,
                                           double lowest, double highest, double value, double resolution,
                                           ValueText text)
{
    // Receives the label pointer only to drop it; the label itself lives on as a child of the
    // track's box.
    QLabel *label = nullptr;
    return labelledTrack(name, caption, labelname, lowest, highest, value, resolution, text, label);
}

platform::TrackBar *ViewControls::labelledTrack(const char *name, const QString &caption, const char *labelname,
                                                double lowest, double highest, double value, double resolution,
                                                ValueText text, QLabel *&label)
{
    auto *box = new QWidget;
    auto *grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(new QLabel(caption, box), 0, 0);
    auto *track = new platform::TrackBar(lowest, highest, value, resolution, box);
    track->setObjectName(QLatin1String(name));
    // Shows the position the track bar actually holds, not the value asked for.
    label = namedLabel(labelname, valueText(track->position(), text), box);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(label, 0, 1);
    grid->addWidget(track, 1, 0, 1, 2);
    // The lambda copies the label pointer, so it doesn't depend on the caller's variable, which in
    // addTrack is a local. With label as context object, the connection ends when the label is
    // destroyed.
    connect(track, &platform::TrackBar::positionChanged, label,
            [label, text](double v) { label->setText(valueText(v, text)); });
    place_(box);
    return track;
}

QPushButton *ViewControls::addSaveButton()
{
    savejpgButton = new QPushButton(QStringLiteral("Save JPG image"));
    savejpgButton->setObjectName(QStringLiteral("savejpgButton"));
    connect(savejpgButton, &QPushButton::clicked, this, &ViewControls::savejpgButtonClick);
    place_(savejpgButton);
    return savejpgButton;
}

void ViewControls::setlimits()
{
    // Zoom runs against distance, so the highest zoom gives the nearest camera: with reach 10 and
    // zoom 1 to 8, the distance runs from 2 to 9.
    const double nearest = zoomTrack ? reach_ - zoomTrack->highest() : distance_;
    const double farthest = zoomTrack ? reach_ - zoomTrack->lowest() : distance_;
    view_->setOrbitLimits(eleTrack->lowest(), eleTrack->highest(), nearest, farthest);
}

void ViewControls::setcamera()
{
    // While followMouse sets the controls one by one, an orbit built here would mix new and old
    // values and replace the view's exact azimuth with the dial's whole degrees.
    if (following_ || !AziDial)
        return;
    Orbit orbit;
    // Dial 170 with offset 180 gives 350, wrapped to -10.
    orbit.azimuth = wrapped(AziDial->value() + azimuthoffset_);
    orbit.elevation = eleTrack->position();
    orbit.distance = zoomTrack ? reach_ - zoomTrack->position() : distance_;
    view_->setOrbit(orbit);
}

// Needs the track bar made by addLight, which also calls this once to apply the starting value.
void ViewControls::setlight()
{
    view_->scene().light.rotation.x = lightelTrack->position() + lightoffset_;
}

// The controls take the camera's place on its orbit without moving it again.
void ViewControls::followMouse(double azimuth, double elevation, double distance)
{
    if (!AziDial)
        return;
    // A flag rather than blocked signals, so the value labels still update through their own
    // connections.
    following_ = true;
    // Undoes setcamera's sum: azimuth -10 with offset 180 gives -190, wrapped to 170. The dial
    // takes whole degrees, while the view keeps its fraction.
    AziDial->setValue(int(std::lround(wrapped(azimuth - azimuthoffset_))));
    eleTrack->setPosition(elevation);
    if (zoomTrack)
        zoomTrack->setPosition(reach_ - distance);
    following_ = false;
}

void ViewControls::savejpgButtonClick()
{
    platform::FileRequest request;
    request.caption = QStringLiteral("Save JPG image");
    request.filters = {QStringLiteral("JPG image (*.jpg)")};
    request.defaultSuffix = QStringLiteral("jpg");
    const QString name = platform::ui().saveFileName(request);
    // An empty name means no file was chosen, and nothing is exported.
    if (!name.isEmpty())
        view_->exportGraph(name);
}

} // namespace scene3d
