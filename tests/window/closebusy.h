#pragma once
// Closing a window while its computation runs, driven end to end by
// vurn-drive: the helpers every closing test shares.
#include "drivetest.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace closebusy {

// "== stopped N ms after the close, K late reports ==": K, or -1 when the
// line is missing.
inline int latereports(const QString &out)
{
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("== stopped \\d+ ms after the close, (\\d+) late reports ==")).match(out);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// The works' processor time as --stopped gives it with --record-polls:
// the longest stretch of one thread without a look at its flag before the
// close and the most one thread ran after it, ms; both -1 when the line is
// missing.
struct Stretches {
    double widest = -1, stopped = -1;
};

inline Stretches stretches(const QString &out)
{
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("== processor time: [\\d.]+ ms before the close, ([\\d.]+) ms without a look, "
                                          "([\\d.]+) ms after the close on one thread"))
            .match(out);
    return m.hasMatch() ? Stretches{m.captured(1).toDouble(), m.captured(2).toDouble()} : Stretches{};
}

// A thread that stops at its next look runs on after the close for at most
// the stretch in hand, and a stretch is no longer than the longest the
// running work made (counted in the thread's own processor time, which the
// machine's load and speed leave as they are); UnwindMs for what it frees
// as it returns. One that sees the flag and goes on (a loop over rows whose
// inner work returns at the flag, a stage after its loop) runs on for many
// of them: the point events spectrum's phases, computed after its loop,
// ran 192 ms after a close where its looks had come every 0.75 ms.
constexpr double StretchesPerStop = 3, UnwindMs = 5;

// Starts the last step of `start` without waiting, lets it run until its
// own thread has had workms of processor time (so that the close comes at
// the same point of the computation however loaded the machine is: a close
// timed by the clock came, on a busy machine, before the stretches of the
// phase in hand had been seen), closes the front dialog and checks that the work stopped and
// nothing is left: the close returns, the work ends within a minute (a
// bound for a run that would go to its end, far above what any load makes
// of a stop; the prompt close is measured in bench/) and within the
// stretches above, it made at most the progress report of the round in
// hand after the cancel, and there is no message and no window. The
// sanitizer build sees any touch of the closed window by the stopped work.
inline void expectpromptclose(QStringList start, int workms = 500)
{
    start.insert(start.size() - 2, QStringLiteral("--no-wait"));
    start.prepend(QStringLiteral("60"));
    start.prepend(QStringLiteral("--timeout"));
    start.prepend(QStringLiteral("--record-polls"));
    start << "--no-wait" << "--pause-work" << QString::number(workms) << "--close" << "--stopped" << "--dump";
    const DriveRun run = runDriver(start);
    EXPECT_EQ(run.status, 0) << "the work did not stop within a minute:\n" << run.out.toStdString();
    const Stretches s = stretches(run.out);
    EXPECT_GE(s.widest, 0) << run.out.toStdString();
    EXPECT_LE(s.stopped, StretchesPerStop * s.widest + UnwindMs)
        << "ms of a thread's processor time after the close, where the longest stretch without a look took "
        << s.widest << " ms:\n"
        << run.out.toStdString();
    const int late = latereports(run.out);
    EXPECT_GE(late, 0) << run.out.toStdString();
    EXPECT_LE(late, 1) << "rounds ran after the cancel:\n" << run.out.toStdString();
    EXPECT_TRUE(run.out.endsWith(QStringLiteral("== messages ==\n"))) << "no message, no dialog left:\n"
                                                                      << run.out.right(2000).toStdString();
}

// rows x columns of uniform numbers with two decimals.
inline QList<QStringList> randomrows(int rows, int columns)
{
    QRandomGenerator random(7);
    QList<QStringList> out;
    for (int r = 0; r < rows; ++r) {
        QStringList row;
        for (int c = 0; c < columns; ++c)
            row << QString::number(random.bounded(10000) / 100.0);
        out << row;
    }
    return out;
}

inline QStringList names(const char *stem, int count)
{
    QStringList out;
    for (int i = 1; i <= count; ++i)
        out << QStringLiteral("%1%2").arg(QLatin1String(stem)).arg(i);
    return out;
}

} // namespace closebusy
