// Geometry > Landmarks (3D) > PCA (relative warps) driven end to end by vurn-drive.
#include "../landmarks/landmarktest.h"
#include "drivetest.h"

#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace landpca3ddialog_test {

// R: prcomp(X)$sdev^2 and their percentages for eight specimens of four 3D
// landmarks; the view saved through the file prompt as a PNG picture.
TEST(Landpca3dDialog, SummaryAsPrcompGivesItAndTheViewSaved)
{
    QTemporaryDir dir;
    const QString png = dir.filePath("view.png");
    QStringList args;
    for (std::size_t r = 0; r < landmarktest::pca3dspecimens.size(); ++r)
        for (std::size_t c = 0; c < landmarktest::pca3dspecimens[r].size(); ++c)
            args << "--cell" << QString::number(c + 1) << QString::number(r + 1) << landmarktest::pca3dspecimens[r][c];
    args << "--select" << "1" << "1" << "12" << "8" << "--menu" << "Geometry > Landmarks (3D) > PCA (relative warps)"
         << "--dump" << "--answer" << png << "--click" << "savejpgButton";
    const DriveRun run = runDriver(args);
    ASSERT_EQ(run.status, 0) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains(QLatin1String("PC\tEigenvalue\t% variance\r\n1\t0.0151837\t71.1\r\n"
                                               "2\t0.0027514\t12.884\r\n3\t0.00206197\t9.6555\r\n")))
        << run.out.toStdString();
    EXPECT_EQ(QImageReader(png).format(), QByteArray("png"));
    EXPECT_FALSE(QImage(png).isNull());
}

} // namespace landpca3ddialog_test
