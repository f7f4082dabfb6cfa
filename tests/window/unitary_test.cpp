// Stratigraphy > "Unitary Associations" driven end to end by vurn-drive: a
// two-section table opened, run, and its cliques shown.
#include "drivetest.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace unitary_test {

TEST(UnitaryWindow, TwoSectionsGiveTheirCliques)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sections.dat"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(":\t\t\tGroup\t-\t-\t-\t-\t\r\n"
               "\t\t\tSection\tA\tB\tC\tD\t\r\n"
               "Black\tDot\tN1\tNorth\t1\t1\t0\t0\t\r\n"
               "Black\tDot\tN2\tNorth\t0\t1\t1\t0\t\r\n"
               "Black\tDot\tN3\tNorth\t0\t0\t1\t1\t\r\n"
               "Black\tDot\tS1\tSouth\t1\t0\t0\t0\t\r\n"
               "Black\tDot\tS2\tSouth\t0\t1\t1\t0\t\r\n"
               "Black\tDot\tS3\tSouth\t0\t0\t0\t1\t\r\n");
    file.close();
    const DriveRun run = runDriver({"--open", path, "--select", "1", "1", "5", "6", "--menu",
                                    "Stratigraphy > Unitary Associations", "--click", "goButton", "--dump"});
    ASSERT_EQ(run.status, 0) << run.out.toStdString();
    EXPECT_FALSE(run.out.contains("Error:")) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains("reshorLabel: 3\n")) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains("maxcliqLabel: 3\n")) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains("== grid maxcliqGrid ==\n\t\tA\tB\tC\tD\r\n"
                                 "3\tS2\t0\t1\t1\t0\r\n"
                                 "2\tN3\t0\t0\t1\t1\r\n"
                                 "1\tN1\t1\t1\t0\t0\r\n"))
        << run.out.toStdString();
}

} // namespace unitary_test
