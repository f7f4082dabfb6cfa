/*
 * Scales a block of values to heights and ramp positions, builds quads from them and shows the
 * result over three grid planes with an adjustable vertical stretch. surfacemesh supplies the
 * corners that gridmesh assembles; execute keeps the outcome in surface_, showmesh swaps the
 * scene's object and ComboBox1Change gives it a material. The y axis points downwards, so the
 * highest value has the smallest y. surface_ holds the unstretched size from which exaTrackChange
 * works, and that method must follow showmesh, which resets the stretch.
 */
#include "plots/surfaceUnit.h"
#include "numlib/runningrange.h"

#include <QComboBox>
#include <QLabel>
#include <algorithm>
#include <cmath>

using namespace scene3d;

namespace {

// The clamp comes before the cast because a val outside 0 to 1 makes a channel negative, and
// converting a negative double to an unsigned integer is undefined.
std::uint32_t rampbyte(double v) { return std::uint32_t(std::clamp(v, 0.0, 255.0)); }

} // namespace

// Within each third one or two channels move linearly. At val = 0.5, r and b are both 0.1667 *
// 767.7 = 127.9, cut to 127, while g stays 255.
TAlphaColor color_map(double val)
{
    double r = 255, g = 255, b = 0;
    if (val < 1.0 / 3)
        r = 0, g = val * 767.7, b = 255;
    else if (val < 2.0 / 3)
        r = (val - 1.0 / 3) * 767.7, b = (2.0 / 3 - val) * 767.7;
    else
        g = (1 - val) * 767.7;
    return 0xFF000000u | rampbyte(r) << 16 | rampbyte(g) << 8 | rampbyte(b);
}

std::shared_ptr<const std::vector<TAlphaColor>> surfaceramp()
{
    // Built on the first call; later calls return the same vector.
    static const auto ramp = [] {
        auto colours = std::make_shared<std::vector<TAlphaColor>>();
        for (int j = 0; j < 360; ++j)
            colours->push_back(color_map(j / 360.0));
        return colours;
    }();
    return ramp;
}

std::shared_ptr<Mesh> gridmesh(int n, int m, const std::function<bool(int, int)> &present,
                               const std::function<Tcorner(int, int)> &corner)
{
    auto mesh = std::make_shared<Mesh>();
    for (int r = 1; r < n; ++r)
        for (int c = 1; c < m; ++c) {
            const int rows[4] = {r, r + 1, r + 1, r}, cols[4] = {c, c, c + 1, c + 1};
            if (!(present(r, c) && present(r + 1, c) && present(r + 1, c + 1) && present(r, c + 1)))
                continue;
            // Quads share no vertices, so k must be read before the pushes to index this quad's
            // first corner. The second drawn cell has k = 4 and the triangles 5, 6, 7 and 7, 4, 5.
            const auto k = std::uint32_t(mesh->positions.size());
            for (int q = 0; q < 4; ++q) {
                const Tcorner v = corner(rows[q], cols[q]);
                mesh->positions.push_back({float(v.position.x), float(v.position.y), float(v.position.z)});
                mesh->rampcoords.push_back(v.ramp);
            }
            for (std::uint32_t index : {k + 1, k + 2, k + 3, k + 3, k, k + 1})
                mesh->indices.push_back(index);
        }
    mesh->prepare();
    return mesh;
}

Tsurface surfacemesh(const TarrayDD &v, int n, int m)
{
    RunningRange range;
    for (int r = 1; r <= n; ++r)
        for (int c = 1; c <= m; ++c)
            range.addpresent(v[r][c]);
    const double lo = range.lo, spread = range.hi - range.lo;
    // With n = 20 and m = 10, s is 2 and the rows run from x = -19 to 19, centred on 0.
    const double s = std::min(40.0 / n, 40.0 / m);

    Tsurface surface;
    surface.mesh = gridmesh(
        n, m, [&v](int r, int c) { return !ismissing(v[r][c]); },
        [&](int r, int c) {
            // Equal heights would give 0 / 0 here, hence the fixed middle position.
            const double t = spread > 0 ? (v[r][c] - lo) / spread : 0.5;
            return Tcorner{{s * (r - n / 2.0 - 0.5), 10 - 20 * t, s * (c - m / 2.0 - 0.5)}, float(t)};
        });
    // The grid spans s (n - 1) by s (m - 1) and its heights 20.
    surface.scale = m < n ? Vec3{40, 19, 40.0 * m / n} : Vec3{40.0 * n / m, 19, 40};
    // Needs n and m of at least 2, or the divisors are 0. For n = 20, m = 10 the size is 40 / 38
    // along x, 19 / 20 = 0.95 in height and 20 / 18 along z.
    surface.size = {surface.scale.x / (s * (n - 1)), surface.scale.y / 20, surface.scale.z / (s * (m - 1))};
    return surface;
}

Material surfacematerial(Tsurfacestyle style)
{
    const TAlphaColor grey = 0xFF808080;
    Material m = style == Tsurfacestyle::Colored ? colourMaterial(colors::White) : lightMaterial(grey, grey);
    // The mesh carries ramp coordinates in every style, so changing the style replaces the
    // material and leaves the geometry alone.
    if (style != Tsurfacestyle::Lighted)
        m.ramp = surfaceramp();
    return m;
}

namespace {

Object *gridplane(Scene &scene, Vec3 position, Rotation rotation)
{
    Object &g = scene.addLines(gridSegments(10, 10), colors::Black);
    g.position = position;
    g.rotation = rotation;
    g.opacity = 0.5;
    return &g;
}

} // namespace

Tsurfacegrids addsurfacegrids(Scene &scene)
{
    Tsurfacegrids g;
    g.back = gridplane(scene, {0, 0, -20}, {});
    g.side = gridplane(scene, {-20, 0, 0}, {0, 90, 0});
    g.floor = gridplane(scene, {0, 10, 0}, {90, 0, 0});
    // gridplane leaves the sizes unset; this call gives the planes their unstretched extent.
    g.exaggerate(1);
    return g;
}

void Tsurfacegrids::exaggerate(double exag)
{
    // With exag = 2 the upright planes are 40 high and the floor lies at y = 20, while the mesh's
    // lowest point, 10 * 0.95 * 2 = 19, stays just above it.
    back->size = side->size = {40, 20 * exag, 1};
    floor->size = {40, 40, 1};
    floor->position.y = 10 * exag;
}

void TmeshviewForm::addstyle()
{
    auto *label = addoption(new QLabel(QStringLiteral("Style")));
    label->setObjectName(QStringLiteral("Label1"));
    ComboBox1 = addoption(new QComboBox);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    // The order must match Tsurfacestyle, because ComboBox1Change casts the index to it.
    ComboBox1->addItems({QStringLiteral("Colored"), QStringLiteral("Lighted"), QStringLiteral("Colored+lighted")});
    ComboBox1->setCurrentIndex(int(Tsurfacestyle::ColoredLighted));
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, &TmeshviewForm::ComboBox1Change);
}

void TmeshviewForm::ComboBox1Change()
{
    if (!Mesh1)
        return;
    Mesh1->material = surfacematerial(Tsurfacestyle(ComboBox1->currentIndex()));
    Viewport3D1->refresh();
}

void TmeshviewForm::showmesh(const Tsurface &surface)
{
    if (Mesh1)
        scene().removeIf([this](const Object &o) { return &o == Mesh1; });
    // The mesh starts with an empty material; the ComboBox1Change call below fills it in from the
    // current style and refreshes the view.
    Mesh1 = &scene().addMesh(surface.mesh, {});
    Mesh1->size = surface.size;
    Mesh1->twosided = true;
    ComboBox1Change();
}

QString TmeshviewForm::emptymessage(const Tsurface &surface)
{
    // Each drawn cell adds six indices, so an empty list means that no cell was complete.
    if (surface.mesh->indices.empty())
        return QStringLiteral("No cell of the grid has all its corners present");
    return {};
}

TsurfaceForm::TsurfaceForm(QWidget *owner) : TmeshviewForm(owner)
{
    setObjectName(QStringLiteral("surfaceForm"));
    setWindowTitle(QStringLiteral("Surface plot"));
    grids = addsurfacegrids(scene());
    controls->addCamera(0, 180, -10, 90, 45, 80);
    exaTrack = controls->addTrack("exaTrack", QStringLiteral("Vertical exaggeration:"), "exaLabel", 0.1, 4, 1, 0.01,
                                  ViewControls::ValueText::General3);
    addstyle();
    controls->addLight(0, 90, 30, 0);
    controls->addSaveButton();
    connect(exaTrack, &platform::TrackBar::positionChanged, this, &TsurfaceForm::exaTrackChange);
    exaTrackChange();
}

void TsurfaceForm::execute()
{
    // Built in a local so that a refused selection leaves surface_ and the mesh on display
    // untouched.
    Tsurface taken;
    const bool accepted = takearray([&taken](const Tmyarray &a) {
        if (a.numrows < 2 || a.numcolumns < 2)
            return QStringLiteral("Need at least 2 rows and 2 columns");
        taken = surfacemesh(a.arr, a.numrows, a.numcolumns);
        return emptymessage(taken);
    });
    if (!accepted)
        return;
    surface_ = std::move(taken);
    showmesh(surface_);
    exaTrackChange();
    show();
}

// The heights stretch; the back and side planes grow with them and the
// floor stays under the surface.
void TsurfaceForm::exaTrackChange()
{
    exag = exaTrack->position();
    // Multiplies the stored size, not the current one, so repeated moves don't compound: 0.95
    // becomes 1.9 at 2 and then 2.85 at 3.
    if (Mesh1)
        Mesh1->size.y = surface_.size.y * exag;
    grids.exaggerate(exag);
    Viewport3D1->refresh();
}
