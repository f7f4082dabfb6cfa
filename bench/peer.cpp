/*
 * Runs R as a child process to time an expression, and passes the figure on as a benchmark
 * counter. The R script marks its median on stderr, where it is searched for and parsed; a failure
 * at any stage yields an empty optional, which the reporting step turns into no counter at all. A
 * separate writer puts generated numbers into a text table that R can load.
 */
#include "peer.h"

#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QStandardPaths>
#include <QTextStream>

namespace peer {

std::optional<double> rseconds(const QString &setup, const QString &timed, int runs)
{
    const QString rscript = QStandardPaths::findExecutable(QStringLiteral("Rscript"));
    if (rscript.isEmpty())
        return std::nullopt;
    // The figure goes to stderr behind a mark: the timed code prints to a
    // sink that discards it.
    const QString code = QStringLiteral("%1\n"
                                        "sink(nullfile())\n"
                                        "elapsed <- replicate(%2, system.time({%3})[[\"elapsed\"]])\n"
                                        "sink()\n"
                                        "message(sprintf(\"peer-seconds %.6f\", median(elapsed)))\n")
                             .arg(setup)
                             .arg(runs)
                             .arg(timed);
    // The code travels as one argument without a shell, so its quotes and line breaks need no
    // escaping.
    QProcess r;
    r.start(rscript, {QStringLiteral("--vanilla"), QStringLiteral("-e"), code});
    // The wait has no time limit, so it blocks until R ends; a process that fails to start also
    // returns false here.
    if (!r.waitForFinished(-1) || r.exitStatus() != QProcess::NormalExit || r.exitCode() != 0)
        return std::nullopt;
    const QString err = QString::fromUtf8(r.readAllStandardError());
    // The last mark is taken, since setup may write to stderr too.
    const qsizetype at = err.lastIndexOf(QStringLiteral("peer-seconds "));
    if (at < 0)
        return std::nullopt;
    bool ok = false;
    // 13 is the length of the mark with its trailing space; the text up to the line end is the
    // number.
    const double seconds = err.mid(at + 13).section(QLatin1Char('\n'), 0, 0).trimmed().toDouble(&ok);
    return ok ? std::optional<double>(seconds) : std::nullopt;
}

void writetable(const QString &path, int cols, int rows, double (*value)(int, int))
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    QTextStream out(&file);
    for (int c = 0; c < cols; ++c)
        out << (c ? "\t" : "") << "c" << c + 1;
    out << "\n";
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c)
            out << (c ? "\t" : "") << QString::number(value(c, r), 'g', QLocale::FloatingPointShortest);
        out << "\n";
    }
}

void report(benchmark::State &state, const char *name, const std::optional<double> &seconds)
{
    if (seconds)
        state.counters[name] = *seconds;
}

} // namespace peer
