/*
 * Turns rows of coordinate triples into a surface mesh centred on its data and shows it in a 3D
 * window. execute has the selection checked by paramsurfacelayout and built by paramsurfacemesh
 * inside the takearray callback, and shows the result once it is accepted.
 */
#include "plots/paramsurfaceUnit.h"
#include "numlib/runningrange.h"

#include <algorithm>

using namespace scene3d;

QString paramsurfacelayout(int rows, int columns)
{
    if (rows < 2 || columns < 6)
        return QStringLiteral("Need at least 2 rows and 6 columns: two points (x, y, z) in each row");
    return {};
}

Tsurface paramsurfacemesh(const TarrayDD &v, int n, int columns)
{
    // Whole-number division leaves out surplus columns: 8 columns give 2 points per row.
    const int p = columns / 3;
    auto present = [&v](int r, int j) {
        return !ismissing(v[r][3 * j - 2]) && !ismissing(v[r][3 * j - 1]) && !ismissing(v[r][3 * j]);
    };
    RunningRange xs, ys, zs;
    // Incomplete points are kept out of the ranges altogether, so a stray x beside a missing z
    // cannot shift the centre or the scale.
    for (int r = 1; r <= n; ++r)
        for (int j = 1; j <= p; ++j)
            if (present(r, j)) {
                xs.add(v[r][3 * j - 2]);
                ys.add(v[r][3 * j - 1]);
                zs.add(v[r][3 * j]);
            }
    const Vec3 lo{xs.lo, ys.lo, zs.lo}, hi{xs.hi, ys.hi, zs.hi};
    const Vec3 mid = (lo + hi) * 0.5, range = hi - lo;

    Tsurface surface;
    surface.mesh = gridmesh(n, p, present, [&](int r, int j) {
        const double x = v[r][3 * j - 2], y = v[r][3 * j - 1], z = v[r][3 * j];
        // Height becomes the second scene coordinate with its sign turned. For z from 2 to 10 the
        // middle is 6, so z = 8 lies at -2 with ramp position 0.75.
        return Tcorner{{x - mid.x, mid.z - z, y - mid.y}, float(range.z > 0 ? (z - lo.z) / range.z : 0.5)};
    });
    if (surface.mesh->indices.empty())
        return surface;
    const double R = std::max({range.x, range.y, range.z});
    // Ranges of 4, 2 and 1 in x, y and z give a unit of 0.25 and the extent (1, 0.25, 0.5). Points
    // that all coincide have R = 0, and the unit 1 avoids the division.
    const double unit = R > 0 ? 1 / R : 1;
    surface.scale = Vec3{range.x, range.z, range.y} * unit;
    surface.size = {unit, unit, unit};
    return surface;
}

TparamsurfaceForm::TparamsurfaceForm(QWidget *owner) : TmeshviewForm(owner)
{
    setObjectName(QStringLiteral("paramsurfaceForm"));
    setWindowTitle(QStringLiteral("Parametric surface"));
    controls->addCamera(0, 180, -90, 90, 30, 1.7);
    addstyle();
    controls->addLight(-90, 90, 30, 0);
    controls->addSaveButton();
}

void TparamsurfaceForm::execute()
{
    Tsurface taken;
    const bool accepted = takearray([&taken](const Tmyarray &a) {
        if (QString refusal = paramsurfacelayout(a.numrows, a.numcolumns); !refusal.isEmpty())
            return refusal;
        taken = paramsurfacemesh(a.arr, a.numrows, a.numcolumns);
        return emptymessage(taken);
    });
    if (!accepted)
        return;
    showmesh(taken);
    show();
}
