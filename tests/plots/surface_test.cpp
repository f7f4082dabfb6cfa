// The surface plot: the colour ramp, the height-field mesh with its holes,
// and the dialog's styles, exaggeration and camera.
#include "plots/surfaceUnit.h"
#include "view3dtest.h"

#include <QComboBox>
#include <QLabel>

namespace surface_test {

using namespace tabletest;
using namespace view3dtest;
using namespace scene3d;

namespace {

constexpr double M = missingcode;

Object meshobject(const Tsurface &s)
{
    Object o;
    o.shape = Shape::Mesh;
    o.mesh = s.mesh;
    o.size = s.size;
    return o;
}

} // namespace

TEST(Surface, ColourRampRunsFromBlueToRed)
{
    // Each channel the integer part of its expression: 767.7 / 6 = 127.95.
    struct Case {
        double val;
        TAlphaColor colour;
    } cases[] = {{0, 0xFF0000FF},       {1.0 / 6, 0xFF007FFF}, {1.0 / 3, 0xFF00FFFF}, {0.5, 0xFF7FFF7F},
                 {5.0 / 6, 0xFFFF7F00}, {0.999, 0xFFFF0000}};
    for (const Case &c : cases)
        EXPECT_EQ(color_map(c.val), c.colour) << c.val;
    const auto ramp = surfaceramp();
    ASSERT_EQ(ramp->size(), 360u);
    EXPECT_EQ(ramp->front(), 0xFF0000FFu);
    EXPECT_EQ((*ramp)[180], 0xFF7FFF7Fu);
    EXPECT_EQ(ramp->back(), 0xFFFF0200u) << "359 / 360: green 2.13";
}

TEST(Surface, OneQuadWithItsHeightsAndRampPositions)
{
    // Values 1 2 / 3 4: heights 10 - 20 (v - 1) / 3, cell size 20, the cell
    // from x, z = -10 to 10.
    const Tsurface s = surfacemesh(matrix({{1, 2}, {3, 4}}), 2, 2);
    const Mesh &m = *s.mesh;
    ASSERT_EQ(m.positions.size(), 4u);
    EXPECT_EQ(m.indices, std::vector<std::uint32_t>({1, 2, 3, 3, 0, 1}));
    const float want[4][4] = {{-10, 10, -10, 0}, {10, -10.f / 3, -10, 2.f / 3}, {10, -10, 10, 1}, {-10, 10.f / 3, 10, 1.f / 3}};
    for (int q = 0; q < 4; ++q) {
        EXPECT_FLOAT_EQ(m.positions[q].x, want[q][0]) << q;
        EXPECT_FLOAT_EQ(m.positions[q].y, want[q][1]) << q;
        EXPECT_FLOAT_EQ(m.positions[q].z, want[q][2]) << q;
        EXPECT_FLOAT_EQ(m.rampcoords[q], want[q][3]) << q;
    }
    EXPECT_EQ(m.normals.size(), 4u);
    EXPECT_DOUBLE_EQ(s.scale.x, 40);
    EXPECT_DOUBLE_EQ(s.scale.y, 19);
    EXPECT_DOUBLE_EQ(s.scale.z, 40);
    expectextent(meshobject(s), {40, 19, 40});
}

TEST(Surface, BufferSizesAndScaleOfALongerGrid)
{
    // 10 rows by 5 columns: cell size min(40 / 10, 40 / 5) = 4; the rows'
    // axis 40 long, the columns' 40 x 5 / 10 = 20.
    std::vector<std::vector<double>> rows(10, std::vector<double>(5));
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 5; ++c)
            rows[r][c] = r * c;
    const Tsurface s = surfacemesh(matrix(rows), 10, 5);
    EXPECT_EQ(s.mesh->positions.size(), 4u * 9 * 4);
    EXPECT_EQ(s.mesh->indices.size(), 6u * 9 * 4);
    EXPECT_FLOAT_EQ(s.mesh->positions[0].x, 4 * (1 - 5 - 0.5));
    EXPECT_FLOAT_EQ(s.mesh->positions[0].z, 4 * (1 - 2.5 - 0.5));
    EXPECT_DOUBLE_EQ(s.scale.x, 40);
    EXPECT_DOUBLE_EQ(s.scale.z, 20);
    expectextent(meshobject(s), {40, 19, 20});
}

TEST(Surface, MissingCellsAreHoles)
{
    // The corner cell is missing: three of the four cells remain, and no
    // vertex lies anywhere near the missing value.
    const Tsurface s = surfacemesh(matrix({{M, 1, 2}, {3, 4, 5}, {6, 7, 9}}), 3, 3);
    EXPECT_EQ(s.mesh->positions.size(), 12u);
    EXPECT_EQ(s.mesh->indices.size(), 18u);
    for (const Vec3f &p : s.mesh->positions)
        EXPECT_LE(std::fabs(p.y), 10);
    // The lowest present value, 1, is at the bottom and blue.
    EXPECT_FLOAT_EQ(s.mesh->boundsmax.y, 10);
    EXPECT_FLOAT_EQ(s.mesh->boundsmin.y, -10);
    // With the middle cell missing no cell is whole.
    EXPECT_TRUE(surfacemesh(matrix({{1, 1, 2}, {3, M, 5}, {6, 7, 9}}), 3, 3).mesh->indices.empty());

    // All values equal: a flat surface in the middle of the ramp.
    const Tsurface flat = surfacemesh(matrix({{2, 2}, {2, 2}}), 2, 2);
    for (std::size_t q = 0; q < 4; ++q) {
        EXPECT_EQ(flat.mesh->positions[q].y, 0);
        EXPECT_EQ(flat.mesh->rampcoords[q], 0.5f);
    }
}

using SurfaceDialog = ViewDialog<TsurfaceForm>;

TEST_F(SurfaceDialog, StylesExaggerationAndCamera)
{
    putRows(data, 1, {{"1", "2", "3"}, {"4", "5", "6"}});
    TsurfaceForm &f = run(1, 1, 3, 2);
    ASSERT_TRUE(f.isVisible());
    EXPECT_EQ(f.windowTitle(), "Surface plot");
    const Scene &s = f.Viewport3D1->scene();
    EXPECT_EQ(s.count(), 4u) << "the surface and three grid planes";
    ASSERT_NE(f.Mesh1, nullptr);
    EXPECT_TRUE(f.Mesh1->twosided);
    EXPECT_EQ(f.ComboBox1->currentText(), "Colored+lighted");
    EXPECT_TRUE(f.Mesh1->material.lit);
    EXPECT_TRUE(f.Mesh1->material.ramp);
    f.ComboBox1->setCurrentText("Colored");
    EXPECT_FALSE(f.Mesh1->material.lit);
    EXPECT_TRUE(f.Mesh1->material.ramp);
    f.ComboBox1->setCurrentText("Lighted");
    EXPECT_TRUE(f.Mesh1->material.lit);
    EXPECT_FALSE(f.Mesh1->material.ramp);

    // 2 rows by 3 columns: 40 x 2 / 3 along the rows, 40 along the columns.
    expectextent(*f.Mesh1, {80.0 / 3, 19, 40});
    f.exaTrack->setPosition(2);
    EXPECT_EQ(f.exag, 2);
    EXPECT_EQ(f.findChild<QLabel *>("exaLabel")->text(), "2");
    expectextent(*f.Mesh1, {80.0 / 3, 38, 40});
    EXPECT_DOUBLE_EQ(f.grids.floor->position.y, 20);
    EXPECT_DOUBLE_EQ(f.grids.back->size.y, 40);
    EXPECT_DOUBLE_EQ(f.grids.side->size.y, 40);
    EXPECT_EQ(f.grids.floor->opacity, 0.5);

    // Azimuth 0, elevation 45: (-80 cos a cos pi, -80 sin a, 0).
    const Vec3 camera = s.camera.position;
    EXPECT_NEAR(camera.x, 56.5685424949238, 1e-9);
    EXPECT_NEAR(camera.y, -56.5685424949238, 1e-9);
    EXPECT_NEAR(camera.z, 0, 1e-9);
    EXPECT_DOUBLE_EQ(s.light.rotation.x, 30);
    f.controls->lightelTrack->setPosition(60);
    EXPECT_DOUBLE_EQ(s.light.rotation.x, 60);

    // Run again: the surface is replaced, the exaggeration kept.
    putRows(data, 1, {{"1", "2"}, {"4", "5"}, {"7", "8"}});
    run(1, 1, 2, 3);
    EXPECT_EQ(s.count(), 4u);
    expectextent(*f.Mesh1, {40, 38, 80.0 / 3});
    EXPECT_EQ(f.Mesh1->mesh->positions.size(), 8u);
    EXPECT_FALSE(f.Mesh1->material.ramp) << "still Lighted";
}

TEST_F(SurfaceDialog, RefusedSelectionsSayWhy)
{
    putRows(data, 1, {{"1", "2", "3"}});
    TsurfaceForm &f = run(1, 1, 3, 1);
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(messages(), QStringList({"Need at least 2 rows and 2 columns"}));
    putRows(data, 1, {{"1", "?"}, {"3", "4"}});
    run(1, 1, 2, 2);
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(messages().last(), "No cell of the grid has all its corners present");
    EXPECT_EQ(f.Mesh1, nullptr);
}

} // namespace surface_test
