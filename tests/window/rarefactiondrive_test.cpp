// Diversity > "Individual rarefaction" driven end to end by vurn-drive: two
// columns of counts, the "Numbers" grid and the plot exported as SVG.
#include "drivetest.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace rarefactiondrive_test {

TEST(RarefactionDialogs, NumbersAndTwoCurvesInSvg)
{
    QTemporaryDir dir;
    const QString svg = dir.filePath("rarefaction.svg");
    QStringList args;
    const QStringList a{"1", "1", "2", "3", "8", "0", "5", "12"}, b{"3", "0", "2", "1", "4", "0", "1", "1"};
    for (int r = 0; r < a.size(); ++r)
        args << "--cell" << "1" << QString::number(r + 1) << a[r] << "--cell" << "2" << QString::number(r + 1) << b[r];
    args << "--select" << "1" << "1" << "2" << "8" << "--menu" << "Diversity > Individual rarefaction" << "--set"
         << "confCombo=None" << "--dump" << "--export-graph" << svg;
    const DriveRun run = runDriver(args);
    ASSERT_EQ(run.status, 0) << run.out.toStdString();
    const QStringList rows = run.out.section("== grid TMSFMXGrid1 ==\n", 1).section("==", 0, 0).split("\r\n");
    ASSERT_GE(rows.size(), 33) << run.out.toStdString();
    EXPECT_EQ(rows[0], "Samp size\tA\tB");
    // vegan's rarefy(x, 5) of A and B.
    EXPECT_EQ(rows[5], "5\t3.32617\t3.70202") << rows[5].toStdString();
    EXPECT_EQ(rows[12], "12\t5.04757\t6") << rows[12].toStdString();
    EXPECT_EQ(rows[13], "13\t5.20723\t") << rows[13].toStdString();
    const QString picture = readFile(svg);
    EXPECT_EQ(picture.count("fill=\"none\" stroke-width"), 2) << picture.toStdString();
    EXPECT_TRUE(picture.contains(">A<") && picture.contains(">B<"));
}

} // namespace rarefactiondrive_test
