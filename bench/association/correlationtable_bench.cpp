// Speed of the correlation table of 1,000 rows x 100 columns, linear r with
// its p values (4,950 pairs), beside R measured in the same run when Rscript
// is installed (counter R_s: the median of 5 runs of r <- cor(x);
// t <- r * sqrt(998 / (1 - r^2)); p <- 2 * pt(-abs(t), 998) on a normal
// matrix of the same size).
#include "../peer.h"
#include "association/correlation.h"

#include <benchmark/benchmark.h>
#include <random>

namespace {

void BM_CorrelationTable1000x100(benchmark::State &state)
{
    std::mt19937 gen(11);
    std::normal_distribution<double> z(0, 1);
    TarrayDD data(1001, 101);
    for (int i = 1; i <= 1000; ++i) {
        const double common = z(gen);
        for (int j = 1; j <= 100; ++j)
            data[i][j] = common * (j % 4) + z(gen);
    }
    for (auto _ : state) {
        CorrelationMatrices m;
        QString message;
        computecorrelation(data, 1000, 100, CorrStatistic::Pearson, false, m, message);
        benchmark::DoNotOptimize(m.pvals[2][1]);
    }
    peer::report(state, "R_s",
                 peer::rseconds(QStringLiteral("set.seed(11); x <- matrix(rnorm(1000 * 100), 1000)"),
                                QStringLiteral("r <- cor(x); t <- r * sqrt(998 / (1 - r^2)); p <- 2 * pt(-abs(t), 998)")));
}
BENCHMARK(BM_CorrelationTable1000x100)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

} // namespace
