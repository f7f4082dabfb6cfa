// Geometry > Landmarks (3D) > "Linear regression, 1 indep." and "Common
// Allometric Component" driven end to end by vurn-drive.
#include "../landmarks/landmarkdialogtest.h"
#include "drivetest.h"

#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace land3dregcac_test {

namespace {

QStringList tablecells(const landmarkdialogtest::Table &rows)
{
    QStringList args;
    int r = 0;
    for (const auto &row : rows) {
        int c = 0;
        for (const char *cell : row)
            args << "--cell" << QString::number(++c) << QString::number(r + 1) << cell;
        ++r;
    }
    return args;
}

} // namespace

// R: summary(lm(y ~ x)), cor.test(x, y), the traces of the residual and
// fitted cross-products, summary(manova(Y ~ x), test = "Wilks").
TEST(Land3dRegression, StatisticsAndSlopesAsRGivesThem)
{
    QStringList args = tablecells(landmarkdialogtest::regression3d);
    args << "--select" << "1" << "1" << "7" << "9" << "--menu"
         << "Geometry > Landmarks (3D) > Linear regression, 1 indep." << "--dump";
    const DriveRun run = runDriver(args);
    ASSERT_EQ(run.status, 0) << run.out.toStdString();
    for (const QString &part :
         {QStringLiteral("R2:\t0.1798\r\nMSE:\t0.0008809\r\n"), QStringLiteral("Wilks' lambda:\t0.06831\r\n"),
          QStringLiteral("F:\t4.546\r\ndf1:\t6\r\ndf2:\t2\r\np(regr):\t0.1913"),
          QStringLiteral("\t-0.005799\t0.0023489\t0.422235\t0.032684\t-0.68223\t0.042908\r\n")})
        EXPECT_TRUE(run.out.contains(part)) << part.toStdString() << "\n" << run.out.toStdString();
}

// R, twelve specimens of three landmarks on log sizes: the RSC eigenvalues
// are prcomp(X - X a a')$sdev^2, a the normalised X's. The view is saved as
// a PNG picture through the answered prompt.
TEST(Land3dCAC, SummaryAsRGivesItAndTheViewIsSaved)
{
    QTemporaryDir dir;
    const QString png = dir.filePath("view.png");
    QStringList args = tablecells(landmarkdialogtest::allometry3d);
    args << "--select" << "1" << "1" << "10" << "12" << "--menu"
         << "Geometry > Landmarks (3D) > Common Allometric Component" << "--dump" << "--answer" << png << "--click"
         << "savejpgButton";
    const DriveRun run = runDriver(args);
    ASSERT_EQ(run.status, 0) << run.out.toStdString();
    for (const char *part : {"RSC\tEigenvalue\t% variance\r\n1\t0.00102731\t40.764\r\n2\t0.000827929\t32.853\r\n"
                             "3\t0.000664883\t26.383\r\n",
                             "\tCAC\tRSC 1\tRSC 2\tRSC 3\r\n", "R2Label: 0.107435"})
        EXPECT_TRUE(run.out.contains(QLatin1String(part))) << part << "\n" << run.out.toStdString();
    const QImage image(png, "PNG");
    EXPECT_FALSE(image.isNull()) << run.out.toStdString();
}

} // namespace land3dregcac_test
