// Geometry > Landmarks (2D) > Common Allometric Component driven end to end by vurn-drive.
#include "drivetest.h"

#include <gtest/gtest.h>

namespace land2dcacdialog_test {

// R, for ten specimens (size, four landmarks) in one group with log sizes:
// the RSC eigenvalues are prcomp(X - X a a')$sdev^2 and their percentages,
// a the normalised slopes of lm(X ~ log(size)), the CAC scores the centred
// coordinates times a, and R2 the fitted over the total sum of squares.
TEST(Land2dCACDialog, TablesAsRGivesThem)
{
    const char *rows[10][9] = {
        {"4.5", "0.085", "1.037", "0.957", "1.042", "1.014", "-0.061", "-0.072", "-0.024"},
        {"5.59", "0.048", "1.009", "0.912", "1.064", "0.992", "-0.081", "-0.048", "-0.021"},
        {"5.1", "0.031", "1.022", "0.95", "1.067", "0.986", "-0.091", "-0.068", "-0.032"},
        {"2.9", "0.074", "1.005", "0.967", "1.06", "0.999", "-0.055", "-0.03", "-0.009"},
        {"3.2", "0.034", "1.025", "0.992", "1.016", "1.029", "-0.056", "-0.048", "0.028"},
        {"5.49", "0.1", "1.01", "0.95", "1.08", "1.013", "-0.071", "-0.052", "-0.004"},
        {"2.02", "0.064", "1.001", "0.983", "1.019", "1.01", "-0.059", "-0.033", "-0.011"},
        {"5.28", "0.101", "1.056", "0.924", "1.051", "1.03", "-0.123", "-0.059", "-0.019"},
        {"5.19", "0.107", "1.047", "0.944", "1.058", "1.011", "-0.052", "-0.058", "-0.023"},
        {"3.87", "0.075", "1.025", "0.955", "1.032", "1.013", "-0.077", "-0.017", "-0.0"}};
    QStringList args;
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 9; ++c)
            args << "--cell" << QString::number(c + 1) << QString::number(r + 1) << rows[r][c];
    args << "--select" << "1" << "1" << "9" << "10" << "--menu"
         << "Geometry > Landmarks (2D) > Common Allometric Component" << "--dump";
    const DriveRun run = runDriver(args);
    ASSERT_EQ(run.status, 0) << run.out.toStdString();
    const QString out = run.out;
    for (const char *part : {"RSC\tEigenvalue\t% variance\r\n1\t0.00080021\t43.502\r\n2\t0.000524264\t28.501\r\n"
                             "3\t0.000337474\t18.346\r\n4\t0.000177517\t9.6505\r\n",
                             "\tCAC\tRSC 1\tRSC 2\tRSC 3\tRSC 4\r\n",
                             // first specimen: CAC and RSC 1 scores; last specimen's CAC score
                             "\t0.007826\t0.016751\t", "\t-0.01941\t0.010628\t",
                             // x1 and x2: a and RSC 1's loadings
                             "\t0.23338\t0.80137\t", "\t-0.60599\t0.14116\t", "R2Label: 0.299347"})
        EXPECT_TRUE(out.contains(QLatin1String(part))) << part << "\n" << out.toStdString();
}

} // namespace land2dcacdialog_test
