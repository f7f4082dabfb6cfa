// Multivariate > Tests > Indicator species driven end to end by vurn-drive:
// eight rows of four taxa in three groups, the grid's views and the plot.
#include "drivetest.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace indval_test {

namespace indval {

const char *const IndvalMenu = "Multivariate > Tests > Indicator species";

const QList<QStringList> EightRows = {{"5", "0", "2", "0", "a"}, {"3", "0", "0", "0", "a"}, {"4", "0", "1", "0", "a"},
                                      {"0", "6", "2", "0", "b"}, {"1", "4", "3", "0", "b"}, {"0", "5", "1", "0", "b"},
                                      {"2", "0", "5", "0", "c"}, {"0", "0", "4", "0", "c"}};

QStringList gridRows(const QString &dump, int which)
{
    return dump.section(QStringLiteral("== grid TMSFMXGrid1 ==\n"), which, which)
        .section(QStringLiteral("=="), 0, 0)
        .split("\r\n");
}

// IndVal: 100 A B from the group means and presences (numpy); the taxon
// absent everywhere has p = 1; the plot labels taxa and groups.
TEST(IndvalDialog, NumbersViewsAndPlot)
{
    QTemporaryDir dir;
    const QString table = writeColumnsTable(dir.path(), {"t1", "t2", "t3", "t4"}, EightRows);
    const QString svg = dir.filePath("indval.svg");
    const DriveRun run = runDriver({"--open", table, "--select", "1", "1", "5", "8", "--menu", IndvalMenu, "--dump",
                                    "--set", "ComboBox1=1", "--dump", "--export-graph", svg});
    ASSERT_EQ(run.status, 0) << run.out.toStdString();
    const QStringList indval = gridRows(run.out, 1), raw = gridRows(run.out, 2);
    ASSERT_GE(indval.size(), 4) << run.out.toStdString();
    ASSERT_GE(raw.size(), 4) << run.out.toStdString();
    EXPECT_EQ(indval[0], "\tt1\tt2\tt3\tt4");
    EXPECT_EQ(indval[1], "a\t75\t0\t8.889\t0");
    EXPECT_EQ(indval[2], "b\t2.083\t100\t26.67\t0");
    EXPECT_EQ(indval[3], "c\t9.375\t0\t60\t0");
    for (int k = 1; k <= 3; ++k)
        EXPECT_TRUE(raw[k].endsWith("\t1")) << raw[k].toStdString();
    const QString picture = readFile(svg);
    for (const char *label : {">t1<", ">t4<", ">a<", ">c<"})
        EXPECT_TRUE(picture.contains(QLatin1String(label))) << label;
}

TEST(IndvalDialog, RefusesSelections)
{
    QTemporaryDir dir;
    QList<QStringList> onegroup = EightRows, unknown = EightRows, negative = EightRows;
    for (QStringList &row : onegroup)
        row[4] = "a";
    unknown[3][4] = "?";
    negative[4][0] = "-9"; // would give t1 an indicator value of 200 in group a
    const std::pair<QList<QStringList>, const char *> cases[] = {
        {EightRows.mid(0, 5), "At least 6 rows required"},
        {onegroup, "At least two groups required"},
        {unknown, "Group column can not contain unknown values"},
        {negative, "Negative counts are not allowed"},
    };
    for (const auto &[rows, message] : cases) {
        const QString table = writeColumnsTable(dir.path(), {"t1", "t2", "t3", "t4"}, rows);
        const DriveRun run = runDriver({"--open", table, "--select", "1", "1", "5", QString::number(rows.size()),
                                        "--menu", IndvalMenu, "--dump"});
        EXPECT_TRUE(run.out.contains(QLatin1String(message))) << run.out.toStdString();
        EXPECT_FALSE(run.out.contains("== grid TMSFMXGrid1")) << message;
    }
}

} // namespace indval

} // namespace indval_test
