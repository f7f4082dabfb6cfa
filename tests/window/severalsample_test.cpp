// Univariate > ANOVA etc. (several samples) > Several-sample tests driven end
// to end by vurn-drive: a column of values and its group column.
#include "drivetest.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace severalsample_test {

namespace {

// The rows of a dumped grid, without the trailing line end.
QStringList gridRows(const QString &dump, const QString &grid)
{
    return dump.section(QStringLiteral("== grid %1 ==\n").arg(grid), 1).section(QStringLiteral("=="), 0, 0).split("\r\n");
}

} // namespace

TEST(SeveralSampleTests, TableTukeyMethodsAndTheResidualHistogram)
{
    QTemporaryDir dir;
    const QString table = writeGroupedTable(
        dir.path(),
        {"4.2", "5.1", "3.9", "6.0", "5.5", "4.8", "6.1", "5.9", "7.2", "6.8", "5.5", "3.1", "4.0", "4.8", "3.6", "2.9",
         "4.4", "3.8"},
        {"a", "a", "a", "a", "a", "a", "b", "b", "b", "b", "b", "c", "c", "c", "c", "c", "c", "c"});
    const QString png = dir.filePath("residuals.png");
    const DriveRun run = runDriver({"--open", table, "--select", "1", "1", "2", "18", "--menu",
                                    "Univariate > ANOVA etc. (several samples) > Several-sample tests (ANOVA, Kruskal-Wallis)",
                                    "--dump", "--set", "ComboBox2=0", "--dump", "--set", "ComboBox1=Histogram",
                                    "--export-graph", png});
    ASSERT_EQ(run.status, 0) << run.out.toStdString();
    const QStringList dumps = run.out.split(QStringLiteral("== messages ==\n"));
    ASSERT_EQ(dumps.size(), 3) << run.out.toStdString();
    // R: anova(lm()), oneway.test(var.equal = FALSE), kruskal.test.
    EXPECT_TRUE(dumps[1].contains("Between groups:\t18.2517\t2\t9.12583\t17.67\t0.000114\r\n")) << dumps[1].toStdString();
    EXPECT_TRUE(dumps[1].contains("Within groups:\t7.74833\t15\t0.516556\t")) << dumps[1].toStdString();
    EXPECT_TRUE(dumps[1].contains("Welch F test in the case of unequal variances: F=18.24, df=9.402, p=0.0005799"));
    EXPECT_TRUE(dumps[1].contains("Hc (tie corrected):\t11.85\r\n")) << dumps[1].toStdString();

    // The Lund-Lund p values: scipy 1.10 studentized_range.sf(Q, 3, 15) to
    // the printed digits; the Q cells stay.
    const QStringList copenhaver = gridRows(dumps[1], "TMSFMXGrid1"), lund = gridRows(dumps[2], "TMSFMXGrid1");
    ASSERT_GE(lund.size(), 4);
    EXPECT_EQ(copenhaver[1], "a\t\t0.01616\t0.03443");
    EXPECT_EQ(lund[3], copenhaver[3]) << "Q below the diagonal";
    const QStringList row1 = lund[1].split('\t'), row2 = lund[2].split('\t');
    EXPECT_EQ(row1.value(2), "0.01616");
    EXPECT_EQ(row1.value(3), "0.03443");
    EXPECT_EQ(row2.value(3), "7.598E-05");

    QFile file(png);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << "the residual histogram";
    EXPECT_GT(file.size(), 1000);
}

} // namespace severalsample_test
