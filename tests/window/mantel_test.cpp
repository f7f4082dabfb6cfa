// Multivariate > Tests > Mantel test driven end to end by vurn-drive: two
// blocks of two columns stacked in one table, marked by a group column.
#include "drivetest.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace mantel_test {

namespace mantel {

const char *const MantelMenu = "Multivariate > Tests > Mantel test";

// rows (x, y) with their block names.
QString writeBlocks(const QString &dir, const std::vector<std::pair<double, double>> &rows, const QStringList &blocks)
{
    QList<QStringList> cells;
    // QStringList::value gives an empty string past the end, so a block list shorter than the rows
    // leaves blank group cells instead of failing.
    for (size_t i = 0; i < rows.size(); ++i)
        cells.append({QString::number(rows[i].first), QString::number(rows[i].second), blocks.value(int(i))});
    return writeColumnsTable(dir, {"x", "y"}, cells);
}

// The first eight points form block a and the last eight block b. The refusal cases take a prefix,
// so they can use at most 16 rows.
const std::vector<std::pair<double, double>> SixteenRows = {{1, 2}, {2, 3}, {4, 4}, {6, 5}, {1, 1}, {7, 8}, {3, 2}, {9, 7},
                                                            {2, 1}, {3, 3}, {5, 2}, {4, 6}, {1, 1}, {8, 7}, {2, 4}, {9, 9}};

// R: vegan's mantel(dist(x1), dist(x2))$statistic of the two blocks.
TEST(MantelDialog, StackedBlocksComputeOnDemand)
{
    QTemporaryDir dir;
    QStringList blocks;
    for (int i = 0; i < 16; ++i)
        blocks << (i < 8 ? QStringLiteral("a") : QStringLiteral("b"));
    const QString table = writeBlocks(dir.path(), SixteenRows, blocks);
    // The selection spans columns 1 to 3, so the group column goes in with x and y. NEdit is set
    // before the click so that the computation runs with 99 permutations.
    const DriveRun run = runDriver({"--open", table, "--select", "1", "1", "3", "16", "--menu", MantelMenu, "--set",
                                    "NEdit=99", "--click", "recomputeButton", "--dump"});
    ASSERT_EQ(run.status, 0) << run.out.toStdString();
    // The closing line break pins the whole value: 990 or 0.94331 would not match.
    EXPECT_TRUE(run.out.contains("Permutation N:\t99\r\n")) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains("Correlation R:\t0.9433\r\n")) << run.out.toStdString();
    // Only the label is checked, since p comes from random permutations.
    EXPECT_TRUE(run.out.contains("p (uncorr; onetailed):\t")) << run.out.toStdString();
}

// The refusals of the selection, and a block without variance.
TEST(MantelDialog, RefusesSelectionsAndFlatBlocks)
{
    QTemporaryDir dir;
    struct Case {
        int rows;
        QStringList blocks;
        const char *message;
    };
    // Each case isolates one rule. The five rows are also split unevenly, 3 and 2, yet the row
    // count is what gets reported; four groups of two are equal in size, so only their number is
    // wrong; 4, 4 and 3 rows make an allowed three groups of unequal size.
    const Case cases[] = {
        {5, {"a", "a", "a", "b", "b"}, "At least 6 rows required"},
        {8, {"a", "a", "b", "b", "c", "c", "d", "d"}, "Two or three groups required"},
        {11, {"a", "a", "a", "a", "b", "b", "b", "b", "c", "c", "c"}, "The groups must have equal numbers of rows"},
    };
    for (const Case &c : cases) {
        const std::vector<std::pair<double, double>> rows(SixteenRows.begin(), SixteenRows.begin() + c.rows);
        const QString table = writeBlocks(dir.path(), rows, c.blocks);
        // No button is clicked here: the refusal must come from the menu command itself.
        const DriveRun run = runDriver({"--open", table, "--select", "1", "1", "3", QString::number(c.rows), "--menu",
                                        MantelMenu, "--dump"});
        EXPECT_TRUE(run.out.contains(QLatin1String(c.message))) << run.out.toStdString();
    }
    std::vector<std::pair<double, double>> flat = SixteenRows;
    // Block b becomes eight copies of (5, 5), so all its pairwise distances are 0 and a
    // correlation would divide by zero. Block a keeps its spread, which is why the message names
    // matrix 2.
    for (int i = 8; i < 16; ++i)
        flat[i] = {5, 5};
    QStringList blocks;
    for (int i = 0; i < 16; ++i)
        blocks << (i < 8 ? QStringLiteral("a") : QStringLiteral("b"));
    const DriveRun run = runDriver({"--open", writeBlocks(dir.path(), flat, blocks), "--select", "1", "1", "3", "16",
                                    "--menu", MantelMenu, "--click", "recomputeButton", "--dump"});
    EXPECT_TRUE(run.out.contains("Zero variance in distance matrix 2")) << run.out.toStdString();
    EXPECT_FALSE(run.out.contains("Correlation R")) << run.out.toStdString();
}

} // namespace mantel

} // namespace mantel_test
