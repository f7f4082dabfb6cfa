#pragma once
// Closing a window while its computation runs, driven end to end by
// vurn-drive: the helpers every closing test shares.
#include "drivetest.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace closebusy {

// How long the close took, from the driver's "== closed in N ms ==".
inline int closems(const QString &out)
{
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("== closed in (\\d+) ms ==")).match(out);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// Starts the last step of `start` without waiting, lets it run for half a
// second, closes the front dialog and dumps what is left: the close is
// prompt (a bound far above the fraction of a second it takes, far below
// the run's length, for a loaded machine), the driver then finds no
// computation running, and there is no message and no window.
inline void expectpromptclose(QStringList start)
{
    start.insert(start.size() - 2, QStringLiteral("--no-wait"));
    start << "--no-wait" << "--pause" << "500" << "--close" << "--dump";
    const DriveRun run = runDriver(start);
    EXPECT_EQ(run.status, 0) << run.out.toStdString();
    const int ms = closems(run.out);
    EXPECT_GE(ms, 0) << run.out.toStdString();
    EXPECT_LT(ms, 3000) << run.out.toStdString();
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
