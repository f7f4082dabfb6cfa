// Export of a graph to SVG, PDF and raster files, and the confidence-ellipse
// text file.
#include "graph/graphfiles.h"
#include "graphtest.h"
#include "platform/numberformat.h"
#include "testsupport.h"

#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace graphfiles_test {

using namespace graphtest;

namespace {

std::string fileText(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll().toStdString();
}

// A confidence ellipse of n points with principal variances vx, vy.
void addconfidenceellipse(grcontextP grc, double x, double y, double n, double vx, double vy, double angle)
{
    grobject &o = grnewobject(grc, otype::Ellipse, x, y, 0, 0, 0, colors::Black);
    o.a1 = n;
    o.x1r = vx;
    o.y1r = vy;
    o.r = angle;
}

} // namespace

TEST(GraphExport, WritesValidFilesOfEachKind)
{
    TestGraph g(400, 300, 0, 10, 0, 10);
    adddot(g.grc, 5, 5, 2, 0xFFFF0000u);
    g.grc->title = "Export";
    g.draw();
    QTemporaryDir dir;

    ASSERT_TRUE(grexport(g.grc, dir.filePath("g.svg")));
    const std::string svg = fileText(dir.filePath("g.svg"));
    EXPECT_NE(svg.find("<svg"), std::string::npos);
    expectValidSvg(svg);
    EXPECT_FALSE(g.grc->svg) << "the flag is cleared after the export";

    ASSERT_TRUE(grexport(g.grc, dir.filePath("g.PDF")));
    const std::string pdf = fileText(dir.filePath("g.PDF"));
    EXPECT_EQ(pdf.rfind("%PDF-1.4", 0), 0u);
    expectValidPdf(pdf);

    for (const char *suffix : {"png", "jpg", "bmp", "tif"}) {
        const QString name = dir.filePath(QStringLiteral("g.%1").arg(QLatin1String(suffix)));
        ASSERT_TRUE(grexport(g.grc, name)) << suffix;
        QImageReader reader(name);
        const QImage back = reader.read();
        ASSERT_FALSE(back.isNull()) << suffix << ": " << reader.errorString().toStdString();
        EXPECT_EQ(back.size(), QSize(400, 300)) << suffix << ": the bitmap as the screen shows it";
        EXPECT_TRUE(near(back.pixelColor(60 + 200, 70 + 80), g.pixel(60 + 200, 70 + 80), 24)) << suffix;
    }
    EXPECT_TRUE(testsupport::modal().messages().isEmpty());
}

// GIF is written by giflib and read back by Qt's own reader: a chart of
// flat colours comes back pixel for pixel; a picture of more than 256
// colours is reduced to 256, its frequent colours exact and the rest close.
TEST(GraphExport, GifImagesReadBackByQt)
{
    TestGraph g;
    g.draw();
    QTemporaryDir dir;
    ASSERT_TRUE(grexport(g.grc, dir.filePath("g.gif")));
    QImageReader reader(dir.filePath("g.gif"));
    EXPECT_EQ(reader.format(), "gif");
    const QImage back = reader.read().convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(back.isNull()) << reader.errorString().toStdString();
    const QImage drawn = g.bitmap.convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(back.size(), drawn.size());
    if (drawn.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither | Qt::AvoidDither).colorCount() < 256) {
        EXPECT_EQ(back, drawn);
    }
    EXPECT_TRUE(near(back.pixelColor(60 + 200, 70 + 80), g.pixel(60 + 200, 70 + 80), 24));

    QImage ramp(300, 40, QImage::Format_RGB32);
    for (int x = 0; x < 300; ++x)
        for (int y = 0; y < 40; ++y)
            ramp.setPixel(x, y, qRgb(x % 256, (x * 7) % 256, y * 6));
    ASSERT_TRUE(grsaveimage(ramp, dir.filePath("ramp.gif")));
    const QImage rampback = QImage(dir.filePath("ramp.gif")).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(rampback.size(), ramp.size());
    EXPECT_TRUE(near(rampback.pixelColor(150, 20), ramp.pixelColor(150, 20), 64));

    // Zones in pairs of close colours beside more than 256 others (the
    // antialiased edges of a chart) keep their colours exactly, as drawn.
    const QRgb zones[] = {qRgb(200, 180, 160), qRgb(204, 184, 164), qRgb(120, 160, 90),
                          qRgb(124, 164, 94),  qRgb(90, 90, 200),   qRgb(94, 94, 204)};
    QImage chart(320, 60, QImage::Format_RGB32);
    for (int x = 0; x < 320; ++x)
        for (int y = 0; y < 60; ++y)
            chart.setPixel(x, y, x < 240 ? zones[x / 40] : qRgb(x, y * 4, (x * y) % 256));
    ASSERT_TRUE(grsaveimage(chart, dir.filePath("chart.gif")));
    const QImage chartback = QImage(dir.filePath("chart.gif")).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(chartback.size(), chart.size());
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(chartback.pixel(40 * k + 20, 30), zones[k]) << "zone " << k;
    EXPECT_TRUE(near(chartback.pixelColor(300, 50), chart.pixelColor(300, 50), 64));
    EXPECT_TRUE(testsupport::modal().messages().isEmpty());
}

TEST(GraphExport, FailuresAreReportedWithTheirReason)
{
    TestGraph g;
    g.draw();
    QTemporaryDir dir;
    auto &modal = testsupport::modal();

    EXPECT_FALSE(grexport(g.grc, dir.filePath("g.xyz")));
    EXPECT_TRUE(modal.messages().last().startsWith("Unknown file type \"xyz\""));

    EXPECT_FALSE(grexport(g.grc, dir.filePath("missing/folder/g.svg")));
    EXPECT_FALSE(modal.messages().last().isEmpty());
    EXPECT_FALSE(QFile::exists(dir.filePath("missing/folder/g.svg")));

    QImage tiny(100, 100, QImage::Format_ARGB32_Premultiplied);
    g.grc->bitmap = &tiny;
    EXPECT_FALSE(grexport(g.grc, dir.filePath("tiny.pdf"))) << "no plot area, no document";
    EXPECT_FALSE(QFile::exists(dir.filePath("tiny.pdf")));
    g.grc->bitmap = &g.bitmap;
}

TEST(GraphExport, EllipseFileHoldsTheConfidenceEllipsesOnly)
{
    TestGraph g;
    // n = 3 at 95 %: k = 2 (n-1)/(n-2) F(2, 1; 0.95) = 4 x 199.5 = 798 (R: qf(0.95, 2, 1)).
    addconfidenceellipse(g.grc, 1.5, -2.25, 3, 2, 0.5, 0.25);
    grnewobject(g.grc, otype::Ellipse, 9, 9, 1, 1, 0, colors::Black); // a plain ellipse
    adddot(g.grc, 1, 1, 2, colors::Black);
    // n = 2: too few points for an ellipse; it is written with zero axes.
    addconfidenceellipse(g.grc, 0.1, 0.2, 2, 1, 1, 0);
    // a = sqrt(798 x 2) = 39.9499687, b = sqrt(798 x 0.5) = 19.9749844.
    EXPECT_EQ(grellipsestext(*g.grc), "1.5 -2.25 39.95 19.975 0.25\r\n"
                                      "0.1 0.2 0 0 0\r\n");
    {
        numfmt::SeparatorGuard comma(',');
        EXPECT_EQ(grellipsestext(*g.grc).substr(0, 29), "1,5 -2,25 39,95 19,975 0,25\r\n");
    }
    g.grc->ellipselevel = 50; // F(2, 1; 0.5) = 1.5: k = 6, a = sqrt(12), b = sqrt(3)
    EXPECT_EQ(grellipsestext(*g.grc).substr(0, 31), "1.5 -2.25 3.4641 1.73205 0.25\r\n");

    QTemporaryDir dir;
    const QString name = dir.filePath("ellipses"); // kept as chosen: no extension
    ASSERT_TRUE(grsaveellipses(*g.grc, name));
    EXPECT_EQ(fileText(name), grellipsestext(*g.grc));

    TestGraph none;
    ASSERT_TRUE(grsaveellipses(*none.grc, dir.filePath("none.txt")));
    EXPECT_TRUE(QFile::exists(dir.filePath("none.txt")));
    EXPECT_EQ(fileText(dir.filePath("none.txt")), "");
}

} // namespace graphfiles_test
