// Geometry > Map coordinate transformation, Map and Measure on image, and
// Timeseries > Date/time conversion, driven end to end by vurn-drive. The
// UTM figures are those of tests/spatial/coordtrans_test.cpp (an independent
// sixth-order transverse Mercator in numpy), the Julian Day Python's
// date(2014, 8, 14).toordinal() + 1721424.5.
#include "drivetest.h"

#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace coordinatesimages_test {

namespace {

// Works on a copy, since replace() changes its string in place and the run's output is const.
QString lines(const DriveRun &run) { return QString(run.out).replace("\r\n", "\n"); }

// Latitude goes in column 1 and longitude in column 2. The list ends with the selection, so a
// caller can append its menu command directly.
QStringList latlonrows()
{
    return {"--cell", "1", "1", "-33.9", "--cell", "2", "1", "18.4", "--cell", "1", "2", "59.3293",
            "--cell", "2", "2", "18.0686", "--select", "1", "1", "2", "2"};
}

} // namespace

TEST(CoordinatesImages, CoordinateTransformationToUtmAndRt90)
{
    QStringList args = latlonrows();
    // Both targets run in the same window, and the output holds the two dumps one after the other,
    // so the checks below search both.
    args << "--menu" << "Geometry > Map coordinate transformation" << "--set" << "toListBox=UTM-WGS84 (WGS84)"
         << "--click" << "goButton" << "--dump" << "--set" << "toListBox=Sweden (RT90)" << "--click" << "goButton"
         << "--dump";
    const DriveRun run = runDriver(args);
    ASSERT_EQ(run.status, 0) << run.out.toStdString();
    const QString out = lines(run);
    EXPECT_TRUE(out.contains("\tEasting (m)\tNorthing (m)\tZone\n")) << out.toStdString();
    // The zone follows from the longitude: (18.4 + 180) / 6 = 33.07, so zone 34, with S for the
    // negative latitude.
    EXPECT_TRUE(out.contains("\t259583.22\t6245888.05\t34S\n")) << out.toStdString();
    EXPECT_TRUE(out.contains("\t333230.06\t6580391.32\t34N\n")) << out.toStdString();
    // RT90 within a few centimetres of 1628638.2247, 6580847.4569; Cape Town, outside Sweden, left empty
    EXPECT_TRUE(out.contains("1 row outside the area of RT90")) << out.toStdString();
    EXPECT_TRUE(out.contains("\n1\t\t\n")) << out.toStdString();
    EXPECT_TRUE(out.contains("\t1628638.2")) << out.toStdString();
    // The expected northing ends in .4569, so a difference of a few centimetres can move the first
    // decimal from 4 to 5; both are accepted.
    EXPECT_TRUE(out.contains("\t6580847.4") || out.contains("\t6580847.5")) << out.toStdString();
}

TEST(CoordinatesImages, MeasureOnImageDrag)
{
    QTemporaryDir dir;
    const QString png = dir.filePath("picture.png");
    QImage picture(50, 40, QImage::Format_RGB32);
    picture.fill(Qt::white);
    ASSERT_TRUE(picture.save(png));
    const DriveRun run = runDriver({"--menu", "Geometry > Measure on image", "--answer", png, "--click",
                                    "openButton", "--drag", "imageView", "10", "10", "13", "14", "--dump"});
    ASSERT_EQ(run.status, 0) << run.out.toStdString();
    const QString out = lines(run);
    // The grid's y runs upwards from the bottom of the 40 pixel high picture, so the drag's start
    // at y 10 reads 40 - 10 = 30. The drag goes 3 right and 4 down: length sqrt(9 + 16) = 5, angle
    // 360 - 53.1 = 306.9 degrees.
    EXPECT_TRUE(out.contains("== grid pointGrid ==\n#\tx\ty\tangle\tlength\n1\t10\t30\t306.9\t5\n"))
        << out.toStdString();
}

TEST(CoordinatesImages, MapExportsItsPicture)
{
    QTemporaryDir dir;
    QStringList args = latlonrows();
    args << "--menu" << "Geometry > Map" << "--set" << "RadioRed=1" << "--export-graph" << dir.filePath("map.png");
    const DriveRun run = runDriver(args);
    ASSERT_EQ(run.status, 0) << run.out.toStdString();
    // A missing or unreadable file loads as a null image, so this shows that a picture was
    // written, not what it shows.
    EXPECT_FALSE(QImage(dir.filePath("map.png")).isNull());
}

TEST(CoordinatesImages, DateToJulianDay)
{
    const DriveRun run = runDriver({"--cell", "1", "1", "2014/8/14", "--select", "1", "1", "1", "1", "--menu",
                                    "Timeseries > Date/time conversion", "--set", "outListBox=Days", "--set",
                                    "startListBox=Julian day", "--click", "goButton", "--dump"});
    ASSERT_EQ(run.status, 0) << run.out.toStdString();
    // Julian days begin at noon, so a date without a time, taken at midnight, ends in .5: 735459 +
    // 1721424.5 = 2456883.5.
    EXPECT_TRUE(lines(run).contains("== grid timeGrid ==\n2456883.5\n")) << run.out.toStdString();
}

} // namespace coordinatesimages_test
