// Timeseries > Correlation > Cross correlation and Timeseries > Runs test
// driven end to end by vurn-drive.
#include "drivetest.h"

#include <gtest/gtest.h>

namespace seriescorrelation_test {

namespace {

void expectparts(const DriveRun &run, const QStringList &parts)
{
    const QString out = QString(run.out).replace("\r\n", "\n");
    for (const QString &part : parts)
        EXPECT_TRUE(out.contains(part)) << part.toStdString() << "\n" << out.toStdString();
}

QStringList twocolumns(const QStringList &first, const QStringList &second)
{
    QStringList args;
    for (int r = 0; r < first.size(); ++r)
        args << "--cell" << "1" << QString::number(r + 1) << first[r] << "--cell" << "2" << QString::number(r + 1)
             << second[r];
    return args;
}

} // namespace

// Eleven lags of two columns of ten values; r and p as scipy.stats.pearsonr
// on the pairs (x1[t + L], x2[t]).
TEST(SeriesCorrelation, CrossCorrelationOfTenValues)
{
    QStringList args = twocolumns({"1.2", "3.4", "2.8", "5.1", "4.4", "6.9", "5.2", "7.7", "6.1", "8.3"},
                                  {"2.0", "2.9", "4.1", "3.3", "5.8", "4.9", "7.2", "6.4", "8.8", "7.1"});
    args << "--select" << "1" << "1" << "2" << "10" << "--menu" << "Timeseries > Correlation > Cross correlation"
         << "--dump";
    const DriveRun run = runDriver(args);
    ASSERT_EQ(run.status, 0) << run.out.toStdString();
    expectparts(run, {" leads\n", "Lag\tCorrelation\tp\n", "\n-5\t0.95396\t0.011776\n", "\n-1\t0.97743\t5.5647E-06\n",
                      "\n0\t0.70446\t0.022935\n", "\n1\t0.95563\t5.7986E-05\n", "\n5\t0.69322\t0.19431\n"});
    EXPECT_FALSE(run.out.contains("\n6\t")) << "lags -5 .. 5 only";
}

// The Part's binary example: 0, 1 alternating.
TEST(SeriesCorrelation, RunsTestOfBinaryColumn)
{
    QStringList args = valuecolumn({"0", "1", "0", "1", "0", "1", "0", "1", "0", "1"});
    args << "--select" << "1" << "1" << "1" << "10" << "--menu" << "Timeseries > Runs test" << "--dump";
    const DriveRun run = runDriver(args);
    ASSERT_EQ(run.status, 0) << run.out.toStdString();
    expectparts(run, {"N1:\t5\n", "N2:\t5\n", "Runs:\t10\n", "Expected runs:\t6\n", "Z\t2.6833\n",
                      "p(random):\t0.0072904\n", "Monte Carlo p:\t"});
}

} // namespace seriescorrelation_test
