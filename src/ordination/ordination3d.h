#pragma once
// The "3D scatter" tab of the ordination dialogs: the rows on the first
// three axes as lit solids in their symbols and colours, optionally on
// sticks or as bars from the box floor, with the box's ticks and titles and
// biplot rods of the variables from the origin. The tab holds the view
// (Viewport3D1) beside its controls: azimuth, elevation, zoom, light,
// "Bubble/bar size (%):", the drawing type, "Biplot" and "Save JPG image".

#include "graph/scatter3d.h"
#include "numlib/records.h"
#include "platform/scene3dcontrols.h"

#include <QWidget>
#include <array>

class QCheckBox;
class QComboBox;

namespace ord3d {

// The box of the scores: scatterbox's centres and bounds, with the unit
// length R grown only by the bounds that lie farther from their centre
// than the widened first axis, each to its raw extreme.
scatter3d::Tbox3d ordinationbox(const TarrayD &s1, const TarrayD &s2, const TarrayD &s3);

// The rods of the variables: rod j from the origin to (L x[j], L y[j], L z[j]),
// L = 0.7 of the box's depth (axis 2) range.
struct Trods {
    TarrayD x, y, z;
};

// Builds the scene: markers (sized later), hidden sticks, hidden rods
// tagged linetag (one of length 0 is left out) and the frame titled by
// titles. Returns the box.
scatter3d::Tbox3d plotordination3d(scene3d::Scene &scene, const std::array<TarrayD, 3> &scores,
                                   const Tmyarray &data, const Trods &rods, const QStringList &titles);

} // namespace ord3d

class Tscatter3dtab : public QWidget {
    Q_OBJECT
public:
    explicit Tscatter3dtab(QWidget *parent = nullptr);

    // Replaces the scene by the one build makes, shown as the controls say.
    void rebuild(const std::function<void(scene3d::Scene &)> &build);
    // Sizes and visibility from "Bubble/bar size (%):" and the type.
    void typeComboBoxChange();
    void linesCheckChange();
    scene3d::Scene &scene();

    scene3d::SceneView *Viewport3D1 = nullptr;
    scene3d::ViewControls *controls = nullptr;
    platform::TrackBar *sizeTrack = nullptr;
    QComboBox *typeComboBox = nullptr;
    QCheckBox *linesCheck = nullptr;
};
