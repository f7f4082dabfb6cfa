// The smoothing dialogs of the Model and Timeseries menus driven end to end
// by vurn-drive.
#include "drivetest.h"
#include "testsupport.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace smoothingdialogs_test {

namespace {

// --cell steps for a column of values from data cell (1, 1), and x = 1..n
// beside it when paired.
QStringList series(std::initializer_list<const char *> values, bool paired)
{
    QStringList args;
    int r = 1;
    for (const char *v : values) {
        if (paired)
            args << "--cell" << "1" << QString::number(r) << QString::number(r);
        args << "--cell" << (paired ? "2" : "1") << QString::number(r++) << v;
    }
    return args;
}

const std::initializer_list<const char *> ys = {"2.1", "3.9", "6.2", "7.8", "12.5", "11.9", "14.2", "15.8", "18.3", "25.0"};

} // namespace

// R: lowess(1:10, y, f = 0.5, iter = 2, delta = 0).
TEST(SmoothingDialogs, LoessAgreesWithR)
{
    QStringList args = series(ys, true);
    args << "--select" << "1" << "1" << "2" << "10" << "--menu" << "Model > LOESS smoothing" << "--set"
         << "smoothEdit=0.5" << "--click" << "computeButton" << "--dump";
    const DriveRun run = runDriver(args);
    ASSERT_EQ(run.status, 0) << run.out.toStdString();
    // R's 2.0517768161611145, 8.5639914928314766 and 24.2919552633508573 to a
    // ten-thousandth of the spread of y (22.9): 5 significant digits.
    for (const char *value : {"2.0518", "8.564", "24.292"})
        EXPECT_TRUE(run.out.contains(QStringLiteral("\t%1\t").arg(QLatin1String(value))))
            << value << "\n" << run.out.toStdString();
}

// scipy.signal.savgol_coeffs(3, 2) is the identity: with the odd window of
// 3 points order 2 returns the series.
TEST(SmoothingDialogs, SimpleSmoothersSavitzkyGolay)
{
    QStringList args = series(ys, false);
    args << "--select" << "1" << "1" << "1" << "10" << "--menu" << "Timeseries > Simple smoothers" << "--set"
         << "filtertypeCombo=Savitzky-Golay 2" << "--dump";
    const DriveRun run = runDriver(args);
    ASSERT_EQ(run.status, 0) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains("\r\n12.5\r\n11.9\r\n")) << run.out.toStdString();
}

TEST(SmoothingDialogs, SplineOptimizedInTheBackground)
{
    QStringList args = series(ys, true);
    args << "--select" << "1" << "1" << "2" << "10" << "--menu" << "Model > Smoothing spline" << "--click"
         << "crossvalButton" << "--dump";
    const DriveRun run = runDriver(args);
    ASSERT_EQ(run.status, 0) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains("\tx\ty\tys\ts(y)\ty-ys\tchi^2\tprob\ts(y)@p=.5\r\n")) << run.out.toStdString();
}

TEST(SmoothingDialogs, FirFilterDefaultDesign)
{
    QStringList args = series(ys, false);
    args << "--select" << "1" << "1" << "1" << "10" << "--menu" << "Timeseries > FIR filter" << "--set"
         << "plotCombo=Impulse response" << "--dump";
    const DriveRun run = runDriver(args);
    ASSERT_EQ(run.status, 0) << run.out.toStdString();
    // scipy.signal.remez(67, [0, 0.1, 0.12, 0.5], [1, 0], weight = [1, 5], fs = 1)
    EXPECT_TRUE(run.out.contains(QRegularExpression("\\r\\n34\\t0\\.2168\\d\\r\\n"))) << run.out.toStdString();
}

} // namespace smoothingdialogs_test
