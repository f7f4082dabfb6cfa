// Geometry > Elliptic Fourier (2D outlines) driven end to end by vurn-drive.
#include "drivetest.h"

#include <gtest/gtest.h>

namespace efadialogs_test {

QStringList cells(const std::vector<std::vector<const char *>> &rows)
{
    // The outer index is the table row and the inner one the column, the reverse of the order in a
    // --cell step, which wants the column first. Rows may differ in length.
    QStringList args;
    for (size_t r = 0; r < rows.size(); ++r)
        for (size_t c = 0; c < rows[r].size(); ++c)
            args << "--cell" << QString::number(c + 1) << QString::number(r + 1) << rows[r][c];
    return args;
}

// The square (3, 0), (0, 3), (-3, 0), (0, -3) with three points a side:
// Size 24/pi^2 and the triangle-wave series a1 = d1 = 1, a3 = 1/9, d3 = -1/9.
TEST(EfaDialogs, CoefficientsOfTheSquare)
{
    // Twelve points lie in one row as x, y pairs, which makes 24 columns. Going round the square
    // at even spacing, x and y are triangle waves of height 3.
    QStringList args = cells({{"3", "0", "2", "1", "1", "2", "0", "3", "-1", "2", "-2", "1", "-3", "0", "-2", "-1",
                               "-1", "-2", "0", "-3", "1", "-2", "2", "-1"}});
    args << "--select" << "1" << "1" << "24" << "1" << "--menu" << "Geometry > Elliptic Fourier (2D outlines) > EFA coefficients"
         << "--dump";
    const DriveRun run = runDriver(args);
    ASSERT_EQ(run.status, 0) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains(QLatin1String("\tSize\tcosx 1\tsinx 1\tcosy 1\tsiny 1\tcosx 2\t"))) << run.out.toStdString();
    // The first harmonic of a triangle wave of height 3 is 3 * 8 / pi^2 = 24 / pi^2 = 2.43171.
    // That is the size, and dividing by it leaves cosx 1 at exactly 1.
    EXPECT_TRUE(run.out.contains(QLatin1String("1\t2.43171\t1\t"))) << run.out.toStdString();
}

// R: prcomp of the numpy coefficients (4 harmonics) of six outlines:
// sdev^2 and the percentages.
TEST(EfaDialogs, PcaSummaryAsPrcompGivesIt)
{
    // Each row is one outline of ten points, again as x, y pairs, so the selection below is 20
    // columns by 6 rows.
    QStringList args = cells(
        {{"3.9", "0", "2.2", "1.07", "0.7", "1.44", "-1.15", "2.36", "-2.65", "1.28", "-2.1", "0", "-2.65", "-1.28",
          "-1.15", "-2.36", "0.7", "-1.44", "2.2", "-1.07"},
         {"3.51", "0", "2.46", "1.01", "0.92", "1.6", "-1.08", "1.87", "-2.62", "1.07", "-2.89", "0", "-2.72", "-1.11",
          "-1.06", "-1.83", "0.9", "-1.56", "2.56", "-1.05"},
         {"4.05", "0", "2.05", "1.12", "0.53", "1.22", "-1.16", "2.67", "-2.68", "1.46", "-1.55", "0", "-2.48", "-1.35",
          "-1.2", "-2.77", "0.57", "-1.33", "1.86", "-1.01"},
         {"3.69", "0", "2.22", "1.25", "0.84", "2.01", "-1.14", "2.71", "-2.52", "1.41", "-2.51", "0", "-2.8", "-1.57",
          "-1.07", "-2.56", "0.78", "-1.85", "2.5", "-1.41"},
         {"3.91", "0", "2.02", "0.86", "0.66", "1.19", "-1.17", "2.11", "-2.52", "1.07", "-1.89", "0", "-2.68", "-1.14",
          "-1.13", "-2.04", "0.63", "-1.13", "2.17", "-0.92"},
         {"3.46", "0", "2.65", "1.17", "0.97", "1.82", "-1.05", "1.97", "-2.74", "1.2", "-3.14", "0", "-2.68", "-1.18",
          "-1.07", "-1.99", "0.99", "-1.84", "2.6", "-1.15"}});
    // The number of harmonics is set first and the recompute button clicked after it, so that the
    // dumped table belongs to the four harmonics used for the reference values.
    args << "--select" << "1" << "1" << "20" << "6" << "--menu" << "Geometry > Elliptic Fourier (2D outlines) > EFA PCA"
         << "--set" << "modesSpin=4" << "--click" << "recomputeButton" << "--dump";
    const DriveRun run = runDriver(args);
    ASSERT_EQ(run.status, 0) << run.out.toStdString();
    // The percentages are shares of the total variance: 0.0104641 / 0.62453 gives a total of about
    // 0.016755, and 0.00553025 of that is 33.006 percent. The two rows are compared as one string,
    // which also fixes their order and the line ends.
    EXPECT_TRUE(run.out.contains(QLatin1String("PC\tEigenvalue\t% variance\r\n1\t0.0104641\t62.453\r\n"
                                               "2\t0.00553025\t33.006\r\n")))
        << run.out.toStdString();
}

} // namespace efadialogs_test
