// The parametric surface: the layout rule, the mesh of point triples with
// its holes, its scale, and the dialog.
#include "plots/paramsurfaceUnit.h"
#include "view3dtest.h"

namespace paramsurface_test {

using namespace tabletest;
using namespace view3dtest;
using namespace scene3d;

namespace {
constexpr double M = missingcode;
} // namespace

TEST(ParamSurface, NeedsTwoPointsInEachRow)
{
    const QString message = "Need at least 2 rows and 6 columns: two points (x, y, z) in each row";
    EXPECT_EQ(paramsurfacelayout(2, 6), QString());
    EXPECT_EQ(paramsurfacelayout(2, 7), QString());
    for (int columns : {2, 3, 5})
        EXPECT_EQ(paramsurfacelayout(2, columns), message) << columns;
    EXPECT_EQ(paramsurfacelayout(1, 9), message);
}

TEST(ParamSurface, OneQuadScaledToItsLargestRange)
{
    // Rows (0,0,0) (10,0,1) and (0,5,0) (10,5,2): ranges 10 in x, 5 in y and
    // 2 in z about the middle (5, 2.5, 1); data z is up and data y depth.
    const Tsurface s = paramsurfacemesh(matrix({{0, 0, 0, 10, 0, 1}, {0, 5, 0, 10, 5, 2}}), 2, 6);
    const Mesh &m = *s.mesh;
    ASSERT_EQ(m.positions.size(), 4u);
    EXPECT_EQ(m.indices, std::vector<std::uint32_t>({1, 2, 3, 3, 0, 1}));
    // P(1,1), P(2,1), P(2,2), P(1,2); the ramp follows z from 0 to 2.
    const float want[4][4] = {{-5, 1, -2.5, 0}, {-5, 1, 2.5, 0}, {5, -1, 2.5, 1}, {5, 0, -2.5, 0.5}};
    for (int q = 0; q < 4; ++q) {
        EXPECT_FLOAT_EQ(m.positions[q].x, want[q][0]) << q;
        EXPECT_FLOAT_EQ(m.positions[q].y, want[q][1]) << q;
        EXPECT_FLOAT_EQ(m.positions[q].z, want[q][2]) << q;
        EXPECT_FLOAT_EQ(m.rampcoords[q], want[q][3]) << q;
    }
    EXPECT_DOUBLE_EQ(s.scale.x, 1);
    EXPECT_DOUBLE_EQ(s.scale.y, 0.2);
    EXPECT_DOUBLE_EQ(s.scale.z, 0.5);
    // Every axis alike: the scene extent is the scale.
    Object o;
    o.mesh = s.mesh;
    o.size = s.size;
    expectextent(o, {1, 0.2, 0.5});
}

TEST(ParamSurface, MissingPointsLeaveHoles)
{
    // Three rows of three points; point (1, 1) lacks its y: three of the
    // four cells remain, none near the missing value.
    std::vector<std::vector<double>> rows(3, std::vector<double>(9));
    for (int r = 0; r < 3; ++r)
        for (int j = 0; j < 3; ++j)
            rows[r][3 * j] = j, rows[r][3 * j + 1] = r, rows[r][3 * j + 2] = r * j;
    rows[0][1] = M;
    const Tsurface s = paramsurfacemesh(matrix(rows), 3, 9);
    EXPECT_EQ(s.mesh->positions.size(), 12u);
    EXPECT_EQ(s.mesh->indices.size(), 18u);
    for (const Vec3f &p : s.mesh->positions)
        EXPECT_LE(std::fabs(p.x) + std::fabs(p.y) + std::fabs(p.z), 10);
    // Without the middle point no cell is whole.
    rows[0][1] = 0;
    rows[1][4] = M;
    EXPECT_TRUE(paramsurfacemesh(matrix(rows), 3, 9).mesh->indices.empty());
}

using ParamSurfaceDialog = ViewDialog<TparamsurfaceForm>;

TEST_F(ParamSurfaceDialog, ShowsTheSurfaceOrSaysWhyNot)
{
    putRows(data, 1, {{"0", "0", "0", "1", "0", "0"}, {"0", "1", "0", "1", "1", "1"}});
    TparamsurfaceForm &f = run(1, 1, 5, 2);
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(messages(), QStringList({"Need at least 2 rows and 6 columns: two points (x, y, z) in each row"}));

    run(1, 1, 6, 2);
    ASSERT_TRUE(f.isVisible());
    EXPECT_EQ(f.windowTitle(), "Parametric surface");
    const Scene &s = f.Viewport3D1->scene();
    EXPECT_EQ(s.count(), 1u) << "no grid planes";
    EXPECT_EQ(f.Mesh1->mesh->indices.size(), 6u);
    EXPECT_TRUE(f.Mesh1->material.ramp);
    // Azimuth 0, elevation 30 at distance 1.7: 1.7 cos 30 degrees =
    // 1.4722431864335457, 1.7 sin 30 degrees = 0.85.
    EXPECT_NEAR(s.camera.position.x, 1.4722431864335457, 1e-12);
    EXPECT_NEAR(s.camera.position.y, -0.85, 1e-12);
    EXPECT_NEAR(s.camera.position.z, 0, 1e-12);
    EXPECT_DOUBLE_EQ(s.light.rotation.x, 30);
    f.controls->lightelTrack->setPosition(-45);
    EXPECT_DOUBLE_EQ(s.light.rotation.x, -45);

    // Again: the mesh is replaced, not added.
    run(1, 1, 6, 2);
    EXPECT_EQ(s.count(), 1u);
}

} // namespace paramsurface_test
