// Multivariate > Tests > One-way ANOSIM driven end to end by vurn-drive: a
// column of values and its group column.
#include "drivetest.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace anosim_test {

namespace {

const char *const OneWayAnosim = "Multivariate > Tests > One-way ANOSIM";

QStringList anosimGridRows(const QString &dump, const QString &grid)
{
    return dump.section(QStringLiteral("== grid %1 ==\n").arg(grid), 1).section(QStringLiteral("=="), 0, 0).split("\r\n");
}

} // namespace

// R and the mean ranks: vegan's anosim(dist(x), g) and rank(dist(x)) split
// into within and between pairs; the pairs' R: anosim on each pair's rows.
// Taken on the values x 10 (whole numbers), whose equal differences tie
// exactly; on the tenths R's dist breaks some of those ties by rounding.
TEST(AnosimDialog, SummaryPairsAndBoxPlot)
{
    QTemporaryDir dir;
    const QString table = writeGroupedTable(dir.path(), {"4.2", "5.1", "3.9", "6.0", "7.5", "8.1", "6.9", "5.0", "4.4", "9.0"},
                                            {"a", "a", "a", "a", "b", "b", "b", "c", "c", "c"});
    const QString svg = dir.filePath("box.svg");
    const DriveRun run = runDriver({"--open", table, "--select", "1", "1", "2", "10", "--menu", OneWayAnosim,
                                    "--set", "NEdit=-1", "--click", "recomputeButton", "--set", "NEdit=99", "--click",
                                    "recomputeButton", "--set", "pairwiseCombo=3", "--dump", "--export-graph", svg});
    ASSERT_EQ(run.status, 0) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains("Illegal value for permutation N")) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains("Permutation N:\t99\r\n")) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains("Mean rank within:\t17.29\r\n")) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains("Mean rank between:\t25.08\r\n"));
    EXPECT_TRUE(run.out.contains("R:\t0.346\r\n"));
    EXPECT_TRUE(run.out.contains("p (same):\t"));
    const QStringList rows = anosimGridRows(run.out, "pairGrid");
    ASSERT_GE(rows.size(), 4) << run.out.toStdString();
    EXPECT_EQ(rows[0], "\ta\tb\tc");
    EXPECT_EQ(rows[1], "a\t\t0.8333\t-0.07407");
    EXPECT_EQ(rows[3], "c\t-0.07407\t0.2963\t");
    // ng + 1 boxes, labelled by number.
    const QString picture = readFile(svg);
    for (const char *label : {">Between<", ">Group 1<", ">Group 2<", ">Group 3<"})
        EXPECT_TRUE(picture.contains(QLatin1String(label))) << label;
    EXPECT_FALSE(picture.contains(QLatin1String(">Group 4<")));
}

// The refusals of the selection, each leaving no result, and a failed build.
TEST(AnosimDialog, RefusesSelections)
{
    QTemporaryDir dir;
    struct Case {
        QStringList values, groups;
        const char *message;
    };
    const Case cases[] = {
        {{"1", "2", "3", "4"}, {"a", "a", "a", "b"}, "Each group must contain at least two rows"},
        {{"1", "2", "3", "4"}, {"a", "a", "a", "a"}, "At least 2 groups required"},
        {{"1", "2", "3", "4"}, {"a", "a", "?", "b"}, "Group column can not contain unknown values"},
        // Two rows without a common value: the builder's message, then the test's.
        {{"?", "?", "3", "4"}, {"a", "a", "b", "b"}, "Error in distance computation"},
    };
    DriveRun failed; // the last case's run
    for (const Case &c : cases) {
        const QString table = writeGroupedTable(dir.path(), c.values, c.groups);
        const DriveRun run = runDriver({"--open", table, "--select", "1", "1", "2", "4", "--menu", OneWayAnosim, "--dump"});
        failed = run;
        EXPECT_TRUE(run.out.contains(QLatin1String(c.message))) << run.out.toStdString();
        EXPECT_FALSE(run.out.contains("p (same)")) << c.message;
    }
    const qsizetype builder = failed.out.indexOf("Matrix contains pairs of rows with no common known values");
    EXPECT_GE(builder, 0) << failed.out.toStdString();
    EXPECT_LT(builder, failed.out.indexOf("Error in distance computation"));
}

namespace {

// Two data columns and two Group columns, A and B.
QString writeTwoFactorTable(const QString &dir, const QStringList &a, const QStringList &b)
{
    const double x[12][2] = {{1, 2}, {2, 3}, {4, 4}, {6, 5}, {1, 1}, {7, 8},
                             {3, 2}, {9, 7}, {2, 5}, {5, 6}, {8, 1}, {4, 9}};
    const QString name = dir + QStringLiteral("/two.dat");
    QFile file(name);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    QString text = QStringLiteral(":\t\t\t-\t-\tGroup\tGroup\t\r\n\t\t\tx\ty\tA\tB\t\r\n");
    for (int i = 0; i < a.size(); ++i)
        text += QStringLiteral("Black\tDot\tr%1\t%2\t%3\t%4\t%5\t\r\n").arg(i + 1).arg(x[i][0]).arg(x[i][1]).arg(a[i], b[i]);
    file.write(text.toUtf8());
    return name;
}

} // namespace

// R of each factor: the mean of anosim(dist(x[level, ]))$statistic over the
// other factor's levels. Without replication a combination twice is refused.
TEST(AnosimDialog, TwoWayAndTheDesignCheck)
{
    QTemporaryDir dir;
    const QStringList a{"1", "2", "1", "2", "1", "2", "1", "2", "1", "2", "1", "2"};
    // The result text of the crossed test on the twelve rows with factor B.
    const auto crossedtext = [&](const QStringList &b) {
        const DriveRun run = runDriver({"--open", writeTwoFactorTable(dir.path(), a, b), "--select", "1", "1", "4",
                                        "12", "--menu", "Multivariate > Tests > Two-way ANOSIM", "--set", "NEdit=99",
                                        "--click", "recomputeButton", "--dump"});
        EXPECT_EQ(run.status, 0) << run.out.toStdString();
        return run.out.section(QStringLiteral("== text TMSFMXHTMLText1 =="), -1);
    };
    const QString text = crossedtext({"1", "1", "2", "2", "3", "3", "1", "1", "2", "2", "3", "3"});
    EXPECT_TRUE(text.contains("Factor A\r\nR:\t0.5\r\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("Factor B\r\nR:\t0.22222\r\n")) << text.toStdString();
    EXPECT_FALSE(text.contains("Left out")) << text.toStdString();

    // Level 3 of B holds one row of each level of A, no pair within a level
    // of A: it was averaged in at R = 4/3 (and R capped at 1). It is left
    // out and named: R of A is the mean over levels 1 and 2 of vegan's
    // anosim(dist(x[B == l, ]), A[B == l])$statistic, 0.16667 and 0.45833.
    const QString noted = crossedtext({"1", "1", "2", "2", "1", "1", "2", "2", "3", "3", "1", "2"});
    EXPECT_TRUE(noted.contains("Factor A\r\nR:\t0.3125\r\n")) << noted.toStdString();
    EXPECT_TRUE(noted.contains("Left out of R: 1 level of B (3), where every row is at another level of A"))
        << noted.toStdString();
    EXPECT_EQ(noted.count("Left out of R"), 1) << noted.toStdString();

    // Nine rows of a 3 x 3 design with (1, 1) twice and (3, 3) missing.
    const QString twice = writeTwoFactorTable(dir.path(), {"1", "1", "1", "2", "2", "2", "3", "3", "1"},
                                              {"1", "2", "3", "1", "2", "3", "1", "2", "1"});
    const DriveRun refused = runDriver({"--open", twice, "--select", "1", "1", "4", "9", "--menu",
                                        "Multivariate > Tests > Two-way ANOSIM without replication", "--dump"});
    EXPECT_TRUE(refused.out.contains("There must be one row for each group combination")) << refused.out.toStdString();
}

} // namespace anosim_test
