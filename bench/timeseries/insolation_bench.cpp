// Speed of reading an orbital-parameters file of 250,000 lines (the range
// -249 to 0 myr; target under 1 s).
#include "timeseries/insolation.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cmath>

namespace {

void BM_ReadOrbitalFile250000(benchmark::State &state)
{
    // Removes itself and the file when the function returns, so it has to outlive the timing loop.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("orbit.txt"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return;
    // One header line, then times from 0 down to -249999. The angle in the last column wraps below
    // 2 pi: k = 20 gives 1.8 + 5.405 - 6.283 = 0.922.
    QByteArray text = "t ecc obl peri\n";
    for (int k = 0; k < 250000; ++k)
        text += QStringLiteral("%1 %2 %3 %4\n")
                    .arg(-k)
                    .arg(0.03 + 0.02 * std::sin(k / 400.0), 0, 'e', 16)
                    .arg(0.41 + 0.02 * std::sin(k / 41.0), 0, 'e', 16)
                    .arg(std::fmod(1.8 + k / 3.7, 6.283185307179586), 0, 'e', 16)
                    .toLatin1();
    file.write(text);
    // Flushes the buffered text to disk; the reader opens the file by its path and could otherwise
    // find it cut short.
    file.close();
    for (auto _ : state) {
        insolation::OrbitalRecords records; // a fresh window reads the file
        QString message;
        benchmark::DoNotOptimize(records.read(-249, 0, path, message));
    }
}
BENCHMARK(BM_ReadOrbitalFile250000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
