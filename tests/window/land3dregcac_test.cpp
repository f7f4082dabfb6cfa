// Geometry > Landmarks (3D) > "Linear regression, 1 indep." and "Common
// Allometric Component" driven end to end by vurn-drive.
#include "drivetest.h"

#include <gtest/gtest.h>

namespace land3dregcac_test {

namespace {

QStringList tablecells(const std::vector<std::vector<const char *>> &rows)
{
    QStringList args;
    for (size_t r = 0; r < rows.size(); ++r)
        for (size_t c = 0; c < rows[r].size(); ++c)
            args << "--cell" << QString::number(c + 1) << QString::number(r + 1) << rows[r][c];
    return args;
}

} // namespace

// R: summary(lm(y ~ x)), cor.test(x, y), the traces of the residual and
// fitted cross-products, summary(manova(Y ~ x), test = "Wilks").
TEST(Land3dRegression, StatisticsAndSlopesAsRGivesThem)
{
    QStringList args = tablecells({{"11.2", "0.178", "0.060", "1.113", "0.921", "-0.035", "0.346"},
                                   {"16.9", "0.188", "0.052", "1.057", "0.957", "0.035", "0.298"},
                                   {"11.7", "0.151", "0.018", "1.079", "0.960", "0.002", "0.331"},
                                   {"10.4", "0.147", "0.100", "1.073", "0.965", "0.045", "0.377"},
                                   {"16.1", "0.146", "0.059", "1.047", "0.952", "0.047", "0.345"},
                                   {"12.7", "0.160", "0.103", "1.092", "0.960", "0.071", "0.368"},
                                   {"10.7", "0.087", "0.061", "1.059", "0.926", "-0.050", "0.354"},
                                   {"15.2", "0.134", "0.017", "1.116", "0.973", "0.044", "0.352"},
                                   {"17.9", "0.110", "0.005", "1.125", "0.981", "0.014", "0.317"}});
    args << "--select" << "1" << "1" << "7" << "9" << "--menu"
         << "Geometry > Landmarks (3D) > Linear regression, 1 indep." << "--dump";
    const DriveRun run = runDriver(args);
    ASSERT_EQ(run.status, 0) << run.out.toStdString();
    for (const QString part :
         {QStringLiteral("R2:\t0.1798\r\nMSE:\t0.0008809\r\n"), QStringLiteral("Wilks\u00b4 lambda:\t0.06831\r\n"),
          QStringLiteral("F:\t4.546\r\ndf1:\t6\r\ndf2:\t2\r\np(regr):\t0.1913"),
          QStringLiteral("\t-0.005799\t0.0023489\t0.42223\t0.032684\t-0.68223\t0.042908\r\n")})
        EXPECT_TRUE(run.out.contains(part)) << part.toStdString() << "\n" << run.out.toStdString();
}

// R, twelve specimens of three landmarks on log sizes: the RSC eigenvalues
// are prcomp(X - X a a')$sdev^2, a the normalised X's.
TEST(Land3dCAC, SummaryAsRGivesIt)
{
    QStringList args =
        tablecells({{"5.96", "0.028", "-0.052", "0.013", "0.988", "0.023", "0.017", "-0.012", "1.008", "-0.051"},
                    {"2.91", "0.035", "-0.053", "0.022", "1.017", "0.028", "0.021", "-0.012", "1.020", "-0.026"},
                    {"3.02", "-0.021", "-0.012", "-0.031", "0.993", "0.018", "0.038", "0.022", "1.037", "-0.054"},
                    {"5.07", "-0.018", "-0.028", "-0.001", "0.992", "0.014", "0.000", "-0.046", "0.974", "-0.001"},
                    {"4.48", "0.030", "-0.013", "0.018", "0.965", "0.013", "-0.002", "-0.014", "0.997", "-0.045"},
                    {"3.02", "0.010", "-0.042", "0.004", "1.016", "0.016", "0.010", "-0.010", "1.010", "-0.001"},
                    {"2.49", "0.006", "-0.007", "0.042", "1.026", "0.033", "0.026", "-0.010", "1.041", "-0.028"},
                    {"4.32", "0.006", "-0.045", "0.023", "1.003", "0.014", "-0.009", "0.013", "0.994", "-0.037"},
                    {"2.40", "-0.003", "0.010", "0.023", "0.966", "0.049", "-0.023", "-0.001", "0.984", "-0.013"},
                    {"4.50", "0.024", "-0.065", "0.006", "0.986", "0.077", "-0.014", "-0.005", "0.997", "-0.024"},
                    {"2.93", "0.020", "-0.014", "-0.016", "0.966", "0.048", "-0.013", "0.026", "1.002", "-0.057"},
                    {"3.00", "0.024", "-0.012", "0.035", "0.987", "0.053", "-0.019", "0.014", "1.010", "-0.009"}});
    args << "--select" << "1" << "1" << "10" << "12" << "--menu"
         << "Geometry > Landmarks (3D) > Common Allometric Component" << "--dump";
    const DriveRun run = runDriver(args);
    ASSERT_EQ(run.status, 0) << run.out.toStdString();
    for (const char *part : {"RSC\tEigenvalue\t% variance\r\n1\t0.00102731\t40.764\r\n2\t0.000827929\t32.853\r\n"
                             "3\t0.000664883\t26.383\r\n",
                             "\tCAC\tRSC 1\tRSC 2\tRSC 3\r\n", "R2Label: 0.107435"})
        EXPECT_TRUE(run.out.contains(QLatin1String(part))) << part << "\n" << run.out.toStdString();
}

} // namespace land3dregcac_test
