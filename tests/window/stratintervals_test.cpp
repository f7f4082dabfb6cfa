// Stratigraphy > "Range confidence interval" and "Radiocarbon calibration"
// driven end to end by vurn-drive. Expected figures: the worked example of
// the parametric intervals, and the numpy transcription of the calibration
// on IntCal20 (see tests/strat).
#include "drivetest.h"

#include <gtest/gtest.h>

namespace stratintervals_test {

TEST(StratIntervalsWindow, RangeConfidenceFromTheInitialEntries)
{
    const DriveRun run = runDriver({"--menu", "Stratigraphy > Range confidence interval", "--click", "computeButton",
                                    "--dump"});
    ASSERT_EQ(run.status, 0) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains("80% conf: (-0.49535, 0)")) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains("99% conf: (-2.707, 3.707)")) << run.out.toStdString();
}

TEST(StratIntervalsWindow, RadiocarbonCalibrationOfTwoSamples)
{
    const DriveRun run = runDriver({"--cell", "1", "1", "3000", "--cell", "2", "1", "30", "--cell", "1", "2", "7500",
                                    "--cell", "2", "2", "60", "--select", "1", "1", "2", "2", "--menu",
                                    "Stratigraphy > Radiocarbon calibration", "--dump"});
    ASSERT_EQ(run.status, 0) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains("== grid TMSFMXGrid1 ==\n\t14C age\tcal age, mode\tcal age, median\t95% CI low\t95% CI hi\r\n"
                                 "1\t3000\t3205\t3188\t3078\t3321\r\n"
                                 "2\t7500\t8344\t8304\t8189\t8398\r\n"))
        << run.out.toStdString();
}

} // namespace stratintervals_test
