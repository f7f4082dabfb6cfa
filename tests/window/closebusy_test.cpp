// Closing a window while its computation runs, driven end to end by
// vurn-drive: each run is sized to take far longer than the test (minutes
// in the sanitizer build), the window is closed after a moment, and the
// close must return at once, the computation end, and no message or result
// appear. The sanitizer build also checks that nothing the stopped run does
// touches the closed window.
#include "drivetest.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace closebusy_test {

namespace {

// How long the close took, from the driver's "== closed in N ms ==".
int closems(const QString &out)
{
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("== closed in (\\d+) ms ==")).match(out);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// Starts the last step of `start` without waiting, lets it run for half a
// second, closes the front dialog, runs `after` and dumps what is left: the
// close is prompt (a bound far above the fraction of a second it takes, far
// below the run's length, for a loaded machine), the driver then finds no
// computation running, and there is no message and no window. Returns the
// driver's output.
QString expectpromptclose(QStringList start, const QStringList &after = {})
{
    start.insert(start.size() - 2, QStringLiteral("--no-wait"));
    start << "--pause" << "500" << "--close" << after << "--dump";
    const DriveRun run = runDriver(QStringList{"--timeout", "60"} + start);
    EXPECT_EQ(run.status, 0) << run.out.toStdString();
    const int ms = closems(run.out);
    EXPECT_GE(ms, 0) << run.out.toStdString();
    EXPECT_LT(ms, 3000) << run.out.toStdString();
    EXPECT_TRUE(run.out.endsWith(QStringLiteral("== messages ==\n"))) << "no message, no dialog left:\n"
                                                                      << run.out.right(2000).toStdString();
    return run.out;
}

// rows x columns of uniform numbers with two decimals.
QList<QStringList> randomrows(int rows, int columns)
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

QStringList names(const char *stem, int count)
{
    QStringList out;
    for (int i = 1; i <= count; ++i)
        out << QStringLiteral("%1%2").arg(QLatin1String(stem)).arg(i);
    return out;
}

} // namespace

// The permutation p of 60,000 values: 99,999 shuffles.
TEST(CloseBusyWindow, OneWayAnovaPermutation)
{
    QTemporaryDir dir;
    QStringList values, groups;
    for (const QStringList &row : randomrows(60000, 1)) {
        values << row[0];
        groups << (values.size() % 2 ? "a" : "b");
    }
    const QString table = writeGroupedTable(dir.path(), values, groups);
    expectpromptclose({"--open", table, "--select", "1", "1", "2", "60000", "--menu",
                       "Univariate > ANOVA etc. (several samples) > Several-sample tests (ANOVA, Kruskal-Wallis)"});
}

// Permutation p of linear r for 190 pairs of 2,000 rows.
TEST(CloseBusyWindow, CorrelationTablePermutation)
{
    QTemporaryDir dir;
    const QString table = writeColumnsTable(dir.path(), names("c", 20), randomrows(2000, 21));
    expectpromptclose({"--open", table, "--select", "1", "1", "20", "2000", "--menu", "Univariate > Correlation",
                       "--set", "permutRadio=1"});
}

// An exhaustive search of 12 taxa: its progress hooks outlive the window.
TEST(CloseBusyWindow, ParsimonyExhaustiveSearch)
{
    QTemporaryDir dir;
    QList<QStringList> rows;
    QRandomGenerator random(11);
    for (int taxon = 0; taxon < 12; ++taxon) {
        QStringList row;
        for (int c = 0; c < 30; ++c)
            row << QString::number(random.bounded(3));
        rows << row;
    }
    const QString table = writeColumnsTable(dir.path(), names("ch", 30), [&] {
        for (QStringList &row : rows)
            row << "g";
        return rows;
    }());
    expectpromptclose({"--open", table, "--select", "1", "1", "30", "12", "--menu",
                       "Multivariate > Clustering > Parsimony (cladistic)", "--set", "exhaustiveRadio=1", "--click",
                       "computeButton"});
}

// A bootstrap of 2,000,000 replicates of 500 values.
TEST(CloseBusyWindow, SummaryStatisticsBootstrap)
{
    QTemporaryDir dir;
    const QString table = writeColumnsTable(dir.path(), {"x"}, randomrows(500, 2));
    expectpromptclose({"--open", table, "--select", "1", "1", "1", "500", "--menu", "Univariate > Summary statistics",
                       "--set", "bootnEdit=2000000", "--set", "bootCheck=1"});
}

// A Procrustes fit of 1,000 specimens of 20 landmarks: nothing is written.
TEST(CloseBusyWindow, ProcrustesFitWritesNothing)
{
    QTemporaryDir dir;
    const QString table = writeColumnsTable(dir.path(), names("l", 40), randomrows(1000, 41));
    const QString out =
        expectpromptclose({"--open", table, "--dump-table", "--select", "1", "1", "40", "1000", "--menu",
                           "Transform > Landmarks > Procrustes (2D+3D)", "--set", "addsizeCheck=1", "--click",
                           "computeButton"},
                          {"--dump-table"});
    const QString before = out.section(QStringLiteral("== closed in"), 0, 0);
    const QString after = out.section(QStringLiteral(" ms ==\n"), 1).section(QStringLiteral("== messages =="), 0, 0);
    EXPECT_TRUE(before.contains(QStringLiteral("l1\tl2\t"))) << before.left(500).toStdString();
    EXPECT_EQ(after, before) << "the table is as it was";
}

} // namespace closebusy_test
