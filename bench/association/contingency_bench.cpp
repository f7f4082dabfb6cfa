// Speed of the contingency table tests. Fisher's exact test on three tables,
// each beside R's fisher.test(x, workspace = 2e7) on the same table measured
// in the same run when Rscript is installed (counter R_fisher_test_s, the
// median of 5 runs; target: within 3 times R), with the process's peak
// resident memory (target: under 300 MB); the goodness-of-fit Monte Carlo
// test of 20 rows and 100,000 observations with N = 9999 (target: under 1 s).
#include "../peer.h"
#include "association/contingencytests.h"
#include "association/fisherexact.h"

#include <QStringList>
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <optional>
#include <vector>

namespace {

using Rows = std::vector<std::vector<int>>;

TarrayII tableof(const Rows &rows)
{
    TarrayII t(int(rows.size()) + 1, int(rows[0].size()) + 1);
    for (size_t i = 0; i < rows.size(); ++i)
        for (size_t j = 0; j < rows[i].size(); ++j)
            t[int(i) + 1][int(j) + 1] = rows[i][j];
    return t;
}

double peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024;
}

// R's seconds for fisher.test on the same table.
std::optional<double> fisherinr(const Rows &rows)
{
    QStringList cells;
    for (const std::vector<int> &row : rows)
        for (int count : row)
            cells << QString::number(count);
    const QString setup =
        QStringLiteral("x <- matrix(c(%1), nrow = %2, byrow = TRUE)").arg(cells.join(QStringLiteral(", "))).arg(rows.size());
    return peer::rseconds(setup, QStringLiteral("fisher.test(x, workspace = 2e7)"));
}

void runFisher(benchmark::State &state, const Rows &rows)
{
    const TarrayII table = tableof(rows);
    for (auto _ : state)
        benchmark::DoNotOptimize(fexact(table));
    state.counters["peak_MB"] = peakMegabytes();
    peer::report(state, "R_fisher_test_s", fisherinr(rows));
}

void BM_Fisher3x3Total120(benchmark::State &state) { runFisher(state, {{20, 10, 10}, {10, 20, 15}, {5, 10, 20}}); }
BENCHMARK(BM_Fisher3x3Total120)->Unit(benchmark::kMillisecond);

void BM_Fisher2x6Total120(benchmark::State &state)
{
    runFisher(state, {{12, 8, 10, 9, 11, 10}, {9, 11, 10, 12, 8, 10}});
}
BENCHMARK(BM_Fisher2x6Total120)->Unit(benchmark::kMillisecond);

void BM_Fisher5x5Total60(benchmark::State &state)
{
    runFisher(state, {{3, 2, 3, 1, 2}, {2, 3, 1, 4, 3}, {1, 2, 3, 2, 4}, {3, 2, 1, 3, 2}, {2, 4, 3, 1, 3}});
}
BENCHMARK(BM_Fisher5x5Total60)->Unit(benchmark::kMillisecond);

void BM_GoodnessOfFitMonteCarlo(benchmark::State &state)
{
    TarrayD observed(21), expected(21);
    for (int i = 1; i <= 20; ++i) {
        expected[size_t(i)] = 5000;
        observed[size_t(i)] = 5000 + (i % 2 ? 40 : -40);
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(montecarl_exp(observed, expected, 9999));
}
BENCHMARK(BM_GoodnessOfFitMonteCarlo)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace
