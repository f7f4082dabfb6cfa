#pragma once
// The Plot menu's "3D plots" > "Surface plot": the selected block as a height
// field, every cell a height, rows along one horizontal axis and columns
// along the other, drawn as one mesh coloured by height through a colour
// ramp, optionally lit, with three translucent grid planes behind and below
// it. Also the parts the parametric surface shares: the colour ramp, the
// mesh quads and the window with its style box.

#include "plots/view3dframe.h"

#include <functional>
#include <memory>

class QComboBox;

// The colour of the ramp at val, from 0 to below 1: blue, cyan, green,
// yellow, red from the lowest to the highest value.
TAlphaColor color_map(double val);
// The ramp of the surfaces: color_map(j / 360) for j = 0 to 359.
std::shared_ptr<const std::vector<TAlphaColor>> surfaceramp();

// A surface ready for the scene: the mesh (every cell its own quad of four
// vertices, with its ramp coordinates), the extent it is shown at (scale,
// the mesh's bounds stretched to it) and the object size that gives that
// extent from the mesh's own units.
struct Tsurface {
    std::shared_ptr<scene3d::Mesh> mesh = std::make_shared<scene3d::Mesh>();
    scene3d::Vec3 scale;
    scene3d::Vec3 size{1, 1, 1};
};

// A corner of a grid of n x m corners: its position and ramp coordinate.
struct Tcorner {
    scene3d::Vec3 position;
    float ramp = 0;
};

// The mesh of a grid of corners (r, c), r = 1 to n, c = 1 to m: each cell
// whose four corners are present is its own quad of the corners (r, c),
// (r + 1, c), (r + 1, c + 1), (r, c + 1), as the triangles of the second,
// third and fourth and of the fourth, first and second; a cell with a
// missing corner is left out.
std::shared_ptr<scene3d::Mesh> gridmesh(int n, int m, const std::function<bool(int r, int c)> &present,
                                        const std::function<Tcorner(int r, int c)> &corner);

// The height field of v[r][c], r = 1 to n, c = 1 to m: cell size
// s = min(40 / n, 40 / m); the lowest value at height 10 and ramp position 0,
// the highest at -10 and 1 (all equal: height 0, ramp 0.5). A cell with a
// missing corner is left out. Shown 40 along the longer side, in
// proportion along the other, 19 high.
Tsurface surfacemesh(const TarrayDD &v, int n, int m);

// The material of each style: the ramp colours unlit, grey lit, or the ramp
// colours lit.
enum class Tsurfacestyle { Colored, Lighted, ColoredLighted };
scene3d::Material surfacematerial(Tsurfacestyle style);

// The three translucent grid planes behind, beside and below the surface.
struct Tsurfacegrids {
    scene3d::Object *back = nullptr, *side = nullptr, *floor = nullptr;

    // The back and side planes as high as the exaggerated surface, the floor
    // under it.
    void exaggerate(double exag);
};
Tsurfacegrids addsurfacegrids(scene3d::Scene &scene);

// A surface window: the scene's mesh (Mesh1) in the style of ComboBox1.
class TmeshviewForm : public Tview3dForm {
    Q_OBJECT
public:
    void ComboBox1Change();

    QComboBox *ComboBox1 = nullptr;
    scene3d::Object *Mesh1 = nullptr;

protected:
    using Tview3dForm::Tview3dForm;

    // "Style" with "Colored", "Lighted" and "Colored+lighted".
    void addstyle();
    // The mesh of an earlier run goes; surface takes its place.
    void showmesh(const Tsurface &surface);
    // The message refusing a selection without a cell to draw, or nothing.
    static QString emptymessage(const Tsurface &surface);
};

class TsurfaceForm : public TmeshviewForm {
    Q_OBJECT
public:
    explicit TsurfaceForm(QWidget *owner = nullptr);

    void execute() override;
    void exaTrackChange();

    platform::TrackBar *exaTrack = nullptr;
    double exag = 1;

    // Grid3D1 (back), Grid3D2 (side) and Grid3D3 (floor).
    Tsurfacegrids grids;

private:
    Tsurface surface_;
};
