// Colour-matrix objects.
#include "graphtest.h"

#include <QByteArray>
#include <gtest/gtest.h>

namespace matrix_test {

using namespace graphtest;

namespace {

// A matrix of the given rows, from 1.
TarrayDD cells(const std::vector<std::vector<double>> &rows)
{
    TarrayDD m(static_cast<int>(rows.size()) + 1, static_cast<int>(rows[0].size()) + 1);
    for (size_t i = 0; i < rows.size(); ++i)
        for (size_t j = 0; j < rows[i].size(); ++j)
            m[int(i) + 1][int(j) + 1] = rows[i][j];
    return m;
}

// A graph on the grayscale gradient over 1..6.
struct MatrixGraph : TestGraph {
    MatrixGraph(double xs, double xe, double ys, double ye) : TestGraph(360, 360, xs, xe, ys, ye)
    {
        bare();
        grc->colorscheme = 1;
        grc->colorscalemin = 1;
        grc->colorscalemax = 6;
    }
    QColor cell(double v) const { return QColor::fromRgba(gradientcolor(*grc, v)); }
    // The pixel at world (x, y).
    QColor at(double x, double y) const
    {
        topixel(*grc, x, y);
        return pixel(static_cast<int>(x), static_cast<int>(y));
    }
};

} // namespace

TEST(GraphMatrix, BlocksWithRowOneAtTheTop)
{
    MatrixGraph g(0, 2, 0, 3);
    addmatrix(g.grc, cells({{1, 2}, {3, 4}, {5, missingcode}}), 0, 0, 2, 3, 1, NoMask, false);
    g.draw();
    EXPECT_TRUE(near(g.at(0.5, 2.5), g.cell(1), 2));
    EXPECT_TRUE(near(g.at(1.5, 2.5), g.cell(2), 2));
    EXPECT_TRUE(near(g.at(0.5, 1.5), g.cell(3), 2));
    EXPECT_TRUE(near(g.at(1.5, 0.5), Qt::white, 2)); // missing
    // Sharp edges: the pixels either side of the edge between columns.
    EXPECT_TRUE(near(g.at(0.99, 2.5), g.cell(1), 2));
    EXPECT_TRUE(near(g.at(1.01, 2.5), g.cell(2), 2));

    // Smoothed, the colours blend near the edge.
    g.grc->grobjects[0].colormapped = true;
    g.draw();
    const QColor blended = g.at(0.99, 2.5);
    EXPECT_FALSE(near(blended, g.cell(1), 2));
    EXPECT_LT(blended.red(), g.cell(1).red());
    EXPECT_GT(blended.red(), g.cell(2).red());
}

TEST(GraphMatrix, CoversEarlierObjectsAndLeavesWhiteBeyondItsExtent)
{
    MatrixGraph g(-1, 3, 0, 3);
    addrect(g.grc, -1, 0, 3, 3, 0, 0xFF0000FFu, false); // layer 0: under the matrix
    addmatrix(g.grc, cells({{1, 2}, {3, 4}, {5, 6}}), 0, 0, 2, 3, 1, NoMask, false);
    addrect(g.grc, 0.2, 0.2, 0.4, 0.4, 2, 0xFF00FF00u, false); // layer 2: on top
    g.draw();
    EXPECT_TRUE(near(g.at(-0.5, 1.5), Qt::white, 2));
    EXPECT_TRUE(near(g.at(2.5, 1.5), Qt::white, 2));
    EXPECT_TRUE(near(g.at(0.5, 1.5), g.cell(3), 2));
    EXPECT_TRUE(near(g.at(0.3, 0.3), Qt::green, 2));
}

TEST(GraphMatrix, CircleAndTriangleMasks)
{
    MatrixGraph g(-100, 100, -100, 100);
    TarrayDD m(11, 11, 6.0);
    addmatrix(g.grc, m, -100, -100, 100, 100, 1, CircleMask, false);
    g.draw();
    EXPECT_TRUE(near(g.at(0, 0), g.cell(6), 2));
    EXPECT_TRUE(near(g.at(60, 60), g.cell(6), 2)); // radius 85
    EXPECT_TRUE(near(g.at(70, 70), Qt::white, 2)); // radius 99

    MatrixGraph t(0, 1, 0, 1);
    t.grc->grobjects.clear();
    addmatrix(t.grc, m, 0, 0, 1, 1, 1, TriangleMask, false);
    t.draw();
    EXPECT_TRUE(near(t.at(0.5, 0.3), t.cell(6), 2));
    EXPECT_TRUE(near(t.at(0.1, 0.8), Qt::white, 2));
    EXPECT_TRUE(near(t.at(0.9, 0.8), Qt::white, 2));
}

TEST(GraphMatrix, CellsAreColouredOncePerChange)
{
    MatrixGraph g(0, 2, 0, 3);
    TarrayDD m = cells({{1, 2}, {3, 4}, {5, 6}});
    addmatrix(g.grc, m, 0, 0, 2, 3, 1, NoMask, false);
    m[1][1] = 6; // the object keeps its own copy
    g.draw();
    const auto first = g.grc->grobjects[0].raster;
    ASSERT_TRUE(first);
    EXPECT_EQ(first->image.size(), QSize(2, 3));
    EXPECT_EQ(first->image.pixel(0, 0), gradientcolor(*g.grc, 1));
    g.draw();
    g.setViewport(0, 4, 0, 3);
    g.draw();
    EXPECT_EQ(g.grc->grobjects[0].raster, first);
    // A copy shares it; a new colour scale makes a new one.
    grcontextP copy = nullptr;
    grcopy(g.grc, copy);
    EXPECT_EQ(copy->grobjects[0].raster, first);
    grfree(copy);
    g.grc->colorscalemax = 12;
    g.draw();
    EXPECT_NE(g.grc->grobjects[0].raster, first);
    EXPECT_EQ(g.grc->grobjects[0].raster->image.pixel(0, 0), gradientcolor(*g.grc, 1));
}

TEST(GraphMatrix, LargeMatricesAreSampled)
{
    MatrixGraph g(0, 1, 0, 1);
    TarrayDD tall(10001, 11, 1.0), longest(8193, 3, 1.0), wide(3, 20001, 1.0);
    for (int j = 1; j <= 20000; ++j)
        wide[1][j] = j;
    addmatrix(g.grc, tall, 0, 0, 1, 1, 1, NoMask, false);
    addmatrix(g.grc, longest, 0, 0, 1, 1, 1, NoMask, false);
    addmatrix(g.grc, wide, 0, 0, 1, 1, 1, NoMask, false);
    g.grc->colorscalemax = 20000;
    g.draw();
    EXPECT_EQ(g.grc->grobjects[0].raster->image.size(), QSize(10, 5000));
    EXPECT_EQ(g.grc->grobjects[1].raster->image.size(), QSize(2, 8192));
    // 20000 columns by 5000 pixels: every fourth column, from column 4.
    const QImage &sampled = g.grc->grobjects[2].raster->image;
    ASSERT_EQ(sampled.size(), QSize(5000, 2));
    EXPECT_EQ(sampled.pixel(0, 0), gradientcolor(*g.grc, 4));
    EXPECT_EQ(sampled.pixel(4999, 0), gradientcolor(*g.grc, 20000));
}

TEST(GraphMatrix, Documents)
{
    MatrixGraph g(-1, 3, 0, 3);
    addmatrix(g.grc, cells({{1, 2}, {3, 4}, {5, 6}}), 0, 0, 2, 3, 1, NoMask, false);
    const std::string svg = g.svg();
    const size_t at = svg.find("<image ");
    ASSERT_NE(at, std::string::npos);
    // The matrix spans pixels 120 to 240 across and the whole plot area down.
    EXPECT_NE(svg.find(R"(<image preserveAspectRatio="none" width="120" height="220" x="120" y="70" )"
                       R"(image-rendering="pixelated" xlink:href="data:image/png;base64,)"),
              std::string::npos);
    const size_t start = svg.find("base64,", at) + 7, end = svg.find("\"/>", start);
    QByteArray b64 = QByteArray::fromStdString(svg.substr(start, end - start));
    b64.replace("\r\n", "");
    const QImage png = QImage::fromData(QByteArray::fromBase64(b64), "PNG");
    EXPECT_EQ(png.size(), QSize(2, 3));
    EXPECT_EQ(png.pixel(1, 2), gradientcolor(*g.grc, 6));
    expectValidSvg(svg);

    const std::string pdf = g.pdf();
    EXPECT_TRUE(hasLine(pdf, "q ")) << pdf.substr(0, 400);
    EXPECT_TRUE(hasLine(pdf, "180 0 0 220 120 70 cm /Im1 Do Q "));
    expectValidPdf(pdf);

    g.grc->grobjects[0].symbol = CircleMask;
    EXPECT_EQ(countOf(g.svg(), "<clipPath id=\"MYCLIP\"> <ellipse"), 1);
    EXPECT_EQ(countOf(g.pdf(), " c W n"), 1);
}

namespace {
// The hexadecimal pixels of a PDF's matrix image.
std::string pdfimagehex(const std::string &pdf)
{
    const std::vector<std::string> lines = splitLines(pdf);
    const auto hex = std::find_if(lines.begin(), lines.end(),
                                  [](const std::string &l) { return l.ends_with("> endstream endobj"); });
    return hex == lines.end() ? std::string() : hex->substr(0, hex->size() - std::string("> endstream endobj").size());
}

std::string hexcolour(TAlphaColor c)
{
    char buf[8];
    std::snprintf(buf, sizeof buf, "%06X", static_cast<unsigned>(c & 0xFFFFFF));
    return buf;
}
} // namespace

// The PDF places the image over the cells it holds, as the screen does, also
// when the viewport's edges cut through cells; a span of cells wider than the
// image is sampled across its whole width.
TEST(GraphMatrix, PdfImageCoversItsCellsOnly)
{
    MatrixGraph g(-1, 3.5, 0.5, 3);
    addmatrix(g.grc, cells({{1, 2, 3, 4}, {2, 3, 4, 5}, {3, 4, 5, 6}}), 0, 0, 4, 3, 1, NoMask, false);
    std::string pdf = g.pdf();
    EXPECT_TRUE(hasLine(pdf, "/Width 4"));
    EXPECT_TRUE(hasLine(pdf, "/Height 3"));
    // World x 0..4 is pixel 60 + 240 (x + 1) / 4.5; world y 0..3 is page
    // y 70 + 220 (y - 0.5) / 2.5.
    EXPECT_TRUE(hasLine(pdf, "q ")) << pdf.substr(0, 400);
    EXPECT_NE(pdf.find("213.333333333333 0 0 264 113.333333333333 26 cm /Im1 Do Q "), std::string::npos);
    expectValidPdf(pdf);

    MatrixGraph wide(0, 5000, 0, 1);
    wide.grc->colorscalemax = 5000;
    TarrayDD row(2, 5001);
    for (int j = 1; j <= 5000; ++j)
        row[1][j] = j;
    addmatrix(wide.grc, row, 0, 0, 5000, 1, 1, NoMask, false);
    pdf = wide.pdf();
    EXPECT_TRUE(hasLine(pdf, "/Width 4096"));
    const std::string hex = pdfimagehex(pdf);
    ASSERT_EQ(hex.size(), 6u * 4096);
    // Pixel u shows cell 1 + floor(u * 5000 / 4096).
    EXPECT_EQ(hex.substr(0, 6), hexcolour(gradientcolor(*wide.grc, 1)));
    EXPECT_EQ(hex.substr(6 * 2048, 6), hexcolour(gradientcolor(*wide.grc, 2501)));
    EXPECT_EQ(hex.substr(6 * 4095, 6), hexcolour(gradientcolor(*wide.grc, 4999)));
    expectValidPdf(pdf);
}

} // namespace matrix_test
