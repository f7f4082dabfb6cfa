// Point symbols: their SVG elements and PDF operators, the shared ellipse
// path, the graph's symbol options and what lands on the bitmap.
#include "graphtest.h"

#include "graph/graphcanvas.h"
#include "platform/symbolimages.h"

#include <cmath>
#include <gtest/gtest.h>

namespace symbols_test {

using namespace graphtest;

// The Part's worked example: an opaque black dot of symbol size 1.5 at pixel
// (100, 50) of a bitmap 360 pixels high, whose page y is 310.
TEST(GraphSymbols, PdfEllipseOfTheWorkedExample)
{
    EXPECT_EQ(pdfellipse(100, 310, 3, 3, false, true, false, "", "0 0 0", 1, "", ""),
              "q 0 0 0 rg 97 310 m 97 311.655352 98.344648 313 100 313 c 101.655352 313 103 311.655352 103 310 c "
              "103 308.344648 101.655352 307 100 307 c 98.344648 307 97 308.344648 97 310 c f Q ");
    EXPECT_EQ(pdfellipse(0, 0, 2, 1, true, true, false, "1 0 0", "0 0 1", 2, "0.25", "1 0 0 1 5 6 cm"),
              "q 1 0 0 1 5 6 cm 2 w 1 0 0 RG 0 0 1 rg /GS1 gs -2 0 m -2 0.551784 -1.103568 1 0 1 c 1.103568 1 2 "
              "0.551784 2 0 c 2 -0.551784 1.103568 -1 0 -1 c -1.103568 -1 -2 -0.551784 -2 0 c B Q ");
    EXPECT_TRUE(pdfellipse(0, 0, 1, 1, true, false, true, "0 0 0", "", 1, "", "").ends_with(" c W n Q "));
}

struct SymbolCase {
    otype kind;
    const char *svg;
    const char *form; // the shape about the origin that the PDF defines once
};

// The content of the PDF form object named name.
std::string pdfform(const std::string &pdf, const std::string &name)
{
    const std::vector<std::string> lines = splitLines(pdf);
    const std::string resource = "/" + name + " ";
    const size_t at = pdf.find(resource, pdf.find("4 0 obj"));
    if (at == std::string::npos)
        return "no resource " + name;
    const std::string number = pdf.substr(at + resource.size(), pdf.find(' ', at + resource.size()) - at - resource.size());
    for (size_t i = 0; i + 2 < lines.size(); ++i)
        if (lines[i].starts_with(number + " 0 obj <</Type /XObject /Subtype /Form ") && lines[i + 1] == "stream")
            return lines[i + 2];
    return "no form object " + number;
}

// Every kind at world (40, 140), that is pixel (100, 150), page y 210, in
// opaque red with s = 1.5 (a = 2.121, t = 2.598). In PDF the shape is a form
// drawn about the origin, defined once and placed in the symbol's colour.
TEST(GraphSymbols, SvgAndPdfOfEveryKind)
{
    const SymbolCase cases[] = {
        {otype::Dot, R"s(<circle cx="100" cy="150" r="3" fill="rgb(255,0,0)" stroke="none"/>)s",
         "-3 0 m -3 1.655352 -1.655352 3 0 3 c 1.655352 3 3 1.655352 3 0 c 3 -1.655352 1.655352 -3 0 -3 c -1.655352 "
         "-3 -3 -1.655352 -3 0 c f "},
        {otype::Circle, R"s(<circle cx="100" cy="150" r="3" stroke="rgb(255,0,0)" fill="none"/>)s",
         "-3 0 m -3 1.655352 -1.655352 3 0 3 c 1.655352 3 3 1.655352 3 0 c 3 -1.655352 1.655352 -3 0 -3 c -1.655352 "
         "-3 -3 -1.655352 -3 0 c S "},
        {otype::Oval, R"s(<ellipse cx="100" cy="150" rx="3" ry="1.5" stroke="rgb(255,0,0)" fill="none"/>)s",
         "-3 0 m -3 0.827676 -1.655352 1.5 0 1.5 c 1.655352 1.5 3 0.827676 3 0 c 3 -0.827676 1.655352 -1.5 0 -1.5 c "
         "-1.655352 -1.5 -3 -0.827676 -3 0 c S "},
        {otype::Square, R"s(<rect width="6" height="6" x="97" y="147" stroke="rgb(255,0,0)" fill="none"/>)s",
         "1 w -3 -3 6 6 re S "},
        {otype::Filledsq, R"s(<rect width="6" height="6" x="97" y="147" fill="rgb(255,0,0)" stroke="none"/>)s",
         "-3 -3 6 6 re f "},
        {otype::Linesymbol, R"s(<rect width="6" height="3" x="97" y="148.5" fill="rgb(255,0,0)" stroke="none"/>)s",
         "-3 -1.5 6 3 re f "},
        {otype::Bar, R"s(<rect width="3" height="6" x="98.5" y="147" fill="rgb(255,0,0)" stroke="none"/>)s",
         "-1.5 -3 3 6 re f "},
        {otype::Cross,
         R"s(<path d="M 97 150 L 103 150 M 100 147 L 100 153" stroke-width="1" stroke="rgb(255,0,0)"/>)s",
         "1 w -3 0 m 3 0 l 0 -3 m 0 3 l S "},
        {otype::Crossx,
         R"s(<path d="M 97 147 L 103 153 M 97 153 L 103 147" stroke-width="1" stroke="rgb(255,0,0)"/>)s",
         "1 w -3 3 m 3 -3 l -3 -3 m 3 3 l S "},
        {otype::Star,
         R"s(<path d="M 97.879 147.879 L 102.121 152.121 M 97.879 152.121 L 102.121 147.879 M 100 147 L 100 153 M 97 150 L 103 150" stroke-width="1" stroke="rgb(255,0,0)"/>)s",
         "1 w -2.121 2.121 m 2.121 -2.121 l -2.121 -2.121 m 2.121 2.121 l 0 3 m 0 -3 l -3 0 m 3 0 l S "},
        {otype::Triangle,
         R"s(<path d="M 100 147.402 L 97 152.598 103 152.598 100 147.402" stroke="rgb(255,0,0)" fill="none"/>)s",
         "1 w 0 2.598 m -3 -2.598 l 3 -2.598 l s "},
        {otype::Invtri,
         R"s(<path d="M 100 152.598 L 97 147.402 103 147.402 100 152.598" stroke="rgb(255,0,0)" fill="none"/>)s",
         "1 w 0 -2.598 m -3 2.598 l 3 2.598 l s "},
        {otype::Diamond,
         R"s(<path d="M 100 147 L 97 150 100 153 103 150 100 147" stroke="rgb(255,0,0)" fill="none"/>)s",
         "1.5 w 0 3 m -3 0 l 0 -3 l 3 0 l s "},
        {otype::Filledtri, R"s(<path d="M 100 147.402 L 97 152.598 103 152.598" fill="rgb(255,0,0)" stroke="none"/>)s",
         "0 2.598 m -3 -2.598 l 3 -2.598 l f "},
        {otype::Fillinvtri, R"s(<path d="M 100 152.598 L 97 147.402 103 147.402" fill="rgb(255,0,0)" stroke="none"/>)s",
         "0 -2.598 m -3 2.598 l 3 2.598 l f "},
        {otype::Filldiamond, R"s(<path d="M 100 147 L 97 150 100 153 103 150" fill="rgb(255,0,0)" stroke="none"/>)s",
         "0 3 m -3 0 l 0 -3 l 3 0 l f "},
    };
    TestGraph all;
    for (const SymbolCase &c : cases) {
        TestGraph g;
        addpointsymbol(g.grc, c.kind, 40, 140, 2, 0xFFFF0000u);
        EXPECT_EQ(g.svgObjects(), std::vector<std::string>{c.svg}) << int(c.kind);
        const std::string name = "P" + std::to_string(int(c.kind));
        const bool outline = std::string_view(c.form).ends_with("S ") || std::string_view(c.form).ends_with("s ");
        EXPECT_EQ(g.pdfObjects(), std::vector<std::string>{std::string("1 0 0 ") + (outline ? "RG" : "rg") +
                                                           " q 1 0 0 1 100 210 cm /" + name + " Do Q "})
            << int(c.kind);
        EXPECT_EQ(pdfform(g.pdf(), name), c.form);
        addpointsymbol(all.grc, c.kind, 40, 140, 2, 0xFFFF0000u);
        addpointsymbol(all.grc, c.kind, 60, 100, 2, 0xFF0000FFu);
    }
    // Each shape once however many symbols show it: a page of 16 forms.
    const std::string pdf = all.pdf();
    EXPECT_TRUE(pdf.find("trailer <</Size 23/Root 1 0 R>>") != std::string::npos);
    EXPECT_EQ(countOf(pdf, "/Subtype /Form"), 16);
    EXPECT_EQ(countOf(pdf, " Do Q "), 32);
    expectValidPdf(pdf);
}

TEST(GraphSymbols, AddRoutinesStoreThePointTwice)
{
    TestGraph g;
    addstar(g.grc, 3, 4, 1, colors::Black);
    addimage(g.grc, 5, 6, 2, 7, 0xFF00FF00u);
    const grobject &s = g.grc->grobjects[0];
    EXPECT_EQ(s.otyp, otype::Star);
    EXPECT_EQ(std::make_pair(s.x2, s.y2), std::make_pair(3.0, 4.0));
    EXPECT_EQ(s.tag, 1);
    const grobject &i = g.grc->grobjects[1];
    EXPECT_EQ(i.otyp, otype::Image);
    EXPECT_EQ(i.symbol, 7);
    EXPECT_EQ(i.Color, 0xFF00FF00u);
    addpointsymbol(g.grc, otype::Dot, missingcode, 1, 2, colors::Black); // stored unchanged
    EXPECT_EQ(g.grc->grobjects[2].x1, missingcode);
}

TEST(GraphSymbols, GraphOptionsChangeEverySymbol)
{
    TestGraph star, dot;
    star.grc->pointsymbols = true;
    addstar(star.grc, 40, 140, 2, 0xFF0000FFu);
    adddot(dot.grc, 40, 140, 2, 0xFF0000FFu);
    EXPECT_EQ(star.svgObjects(), dot.svgObjects());
    EXPECT_EQ(star.pdfObjects(), dot.pdfObjects());
    star.draw();
    dot.draw();
    EXPECT_EQ(star.bitmap, dot.bitmap);

    TestGraph gray;
    gray.grc->colors = false;
    addfilledtri(gray.grc, 40, 140, 2, 0xFF0000FFu);
    EXPECT_EQ(gray.pdfObjects(), std::vector<std::string>{"0 0 0 rg q 1 0 0 1 100 210 cm /P24 Do Q "});

    TestGraph none;
    none.grc->symbolsize = 0;
    adddot(none.grc, 40, 140, 2, colors::Black);
    EXPECT_TRUE(none.svgObjects().empty());
    EXPECT_TRUE(none.pdfObjects().empty());
}

TEST(GraphSymbols, OnlyPointsInsideTheViewportAreDrawn)
{
    TestGraph g;
    g.bare();
    adddot(g.grc, 240, 100, 2, colors::Black);        // on the right edge: drawn, cut at the frame
    adddot(g.grc, 240.001, 120, 2, colors::Black);    // just beyond: not drawn
    adddot(g.grc, 100, missingcode, 2, colors::Black); // a missing value lies outside any viewport
    EXPECT_EQ(g.svgObjects().size(), 1u);
    g.draw();
    EXPECT_TRUE(near(g.pixel(299, 190), Qt::black, 40));
    EXPECT_EQ(g.pixel(302, 190), QColor(Qt::white)) << "the half beyond the plot area is cut";
    EXPECT_EQ(g.pixel(301, 170), QColor(Qt::white));
}

TEST(GraphSymbols, LogAxesPlaceSymbolsByTheirLogarithm)
{
    TestGraph g(360, 360, 0, 2, 0, 2);
    g.grc->logx = g.grc->logy = true;
    adddot(g.grc, 10, 10, 2, colors::Black); // log10 = 1: the middle of the plot area
    adddot(g.grc, 0, 10, 2, colors::Black);  // log10 of 0 is -10: out of view
    const std::vector<std::string> svg = g.svgObjects();
    ASSERT_EQ(svg.size(), 1u);
    EXPECT_EQ(svg[0], R"s(<circle cx="180" cy="180" r="3" fill="rgb(0,0,0)" stroke="none"/>)s");
}

TEST(GraphSymbols, PixelsOfFilledAndOutlineShapes)
{
    TestGraph g;
    g.bare();
    g.grc->symbolsize = 4; // 16-pixel shapes
    addfilledsq(g.grc, 40, 140, 2, 0xFFFF0000u);  // pixel (100, 150)
    addcircle(g.grc, 140, 140, 2, 0xFF0000FFu);   // pixel (200, 150), radius 8
    adddot(g.grc, 40, 40, 2, 0xFF00A000u);        // pixel (100, 250)
    addcross(g.grc, 140, 40, 2, 0xFF000000u);     // pixel (200, 250)
    g.draw();
    EXPECT_EQ(g.pixel(100, 150), QColor(0xFF, 0, 0));
    EXPECT_EQ(g.pixel(106, 156), QColor(0xFF, 0, 0));
    EXPECT_EQ(g.pixel(111, 150), QColor(Qt::white));
    EXPECT_EQ(g.pixel(200, 150), QColor(Qt::white)) << "an open circle is not filled";
    EXPECT_TRUE(near(g.pixel(208, 150), QColor(0, 0, 0xFF), 90));
    EXPECT_EQ(g.pixel(100, 250), QColor(0, 0xA0, 0));
    EXPECT_TRUE(near(g.pixel(205, 250), Qt::black, 90));
    EXPECT_EQ(g.pixel(205, 245), QColor(Qt::white));
}

// Stamped marks are laid over the pixels of a premultiplied ARGB image
// directly; on an image of another byte order the painter draws them, and
// its pixels are the reference, to the bit: translucent and opaque marks of
// every size and kind, overlapping each other, a translucent background,
// the image's edges and a clip with fractional edges.
TEST(GraphSymbols, StampedMarksMatchThePaintersPixels)
{
    QImage background(90, 70, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < background.height(); ++y)
        for (int x = 0; x < background.width(); ++x)
            background.setPixel(x, y, qPremultiply(qRgba(x * 3, y * 4, (x * y) % 256, 40 + (x + y) % 200)));
    const auto stamped = [&](QImage::Format format, const QRectF &clip) {
        QImage image = background.convertToFormat(format);
        {
            TCanvas canvas(image);
            if (!clip.isEmpty())
                canvas.clipTo(clip);
            const otype kinds[] = {otype::Dot, otype::Circle, otype::Filledsq, otype::Cross, otype::Filldiamond};
            for (int k = 0; k < 200; ++k)
                stamppointsymbol(canvas, kinds[k % 5], std::fmod(k * 7.37, 96) - 3, std::fmod(k * 5.93, 76) - 3,
                                 1 + k % 4, k % 3 ? 0x80C02040u : 0xFF2040C0u);
        }
        return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    };
    for (const QRectF &clip : {QRectF(), QRectF(10.3, 12.5, 60.25, 41.7)})
        EXPECT_EQ(stamped(QImage::Format_ARGB32_Premultiplied, clip),
                  stamped(QImage::Format_RGBA8888_Premultiplied, clip))
            << clip.x();
}

TEST(GraphSymbols, ImagesAreDrawnScaledButNotExported)
{
    platform::SymbolImages images;
    images[3] = QImage(30, 30, QImage::Format_ARGB32);
    images[3].fill(QColor(0, 128, 255));
    platform::setSymbolImages(&images);
    TestGraph g;
    g.bare();
    g.grc->logx = true; // pictures ignore log axes
    addimage(g.grc, 40, 140, 2, 3, colors::Black);
    g.draw();
    platform::setSymbolImages(nullptr);
    // 30 pixels scaled by s/3 = 0.5: 15 pixels centred on (100, 150).
    EXPECT_EQ(g.pixel(100, 150), QColor(0, 128, 255));
    EXPECT_EQ(g.pixel(106, 156), QColor(0, 128, 255));
    EXPECT_EQ(g.pixel(109, 150), QColor(Qt::white));
    EXPECT_TRUE(g.svgObjects().empty());
    EXPECT_TRUE(g.pdfObjects().empty());
}

} // namespace symbols_test
