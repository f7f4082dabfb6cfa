// The normality and outlier tests as a user reaches them: from the
// Univariate menu through vurn-drive, on a table read from a file.
#include "drivetest.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace associationdialogs_test {

// The names repeat in the order North, South, East over twelve rows, so each group gets four
// values. The second dump follows a click with a count that can't be read.
TEST(AssociationDialogs, NormalityTestsOfEachGroupAndARefusedCount)
{
    QTemporaryDir dir;
    const QString table = writeGroupedTable(dir.path(), {"4.1", "5.2", "3.9", "6.0", "5.5", "7.2", "4.8", "5.0", "6.3", "5.1", "4.4", "9"},
                                     {"North", "South", "East", "North", "South", "East", "North", "South", "East",
                                      "North", "South", "East"});
    const DriveRun run = runDriver({"--open", table, "--select", "1", "1", "2", "12", "--menu",
                                    "Univariate > Normality tests", "--dump", "--set", "permEdit=abc", "--click",
                                    "Button1", "--dump"});
    ASSERT_EQ(run.status, 0) << run.out.toStdString();
    // The split removes the headings, so two dumps give three pieces: what comes before the first
    // heading, then one piece per dump.
    const QStringList dumps = run.out.split(QStringLiteral("== messages ==\n"));
    ASSERT_EQ(dumps.size(), 3) << run.out.toStdString();
    // Takes the text from the grid's heading up to the next "==", or an empty string if the grid
    // is missing.
    const auto gridOf = [](const QString &dump) {
        return dump.section(QStringLiteral("== grid normGrid ==\n"), 1).section(QStringLiteral("=="), 0, 0);
    };
    // One result column per group, in the order of first appearance.
    const QStringList grid = gridOf(dumps[1]).split(QStringLiteral("\r\n"));
    // Sorted names would put East first, so this row tells the two orders apart.
    EXPECT_EQ(grid.value(0), QStringLiteral("\tNorth\tSouth\tEast"));
    EXPECT_EQ(grid.value(1), QStringLiteral("N\t4\t4\t4"));
    EXPECT_TRUE(grid.value(3).startsWith(QStringLiteral("  p(normal)\t"))) << dumps[1].toStdString();
    // The entry that is not a whole number is refused; the grid stays.
    EXPECT_TRUE(dumps[2].startsWith(QStringLiteral("Error: 'abc' is not a valid integer value\n")))
        << dumps[2].toStdString();
    // Compares the whole grid, so a refused count may neither clear nor recompute it.
    EXPECT_EQ(gridOf(dumps[2]), gridOf(dumps[1]));
}

// The eight values have mean 10.2375 and standard deviation 0.4373, so G = (11.2 - 10.2375) /
// 0.4373 = 2.201. The value is the seventh one used but stands in the eighth row, so the name r8
// shows that the empty cell still counts in the row numbering.
TEST(AssociationDialogs, OutlierTestsNameTheRow)
{
    QTemporaryDir dir;
    const QString table =
        writeGroupedTable(dir.path(), {"10.2", "9.8", "10.1", "10.4", "", "9.9", "10.0", "11.2", "10.3"}, {});
    const DriveRun run =
        runDriver({"--open", table, "--select", "1", "1", "1", "9", "--menu", "Univariate > Outlier tests", "--dump"});
    ASSERT_EQ(run.status, 0) << run.out.toStdString();
    // The empty cell is skipped; the row names are the table's.
    EXPECT_TRUE(run.out.contains(QStringLiteral("G:\t2.201\r\np(no outlier):\t0.02493\r\n\r\n"
                                                "The value 11.2 in row r8 is an outlier at p<0.05\r\n")))
        << run.out.toStdString();
    // R is the same 2.201, and it exceeds the critical 2.127, hence the Yes.
    EXPECT_TRUE(run.out.contains(QStringLiteral("== grid TMSFMXGrid1 ==\nRow\tValue\tR\tRcrit\tOutlier\r\n"
                                                "r8\t11.2\t2.201\t2.127\tYes\r\n")))
        << run.out.toStdString();
}

// No step asks for the exact test or waits for it, yet its p value must already stand in the first
// dump.
TEST(AssociationDialogs, ContingencyTableWaitsForTheExactTest)
{
    QTemporaryDir dir;
    const QString name = dir.filePath("t.dat");
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The first line gives the column types, a dash for plain data, and the second the column
    // names. Each row then starts with colour, symbol and row name.
    file.write(":\t\t\t-\t-\t-\t\r\n\t\t\tPoor\tFair\tGood\t\r\n"
               "Black\tDot\tA\t20\t10\t10\t\r\nBlack\tDot\tB\t10\t20\t15\t\r\nBlack\tDot\tC\t5\t10\t20\t\r\n");
    file.close();
    // The first dump shows raw residuals: row A sums to 40, column Poor to 35 and the table to
    // 120, so 20 - 40 * 35 / 120 = 8.3333.
    const DriveRun run = runDriver({"--open", name, "--select", "1", "1", "3", "3", "--menu",
                                    "Univariate > Contingency table (chi^2 etc.)", "--dump", "--set",
                                    "residCombo=Adjusted residuals", "--dump"});
    ASSERT_EQ(run.status, 0) << run.out.toStdString();
    const QStringList dumps = run.out.split(QStringLiteral("== messages ==\n"));
    ASSERT_EQ(dumps.size(), 3) << run.out.toStdString();
    // R: chisq.test(x, correct = FALSE), fisher.test(x) and $stdres.
    for (const char *piece : {"Chi2:\t17.568\tp (no assoc.):\t0.0014985\r\n", "p (no assoc.):\t0.0024681",
                              "Cramer's V :\t0.27056\tContingency C :\t0.35736",
                              "== grid TMSFMXGrid1 ==\n\tPoor\tFair\tGood\r\nA\t8.3333\t-3.3333\t-5\r\n"})
        EXPECT_TRUE(dumps[1].contains(QString::fromUtf8(piece))) << piece << "\n" << dumps[1].toStdString();
    // The adjusted residual divides 8.3333 by the root of 11.667 * (1 - 40/120) * (1 - 35/120),
    // about 2.347, which gives 3.5504.
    EXPECT_TRUE(dumps[2].contains(QStringLiteral("== grid TMSFMXGrid1 ==\n\tPoor\tFair\tGood\r\nA\t3.5504\t-1.3693\t-2\r\n")))
        << dumps[2].toStdString();
}

} // namespace associationdialogs_test
