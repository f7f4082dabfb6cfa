// Geometry > Landmarks (2D) > PCA (relative warps) driven end to end by vurn-drive.
#include "drivetest.h"

#include <gtest/gtest.h>

namespace landpcadialog_test {

// R: prcomp(X)$sdev^2, its percentages, x[, 1] and rotation[, 1] after the
// column-sum sign rule, for four specimens of two landmarks; a refused
// bootstrap count keeps the tables.
TEST(LandpcaDialog, TablesAsPrcompGivesThem)
{
    const char *rows[4][4] = {{"0", "1", "1", "0"}, {"0.2", "0.9", "1.1", "0.1"}, {"-0.1", "1.2", "0.8", "-0.2"},
                              {"0.1", "1", "1.2", "0"}};
    QStringList args;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            args << "--cell" << QString::number(c + 1) << QString::number(r + 1) << rows[r][c];
    args << "--select" << "1" << "1" << "4" << "4" << "--menu" << "Geometry > Landmarks (2D) > PCA (relative warps)"
         << "--dump" << "--set" << "bootEdit=abc" << "--click" << "recomputeButton" << "--dump";
    const DriveRun run = runDriver(args);
    ASSERT_EQ(run.status, 0) << run.out.toStdString();
    const QString out = run.out;
    for (const char *part : {"PC\tEigenvalue\t% variance\r\n1\t0.0699302\t90.233\r\n2\t0.00597395\t7.7083\r\n"
                             "3\t0.00159581\t2.0591\r\n",
                             "\t-0.015438\t-0.027433\t-0.058173\r\n", "\t-0.36583\t-0.0026395\t0.023122\r\n",
                             "\t0.46556\t-0.2436\t0.85083\r\n", "\t0.4582\t-0.39667\t-0.36429\r\n"})
        EXPECT_EQ(out.count(QLatin1String(part)), 2) << part << "\n" << out.toStdString();
    EXPECT_TRUE(out.contains(QLatin1String("'abc' is not a valid integer value"))) << out.toStdString();
}

} // namespace landpcadialog_test
