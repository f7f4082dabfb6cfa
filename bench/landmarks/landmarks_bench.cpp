// Speed of the landmark transforms: the Procrustes fits on a thousand
// specimens and the regular interpolation of a million rows into the table.
#include "table/maindata.h"
#include "landmarks/procrustes.h"
#include "landmarks/reginterpol.h"
#include "platform/scriptedmodal.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <random>

namespace {

// n specimens of k landmarks: one shape with noise, each turned about the
// z axis, scaled and moved at random.
Tmyarray specimens(int n, int k, int dims)
{
    std::mt19937 gen(5);
    std::normal_distribution<double> noise(0, 0.05);
    std::uniform_real_distribution<double> u(0, 1);
    std::vector<double> base(k * dims);
    for (double &v : base)
        v = u(gen);
    Tmyarray a;
    a.numrows = n;
    a.numcolumns = k * dims;
    a.arr = TarrayDD(n + 1, k * dims + 1);
    for (int i = 1; i <= n; ++i) {
        const double t = 6.283 * u(gen), s = 0.5 + u(gen), shift = 10 * u(gen);
        for (int j = 0; j < k; ++j) {
            double p[3] = {};
            for (int c = 0; c < dims; ++c)
                p[c] = base[j * dims + c] + noise(gen);
            const double x = std::cos(t) * p[0] - std::sin(t) * p[1], y = std::sin(t) * p[0] + std::cos(t) * p[1];
            a.arr[i][j * dims + 1] = s * x + shift;
            a.arr[i][j * dims + 2] = s * y + shift;
            if (dims == 3)
                a.arr[i][j * dims + 3] = s * p[2] + shift;
        }
    }
    a.rownames.reserve(n);
    for (int i = 1; i <= n; ++i)
        a.rownames << QString::number(i);
    return a;
}

// 1,000 specimens of 100 landmarks through all 1000 passes: target under 1 s.
void BM_Procrustes2D1000x100(benchmark::State &state)
{
    const Tmyarray a = specimens(1000, 100, 2);
    TarrayDD x;
    TarrayD size;
    int passes = 0;
    for (auto _ : state) {
        x = a.arr;
        normaliseconfigurations(x, 1000, 100, 2, size);
        passes = superimpose2d(x, 1000, 100);
    }
    state.counters["passes"] = passes;
}
BENCHMARK(BM_Procrustes2D1000x100)->Unit(benchmark::kMillisecond)->Iterations(3);

// The whole 2D fit of 1,000 specimens of 20 landmarks, as the window runs it
// (target under 1 s; 11 s while every 2 x 2 SVD asked the system for its
// core count).
void BM_Procrustes2D1000x20(benchmark::State &state)
{
    const Tmyarray a = specimens(1000, 20, 2);
    for (auto _ : state)
        benchmark::DoNotOptimize(procrustesfit(a, {2, true, false}));
    state.counters["target_s"] = 1;
}
BENCHMARK(BM_Procrustes2D1000x20)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The whole 3D fit of 1,000 specimens of 50 landmarks: target under 0.5 s.
void BM_Procrustes3D1000x50(benchmark::State &state)
{
    const Tmyarray a = specimens(1000, 50, 3);
    for (auto _ : state)
        benchmark::DoNotOptimize(procrustesfit(a, {3, true, false}));
}
BENCHMARK(BM_Procrustes3D1000x50)->Unit(benchmark::kMillisecond)->Iterations(3);

// A table of a million irregular positions and two series, selected.
class IrregularTable {
public:
    static constexpr int rows = 1000000;

    IrregularTable()
    {
        d.MainGrid.setRowCount(rows + TmainData::FirstDataRow);
        d.MainGrid.selectRange({TmainData::FirstDataCol, TmainData::FirstDataRow, TmainData::FirstDataCol + 2,
                                rows + TmainData::FirstDataRow - 1});
    }
    void fill()
    {
        std::mt19937 gen(3);
        std::uniform_real_distribution<double> u(0, 1);
        double x = 0;
        for (int r = 0; r < rows; ++r) {
            x += 0.5 + u(gen);
            const int gr = r + TmainData::FirstDataRow;
            d.MainGrid.setCell(TmainData::FirstDataCol, gr, QString::number(x, 'g', 15));
            d.MainGrid.setCell(TmainData::FirstDataCol + 1, gr, QString::number(std::sin(x), 'g', 15));
            d.MainGrid.setCell(TmainData::FirstDataCol + 2, gr, QString::number(u(gen), 'g', 15));
        }
    }
    // What the window does when it opens: the selection read and ordered.
    SortedSeries open()
    {
        d.getfilledarray(arr);
        return sortseries(arr->arr, arr->numrows, arr->numcolumns);
    }

    TmainData d;
    TmyarrayP arr;
};

// The window opening on a million rows: reading and ordering them.
void BM_RegularInterpolationOpen1M(benchmark::State &state)
{
    IrregularTable t;
    t.fill();
    for (auto _ : state)
        benchmark::DoNotOptimize(t.open());
}
BENCHMARK(BM_RegularInterpolationOpen1M)->Unit(benchmark::kMillisecond)->Iterations(2);

// "Apply": the million rows resampled linearly into a million points and
// written into the table: target under 3 s.
void BM_RegularInterpolation1M(benchmark::State &state)
{
    IrregularTable t;
    platform::ScopedScriptedModal answers; // a million rows cannot be undone: the user goes on
    for (auto _ : state) {
        state.PauseTiming();
        t.fill();
        const SortedSeries s = t.open();
        answers.modal.push(platform::Button::Yes);
        state.ResumeTiming();
        const int points = IrregularTable::rows;
        if (!interpolationallowed(t.d, *t.arr, s, InterpolationMethod::Linear, points))
            state.SkipWithError("refused");
        Interpolated cells = interpolatedcells(*t.arr, s, InterpolationMethod::Linear, s.meandt, points);
        benchmark::DoNotOptimize(writeinterpolation(t.d, *t.arr, s, points, std::move(cells.writes)));
    }
}
BENCHMARK(BM_RegularInterpolation1M)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace
