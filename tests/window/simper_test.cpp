// Multivariate > Tests > SIMPER driven end to end by vurn-drive: nine rows
// of four taxa in three groups.
#include "drivetest.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace simper_test {

namespace simper {

const char *const SimperMenu = "Multivariate > Tests > SIMPER";

const QList<QStringList> NineRows = {{"5", "0", "2", "1", "a"}, {"3", "1", "0", "4", "a"}, {"0", "6", "2", "2", "b"},
                                     {"1", "4", "3", "0", "b"}, {"2", "5", "1", "1", "b"}, {"7", "1", "0", "3", "c"},
                                     {"6", "2", "1", "0", "c"}, {"0", "0", "5", "2", "c"}, {"4", "3", "2", "2", "c"}};

QStringList simperRows(const QString &dump)
{
    return dump.section(QStringLiteral("== grid simperGrid ==\n"), -1).section(QStringLiteral("=="), 0, 0).split("\r\n");
}

// Groups a and b with Bray-Curtis: vegan's simper(x, g)$`1_2` (average and
// overall times 100, ava, avb); the same group twice is refused and the grid
// stays.
TEST(SimperDialog, ContributionsAndTheSameGroupTwice)
{
    QTemporaryDir dir;
    const QString table = writeColumnsTable(dir.path(), {"t1", "t2", "t3", "t4"}, NineRows);
    const DriveRun run = runDriver({"--open", table, "--select", "1", "1", "5", "9", "--menu", SimperMenu, "--set",
                                    "groupCombo2=0", "--click", "recomputeButton", "--dump"});
    ASSERT_EQ(run.status, 0) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains("Please select two different groups")) << run.out.toStdString();
    const QStringList rows = simperRows(run.out);
    ASSERT_GE(rows.size(), 5) << run.out.toStdString();
    EXPECT_EQ(rows[0], "Taxon\tAv. dissim\tContrib. %\tCumulative %\tMean a\tMean b");
    EXPECT_EQ(rows[1], "t2\t26.3\t41.89\t41.89\t0.5\t5");
    EXPECT_EQ(rows[2], "t1\t17.58\t28\t69.89\t4\t1");
    EXPECT_EQ(rows[4], "t3\t7.979\t12.71\t100\t1\t2");
}

// Counts moved to 610000.125: each group mean less the offset is vegan's ava
// or avb above (t1: 4 and 1, t3: 1 and 2) to a thousandth of the taxon's
// spread, not the first 3 or 7 digits that the two means share.
TEST(SimperDialog, MeansFarFromZeroShowTheTaxonsSpread)
{
    QTemporaryDir dir;
    QList<QStringList> moved = NineRows;
    for (QStringList &row : moved)
        for (int i = 0; i < 4; ++i)
            row[i] = QString::number(row[i].toDouble() + 610000.125, 'f', 3);
    const QString table = writeColumnsTable(dir.path(), {"t1", "t2", "t3", "t4"}, moved);
    const DriveRun run = runDriver({"--open", table, "--select", "1", "1", "5", "9", "--menu", SimperMenu, "--dump"});
    ASSERT_EQ(run.status, 0) << run.out.toStdString();
    const QStringList rows = simperRows(run.out);
    const auto means = [&](const QString &taxon) {
        for (const QString &row : rows)
            if (row.startsWith(taxon + QLatin1Char('\t')))
                return row.split(QLatin1Char('\t')).mid(4);
        return QStringList();
    };
    EXPECT_EQ(means("t1"), (QStringList{"610004.125", "610001.125"})) << run.out.toStdString();
    EXPECT_EQ(means("t3"), (QStringList{"610001.125", "610002.125"})) << run.out.toStdString();
}

// A negative value would take Bray-Curtis above 100 %: refused for it, while
// the squared Euclidean measure takes it (t1 between a and b by hand:
// (5-0)^2 + (5-1)^2 + (5-2)^2 + (-3-0)^2 + (-3-1)^2 + (-3-2)^2 = 100 over 6
// pairs, 16.67).
TEST(SimperDialog, NegativeValuesOnlyWhereTheMeasureAllowsThem)
{
    QTemporaryDir dir;
    QList<QStringList> negative = NineRows;
    negative[1][0] = "-3";
    const QString table = writeColumnsTable(dir.path(), {"t1", "t2", "t3", "t4"}, negative);
    const DriveRun run = runDriver({"--open", table, "--select", "1", "1", "5", "9", "--menu", SimperMenu, "--dump",
                                    "--set", "distCombo=1", "--click", "recomputeButton", "--dump"});
    ASSERT_EQ(run.status, 0) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains("Negative counts are not allowed")) << run.out.toStdString();
    EXPECT_EQ(run.out.count("Av. dissim"), 1) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains("t1\t16.67\t")) << run.out.toStdString();
}

TEST(SimperDialog, RefusesSelections)
{
    QTemporaryDir dir;
    struct Case {
        QList<QStringList> rows;
        const char *message;
    };
    QList<QStringList> unknown = NineRows, missing = NineRows, onegroup = NineRows;
    unknown[4][4] = "?";
    missing[2][1] = "?";
    for (QStringList &row : onegroup)
        row[4] = "a";
    const Case cases[] = {
        {NineRows.mid(0, 3), "Must have at least 4 rows and 2 columns"},
        {onegroup, "Must have at least two groups"},
        {unknown, "Group column can not contain unknown values"},
        {missing, "Missing values not supported in this analysis"},
    };
    for (const Case &c : cases) {
        const QString table = writeColumnsTable(dir.path(), {"t1", "t2", "t3", "t4"}, c.rows);
        const DriveRun run = runDriver({"--open", table, "--select", "1", "1", "5", QString::number(c.rows.size()),
                                        "--menu", SimperMenu, "--dump"});
        EXPECT_TRUE(run.out.contains(QLatin1String(c.message))) << run.out.toStdString();
        EXPECT_FALSE(run.out.contains("Av. dissim")) << c.message;
    }
}

} // namespace simper

} // namespace simper_test
