// Univariate > ANOVA etc. (several samples) > Two-way ANOVA driven end to
// end by vurn-drive: a data column and two group columns, the fixed and the
// random-effects table, and the graph of means exported.
#include "drivetest.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace twowayanova_test {

TEST(TwowayAnovaDrive, FixedThenRandomEffectsAndTheGraphOfMeans)
{
    // The directory and all in it are deleted when this goes out of scope, so it must outlive the
    // run and the reading of the graph.
    QTemporaryDir dir;
    const QString table = dir.filePath("twoway.dat");
    {
        // The inner block destroys the QFile, which flushes and closes it before the driver opens
        // the table.
        QFile file(table);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        const QStringList y = {"12.1", "13.4", "11.8", "15.2", "14.9", "16.3", "10.2", "11.5", "9.8",
                               "17.4", "18.1", "16.2", "13.3", "12.7", "14.8", "13.9", "15.5", "14.2"};
        // The first header line gives column types, "-" for the data and Group for the two
        // factors; the second gives their names, which the result rows repeat.
        QString text = QStringLiteral(":\t\t\t-\tGroup\tGroup\t\r\n\t\t\tLength\tSite\tDepth\t\r\n");
        // Three replicates fill each of the 3 x 2 cells: i = 10 gives row r11 with 18.1 in a2 (10
        // / 6 + 1) and b2 (10 / 3 % 2 + 1).
        for (int i = 0; i < y.size(); ++i)
            text += QStringLiteral("Black\tDot\tr%1\t%2\ta%3\tb%4\t\r\n").arg(i + 1).arg(y[i]).arg(i / 6 + 1).arg(i / 3 % 2 + 1);
        file.write(text.toUtf8());
    }
    const QString svg = dir.filePath("means.svg");
    // The options act in order, so the first dump holds the fixed-effects table and the second the
    // table after the combo has changed.
    const DriveRun run = runDriver({"--open", table, "--select", "1", "1", "3", "18", "--menu",
                                    "Univariate > ANOVA etc. (several samples) > Two-way ANOVA", "--dump", "--set",
                                    "anovaCombo=Random effects", "--dump", "--export-graph", svg});
    ASSERT_EQ(run.status, 0) << run.out.toStdString();
    const QStringList dumps = run.out.split(QStringLiteral("== messages ==\n"));
    ASSERT_EQ(dumps.size(), 3) << run.out.toStdString();
    // R: anova(lm(y ~ A * B)); random effects by hand from its mean squares with pf.
    EXPECT_TRUE(dumps[1].contains("Depth:\t57.245\t1\t57.245\t70.48\t2.287E-06\r\n")) << dumps[1].toStdString();
    EXPECT_TRUE(dumps[1].contains("Interaction:\t25.87\t2\t12.935\t15.93\t0.00042\r\n"));
    // Both factors are now tested against the interaction mean square, not the residual: Depth
    // falls from F 70.48 to 57.245 / 12.935 = 4.426.
    EXPECT_TRUE(dumps[2].contains("Site:\t0.121111\t2\t0.0605556\t0.004682\t0.9953\r\n")) << dumps[2].toStdString();
    EXPECT_TRUE(dumps[2].contains("Depth:\t57.245\t1\t57.245\t4.426\t0.1701\r\n"));
    // (0.0605556 - 12.935) / 6 values per site: a negative estimate is shown as it is, not cut to
    // 0.
    EXPECT_TRUE(dumps[2].contains("Var(Site):\t-2.14574\r\n"));
    EXPECT_TRUE(dumps[2].contains("Var(Site x Depth):\t4.04093\r\n"));
    EXPECT_GT(QFileInfo(svg).size(), 0);
    EXPECT_TRUE(readFile(svg).contains("Length"));
}

TEST(TwowayAnovaDrive, RepeatedMeasuresOfTwoFactors)
{
    QTemporaryDir dir;
    const QString table = dir.filePath("repmeas.dat");
    {
        QFile file(table);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        const QStringList y = {"5.1", "6.3", "7.2", "4.8", "6.0", "7.1", "8.4", "5.9", "7.5", "8.0", "9.9", "6.1",
                               "4.2", "5.0", "6.6", "4.1", "6.8", "6.2", "9.0", "5.5", "8.8", "9.4", "11.2", "7.7"};
        QString text = QStringLiteral(":\t\t\t-\tGroup\tGroup\tGroup\t\r\n\t\t\tScore\tDrug\tDose\tSubject\t\r\n");
        // Each of the 4 subjects is measured once in all 2 x 3 combinations: i = 17 gives 6.2 in
        // a2, b2, s2.
        for (int i = 0; i < y.size(); ++i)
            text += QStringLiteral("Black\tDot\tr%1\t%2\ta%3\tb%4\ts%5\t\r\n")
                        .arg(i + 1)
                        .arg(y[i])
                        .arg(i / 12 + 1)
                        .arg(i / 4 % 3 + 1)
                        .arg(i % 4 + 1);
        file.write(text.toUtf8());
    }
    const DriveRun run = runDriver({"--open", table, "--select", "1", "1", "4", "24", "--menu",
                                    "Univariate > ANOVA etc. (several samples) > Two-way repeated measures ANOVA",
                                    "--dump"});
    ASSERT_EQ(run.status, 0) << run.out.toStdString();
    // statsmodels AnovaRM: F 104.678, p 2.1626e-05 for B.
    EXPECT_TRUE(run.out.contains(QRegularExpression("Factor B:\t[^\t]+\t2\t[^\t]+\t104.7\t2.163E-05\r\n")))
        << run.out.toStdString();
    // Only the presence of this row is checked, not its sums.
    EXPECT_TRUE(run.out.contains("Total:\t")) << run.out.toStdString();
}

} // namespace twowayanova_test
