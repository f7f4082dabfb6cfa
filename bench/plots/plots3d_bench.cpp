// Speed of the Plot menu's 3D views: the scenes the dialogs build, drawn into
// 800 x 600. Target: under 50 ms per frame, so turning a view with the mouse
// stays fluid.
#include "../graph/benchapp.h"
#include "../platform/renderbench.h"
#include "plots/plot3dUnit.h"
#include "plots/surfaceUnit.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <random>

namespace {

using namespace scene3d;

// 10,000 random rows as the scatter view shows them at its start: dots in
// five colours in their box with ticks and titles, sticks and lines hidden
// (or, with sticks, each dot on its stick and joined to the next).
Scene scatter(bool sticks)
{
    app(); // the texts' fonts
    std::mt19937 generator(7);
    std::normal_distribution<double> coordinate(0, 1);
    const TAlphaColor palette[] = {0xFFFF0000, 0xFF0000FF, 0xFF008000, 0xFFFFA500, 0xFF800080};
    Tpoints3d p;
    p.num = 10000;
    for (auto *v : {&p.vecx, &p.vecy, &p.vecz})
        for (int i = 0; i <= p.num; ++i)
            v->push_back(coordinate(generator));
    p.vecbub.assign(p.num + 1, 0);
    p.colors.assign(p.num + 1, 0);
    for (int i = 1; i <= p.num; ++i) {
        p.colors[i] = palette[i % 5];
        p.symbols << QStringLiteral("Dot");
    }
    Scene s;
    plotpoints3d(s, p, {"x", "y", "z"});
    scatter3d::setspheresize(s, [&p](int i) { return pointsize3d(p, i, 100); });
    if (sticks) {
        scatter3d::setpointstyle(s, scatter3d::Tpointstyle::BubblesSticks);
        scatter3d::showlines(s, true);
    }
    s.camera.position = orbitPosition({-90, 20, 4, {}});
    s.light.rotation = {120 + 90, 180, 0};
    return s;
}

// A 500 x 500 block of heights as the surface plot shows it at its start.
Scene surface(Tsurfacestyle style)
{
    app();
    const int n = 500;
    TarrayDD v(n + 1, n + 1);
    for (int r = 1; r <= n; ++r)
        for (int c = 1; c <= n; ++c)
            v[r][c] = std::sin(r * 0.05) + std::cos(c * 0.07);
    const Tsurface surf = surfacemesh(v, n, n);
    Scene s;
    Object &o = s.addMesh(surf.mesh, surfacematerial(style));
    o.size = surf.size;
    o.twosided = true;
    addsurfacegrids(s);
    s.light.rotation = {30, 0, 0};
    s.camera.position = orbitPosition({180, 45, 80, {}});
    return s;
}

void BM_Scatter10000Points(benchmark::State &state) { renderFrames(state, scatter(false)); }
BENCHMARK(BM_Scatter10000Points)->Unit(benchmark::kMillisecond);

void BM_Scatter10000PointsSticksLines(benchmark::State &state) { renderFrames(state, scatter(true)); }
BENCHMARK(BM_Scatter10000PointsSticksLines)->Unit(benchmark::kMillisecond);

void BM_Surface500x500ColoredLighted(benchmark::State &state)
{
    renderFrames(state, surface(Tsurfacestyle::ColoredLighted));
}
BENCHMARK(BM_Surface500x500ColoredLighted)->Unit(benchmark::kMillisecond);

void BM_Surface500x500Colored(benchmark::State &state) { renderFrames(state, surface(Tsurfacestyle::Colored)); }
BENCHMARK(BM_Surface500x500Colored)->Unit(benchmark::kMillisecond);

} // namespace
