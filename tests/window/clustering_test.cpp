// Multivariate > Clustering > "Classical" driven end to end by vurn-drive: a
// bootstrapped dendrogram exported as SVG and saved as a Nexus tree file.
#include "drivetest.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace clustering_test {

// A = 0, B = 1, C = 3 in one column: every replicate equals the data.
TEST(Clustering, BootstrappedTreeExportedAndSaved)
{
    QTemporaryDir dir;
    const QString table = dir.filePath("rows.dat"), svg = dir.filePath("tree.svg"), nexus = dir.filePath("tree.nex");
    QFile file(table);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(":\t\t\t-\t\r\n\t\t\tx\t\r\nBlack\tDot\tAlpha\t0\t\r\nBlack\tDot\tBeta\t1\t\r\nBlack\tDot\tGamma\t3\t\r\n");
    file.close();
    const DriveRun run = runDriver({"--open", table, "--select", "1", "1", "1", "3", "--menu",
                                    "Multivariate > Clustering > Classical", "--set", "bootEdit=10", "--click",
                                    "recomputeButton", "--dump", "--export-graph", svg, "--answer", nexus, "--click",
                                    "saveButton"});
    ASSERT_EQ(run.status, 0) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains("cophLabel2: 0.866")) << run.out.toStdString();
    const QString picture = readFile(svg);
    for (const char *name : {"Alpha", "Beta", "Gamma", "100"})
        EXPECT_TRUE(picture.contains(QLatin1String(name))) << name;
    EXPECT_EQ(readFile(nexus), QStringLiteral("#NEXUS\r\nbegin trees;\r\n\r\ntree VURN_cluster = [&R] "
                                              "(Gamma:2.5,(Beta:1,Alpha:1)100:1.5)100:0;\r\n\r\nend;\r\n"));
}

} // namespace clustering_test
