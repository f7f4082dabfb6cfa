// Multivariate > Ordination > "Principal coordinates (PCoA)" and "Non-metric
// MDS" driven end to end by vurn-drive.
#include "drivetest.h"

#include <gtest/gtest.h>

namespace distanceordination_test {

namespace {

// Returns the steps that type in the table and then select it, in that order, so callers append
// their menu choice straight after.
QStringList eightRows()
{
    const char *rows[8][4] = {{"2.1", "3.4", "1.2", "7.7"}, {"3.5", "2.9", "2.8", "6.1"}, {"1.7", "4.4", "0.9", "8.3"},
                              {"4.2", "2.2", "3.9", "5.0"}, {"3.3", "3.7", "2.5", "6.9"}, {"5.1", "1.8", "4.4", "4.2"},
                              {"2.8", "3.1", "1.9", "7.4"}, {"4.6", "2.6", "3.1", "5.5"}};
    QStringList args;
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 4; ++c)
            args << "--cell" << QString::number(c + 1) << QString::number(r + 1) << rows[r][c];
    // Columns 1 to 4 and rows 1 to 8; these limits must follow the size of the array above.
    return args << "--select" << "1" << "1" << "4" << "8";
}

} // namespace

// R: cmdscale(dist(X), eig = TRUE)$eig with their percentages of the sum.
TEST(DistanceOrdination, PrincipalCoordinatesSummary)
{
    const DriveRun run =
        runDriver(eightRows() << "--menu" << "Multivariate > Ordination > Principal coordinates (PCoA)" << "--dump");
    ASSERT_EQ(run.status, 0) << run.out.toStdString();
    // The eigenvalues sum to 39.615, so the first axis has 38.366 / 39.615 = 96.847 percent. Eight
    // points in four variables have at most four axes with Euclidean distances, which is why the
    // list ends there.
    EXPECT_TRUE(run.out.contains(QLatin1String("Axis\tEigenvalue\tPercent\r\n1\t38.366\t96.847\r\n2\t0.7245\t1.8289\r\n"
                                               "3\t0.39317\t0.99249\r\n4\t0.13122\t0.33123\r\n")))
        << run.out.toStdString();
}

TEST(DistanceOrdination, NmdsShowsStressAndAxisFits)
{
    const DriveRun run = runDriver(eightRows() << "--menu" << "Multivariate > Ordination > Non-metric MDS" << "--click"
                                               << "recomputeButton" << "--dump");
    ASSERT_EQ(run.status, 0) << run.out.toStdString();
    // Only the labels are required, so the stress and the fits may take different values without
    // failing the test.
    for (const char *label : {"stressLabel: ", "R2Label1: ", "R2Label2: "})
        EXPECT_TRUE(run.out.contains(QLatin1String(label))) << label << "\n" << run.out.toStdString();
}

TEST(DistanceOrdination, UmapShowsItsScores)
{
    // The radio button has to be set before the click, so that the recomputation uses it.
    const DriveRun run = runDriver(eightRows() << "--menu" << "Multivariate > Ordination > Nonlinear (UMAP)" << "--set"
                                               << "umapRadio=1" << "--click" << "recomputeButton" << "--dump");
    ASSERT_EQ(run.status, 0) << run.out.toStdString();
    // The column heading shows that a table of two coordinates was produced; the scores themselves
    // are not compared.
    EXPECT_TRUE(run.out.contains(QLatin1String("\tCoord 1\tCoord 2\r\n"))) << run.out.toStdString();
}

} // namespace distanceordination_test
