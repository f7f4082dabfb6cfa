// A data set as R writes it, imported and analysed end to end by vurn-drive:
// its NA cells become missing values, and multiple regression leaves out the
// rows whose dependent is missing, as R's lm does.
#include "drivetest.h"

#include <gtest/gtest.h>

namespace rdata_test {

namespace {

// R 4.2.2: write.csv(airquality)
const QString kAirquality = QStringLiteral(VURN_SOURCE_DIR "/tests/files/data/airquality.csv");

// Imports airquality as the dialog proposes, then runs multiple regression
// on the data columns given (the first the dependent).
DriveRun regression(const QString &columns)
{
    return runDriver({"--open", kAirquality, "--dump", "--click", "okButton", "--select-columns", columns, "--menu",
                      "Model > Linear > Multiple (1 dependent, n independent)", "--dump"});
}

} // namespace

// Reference: R 4.2.2, summary(lm(Ozone ~ Wind + Temp, airquality)), which
// leaves out the 37 rows without Ozone; pf() for the p of F.
TEST(RData, RegressionLeavesOutRowsWithoutTheDependent)
{
    const DriveRun run = regression(QStringLiteral("1,3,4"));
    ASSERT_EQ(run.status, 0) << run.out.toStdString();
    // 37 NA in Ozone, 7 in Solar.R.
    EXPECT_TRUE(run.out.contains("missingLabel: Cells read as missing (NA or . among numbers): 44\n")) << run.out.toStdString();
    for (const char *part : {"Dependent variable:\tOzone\r\nN:\t116\r\nRows left out:\t37 (dependent missing)\r\n"
                             "Cells filled:\t0 (column means)\r\n",
                             "Multiple R2:\t0.56871\r\nMultiple R2 adj.:\t0.56108\r\n",
                             "F:\t74.502\r\ndf1, df2:\t2, 113\r\np:\t2.3147E-21\r\n",
                             "Constant\t-71.033\t23.578\t-3.0127\t0.0031962\t\r\n", "Wind\t-3.0555\t0.66325\t-4.6068\t",
                             "Temp\t1.8402\t0.24996\t7.3618\t"})
        EXPECT_TRUE(run.out.contains(QLatin1String(part))) << part << "\n" << run.out.toStdString();
}

// Missing independents are still filled, by their mean over the rows used.
// Reference: R 4.2.2, d <- airquality[!is.na(airquality$Ozone), ];
// d$Solar.R[is.na(d$Solar.R)] <- mean(d$Solar.R, na.rm = TRUE);
// summary(lm(Ozone ~ Solar.R + Wind + Temp, d)).
TEST(RData, RegressionFillsMissingIndependents)
{
    const DriveRun run = regression(QStringLiteral("1,2,3,4"));
    ASSERT_EQ(run.status, 0) << run.out.toStdString();
    for (const char *part : {"N:\t116\r\nRows left out:\t37 (dependent missing)\r\nCells filled:\t5 (column means)\r\n",
                             "Multiple R2:\t0.5932\r\n", "F:\t54.441\r\ndf1, df2:\t3, 112\r\np:\t8.7851E-22\r\n",
                             "Solar.R\t0.060518\t0.023304\t2.5969\t"})
        EXPECT_TRUE(run.out.contains(QLatin1String(part))) << part << "\n" << run.out.toStdString();
}

} // namespace rdata_test
