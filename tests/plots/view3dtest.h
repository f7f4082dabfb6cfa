#pragma once
// Helpers for the tests of the 3D views: value matrices, the extent a mesh
// object takes in the scene, and a fixture that runs a view's command on
// cells of a table.
#include "platform/scene3d.h"
#include "plotdialogtest.h"

#include <cmath>
#include <vector>

namespace view3dtest {

// Rows of values as a matrix indexed from 1.
inline TarrayDD matrix(const std::vector<std::vector<double>> &rows)
{
    TarrayDD v(int(rows.size()) + 1, int(rows[0].size()) + 1);
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (std::size_t c = 0; c < rows[r].size(); ++c)
            v[int(r) + 1][int(c) + 1] = rows[r][c];
    return v;
}

// The extent of a mesh object's bounds in the scene.
inline scene3d::Vec3 extent(const scene3d::Object &o)
{
    const scene3d::Mesh &m = *o.mesh;
    const scene3d::Vec3 lo = o.transform().apply({m.boundsmin.x, m.boundsmin.y, m.boundsmin.z});
    const scene3d::Vec3 hi = o.transform().apply({m.boundsmax.x, m.boundsmax.y, m.boundsmax.z});
    return {std::fabs(hi.x - lo.x), std::fabs(hi.y - lo.y), std::fabs(hi.z - lo.z)};
}

// Single-precision vertices: within a millionth of the size.
inline void expectextent(const scene3d::Object &o, scene3d::Vec3 want)
{
    const scene3d::Vec3 e = extent(o);
    EXPECT_NEAR(e.x, want.x, 1e-6 * std::max(1.0, want.x));
    EXPECT_NEAR(e.y, want.y, 1e-6 * std::max(1.0, want.y));
    EXPECT_NEAR(e.z, want.z, 1e-6 * std::max(1.0, want.z));
}

// A 3D view's command run on cells of a table, and the view's scene.
template <class Form> class ViewDialog : public plottest::PlotDialogTest<Form> {
protected:
    const scene3d::Scene &scene() const { return this->form->Viewport3D1->scene(); }
};

} // namespace view3dtest
