// Stratigraphy > "Unitary Associations" end to end by vurn-drive: four
// sections of one co-occurring pair each above a common taxon, so that the
// pairs close one Z4 cycle; the run fills the Z4, statistics and
// correlation pages.
#include "drivetest.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace unitaryresultviews_test {

TEST(UnitaryViewsWindow, AZ4CycleShowsOnItsPages)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("pairs.dat"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(":\t\t\tGroup\t-\t-\t-\t-\t-\t\r\n"
               "\t\t\tSection\tA\tB\tC\tD\tE\t\r\n"
               "Black\tDot\ta1\tS1\t1\t1\t0\t0\t0\t\r\n"
               "Black\tDot\te1\tS1\t0\t0\t0\t0\t1\t\r\n"
               "Black\tDot\tb2\tS2\t0\t1\t1\t0\t0\t\r\n"
               "Black\tDot\te2\tS2\t0\t0\t0\t0\t1\t\r\n"
               "Black\tDot\tc3\tS3\t0\t0\t1\t1\t0\t\r\n"
               "Black\tDot\te3\tS3\t0\t0\t0\t0\t1\t\r\n"
               "Black\tDot\td4\tS4\t1\t0\t0\t1\t0\t\r\n"
               "Black\tDot\te4\tS4\t0\t0\t0\t0\t1\t\r\n");
    file.close();
    const DriveRun run = runDriver({"--open", path, "--select", "1", "1", "6", "8", "--menu",
                                    "Stratigraphy > Unitary Associations", "--click", "goButton", "--dump"});
    ASSERT_EQ(run.status, 0) << run.out.toStdString();
    // The four pairs lie only above E: no order among them.
    EXPECT_EQ(run.out.count("Error:"), 1) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains("Error: Some cliques left unconnected - compositing of sections recommended\n"));
    const char *shown[] = {"z4Label: 1\n", "z4satLabel: 0.3333\n", "== grid Z4Grid ==\nA\tB\tC\tD\r\n",
                           "== grid statsGrid ==\nClique\tZ\tZfrac\tD\tDfrac\tV\tVfrac\tC\tCfrac\r\n",
                           "== grid corrGrid ==\nSection\tLevel\tFirst UA\tLast UA\r\nS1\ta1\t"};
    for (const char *text : shown)
        EXPECT_TRUE(run.out.contains(text)) << text << run.out.toStdString();
}

} // namespace unitaryresultviews_test
