// Speed of opening a text table of 100,000 rows by 50 columns of numbers
// (about 36 MB, tab-separated, a line of names over the columns) the way the
// import dialog does: the file read and decoded, its layout guessed, the
// missing cells counted for the dialog and the table filled. Target: at
// least as fast as R's data.table::fread on the same file with its default
// threads, measured in the same run when Rscript and data.table are there.
#include "../peer.h"
#include "files/filedata.h"
#include "platform/textfile.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr int TextRows = 100000, TextCols = 50;

const QString &largeTextFile()
{
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString p = dir.filePath(QStringLiteral("large.txt"));
        QByteArray text;
        text.reserve(TextRows * TextCols * 8);
        for (int c = 0; c < TextCols; ++c)
            text += (c ? "\tv" : "v") + QByteArray::number(c + 1);
        text += '\n';
        for (int r = 0; r < TextRows; ++r) {
            for (int c = 0; c < TextCols; ++c) {
                if (c)
                    text += '\t';
                text += QByteArray::number((r * 7919 + c * 104729) % 100000 / 100.0 + 100, 'f', 3);
            }
            text += '\n';
        }
        QFile f(p);
        if (f.open(QIODevice::WriteOnly))
            f.write(text);
        return p;
    }();
    return path;
}

void BM_OpenText100kBy50(benchmark::State &state)
{
    const QString path = largeTextFile();
    for (auto _ : state) {
        auto d = std::make_unique<TfileData>();
        QByteArray bytes;
        platform::readFileBytes(path, bytes);
        const QByteArray utf8 = platform::decodeToUtf8(bytes);
        const TfileData::ImportLayout layout = TfileData::guessImportLayout(utf8);
        benchmark::DoNotOptimize(TfileData::countMissingNA(utf8, layout.firstcol, layout.firstrow, layout.sep));
        d->importtext(utf8, layout.firstcol, layout.firstrow, layout.sep, path);
        benchmark::DoNotOptimize(d->MainGrid.rowCount());
        state.PauseTiming(); // freeing the table is not part of opening
        d.reset();
        state.ResumeTiming();
    }
    peer::report(state, "R_fread_s",
                 peer::rseconds(QStringLiteral("library(data.table); f <- \"%1\"").arg(path), QStringLiteral("fread(f)")));
}
BENCHMARK(BM_OpenText100kBy50)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

} // namespace
