// The one-sample, two-by-two, proportion and combine-errors dialogs as a
// user reaches them: from the Univariate menu through vurn-drive, on a table
// read from a file. Expected numbers from R 4 (mantelhaen.test, t.test,
// binom.test, weighted.mean).
#include "drivetest.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace countdialogs_test {

namespace {

// A native table file of two numeric columns, one row per pair of cells.
QString writeTwoColumns(const QTemporaryDir &dir, const QList<QPair<QString, QString>> &rows)
{
    // The name is fixed, so a second table in the same directory would overwrite the first;
    // runOnTable makes a new directory for each call.
    const QString name = dir.filePath("t.dat");
    QFile file(name);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    QString text = QStringLiteral(":\t\t\t-\t-\t\r\n\t\t\tFirst\tSecond\t\r\n");
    // The row number fills %1 first, then one two-string arg() fills %2 and %3 together, so a
    // percent sign in a cell is not taken for a marker. An empty string leaves the cell blank.
    for (int i = 0; i < rows.size(); ++i)
        text += QStringLiteral("Black\tDot\tr%1\t%2\t%3\t\r\n").arg(i + 1).arg(rows[i].first, rows[i].second);
    file.write(text.toUtf8());
    return name;
}

// Both columns are written whatever the value of columns, which only sets how far the selection
// reaches. The steps are appended after the menu choice, so they act on the window it opened.
DriveRun runOnTable(const QList<QPair<QString, QString>> &rows, int columns, const QString &menu,
                    const QStringList &steps = {"--dump"})
{
    // The directory and its table are deleted when this function returns, which is after the
    // driver has finished; a test can't read files from it later.
    QTemporaryDir dir;
    const QString table = writeTwoColumns(dir, rows);
    return runDriver(QStringList{"--open", table, "--select", "1", "1", QString::number(columns),
                                 QString::number(rows.size()), "--menu", menu} +
                     steps);
}

} // namespace

// Rows 1 and 2 form the first stratum, rows 3 and 4 the second. The common odds ratio is (12 * 15
// / 40 + 7 * 10 / 30) / (8 * 5 / 40 + 4 * 9 / 30) = 6.8333 / 2.2 = 3.1061.
TEST(CountDialogs, MantelHaenszelOfTwoStrata)
{
    const DriveRun run = runOnTable({{"12", "8"}, {"5", "15"}, {"7", "4"}, {"9", "10"}}, 2,
                                    "Univariate > Mantel-Cochran-Haenszel test");
    ASSERT_EQ(run.status, 0) << run.out.toStdString();
    // mantelhaen.test: X-squared 3.97301, p 0.0462351, common odds ratio 3.10606.
    EXPECT_TRUE(run.out.contains(QStringLiteral("chi2MH:\t3.973\r\np (same):\t0.046235\r\nCommon odds ratio:\t3.1061\r\n")))
        << run.out.toStdString();
    // An odd number of rows is refused before the window shows.
    const DriveRun odd = runOnTable({{"12", "8"}, {"5", "15"}, {"7", "4"}}, 2, "Univariate > Mantel-Cochran-Haenszel test");
    EXPECT_TRUE(odd.out.contains(QStringLiteral("Error: Two columns, and even number of rows required"))) << odd.out.toStdString();
}

// Each row is a group, with the cases in the first column. The risks are 15 / 40 = 0.375 and 8 /
// 50 = 0.16, giving a difference of 0.215 and a ratio of 2.3438; the odds ratio is 15 * 42 / (25 *
// 8) = 3.15.
TEST(CountDialogs, RiskAndOddsOfATable)
{
    const DriveRun run = runOnTable({{"15", "25"}, {"8", "42"}}, 2, "Univariate > Risk/odds");
    ASSERT_EQ(run.status, 0) << run.out.toStdString();
    // Each string joins an estimate to the interval on the next line, so an interval printed under
    // the wrong estimate fails.
    for (const char *line : {"Risk difference:\t0.215\r\n95% confidence:\t[0.03379 .. 0.3962]\r\n",
                             "Risk ratio:\t2.3438\r\n95% confidence:\t[1.106 .. 4.965]\r\n",
                             "Odds ratio:\t3.15\r\n95% confidence:\t[1.17 .. 8.483]\r\n"})
        EXPECT_TRUE(run.out.contains(QLatin1String(line))) << line << "\n" << run.out.toStdString();
}

TEST(CountDialogs, OneSampleTTestFromTheEntry)
{
    const QStringList values{"4.2", "5.1", "3.8", "6.0", "5.5", "4.9", "5.3", "4.4", "6.2", "5.0"};
    QList<QPair<QString, QString>> rows;
    // The second column stays blank and lies outside the one-column selection.
    for (const QString &v : values)
        rows.append({v, ""});
    // The mean is entered before the click that computes the test, and the dump comes last to show
    // the new result. It is typed as 4.50 because the text is expected to show it with both
    // decimals.
    const DriveRun run = runOnTable(rows, 1, "Univariate > One-sample tests (t, Wilcoxon, single-case)",
                                    {"--set", "meanEdit=4.50", "--click", "tcomputeButton", "--dump"});
    ASSERT_EQ(run.status, 0) << run.out.toStdString();
    // t.test(x, mu = 4.5): t = 2.24137, p = 0.0517274.
    EXPECT_TRUE(run.out.contains(QStringLiteral("== text t_HTMLText ==\nGiven mean:\t4.50\r\nSample mean:\t5.04\r\n"
                                                "95% conf. interval:\t(4.495 5.585)\r\n")))
        << run.out.toStdString();
    // The p just above 0.05 agrees with the 95% interval above, whose lower end of 4.495 only just
    // takes in the given mean of 4.5.
    EXPECT_TRUE(run.out.contains(QStringLiteral("t :\t2.2414\r\np (same mean):\t0.051727\r\n"))) << run.out.toStdString();
}

TEST(CountDialogs, CombineErrorsLabelsAndMultipleProportionsTable)
{
    // The second column holds the error of each value, and the weights are 1 / s^2: 11.11, 25, 4,
    // 16 and 6.25. They sum to 62.36, so the combined error is sqrt(1 / 62.36) = 0.12663.
    const DriveRun errors = runOnTable({{"10.2", "0.3"}, {"9.8", "0.2"}, {"10.5", "0.5"}, {"10.1", "0.25"}, {"9.6", "0.4"}},
                                       2, "Univariate > Combine errors");
    ASSERT_EQ(errors.status, 0) << errors.out.toStdString();
    // weighted.mean(v, 1 / s^2) = 9.97310, sqrt(1 / sum(1 / s^2)) = 0.126632.
    EXPECT_TRUE(errors.out.contains(QStringLiteral("meanLabel: 9.9731\n"))) << errors.out.toStdString();
    EXPECT_TRUE(errors.out.contains(QStringLiteral("stdLabel: 0.12663\n"))) << errors.out.toStdString();

    // The first column is a percentage and the second the sample size, so r1 stands for 6 of 20.
    // The other rows lack one cell each, to show that the one present is still printed.
    const DriveRun props = runOnTable({{"30", "20"}, {"", "12"}, {"40", ""}}, 2, "Univariate > Multiple proportion CIs");
    ASSERT_EQ(props.status, 0) << props.out.toStdString();
    // binom.test(6, 20): 0.118932 .. 0.542789; rows with a missing cell show "?".
    EXPECT_TRUE(props.out.contains(QStringLiteral("Name\tPercent\t95% CI, lower\t95% CI, upper\tN\r\n"
                                                  "r1\t30\t0.118932\t0.542789\t20\r\nr2\t?\t?\t?\t12\r\nr3\t40\t?\t?\t?\r\n")))
        << props.out.toStdString();
}

} // namespace countdialogs_test
