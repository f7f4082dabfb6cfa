#include "plots/paramsurfaceUnit.h"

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
    const int p = columns / 3;
    auto present = [&v](int r, int j) {
        return !ismissing(v[r][3 * j - 2]) && !ismissing(v[r][3 * j - 1]) && !ismissing(v[r][3 * j]);
    };
    Vec3 lo{missingcode, missingcode, missingcode}, hi{-missingcode, -missingcode, -missingcode};
    for (int r = 1; r <= n; ++r)
        for (int j = 1; j <= p; ++j)
            if (present(r, j)) {
                const Vec3 q{v[r][3 * j - 2], v[r][3 * j - 1], v[r][3 * j]};
                lo = {std::min(lo.x, q.x), std::min(lo.y, q.y), std::min(lo.z, q.z)};
                hi = {std::max(hi.x, q.x), std::max(hi.y, q.y), std::max(hi.z, q.z)};
            }
    const Vec3 mid = (lo + hi) * 0.5, range = hi - lo;
    auto ramp = [&](double z) { return range.z > 0 ? (z - lo.z) / range.z : 0.5; };

    Tsurface surface;
    Mesh &mesh = *surface.mesh;
    for (int r = 1; r < n; ++r)
        for (int j = 1; j < p; ++j) {
            const int rows[4] = {r, r + 1, r + 1, r}, points[4] = {j, j, j + 1, j + 1};
            bool complete = true;
            for (int q = 0; q < 4; ++q)
                complete = complete && present(rows[q], points[q]);
            if (!complete)
                continue;
            Vec3 corners[4];
            float t[4];
            for (int q = 0; q < 4; ++q) {
                const int row = rows[q], col = 3 * points[q] - 2;
                const double x = v[row][col], y = v[row][col + 1], z = v[row][col + 2];
                corners[q] = {x - mid.x, mid.z - z, y - mid.y};
                t[q] = float(ramp(z));
            }
            addquad(mesh, corners, t);
        }
    mesh.prepare();

    if (mesh.indices.empty())
        return surface;
    const double R = std::max({range.x, range.y, range.z});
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
