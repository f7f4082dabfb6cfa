// Speed of the 3D landmark deformation view: a tick of the score spin with
// 1,000 landmarks and 1,000 links moves every sphere, vector, cone and link
// in place and draws the frame at 800 x 600. Target: under 50 ms, so that
// spinning the score stays fluid; the scene keeps its objects.
#include "../graph/benchapp.h"
#include "landmarks/landview3d.h"
#include "table/maindata.h"

#include <QDoubleSpinBox>
#include <benchmark/benchmark.h>
#include <random>

namespace {

constexpr int landmarks = 1000;
constexpr int components = 20;

// Random landmarks in a unit cube, each component a random direction, and
// 1,000 links between random pairs of landmarks.
Tland3dinput randomshape(TmainData &table)
{
    std::mt19937 generator(11);
    std::uniform_real_distribution<double> unit(-0.5, 0.5);
    std::uniform_int_distribution<int> landmark(1, landmarks);
    Tland3dinput in;
    in.N = 3 * landmarks;
    in.reference.assign(in.N + 1, 0);
    for (int r = 1; r <= in.N; ++r)
        in.reference[r] = unit(generator);
    in.base = in.reference;
    for (int c = 1; c <= components; ++c) {
        Tland3ddirection d{TarrayD(in.N + 1), 1.0 / c};
        for (int r = 1; r <= in.N; ++r)
            d.coef[r] = 0.05 * unit(generator);
        in.directions.push_back(std::move(d));
    }
    table.landmarkpolygons.clear();
    for (int i = 0; i < 1000; ++i)
        table.landmarkpolygons.push_back({landmark(generator), landmark(generator)});
    return in;
}

void BM_ScoreTick1000Landmarks1000Links(benchmark::State &state)
{
    app();
    TmainData table;
    Tlandview3d view(true);
    for (int c = 1; c <= components; ++c)
        view.compoCombo->addItem(QString::number(c));
    view.Viewport3D1->resize(800, 600);
    view.plotpoints(randomshape(table));
    const std::size_t objects = view.scene().count();
    double score = 0;
    for (auto _ : state) {
        score = score >= 10 ? -10 : score + 0.1;
        view.scoreSpin->setValue(score);
        benchmark::DoNotOptimize(view.Viewport3D1->snapshot().constBits());
    }
    if (view.scene().count() != objects)
        state.SkipWithError("the scene was rebuilt");
    state.counters["objects"] = double(objects);
    state.counters["lambdascaled"] = double(view.lambdascaled.rows()) * view.lambdascaled.cols();
}
BENCHMARK(BM_ScoreTick1000Landmarks1000Links)->Unit(benchmark::kMillisecond);

} // namespace
