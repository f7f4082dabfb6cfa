// Multivariate > Calibration driven end to end by vurn-drive: the modern
// analog technique with a typed threshold, WA-PLS with two components, and
// the reconstruction from a hand-made transfer-function file.
#include "drivetest.h"

#include <QTemporaryDir>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <vector>

namespace calibration_test {

// --cell steps of a calibration table: row r holds env[r] (left empty past
// the list) and then its counts.
QStringList calibrationcells(const QStringList &env, const std::vector<std::vector<int>> &counts)
{
    QStringList args;
    for (int r = 0; r < int(counts.size()); ++r) {
        if (r < env.size())
            args << "--cell" << "1" << QString::number(r + 1) << env[r];
        for (int k = 0; k < int(counts[r].size()); ++k)
            args << "--cell" << QString::number(k + 2) << QString::number(r + 1) << QString::number(counts[r][k]);
    }
    return args;
}

// Eight modern samples and three downcore ones (environment left empty);
// a threshold above every dissimilarity gives the mean of the five nearest
// modern samples by squared chord (scipy: 14.22, 18.94, 14.22).
TEST(CalibrationDialogs, ModernAnalogsWithATypedThreshold)
{
    QStringList args = calibrationcells({"14.2", "18.5", "11.3", "22.8", "15.9", "17.1", "12.6", "20.4"},
                                        {{12, 30, 5, 8, 0}, {20, 10, 15, 3, 7}, {5, 40, 2, 9, 1}, {30, 5, 25, 0, 12},
                                         {8, 22, 11, 14, 3}, {15, 15, 6, 20, 9}, {2, 35, 9, 4, 6}, {25, 12, 18, 7, 2},
                                         {10, 28, 7, 11, 4}, {22, 9, 20, 5, 10}, {6, 33, 4, 16, 2}});
    args << "--select" << "1" << "1" << "6" << "11" << "--menu" << "Multivariate > Calibration > Modern Analog Technique"
         << "--set" << "distEdit=1000" << "--click" << "computeButton" << "--set" << "NanaEdit=8" << "--click"
         << "computeButton" << "--dump";
    const DriveRun run = runDriver(args);
    ASSERT_EQ(run.status, 0) << run.out.toStdString();
    const qsizetype grid = run.out.indexOf(QLatin1String("== grid TMSFMXGrid1 =="));
    ASSERT_GE(grid, 0) << run.out.toStdString();
    const QString recon = run.out.mid(grid, run.out.indexOf(QLatin1String("== "), grid + 5) - grid);
    EXPECT_TRUE(recon.contains(QLatin1String("Sample\t"))) << recon.toStdString();
    EXPECT_EQ(recon.count(QLatin1String("\t14.22\r\n")), 2) << recon.toStdString();
    EXPECT_EQ(recon.count(QLatin1String("\t18.94\r\n")), 1) << recon.toStdString();
    EXPECT_TRUE(run.out.contains(QLatin1String("rmsepLabel: 3.079"))) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains(QLatin1String("r2Label: 0.4446"))) << run.out.toStdString(); // numpy r^2
    EXPECT_TRUE(run.out.contains(QLatin1String("r2matLabel: "))) << run.out.toStdString();
    // Eight analogs of eight modern samples are refused and the results stay.
    EXPECT_TRUE(run.out.contains(QLatin1String("Error: N analogs must be between 1 and 7"))) << run.out.toStdString();
}

// WA-PLS with two components, in the window's background task (numpy:
// RMSEP 1.9116, the first downcore sample 14.74).
TEST(CalibrationDialogs, WaplsWithTwoComponents)
{
    QStringList args = calibrationcells(
        {"14.2", "18.5", "11.3", "22.8", "15.9", "17.1", "12.6", "20.4", "24.1", "13.0"},
        {{12, 30, 5, 8, 0, 0}, {20, 10, 15, 3, 7, 0}, {5, 40, 2, 9, 1, 6}, {30, 5, 25, 0, 12, 0}, {8, 22, 11, 14, 3, 0},
         {15, 15, 6, 20, 9, 0}, {2, 35, 9, 4, 6, 0}, {25, 12, 18, 7, 2, 0}, {18, 8, 30, 5, 16, 0}, {4, 26, 3, 17, 2, 0},
         {10, 28, 7, 11, 4, 2}, {22, 9, 20, 5, 10, 0}});
    args << "--select" << "1" << "1" << "7" << "12" << "--menu" << "Multivariate > Calibration > WA-PLS" << "--set"
         << "ncompSpin=2" << "--dump";
    const DriveRun run = runDriver(args);
    ASSERT_EQ(run.status, 0) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains(QLatin1String("rmsepLabel: 1.9116"))) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains(QLatin1String("rmseLabel: 0.92121"))) << run.out.toStdString();
    // Shown to the digits of the temperatures' spread: 14.74 and more.
    EXPECT_TRUE(run.out.contains(QRegularExpression("\t14\\.74\\d*\r\n"))) << run.out.toStdString();
}

// Four species, two factors (numpy: 2.373 and -1.585 for the two rows).
TEST(CalibrationDialogs, ReconstructionFromAHandMadeFile)
{
    QTemporaryDir dir;
    const QString name = dir.filePath("tf.txt");
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("4\r\n5\r\n3\r\n2\r\n"
               "0.9396926207859084\t-0.3420201433256687\t0.2\t\r\n0.3420201433256687\t0.9396926207859084\t0.1\t\r\n"
               "0\t0\t0.5\t\r\n0\t0\t0.3\t\r\n"
               "0.8\t0\t0.6\t0\t\r\n0\t0.6\t0\t0.8\t\r\n1\t0\t0\t0\t\r\n0\t1\t0\t0\t\r\n0.6\t0\t0\t0.8\t\r\n"
               "6\r\n 5.0000000000000000E-0001\r\n 1.5000000000000000E+0000\r\n-2.0000000000000000E+0000\r\n"
               " 7.5000000000000000E-0001\r\n 3.0000000000000000E+0000\r\n-1.2500000000000000E+0000\r\n");
    file.close();
    const int rows[2][4] = {{3, 1, 2, 4}, {1, 5, 0, 2}};
    QStringList args;
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 4; ++c)
            args << "--cell" << QString::number(c + 1) << QString::number(r + 1) << QString::number(rows[r][c]);
    args << "--select" << "1" << "1" << "4" << "2" << "--answer" << name << "--menu"
         << "Multivariate > Calibration > Reconstruction from CABFAC" << "--dump";
    const DriveRun run = runDriver(args);
    ASSERT_EQ(run.status, 0) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains(QLatin1String("== grid stringGrid1 =="))) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains(QLatin1String("\t2.37\r\n"))) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains(QLatin1String("\t-1.59\r\n"))) << run.out.toStdString();
}

} // namespace calibration_test
