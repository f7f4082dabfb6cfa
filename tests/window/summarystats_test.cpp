// Univariate > Summary statistics driven end to end by vurn-drive.
#include "drivetest.h"

#include <gtest/gtest.h>

namespace summarystats_test {

TEST(SummaryStatistics, GridOfAColumnAndARefusedBootstrapN)
{
    QStringList args;
    const QStringList values{"2.1", "3.5", "0.8", "4.4", "2.9", "5.6", "1.7", "3.3", "12.0"};
    for (int r = 0; r < values.size(); ++r)
        args << "--cell" << "1" << QString::number(r + 1) << values[r];
    args << "--select" << "1" << "1" << "1" << "9" << "--menu" << "Univariate > Summary statistics" << "--dump"
         << "--set" << "bootnEdit=abc" << "--set" << "bootCheck=1" << "--dump";
    const DriveRun run = runDriver(args);
    ASSERT_EQ(run.status, 0) << run.out.toStdString();
    const QStringList dumps = run.out.split("== messages ==\n");
    ASSERT_EQ(dumps.size(), 3) << run.out.toStdString();
    // The worked example of the manual page (R: quantile type 6).
    const QString grid = "== grid univarGrid ==\n"
                         "\tAll\r\nN\t9\r\nMin\t0.8\r\nMax\t12\r\nSum\t36.3\r\nMean\t4.033333\r\n"
                         "Std. error\t1.104285\r\nVariance\t10.975\r\nStand. dev\t3.312854\r\nMedian\t3.3\r\n"
                         "25 prcntil\t1.9\r\n75 prcntil\t5\r\nSkewness\t2.005854\r\nKurtosis\t4.744324\r\n"
                         "Geom. mean\t3.123329\r\nCoeff. var\t82.13687\r\n";
    EXPECT_TRUE(dumps[1].startsWith(grid)) << dumps[1].toStdString();
    EXPECT_TRUE(dumps[1].contains("Label2: Bootstrap N:\n")) << dumps[1].toStdString();
    EXPECT_TRUE(dumps[2].startsWith("Error: 'abc' is not a valid integer value\n" + grid)) << dumps[2].toStdString();
}

// A small value beside values near +-1e308 that cancel: by hand the sum 5
// and the mean 1 (R's sum of the unsorted values), the variance beyond the
// doubles; the histogram and the box plot of the same values span more than
// an axis holds and say so rather than showing an empty window.
TEST(SummaryStatistics, ValuesNearTheLargestDouble)
{
    QStringList args = valuecolumn({"1e308", "-1e308", "1e308", "-1e308", "5"});
    args << "--select" << "1" << "1" << "1" << "5" << "--menu" << "Univariate > Summary statistics" << "--dump"
         << "--menu" << "Plot > Histogram" << "--dump" << "--menu" << "Plot > Barchart/Boxplot" << "--dump";
    const DriveRun run = runDriver(args);
    ASSERT_EQ(run.status, 0) << run.out.toStdString();
    for (const char *row : {"\r\nSum\t5\r\nMean\t1\r\n", "\r\nVariance\tNA\r\n", "\r\nMedian\t5\r\n"})
        EXPECT_TRUE(run.out.contains(QLatin1String(row))) << row << "\n" << run.out.toStdString();
    EXPECT_EQ(run.out.count("== messages ==\nError: Values too far apart to plot\n"), 2) << run.out.toStdString();
}

} // namespace summarystats_test
