// Multivariate > Tests > One-way PERMANOVA, Two-way PERMANOVA and
// Multivariate dispersion driven end to end by vurn-drive.
#include "drivetest.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace permanova_test {

namespace {

QStringList permanovaGridRows(const QString &dump, const QString &grid)
{
    // Takes what follows the grid's heading, cuts it at the next "==" and splits it into lines, so
    // element 0 is the header row and the groups start at 1. If the grid is not in the dump, the
    // result is a single empty string, which is why callers assert the size before they index.
    return dump.section(QStringLiteral("== grid %1 ==\n").arg(grid), 1).section(QStringLiteral("=="), 0, 0).split("\r\n");
}

// Two data columns (x, y) and the Group columns given, one list per column.
QString writePermanovaTable(const QString &dir, const std::vector<std::pair<double, double>> &xy,
                            const std::vector<QStringList> &groups)
{
    // The name is fixed, so a second table written to the same directory replaces the first. A
    // failed open gives an empty name.
    const QString name = dir + QStringLiteral("/perm.dat");
    QFile file(name);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    // Two header lines come first, the column types and then the names. Both begin with three
    // fields that line up with the colour, symbol and label (Black, Dot, r1) of the data rows.
    QString types = QStringLiteral(":\t\t\t-\t-\t"), names = QStringLiteral("\t\t\tx\ty\t");
    for (size_t c = 0; c < groups.size(); ++c) {
        types += QStringLiteral("Group\t");
        names += QString(QChar('A' + int(c))) + QStringLiteral("\t");
    }
    QString text = types + QStringLiteral("\r\n") + names + QStringLiteral("\r\n");
    for (size_t i = 0; i < xy.size(); ++i) {
        text += QStringLiteral("Black\tDot\tr%1\t%2\t%3\t").arg(i + 1).arg(xy[i].first).arg(xy[i].second);
        // Every group list needs one label per row of xy, since it is indexed by the row number.
        // With {2.3, 3.1} and "low" the second row reads Black, Dot, r2, 2.3, 3.1, low.
        for (const QStringList &g : groups)
            text += g[int(i)] + QStringLiteral("\t");
        text += QStringLiteral("\r\n");
    }
    // The file is closed and flushed when it goes out of scope on return, before the driver opens
    // it.
    file.write(text.toUtf8());
    return name;
}

} // namespace

// One variable under Euclidean distance: the sums and F of scipy's
// f_oneway (SST 28.489, SSW 15.92667, F 2.76066). "Repeated measures" with
// groups of 4, 3 and 3 rows is refused once and unchecked, so the next
// Recompute runs without it. The pairs' Bonferroni p values are each
// pair's p times 3, capped at 1.
TEST(PermanovaDialog, OneWaySummaryAndBonferroniPairs)
{
    QTemporaryDir dir;
    const QString table = writeGroupedTable(dir.path(), {"4.2", "5.1", "3.9", "6.0", "7.5", "8.1", "6.9", "5.0", "4.4", "9.0"},
                                            {"a", "a", "a", "a", "b", "b", "b", "c", "c", "c"});
    const DriveRun run = runDriver({"--open", table, "--select", "1", "1", "2", "10", "--menu",
                                    "Multivariate > Tests > One-way PERMANOVA", "--set", "NEdit=99", "--set",
                                    "repmeasCheck=1", "--click", "recomputeButton", "--click", "recomputeButton",
                                    "--set", "pairwiseCombo=2", "--dump"});
    ASSERT_EQ(run.status, 0) << run.out.toStdString();
    // Recompute is clicked twice, so the exact count matters: no message would mean the design was
    // accepted, two that the box was still checked at the second click.
    EXPECT_EQ(run.out.count("Repeated measures requires each group's rows in one consecutive block, all blocks of "
                            "equal N with the subjects in the same order"),
              1)
        << run.out.toStdString();
    EXPECT_TRUE(run.out.contains("Permutation N:\t99\r\n")) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains("Total sum of squares:\t28.49\r\n"));
    EXPECT_TRUE(run.out.contains("Within-group sum of squares:\t15.93\r\n"));
    EXPECT_FALSE(run.out.contains("Error sum of squares"));
    // F = ((28.489 - 15.92667) / 2) / (15.92667 / 7), about 2.761, with 3 - 1 and 10 - 3 degrees
    // of freedom.
    EXPECT_TRUE(run.out.contains("F:\t2.761\r\n"));
    EXPECT_TRUE(run.out.contains("p (same):\t"));
    const QStringList rows = permanovaGridRows(run.out, "pairGrid");
    ASSERT_GE(rows.size(), 4) << run.out.toStdString();
    EXPECT_EQ(rows[0], "\ta\tb\tc");
    for (int r = 1; r <= 3; ++r) {
        const QStringList cells = rows[r].split('\t');
        ASSERT_EQ(cells.size(), 4) << rows[r].toStdString();
        for (int c = 1; c <= 3; ++c) {
            // Column 0 holds the row's label, so cell r of row r is the group against itself and
            // stays empty.
            if (c == r) {
                EXPECT_TRUE(cells[c].isEmpty());
                continue;
            }
            bool ok = false;
            const double p = cells[c].toDouble(&ok);
            // The p values depend on random permutations, so only their range is checked. With 99
            // permutations the smallest p is 1 / (99 + 1), and times 3 pairs that gives 0.03.
            EXPECT_TRUE(ok && p >= 3.0 / 100 && p <= 1) << cells[c].toStdString();
        }
    }
}

// Balanced 2 x 3 with two rows per cell: vegan's adonis2(dist(x) ~ A * B,
// by = "terms"), each field with its own digits. A selection with one
// Group column is refused.
TEST(PermanovaDialog, TwoWayTable)
{
    QTemporaryDir dir;
    const std::vector<std::pair<double, double>> xy = {{1, 2}, {2, 3}, {4, 4}, {6, 5}, {1, 1}, {7, 8},
                                                       {3, 2}, {9, 7}, {2, 5}, {5, 6}, {8, 1}, {4, 9}};
    const QStringList a = {"1", "2", "1", "2", "1", "2", "1", "2", "1", "2", "1", "2"};
    // Rows six apart share a cell: rows 1 and 7 are both A = 1, B = 1. This keeps two rows in each
    // of the six cells, and changing one label would unbalance the design.
    const QStringList b = {"1", "1", "2", "2", "3", "3", "1", "1", "2", "2", "3", "3"};
    const QString table = writePermanovaTable(dir.path(), xy, {a, b});
    const DriveRun run = runDriver({"--open", table, "--select", "1", "1", "4", "12", "--menu",
                                    "Multivariate > Tests > Two-way PERMANOVA", "--set", "NEdit=99", "--click",
                                    "recomputeButton", "--dump"});
    ASSERT_EQ(run.status, 0) << run.out.toStdString();
    // Each F is the mean square over the residual one: 60.417 / 11.25 = 5.3704. The effect rows
    // are matched only up to the tab before p, which varies with the permutations. The sums add up
    // to the total 161.58, and the df 1 + 2 + 2 + 6 to 11.
    EXPECT_TRUE(run.out.contains("\r\nA\t60.4167\t1\t60.417\t5.3704\t")) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains("\r\nB\t8.33333\t2\t4.1667\t0.37037\t"));
    EXPECT_TRUE(run.out.contains("\r\nInteraction\t25.3333\t2\t12.667\t1.1259\t"));
    EXPECT_TRUE(run.out.contains("\r\nResidual\t67.5\t6\t11.25\r\n"));
    EXPECT_TRUE(run.out.contains("\r\nTotal\t161.58\t11\r\n"));
    EXPECT_FALSE(run.out.contains("Unbalanced"));

    // This overwrites the table of the first run, so it must come after that run has finished.
    // Without B the selection is one column narrower, 3 instead of 4.
    const QString one = writePermanovaTable(dir.path(), xy, {a});
    const DriveRun refused = runDriver({"--open", one, "--select", "1", "1", "3", "12", "--menu",
                                        "Multivariate > Tests > Two-way PERMANOVA", "--dump"});
    EXPECT_TRUE(refused.out.contains("Two group columns required")) << refused.out.toStdString();
}

// betadisper(dist(x), g, type = "centroid") with anova(): SS 12.0518 and
// 9.77309, F 5.549; the box plot exported as SVG with the groups' names.
TEST(PermanovaDialog, DispersionSummaryAndBoxPlot)
{
    QTemporaryDir dir;
    const std::vector<std::pair<double, double>> xy = {{1.2, 2.0}, {2.3, 3.1}, {0.8, 1.9}, {1.9, 2.7},
                                                       {4.0, 4.4}, {6.1, 5.0}, {5.2, 6.9}, {3.7, 5.5},
                                                       {2.2, 5.1}, {5.3, 6.2}, {8.1, 1.4}, {4.4, 9.0}};
    const QStringList g = {"low", "low", "low", "low", "mid", "mid", "mid", "mid", "top", "top", "top", "top"};
    const QString table = writePermanovaTable(dir.path(), xy, {g});
    const QString svg = dir.filePath("disp.svg");
    const DriveRun run = runDriver({"--open", table, "--select", "1", "1", "3", "12", "--menu",
                                    "Multivariate > Tests > Multivariate dispersion", "--set", "NEdit=99", "--click",
                                    "recomputeButton", "--set", "pairwiseCombo=3", "--dump", "--export-graph", svg});
    ASSERT_EQ(run.status, 0) << run.out.toStdString();
    // Three groups and twelve rows give df 2 and 9, so F = (12.0518 / 2) / (9.77309 / 9) = 5.549.
    EXPECT_TRUE(run.out.contains("Between groups:\t12.0518\t2\t6.02592\t5.549\t")) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains("Within groups:\t9.77309\t9\t1.0859\r\n"));
    const QStringList rows = permanovaGridRows(run.out, "pairGrid");
    ASSERT_GE(rows.size(), 4) << run.out.toStdString();
    // The empty field is low against itself, followed by mid and top. Values above 1 can't be p
    // values: this setting of the combo shows a statistic, which can be compared exactly.
    EXPECT_EQ(rows[1], "low\t\t12.01\t6.919");
    const QString picture = readFile(svg);
    // The angle brackets tie each label to the whole content of a text element, so a longer text
    // that merely contains "low" does not pass.
    for (const char *label : {">low<", ">mid<", ">top<", ">Dist. to centroid<"})
        EXPECT_TRUE(picture.contains(QLatin1String(label))) << label;
}

} // namespace permanova_test
