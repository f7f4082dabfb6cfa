// Speed of the map window: 10,000 markers over the 1:50m country outlines,
// repainted at 800 x 600 for a pan step and a zoom step (target under 30 ms
// each).
#include "../graph/benchapp.h"
#include "spatial/mapview.h"
#include "spatial/worldmap.h"

#include <benchmark/benchmark.h>
#include <random>

namespace {

Mapscene tenthousandmarkers()
{
    std::mt19937 gen(3);
    std::uniform_real_distribution<double> lat(35, 70), lon(-10, 40);
    Mapcontent content;
    for (int k = 0; k < 10000; ++k)
        content.markers.push_back({{lat(gen), lon(gen)}, k % 2 ? otype::Dot : otype::Square, 0xFFFF0000u, "row"});
    Mapscene scene;
    scene.setcontent(content);
    return scene;
}

void BM_MapPanStep(benchmark::State &state)
{
    app();
    worldmap();
    const Mapscene scene = tenthousandmarkers();
    QImage image(800, 600, QImage::Format_ARGB32_Premultiplied);
    QPointF centre = mercator(52, 15);
    for (auto _ : state) {
        centre += QPointF(10.0 / (256 * 8), 0); // 10 pixels at zoom 3
        scene.render(image, 3, centre);
    }
}
BENCHMARK(BM_MapPanStep)->Unit(benchmark::kMillisecond);

void BM_MapZoomStep(benchmark::State &state)
{
    app();
    worldmap();
    const Mapscene scene = tenthousandmarkers();
    QImage image(800, 600, QImage::Format_ARGB32_Premultiplied);
    int step = 0;
    for (auto _ : state)
        scene.render(image, 3 + (step++ % 3), mercator(52, 15)); // zoom 3, 4, 5
}
BENCHMARK(BM_MapZoomStep)->Unit(benchmark::kMillisecond);

} // namespace
