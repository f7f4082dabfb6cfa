// Stratigraphy > "Constrained optimization" driven end to end by vurn-drive:
// a two-section table opened, run, and its composite ranges shown.
#include "drivetest.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace conopdrive_test {

TEST(ConopWindow, TwoSectionsGiveEveryTaxonsPositions)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ranges.dat"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Both sections keep t1 below t2, overlapping: the sequence of least
    // penalty is their common order, at penalty 0.
    file.write(":\t\t\t-\t-\t-\t-\t\r\n"
               "\t\t\tt1\tt1 LAD\tt2\tt2 LAD\t\r\n"
               "Black\tDot\tNorth\t1\t3\t2\t5\t\r\n"
               "Black\tDot\tSouth\t2\t6\t4\t8\t\r\n");
    file.close();
    const DriveRun run = runDriver({"--open", path, "--select", "1", "1", "4", "2", "--menu",
                                    "Stratigraphy > Constrained optimization", "--click", "goButton", "--dump"});
    ASSERT_EQ(run.status, 0) << run.out.toStdString();
    EXPECT_FALSE(run.out.contains("Error:")) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains("== grid rangeGrid ==\nTaxon\tFAD\tLAD\r\nt1\t1\t3\r\nt2\t2\t4\r\n"))
        << run.out.toStdString();
    EXPECT_TRUE(run.out.contains("penaltyLabel: 0   \n")) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains("tempLabel: 8.738")) << run.out.toStdString();
}

} // namespace conopdrive_test
