// Stratigraphy > "Ranking-Scaling" driven end to end by vurn-drive on a
// table opened from RASC files: the worked cycle of the method (three events
// in the orders abc, bca and cab), counted by hand.
#include "drivetest.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace rankingscaling_test {

namespace {

void writeFile(const QString &name, const QByteArray &bytes)
{
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

TEST(RankingScalingWindow, RascFileRankedAndScaled)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString base = dir.filePath(QStringLiteral("cycle"));
    writeFile(base + ".dic", "a\nb\nc\nLAST\n");
    writeFile(base + ".dat", "W1\n   1   2   3-999\nW2\n   2   3   1-999\nW3\n   3   1   2-999\nLAST\n");
    const QByteArray well = "x\ny\n0001.00,0002.00,0003.00,\n";
    writeFile(base + ".dep", "DECIMAL DEPTH FILE\nW1\n" + well + "W2\n" + well + "W3\n" + well + "LAST\n");

    const DriveRun run = runDriver({"--open", base + ".dic", "--select", "1", "1", "3", "3", "--menu",
                                    "Stratigraphy > Ranking-Scaling", "--click", "goButton", "--dump"});
    ASSERT_EQ(run.status, 0) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains("== grid rankingGrid ==\nPosition\tRange\tEvent\r\n3\t\ta\r\n2\t\tc\r\n1\t\tb\r\n"))
        << run.out.toStdString();
    EXPECT_TRUE(run.out.contains("== grid scalingGrid ==\nPosition\tEvent\tDistance\tCum. Dist.\tSample size\tWeight\tStdev\r\n"))
        << run.out.toStdString();
    EXPECT_TRUE(run.out.contains("Label8: 102\n")) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains("Label10: 1\n")) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains("Label6: ")) << run.out.toStdString();
}

} // namespace rankingscaling_test
