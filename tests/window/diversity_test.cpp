// Diversity > "Diversity indices", "Diversity t test" and "Diversity
// profiles" driven end to end by vurn-drive on two columns of counts.
#include "drivetest.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace diversity_test {

namespace {

// --cell steps putting two columns of counts from row 1.
QStringList twocolumns(const QStringList &a, const QStringList &b)
{
    // Each step is the column, the row from one, then the value, so the first count of a becomes
    // --cell 1 1 1 when that count is "1". The lists may differ in length, and the shorter column
    // then simply ends in untyped cells.
    QStringList args;
    for (int r = 0; r < a.size(); ++r)
        args << "--cell" << "1" << QString::number(r + 1) << a[r];
    for (int r = 0; r < b.size(); ++r)
        args << "--cell" << "2" << QString::number(r + 1) << b[r];
    return args;
}

// Takes the text after the grid's heading up to the next "==" and splits it at the line ends. A
// grid that is not in the dump gives no usable rows, which is why callers assert the size before
// they index.
QStringList gridrows(const QString &dump, const QString &grid)
{
    return dump.section(QStringLiteral("== grid %1 ==\n").arg(grid), 1).section(QStringLiteral("=="), 0, 0).split("\r\n");
}

} // namespace

TEST(DiversityDialogs, AnalyticLimitsInTheirSixRows)
{
    QStringList args = twocolumns({"1", "1", "2", "3", "8"}, {"3", "5", "7", "12", "4"});
    args << "--select" << "1" << "1" << "2" << "5" << "--menu" << "Diversity > Diversity indices" << "--set"
         << "bootCombo=Analytic" << "--click" << "computeButton" << "--dump";
    const DriveRun run = runDriver(args);
    ASSERT_EQ(run.status, 0) << run.out.toStdString();
    const QStringList rows = gridrows(run.out, "divGrid");
    // The heading and fifteen index rows are read below, so a shorter grid has to stop the test
    // here.
    ASSERT_GE(rows.size(), 16) << run.out.toStdString();
    EXPECT_EQ(rows[0], "\tA\t95% Lower\t95% Upper\tB\t95% Lower\t95% Upper");
    EXPECT_TRUE(rows[1].startsWith("Taxa_S\t5\t\t\t5\t")) << rows[1].toStdString();
    for (int r = 1; r <= 15; ++r) {
        const QStringList cells = rows[r].split('\t');
        ASSERT_EQ(cells.size(), 7) << r;
        // Cells 1 and 4 hold the values of A and B; 2, 3 and 5, 6 hold their limits. These six
        // rows must have them filled, and the other nine must have them blank.
        const bool limits = r == 3 || r == 4 || r == 5 || r == 11 || r == 13 || r == 14;
        for (int c : {2, 3, 5, 6})
            EXPECT_EQ(cells[c].isEmpty(), !limits) << r << " " << c << " " << rows[r].toStdString();
    }
}

// The worked example of the manual (numpy and scipy).
TEST(DiversityDialogs, TTestOfTwoColumns)
{
    QStringList args = twocolumns({"10", "20", "5", "0", "3", "12"}, {"8", "8", "15", "2", "1", "9", "4"});
    // The selection runs to row 7 for the longer column, so column 1 has an empty cell at its end
    // besides its typed zero.
    args << "--select" << "1" << "1" << "2" << "7" << "--menu" << "Diversity > Diversity t test" << "--dump";
    const DriveRun run = runDriver(args);
    ASSERT_EQ(run.status, 0) << run.out.toStdString();
    // Shannon entropies 1.430 and 1.710 differ by -0.280; over the standard error 0.1243 that is t
    // = -2.2512, with 95.062 degrees of freedom and p = 0.026675. The last two numbers are t and p
    // for the sums of squared proportions, 0.2712 against 0.2060.
    for (const char *part : {"-2.2512", "95.062", "0.026675", "1.4554", "0.14889"})
        EXPECT_TRUE(run.out.contains(QLatin1String(part))) << part << "\n" << run.out.toStdString();
}

// The profiles of the manual's example (vegan's renyi(x, hill = TRUE)) with
// the bootstrap band's columns, and the plot as SVG.
TEST(DiversityDialogs, ProfilesWithTheirBand)
{
    QTemporaryDir dir;
    const QString svg = dir.filePath("profiles.svg");
    QStringList args = twocolumns({"10", "20", "5", "0", "3", "12"}, {"8", "8", "15", "2", "1", "9"});
    args << "--select" << "1" << "1" << "2" << "6" << "--menu" << "Diversity > Diversity profiles" << "--set"
         << "bootCheck=1" << "--dump" << "--export-graph" << svg;
    const DriveRun run = runDriver(args);
    ASSERT_EQ(run.status, 0) << run.out.toStdString();
    const QStringList rows = gridrows(run.out, "TMSFMXGrid1");
    ASSERT_GE(rows.size(), 101) << run.out.toStdString();
    EXPECT_EQ(rows[0], "alpha\tA\tBoot lo\tBoot hi\tB\tBoot lo\tBoot hi");
    EXPECT_TRUE(rows[1].startsWith("0\t5\t")) << rows[1].toStdString();
    // Alpha rises by 0.04 a row, so row 26 is alpha 1, where the profile is exp(H) = exp(1.430) =
    // 4.1786. Row 1 is alpha 0, the five nonzero counts.
    EXPECT_TRUE(rows[26].startsWith("1\t4.1786\t")) << rows[26].toStdString();
    // Row 51 is alpha 2: for B, 43 squared over the sum of squares 439 is 4.2118. It stands in a
    // later column, hence contains and not startsWith.
    EXPECT_TRUE(rows[51].contains("\t4.2118\t")) << rows[51].toStdString();
    QFile file(svg);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("<svg"));
}

} // namespace diversity_test
