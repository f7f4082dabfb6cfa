// Geometry > Landmarks (2D) > Linear regression, 1 indep. driven end to end by vurn-drive.
#include "drivetest.h"

#include <gtest/gtest.h>

namespace landlinregdialog_test {

// R: summary(lm(y ~ x)), cor.test(x, y), R^2 and MSE from the traces of the
// residual and prediction cross-products, summary(manova(Y ~ x), test =
// "Wilks"), for seven specimens of two landmarks on a size.
TEST(LandlinregDialog, StatisticsAndSlopesAsRGivesThem)
{
    const char *rows[7][5] = {{"4.2", "0.10", "0.52", "1.03", "0.48"}, {"5.1", "0.05", "0.47", "0.98", "0.55"},
                              {"6.3", "0.12", "0.55", "1.07", "0.41"}, {"7.0", "-0.02", "0.44", "0.95", "0.53"},
                              {"7.7", "0.08", "0.58", "1.10", "0.46"}, {"8.9", "0.03", "0.50", "0.99", "0.51"},
                              {"9.4", "0.15", "0.49", "1.02", "0.44"}};
    QStringList args;
    for (int r = 0; r < 7; ++r)
        for (int c = 0; c < 5; ++c)
            args << "--cell" << QString::number(c + 1) << QString::number(r + 1) << rows[r][c];
    args << "--select" << "1" << "1" << "5" << "7" << "--menu"
         << "Geometry > Landmarks (2D) > Linear regression, 1 indep." << "--dump";
    const DriveRun run = runDriver(args);
    ASSERT_EQ(run.status, 0) << run.out.toStdString();
    for (const QString &part :
         {QStringLiteral("R2:\t0.01445\r\nMSE:\t0.003204\r\n"), QStringLiteral("Wilks' lambda:\t0.8361\r\n"),
          QStringLiteral("F:\t0.09799\r\ndf1:\t4\r\ndf2:\t2\r\np(regr):\t0.9731"),
          QStringLiteral("Variable\tSlope\tError\tIntercept\tError\tr\tp\r\n"),
          QStringLiteral("\t0.0019811\t0.013504\t0.059103\t0.096737\t0.065466\t0.8891\r\n"),
          QStringLiteral("\t-0.0062385\t0.011458\t0.52617\t0.082079\t-0.23658\t0.60951\r\n")})
        EXPECT_TRUE(run.out.contains(part)) << part.toStdString() << "\n" << run.out.toStdString();
}

} // namespace landlinregdialog_test
