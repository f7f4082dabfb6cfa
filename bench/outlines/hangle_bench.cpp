// Speed of the Hangle Fourier coefficients of 500 outlines of 200 points,
// with the incremental and the tree matching of their starting points.
#include "outlines/hanglecompute.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <numbers>
#include <random>

namespace {

// Ovals with a wobble of their own, each started at a random point.
Hanglerows outlines(int count, int points)
{
    std::mt19937 gen(11);
    std::uniform_real_distribution<double> u(0, 1);
    Hanglerows rows;
    for (int r = 0; r < count; ++r) {
        const double a = 1.5 + 0.5 * u(gen), wobble = 0.1 * u(gen), start = points * u(gen);
        std::vector<double> v;
        for (int j = 0; j < points; ++j) {
            const double t = 2 * std::numbers::pi * (j + start) / points, radius = 1 + wobble * std::cos(3 * t);
            v.push_back(a * radius * std::cos(t));
            v.push_back(radius * std::sin(t));
        }
        rows.values.push_back(std::move(v));
        rows.names.append(QString::number(r + 1));
    }
    return rows;
}

void BM_HangleMatched(benchmark::State &state)
{
    const Hanglerows rows = outlines(500, 200);
    const auto start = Hanglestart(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(hanglecompute(rows, start, 5));
}
BENCHMARK(BM_HangleMatched)
    ->Arg(int(Hanglestart::Matchincremental))
    ->Arg(int(Hanglestart::Matchtree))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace
