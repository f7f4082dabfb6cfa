// Speed of the 3D scene renderer: the two heaviest scenes of the 3D views,
// each drawn into 800 x 600. Target: under 50 ms per frame, so turning the
// view with the mouse stays fluid.
#include "renderbench.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <random>

namespace {

using namespace scene3d;

// 10,000 lit spheres 0.04 across in the unit cube, seen from the camera of
// the 3D scatter view at its default zoom (distance 4) or its nearest
// (distance 1, inside the cloud).
Scene scatter(double distance)
{
    Scene s;
    s.camera.position = orbitPosition({-90, 20, distance, {}});
    s.light.rotation = {120 + 90, 180, 0};
    std::mt19937 generator(7);
    std::uniform_real_distribution<double> coordinate(-0.9, 0.9);
    const TAlphaColor palette[] = {0xFFFF0000, 0xFF0000FF, 0xFF008000, 0xFFFFA500, 0xFF800080};
    for (int i = 0; i < 10000; ++i) {
        const TAlphaColor c = palette[i % 5];
        s.addSphere({coordinate(generator), coordinate(generator), coordinate(generator)}, {0.04, 0.04, 0.04},
                    lightMaterial(c, halfColour(c)), i + 1);
    }
    return s;
}

std::shared_ptr<const std::vector<TAlphaColor>> ramp()
{
    auto r = std::make_shared<std::vector<TAlphaColor>>();
    for (int j = 0; j < 360; ++j)
        r->push_back(0xFF000000u | std::uint32_t(j * 255 / 359) << 16 | std::uint32_t(255 - j * 255 / 359));
    return r;
}

// A 500 x 500 height field as the surface plot builds it: one quad of four
// vertices per cell, coloured through a ramp, lit, with three grid planes.
Scene surface(bool lit)
{
    const int n = 500;
    auto mesh = std::make_shared<Mesh>();
    auto height = [](int r, int c) { return 0.5 + 0.25 * std::sin(r * 0.05) + 0.25 * std::cos(c * 0.07); };
    for (int r = 0; r + 1 < n; ++r)
        for (int c = 0; c + 1 < n; ++c) {
            const auto k = std::uint32_t(mesh->positions.size());
            const int rs[4] = {r, r + 1, r + 1, r}, cs[4] = {c, c, c + 1, c + 1};
            for (int q = 0; q < 4; ++q) {
                const double h = height(rs[q], cs[q]);
                mesh->positions.push_back({float(rs[q]), float(10 - 20 * h), float(cs[q])});
                mesh->rampcoords.push_back(float(h));
            }
            for (std::uint32_t q : {k + 1, k + 2, k + 3, k + 3, k, k + 1})
                mesh->indices.push_back(q);
        }
    mesh->prepare();
    Scene s;
    Material m = lit ? lightMaterial(0xFF808080, 0xFF808080) : colourMaterial(colors::White);
    m.ramp = ramp();
    Object &o = s.addMesh(mesh, m);
    o.fittosize = true;
    o.size = {40, 19, 40};
    o.twosided = true;
    s.light.rotation = {30, 0, 0};
    s.camera.position = orbitPosition(Orbit{180, 45, 80, {}});
    const Vec3 planes[3][3] = {{{0, 0, -20}, {40, 20, 1}, {}}, {{-20, 0, 0}, {40, 20, 1}, {0, 90, 0}},
                               {{0, 10, 0}, {40, 40, 1}, {90, 0, 0}}};
    for (const auto &p : planes) {
        Object &g = s.addLines(gridSegments(10, 10), colors::Black);
        g.position = p[0], g.size = p[1], g.rotation = {p[2].x, p[2].y, p[2].z};
        g.opacity = 0.5;
    }
    return s;
}

void BM_Scatter10000Spheres(benchmark::State &state) { renderFrames(state, scatter(4)); }
BENCHMARK(BM_Scatter10000Spheres)->Unit(benchmark::kMillisecond);

void BM_Scatter10000SpheresNearest(benchmark::State &state) { renderFrames(state, scatter(1)); }
BENCHMARK(BM_Scatter10000SpheresNearest)->Unit(benchmark::kMillisecond);

void BM_Surface500x500Lit(benchmark::State &state) { renderFrames(state, surface(true)); }
BENCHMARK(BM_Surface500x500Lit)->Unit(benchmark::kMillisecond);

void BM_Surface500x500Coloured(benchmark::State &state) { renderFrames(state, surface(false)); }
BENCHMARK(BM_Surface500x500Coloured)->Unit(benchmark::kMillisecond);

} // namespace
