// The three 3D views of the Plot menu driven end to end by vurn-drive.
#include "drivetest.h"

#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace plots3d_test {

namespace {

// Cells "--cell C R TEXT" for the rows of values from data cell (1, 1).
QStringList cells(const std::vector<std::vector<const char *>> &rows)
{
    // Each value becomes four arguments, column before row and both counted from 1, although the
    // outer index is the row: rows[1][0] = "2" gives --cell 1 2 2. Rows may differ in length, and
    // an empty row adds nothing.
    QStringList args;
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (std::size_t c = 0; c < rows[r].size(); ++c)
            args << "--cell" << QString::number(c + 1) << QString::number(r + 1) << rows[r][c];
    return args;
}

// Pixels of the picture that are plainly red and plainly blue.
std::pair<int, int> redAndBlue(const QImage &image)
{
    int red = 0, blue = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            // Each comparison adds 0 or 1. White fails because its blue is 255, yellow because its
            // green is too high, and no pixel can count as both colours.
            red += qRed(p) > 200 && qBlue(p) < 60 && qGreen(p) < 100;
            blue += qBlue(p) > 200 && qRed(p) < 60 && qGreen(p) < 100;
        }
    return {red, blue};
}

} // namespace

TEST(Plots3d, SurfaceIsColouredFromBlueToRed)
{
    QTemporaryDir dir;
    const QString png = dir.filePath("surface.png");
    // Heights rise from 1 in one corner to 9 in the opposite one, so both ends of the colour scale
    // should show up.
    QStringList args = cells({{"1", "2", "3", "4"}, {"2", "3", "4", "5"}, {"3", "4", "5", "6"}, {"4", "5", "6", "9"}});
    args << "--select" << "1" << "1" << "4" << "4" << "--menu" << "Plot > 3D plots > Surface plot" << "--set"
         << "exaTrack=2" << "--set" << "ComboBox1=Colored" << "--export-graph" << png << "--dump";
    const DriveRun run = runDriver(args);
    ASSERT_EQ(run.status, 0) << run.out.toStdString();
    EXPECT_FALSE(run.out.contains("Error:")) << run.out.toStdString();
    const QImage image(png);
    // A missing or unreadable file gives a null image; without this stop it would only show up as
    // zero counts of both colours.
    ASSERT_FALSE(image.isNull());
    const auto [red, blue] = redAndBlue(image);
    EXPECT_GT(red, 20);
    EXPECT_GT(blue, 20);
}

TEST(Plots3d, ScatterSavesItsPictureAndTheParametricSurfaceWantsTwoPoints)
{
    QTemporaryDir dir;
    const QString jpg = dir.filePath("scatter.jpg");
    QStringList args = cells({{"0", "0", "0", "1", "1", "1"}, {"1", "2", "3", "2", "2", "2"}});
    // One run uses two dialogs. The file name is given before the click that asks for it. The
    // second selection stops at column 5, one short of the six that the parametric surface needs,
    // to bring up its message.
    args << "--select" << "1" << "1" << "6" << "2" << "--menu" << "Plot > 3D plots > Scatter/bubble/line" << "--set"
         << "typeComboBox=Bars" << "--set" << "zoomTrack=8.5" << "--set" << "linesCheck=1" << "--answer" << jpg
         << "--click" << "savejpgButton" << "--select" << "1" << "1" << "5" << "2" << "--menu"
         << "Plot > 3D plots > Parametric surface" << "--dump";
    const DriveRun run = runDriver(args);
    ASSERT_EQ(run.status, 0) << run.out.toStdString();
    // The format is empty when the file is missing or can't be read, so this also checks that the
    // picture was saved.
    EXPECT_EQ(QImageReader(jpg).format(), QByteArray("jpeg")) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains("Need at least 2 rows and 6 columns: two points (x, y, z) in each row"))
        << run.out.toStdString();
}

} // namespace plots3d_test
