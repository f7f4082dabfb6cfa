// Correlation and Survival analysis as a user reaches them: from the
// Univariate menu through vurn-drive, on a table read from a file.
#include "drivetest.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace correlationsurvival_test {

namespace {

// A native table file of numeric columns with the given names.
QString writeColumns(const QTemporaryDir &dir, const QStringList &names, const QList<QStringList> &columns)
{
    // The path is handed to --open as it stands; if the file can't be opened the result is an
    // empty string, and no assertion here reports it.
    const QString name = dir.filePath("t.dat");
    QFile file(name);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    // Three leading fields come before the data columns on both header lines, to match the colour,
    // symbol and name that start each data row. For names a, b and c the text is
    // ":\t\t\t-\t-\t-\t\r\n\t\t\ta\tb\tc\t\r\n", with a tab closing each line.
    QString text = QStringLiteral(":\t\t") + QStringLiteral("\t-").repeated(names.size()) +
                   QStringLiteral("\t\r\n\t\t\t") + names.join('\t') + QStringLiteral("\t\r\n");
    // The first column sets the number of rows, so columns must not be empty. A shorter column
    // gives blank cells through value(r), and the surplus of a longer one is dropped.
    for (int r = 0; r < columns[0].size(); ++r) {
        text += QStringLiteral("Black\tDot\tr%1").arg(r + 1);
        for (const QStringList &c : columns)
            text += QLatin1Char('\t') + c.value(r);
        text += QStringLiteral("\t\r\n");
    }
    // The local QFile closes on return, which flushes the text to disk before a caller starts the
    // driver.
    file.write(text.toUtf8());
    return name;
}

// Cuts the text after the heading of the named grid and ends it at the next "==", so a cell
// containing "==" would cut it short. An absent grid gives an empty string, which then fails the
// startsWith checks.
QString gridIn(const QString &dump, const QString &grid)
{
    return dump.section(QStringLiteral("== grid %1 ==\n").arg(grid), 1).section(QStringLiteral("=="), 0, 0);
}

} // namespace

TEST(CorrelationSurvival, CorrelationTableOfThreeColumns)
{
    QTemporaryDir dir;
    const QString table = writeColumns(dir, {"a", "b", "c"},
                                       {{"2.1", "3.4", "1.9", "5.6", "4.2", "3.3", "6.1", "2.8"},
                                        {"1.0", "2.2", "1.5", "4.1", "2.9", "3.5", "5.2", "1.1"},
                                        {"7.3", "6.1", "8.0", "3.2", "5.5", "4.9", "2.5", "6.8"}});
    // The selection runs from column 1, row 1 to column 3, row 8. The first dump is taken before
    // the radio button changes and the second after it. For a and b the squared rank differences
    // sum to 12, so rs = 1 - 6 * 12 / (8 * 63) = 0.85714.
    const DriveRun run = runDriver({"--open", table, "--select", "1", "1", "3", "8", "--menu",
                                    "Univariate > Correlation", "--dump", "--set", "spearmanRSRadio=1", "--dump"});
    ASSERT_EQ(run.status, 0) << run.out.toStdString();
    // Each dump opens with the messages heading, so two dumps split into three pieces: what
    // precedes the first, then the two tables. The size must be asserted before dumps[1] and
    // dumps[2] are indexed.
    const QStringList dumps = run.out.split(QStringLiteral("== messages ==\n"));
    ASSERT_EQ(dumps.size(), 3) << run.out.toStdString();
    // r below and p above the diagonal (R cor.test).
    EXPECT_TRUE(gridIn(dumps[1], "corrGrid")
                    .startsWith("\ta\tb\tc\r\na\t\t0.0013247\t9.9465E-05\r\nb\t0.91737\t\t0.00017202\r\n"
                                "c\t-0.96556\t-0.95859\t\r\n"))
        << dumps[1].toStdString();
    // Spearman's rs with its exact p (R cor.test, exact = TRUE).
    EXPECT_TRUE(gridIn(dumps[2], "corrGrid")
                    .startsWith("\ta\tb\tc\r\na\t\t0.010714\t0.0022321\r\nb\t0.85714\t\t0.0022321\r\n"
                                "c\t-0.92857\t-0.92857\t\r\n"))
        << dumps[2].toStdString();
}

TEST(CorrelationSurvival, KaplanMeierTableTestsAndCurves)
{
    QTemporaryDir dir;
    // Times and flags alternate, with 1 for an event and 0 for a censored time. In A, S is 9/10
    // after t = 3, then 0.9 * 8/9 = 0.8 at t = 5. In B the time 4 is censored: it gets no line of
    // its own but leaves 8 at risk, so S at t = 5 is 0.9 * 7/8 = 0.7875.
    const QString table =
        writeColumns(dir, {"A", "cA", "B", "cB"},
                     {{"3", "5", "5", "7", "8", "10", "12", "12", "15", "18"},
                      {"1", "1", "0", "1", "0", "1", "1", "1", "0", "0"},
                      {"2", "4", "5", "6", "9", "9", "11", "14", "16", "20"},
                      {"1", "0", "1", "1", "1", "0", "1", "1", "0", "1"}});
    const QString svg = dir.filePath("km.svg");
    const DriveRun run = runDriver({"--open", table, "--select", "1", "1", "4", "10", "--menu",
                                    "Univariate > Survival analysis", "--dump", "--export-graph", svg});
    ASSERT_EQ(run.status, 0) << run.out.toStdString();
    // statsmodels SurvfuncRight and survdiff (weights None, "gb", "tw").
    EXPECT_TRUE(gridIn(run.out, "TMSFMXGrid1")
                    .startsWith("t\tS\tt\tS\r\n0\t1\t0\t1\r\n3\t0.9\t2\t0.9\r\n5\t0.8\t5\t0.7875\r\n"))
        << run.out.toStdString();
    // The name, statistic and p of each test are looked for separately anywhere in the output, so
    // this doesn't check which number stands beside which name.
    for (const char *part : {"Log rank test", "0.010907", "0.91682", "Wilcoxon test", "0.031496", "0.85914",
                             "Tarone-Ware test", "0.019719", "0.88833"})
        EXPECT_TRUE(run.out.contains(QLatin1String(part))) << part << "\n" << run.out.toStdString();
    EXPECT_TRUE(readFile(svg).contains("<svg")) << run.out.toStdString();
}

} // namespace correlationsurvival_test
