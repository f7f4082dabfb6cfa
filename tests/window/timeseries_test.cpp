// Timeseries > Spectral analysis driven end to end by vurn-drive.
#include "drivetest.h"

#include <gtest/gtest.h>

namespace timeseries_test {

namespace {

void expectparts(const DriveRun &run, const QStringList &parts)
{
    const QString out = QString(run.out).replace("\r\n", "\n");
    for (const QString &part : parts)
        EXPECT_TRUE(out.contains(part)) << part.toStdString() << "\n" << out.toStdString();
}

} // namespace

// scipy.signal.lombscargle of the detrended values over their sample
// variance at k / 72, k = 1 .. 41; the peak at k = 27.
TEST(Timeseries, LombPeriodogramOfTenValues)
{
    QStringList args = valuecolumn({"3", "1", "4", "1", "5", "9", "2", "6", "5", "3"});
    args << "--select" << "1" << "1" << "1" << "10" << "--menu" << "Timeseries > Spectral analysis > Simple periodogram"
         << "--dump";
    const DriveRun run = runDriver(args);
    ASSERT_EQ(run.status, 0) << run.out.toStdString();
    expectparts(run, {"fLabel: 0.375\n", "powLabel: 3.113\n", "pLabel: 0.5974\n", "Label001: 7.601\n",
                      "Label005: 5.967\n", "Frequency\tPower\n", "\n0.013889\t0.00043386\n", "\n0.125\t0.98781\n",
                      "\n0.375\t3.1129\n", "\n0.5\t0.0012203\n", "\n0.56944\t1.1192\n"});
    EXPECT_FALSE(run.out.contains("\n0.58333\t")) << "41 rows only";
}

} // namespace timeseries_test
