#pragma once
// The rotatable 3D view of a deformed landmark configuration: the
// "Deformations" tab of the 3D landmark dialogs (PCA, regression, common
// allometric component). Each landmark is a sphere at its deformed place, a
// blue stick with a cone at its middle runs from the reference landmark to the
// deformed one (the cone's apex towards the deformed one), the table's
// landmark links are red sticks between deformed landmarks, and three black
// axis lines run along edges of the reference shape's padded box.
//
// The three dialogs differ only in what Tland3dinput holds: the reference
// shape, the rule of the deformed coordinates (base + score x direction, the
// direction picked by "Component" and optionally scaled by the square root
// of its eigenvalue) and the spheres' material. A data point (x, y, z) lies
// at the scene place of scatter3d's box about the reference shape.
//
// Objects carry tags by which setsticksize finds them again: sphere k is
// tagged k, the stick and the cone of landmark k -k, the link from a to b
// 100000 + 10000 a + b, the axes 0. Each plotpoints replaces the scene's
// objects; between computations the controls only move, resize, turn, show
// and hide them.
//
// Arrays are indexed from 1.

#include "graph/scatter3d.h"
#include "landmarks/landmarklinks.h"
#include "numlib/arrays.h"
#include "platform/scene3dcontrols.h"

#include <QWidget>
#include <functional>
#include <utility>
#include <vector>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;

struct Tland3ddirection;

namespace landview3d {

constexpr double def_size = scatter3d::def_size; // base size of sticks and cones
constexpr double spheresize = 0.05;
constexpr int linktag = 100000;
constexpr int maxlinklandmark = 9999; // link tags hold landmark numbers below 10000

// The materials of the view: grey landmarks, blue vectors, red links, black axes.
scene3d::Material landmarkmaterial();
scene3d::Material vectormaterial();
scene3d::Material linkmaterial();
scene3d::Material axismaterial();

// The landmark pairs that the links draw among n landmarks: a polygon of two
// landmarks gives one link, of three or more a closed ring; a polygon that
// drawablelink refuses, or that names a landmark above maxlinklandmark, gives
// none.
std::vector<std::pair<int, int>> linkedges(const LandmarkPolygons &polygons, int n);

// The directions as columns 0.. of an (N + 1)-row matrix, scaled by the
// square roots of their eigenvalues when eigenscale is set.
TarrayDD scaleddirections(const std::vector<Tland3ddirection> &directions, int N, bool eigenscale);

// Columns first..last of the coefficients V (rows 1..N), each with its
// eigenvalue d[c]: the directions of a dialog's components.
std::vector<Tland3ddirection> componentdirections(const TarrayDD &V, const TarrayD &d, int N, int first, int last);

// Lays o (a cylinder or cone) along the segment from data point p to data
// point q in box's scene: centred on its middle, its height the segment's
// length, its axis (a cone's apex) turned towards q.
void placesegment(scene3d::Object &o, const scatter3d::Tbox3d &box, scene3d::Vec3 p, scene3d::Vec3 q);

} // namespace landview3d

// A direction the score moves the shape along, with the eigenvalue that
// "Eigenvalue scale" scales it by (its square root; 0 when it is 0). A
// direction without an eigenvalue (NaN) is never scaled.
struct Tland3ddirection {
    TarrayD coef; // 1..N
    double eigenvalue = NaN;
};

// What a computation hands the view.
struct Tland3dinput {
    int N = 0;         // coordinates: n = N div 3 landmarks are shown
    TarrayD reference; // 1..N: the reference shape, x1 y1 z1 x2 ...
    TarrayD base;      // 1..N: the deformed shape at score 0
    // One per entry of "Component" (one alone without that control).
    std::vector<Tland3ddirection> directions;
    scene3d::Material spheres = landview3d::landmarkmaterial();
};

class Tlandview3d : public QWidget {
    Q_OBJECT
public:
    // components: the view has "Component" and "Eigenvalue scale" (PCA and
    // the allometric component); the regression's view has neither.
    explicit Tlandview3d(bool components, QWidget *parent = nullptr);

    // Replaces the scene by the deformation of input, as the controls stand,
    // and places the camera and the light.
    void plotpoints(Tland3dinput input);
    // Moves, resizes, turns, shows and hides every object for the current
    // score, component and check boxes; the box, the scale and the axes stay.
    void setsticksize();
    // Every sphere 0.05 across.
    void setspheresize();
    void setcamera() { controls->setcamera(); }

    // The deformed coordinates 1..N at the controls' score and component.
    TarrayD deformed() const;
    const scatter3d::Tbox3d &box() const { return box_; }
    scene3d::Scene &scene();
    bool hasresult() const { return input_.N >= 3; }

    // The dialog's guard: while it answers true, "Component" changes nothing.
    std::function<bool()> computing;

    scene3d::SceneView *Viewport3D1 = nullptr;
    scene3d::ViewControls *controls = nullptr;
    QComboBox *compoCombo = nullptr;
    QCheckBox *eigenvalCheck = nullptr, *linkCheck = nullptr, *vectorCheck = nullptr;
    QLabel *scoreLabel = nullptr; // "Score"; the regression names it indvarLabel
    QDoubleSpinBox *scoreSpin = nullptr;
    // Only the listed directions' columns, scaled as eigenvalCheck says.
    TarrayDD lambdascaled;

private:
    void compoComboChange();
    void eigenvalCheckChange();
    int direction() const;

    Tland3dinput input_;
    scatter3d::Tbox3d box_;
};
