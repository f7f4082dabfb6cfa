// Geometry > Directional analysis driven end to end by vurn-drive. Expected
// numbers computed by hand in numpy and scipy (see tests/spatial).
#include "drivetest.h"

#include <gtest/gtest.h>

namespace directional_test {

namespace {

void expectparts(const DriveRun &run, const QStringList &parts)
{
    const QString out = QString(run.out).replace("\r\n", "\n");
    for (const QString &part : parts)
        EXPECT_TRUE(out.contains(part)) << part.toStdString() << "\n" << out.toStdString();
}

// --cell steps putting x and y down data columns 1 and 2 from row 1.
QStringList twocolumns(const QStringList &x, const QStringList &y)
{
    QStringList args;
    for (int r = 0; r < std::max(x.size(), y.size()); ++r) {
        if (r < x.size())
            args << "--cell" << "1" << QString::number(r + 1) << x[r];
        if (r < y.size())
            args << "--cell" << "2" << QString::number(r + 1) << y[r];
    }
    return args;
}

} // namespace

// Ten concentrated directions: Rayleigh's series is negative here, so its p
// is Zar's approximation; kappa 36.088 corrected by 9^3 / (10^3 + 1).
TEST(Directional, CircularOneSampleStatistics)
{
    QStringList args = valuecolumn({"20", "25", "31", "40", "12", "18", "35", "28", "22", "44"});
    args << "--select" << "1" << "1" << "1" << "10" << "--menu"
         << "Geometry > Directional analysis > Circular, one sample" << "--dump";
    const DriveRun run = runDriver(args);
    ASSERT_EQ(run.status, 0) << run.out.toStdString();
    expectparts(run, {"Circular mean:\t27.491\n", "95% confidence:\t(21.51, 33.48)\n", "kappa:\t26.282\n",
                      QString::fromUtf8("Rayleigh's R̄:\t0.986\tp (uniform):\t1.033E-06\n"),
                      QString::fromUtf8("Rao's U:\t292\t"), "chi2 (df=3):\t30\tp (uniform):\t1.3801E-06\n",
                      "p (von Mises):\t>0.5\n"});
}

TEST(Directional, CircularTwoSamplesAndCorrelation)
{
    QStringList two = twocolumns({"10", "30", "45", "60", "25", "40", "15"},
                                 {"80", "100", "95", "120", "70", "110", "105", "90"});
    two << "--select" << "1" << "1" << "2" << "8" << "--menu"
        << "Geometry > Directional analysis > Circular, two samples" << "--dump";
    const DriveRun samples = runDriver(two);
    ASSERT_EQ(samples.status, 0) << samples.out.toStdString();
    expectparts(samples, {"N:\t7\tN :\t8\n", "Mean:\t32.084\tMean:\t96.288\n", "Overall kappa :\t8.9742\n",
                          "U :\t53.778\tp (same mean):\t5.7199E-06\n", "Resultant R:\t6.723\tResultant R :\t7.7236\n", "W :\t12.258\tp (same):\t0.0021792\n"});

    // row 11 lacks its y and is dropped as a pair
    QStringList corr = twocolumns({"10", "40", "80", "120", "170", "220", "260", "300", "340", "20", "5"},
                                  {"30", "55", "70", "150", "160", "250", "240", "330", "10", "35", "?"});
    corr << "--select" << "1" << "1" << "2" << "11" << "--menu"
         << "Geometry > Directional analysis > Circular correlation" << "--dump";
    const DriveRun correlation = runDriver(corr);
    ASSERT_EQ(correlation.status, 0) << correlation.out.toStdString();
    expectparts(correlation, {"N:\t10\n", "Mean:\t10.47\tMean:\t40.532\n",
                              "Circular correlation coefficient R :\t0.88086\n",
                              "T :\t2.3774\tp (uncorr):\t0.017433\n"});
}

// Six lines: the vector mean (trend 31.78, plunge 59.50) and Bingham's
// test from numpy.linalg.eigvalsh of the orientation matrix.
TEST(Directional, StereonetMeanAndBinghamTest)
{
    QStringList args = twocolumns({"10", "40", "200", "300", "120", "80"}, {"20", "35", "50", "10", "70", "5"});
    args << "--select" << "1" << "1" << "2" << "6" << "--menu"
         << "Geometry > Directional analysis > Spherical, one sample" << "--set" << "contourCheck=1" << "--set"
         << "mapCheck=1" << "--set" << "planeCheck=1" << "--dump";
    const DriveRun run = runDriver(args);
    ASSERT_EQ(run.status, 0) << run.out.toStdString();
    expectparts(run, {"meanLabel: 31.8; 59.5\n", "sLabel: 0.7472\n", "ssLabel: 0.668\n", "pLabel: 0.9847\n"});
}

// Closed form: trends 0, 180, 0, 180 at plunge 0 sum to a zero resultant, so
// there is no mean direction (the label said "0.0; -90.0").
TEST(Directional, StereonetDirectionsThatCancelHaveNoMean)
{
    QStringList args = twocolumns({"0", "180", "0", "180"}, {"0", "0", "0", "0"});
    args << "--select" << "1" << "1" << "2" << "4" << "--menu"
         << "Geometry > Directional analysis > Spherical, one sample" << "--set" << "meanCheck=1" << "--dump";
    const DriveRun run = runDriver(args);
    ASSERT_EQ(run.status, 0) << run.out.toStdString();
    expectparts(run, {"meanLabel: NA: the directions cancel\n"});
}

} // namespace directional_test
