// Multivariate > Ordination > Principal components driven end to end by vurn-drive.
#include "drivetest.h"

#include <gtest/gtest.h>

namespace pcadialog_test {

// R: prcomp(X, scale. = TRUE)$sdev^2; psych::cortest.bartlett and psych::KMO of cor(X).
TEST(PcaDialog, CorrelationMatrixSummaryAndSphericity)
{
    const char *rows[8][4] = {{"2.1", "3.4", "1.2", "7.7"}, {"3.5", "2.9", "2.8", "6.1"}, {"1.7", "4.4", "0.9", "8.3"},
                              {"4.2", "2.2", "3.9", "5.0"}, {"3.3", "3.7", "2.5", "6.9"}, {"5.1", "1.8", "4.4", "4.2"},
                              {"2.8", "3.1", "1.9", "7.4"}, {"4.6", "2.6", "3.1", "5.5"}};
    QStringList args;
    // The array counts from 0 but --cell from 1, so rows[0][3], 7.7, goes to column 4 of row 1.
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 4; ++c)
            args << "--cell" << QString::number(c + 1) << QString::number(r + 1) << rows[r][c];
    // The matrix is chosen before the Recompute click and the dump comes last, so the text shows
    // the correlation results.
    args << "--select" << "1" << "1" << "4" << "8" << "--menu" << "Multivariate > Ordination > Principal components (PCA)"
         << "--set" << "matrixCombo=Correlation" << "--click" << "recomputeButton" << "--dump";
    const DriveRun run = runDriver(args);
    ASSERT_EQ(run.status, 0) << run.out.toStdString();
    // With four standardized variables the eigenvalues sum to 4, so the first one's share is 3.826
    // / 4 = 95.65 %. The sphericity test has 4 * 3 / 2 = 6 degrees of freedom, one per pair of
    // variables.
    for (const char *part : {"PC\tEigenvalue\t% variance\r\n1\t3.826\t95.65\r\n2\t0.124539\t3.1135\r\n",
                             "3\t0.0388022\t0.97006\r\n4\t0.0106546\t0.26637\r\n",
                             "chi2:\t41.24\r\ndf:\t6\r\np (spherical):\t2.5972E-07\r\n",
                             "KMO:\t0.81888 (\"excellent\")"})
        EXPECT_TRUE(run.out.contains(QLatin1String(part))) << part << "\n" << run.out.toStdString();
}

} // namespace pcadialog_test
