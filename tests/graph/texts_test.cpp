// Text objects: placement of the horizontal, turned and margin texts on the
// bitmap and in the documents.
#include "graphtest.h"

#include "graph/graphcanvas.h"

#include <QFontDatabase>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <algorithm>

namespace texts_test {

using namespace graphtest;

namespace {

// Width and height of a text in the graph's font, as the drawing pass
// measures them.
std::pair<double, double> measure(const grcontext &grc, const QString &text)
{
    QImage scratch(10, 10, QImage::Format_ARGB32_Premultiplied);
    TCanvas canvas(scratch);
    canvas.setFont(grc.font, grc.fontsize);
    return {canvas.textWidth(text), canvas.textHeight(text)};
}

// Dark pixels inside a rectangle of the bitmap.
int darkPixels(const QImage &image, int x0, int y0, int x1, int y1)
{
    int n = 0;
    for (int y = std::max(0, y0); y <= std::min(image.height() - 1, y1); ++y)
        for (int x = std::max(0, x0); x <= std::min(image.width() - 1, x1); ++x)
            n += qGray(image.pixel(x, y)) < 128;
    return n;
}

} // namespace

// A family the system lacks draws in DejaVu Sans; one it has draws in
// itself, also when it is asked for after a family that was missing (each
// family's answer is its own, however often it is asked).
TEST(GraphTexts, TextsAreDrawnInTheFamilyAskedForWhereTheSystemHasIt)
{
    const auto widthIn = [](const QString &family) {
        QImage scratch(10, 10, QImage::Format_ARGB32_Premultiplied);
        TCanvas canvas(scratch);
        canvas.setFont(family, 11);
        return canvas.textWidth(QStringLiteral("Width of 0123 in iii"));
    };
    const double missing = widthIn(QStringLiteral("No Such Family Here"));
    // fonts-dejavu-core, which the set-up installs, has a monospaced family.
    ASSERT_TRUE(QFontDatabase::hasFamily(QStringLiteral("DejaVu Sans Mono")));
    const double mono = widthIn(QStringLiteral("DejaVu Sans Mono"));
    const double fallback = widthIn(QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(missing, fallback);
    EXPECT_NE(mono, fallback);
    EXPECT_EQ(widthIn(QStringLiteral("No Such Family Here")), fallback);
    EXPECT_EQ(widthIn(QStringLiteral("DejaVu Sans Mono")), mono);
}

TEST(GraphTexts, HorizontalTextsInTheDocuments)
{
    TestGraph g;
    g.grc->fixedlabels = true; // texts where they were put, not moved apart
    addtext(g.grc, 40, 140, 2, 0xFF0000FFu, "left & right", true);
    addtextright(g.grc, 40, 100, 2, colors::Black, "end", true);
    addtextcenter(g.grc, 40, 60, 2, colors::Black, "mid", true);
    const auto [w, h] = measure(*g.grc, "left & right");
    DocText expected(DocText::Svg);
    expected << R"s(<text x="100" y=")s" << 150 + h / 4
             << R"s(" font-size="11" fill="rgb(0,0,255)" font-family="Arial">left &#38; right</text>)s";
    const std::vector<std::string> svg = g.svgObjects();
    ASSERT_EQ(svg.size(), 3u);
    EXPECT_EQ(svg[0], expected.str());
    EXPECT_EQ(svg[1], R"s(<text x="100" y="200" font-size="11" fill="rgb(0,0,0)" font-family="Arial" text-anchor="end">end</text>)s");
    EXPECT_EQ(svg[2], R"s(<text x="100" y="235" font-size="11" fill="rgb(0,0,0)" font-family="Arial" text-anchor="middle">mid</text>)s");

    const std::vector<std::string> pdf = g.pdfObjects();
    ASSERT_EQ(pdf.size(), 3u);
    DocText first(DocText::Pdf);
    first << "0 0 1 rg BT /F1 11 Tf 100 " << 360 - 150 - h / 4 << " Td (left & right)Tj ET ";
    EXPECT_EQ(pdf[0], first.str());
    DocText second(DocText::Pdf);
    second << "0 0 0 rg BT /F1 11 Tf " << 100 - measure(*g.grc, "end").first << " 160 Td (end)Tj ET ";
    EXPECT_EQ(pdf[1], second.str());
    DocText third(DocText::Pdf);
    third << "0 0 0 rg BT /F1 11 Tf " << 100 - measure(*g.grc, "mid").first / 2 << " 125 Td (mid)Tj ET ";
    EXPECT_EQ(pdf[2], third.str());
    (void)w;
}

TEST(GraphTexts, VisibilityAndLogAxes)
{
    TestGraph g(360, 360, 0, 3, 0, 3);
    g.bare();
    g.grc->fixedlabels = true;
    g.grc->logx = true;
    addtext(g.grc, 100, 1, 2, colors::Black, "hidden", false);
    addtextrot(g.grc, 1, 1, 2, 0, colors::Black, "turned"); // visible is not consulted
    addtext(g.grc, 100, 2, 2, colors::Black, "at log 2", true);
    addtextright(g.grc, 100, 2.5, 2, colors::Black, "at 100", true); // log units: out of view
    const std::vector<std::string> svg = g.svgObjects();
    ASSERT_EQ(svg.size(), 2u);
    EXPECT_NE(svg[0].find(">turned</text>"), std::string::npos);
    EXPECT_TRUE(svg[1].starts_with(R"s(<text x="220" )s")) << svg[1]; // log10(100) = 2 of 0..3
    EXPECT_NE(svg[1].find(">at log 2</text>"), std::string::npos);
    g.draw();
    EXPECT_EQ(darkPixels(g.bitmap, 222, 208, 299, 226), 0) << "the invisible text leaves no trace";
}

TEST(GraphTexts, TurnedTextMatrices)
{
    TestGraph g;
    addtextrot(g.grc, 40, 140, 2, 0, colors::Black, "up");
    std::vector<std::string> pdf = g.pdfObjects();
    ASSERT_EQ(pdf.size(), 1u);
    EXPECT_TRUE(pdf[0].starts_with("0 0 0 rg BT /F1 11 Tf 0 1 -1 0 ")) << pdf[0];
    EXPECT_TRUE(pdf[0].ends_with(" Tm 0 0 Td (up)Tj ET "));
    const std::vector<std::string> svg = g.svgObjects();
    ASSERT_EQ(svg.size(), 1u);
    EXPECT_NE(svg[0].find(R"s(,rotate(-90)" font-size="11" fill="rgb(0,0,0)" font-family="Arial">up</text>)s"),
              std::string::npos);

    g.grc->vertfontrotation = 45;
    pdf = g.pdfObjects();
    ASSERT_EQ(pdf.size(), 1u);
    EXPECT_NE(pdf[0].find(" Tf 0.707106781186548 0.707106781186547 -0.707106781186547 0.707106781186548 "),
              std::string::npos)
        << pdf[0];

    // Turned by 0: horizontal, its bottom 2 pixels above the point and its
    // left end 2 pixels left of it.
    g.grc->vertfontrotation = 0;
    const auto [w, h] = measure(*g.grc, "up");
    DocText expected(DocText::Svg);
    expected << R"s(<text transform="translate()s" << 100 - 2 + 10 << "," << 150 - h - 2 + 11
             << R"s(),rotate(0)" font-size="11" fill="rgb(0,0,0)" font-family="Arial">up</text>)s";
    EXPECT_EQ(g.svgObjects(), std::vector<std::string>{expected.str()});
    (void)w;
}

TEST(GraphTexts, MarginLabels)
{
    TestGraph g(360, 360, 0, 4, 0, 4);
    g.grc->axes = false;
    const QString longtext = "abcdefghijklmnopqrstuvwxyz"; // 26 characters
    addtoplabel(g.grc, 1, 3, 10, colors::Black, longtext);
    addrightlabel(g.grc, 2, 3, 10, colors::Black, "right");
    addtoplabel(g.grc, 2, 3, 2, colors::Black, "never drawn");
    grobject &o = g.grc->grobjects[0];
    EXPECT_EQ(std::make_tuple(o.x1, o.x2, o.y1, o.y2), std::make_tuple(1.0, 3.0, 0.0, 0.0));
    const std::string svg = g.svg();
    EXPECT_NE(svg.find(">abcdefghijklmnopqrstuvwxyz</text>"), std::string::npos); // whole
    EXPECT_NE(svg.find(">right</text>"), std::string::npos);
    EXPECT_EQ(svg.find("never drawn"), std::string::npos);
    // After the clip group: margin labels are not cut by the plot area.
    EXPECT_GT(svg.find(">right</text>"), svg.find("</g>"));
    const std::string pdf = g.pdf();
    EXPECT_NE(pdf.find("(abcdefghijklmnopqrstuvwxyz)Tj"), std::string::npos);
    // The top label reads upwards from 6 pixels above the plot area, centred
    // on column 58 + 240/4 = 118; the top margin is as deep as the label is
    // long, up to a third of the picture, and the label is drawn in a
    // smaller font to fit it, so that none of it is cut at the picture's
    // edge.
    g.draw();
    const int top = static_cast<int>(g.grc->top);
    EXPECT_GT(top, 70);
    EXPECT_GT(darkPixels(g.bitmap, 108, 0, 128, top - 6), 20);
    EXPECT_EQ(svg.find(R"s(font-size="11" fill="rgb(0,0,0)" font-family="Arial">abcdefghijklmnopqrstuvwxyz)s"),
              std::string::npos) << "drawn smaller than the graph's font";
    EXPECT_EQ(darkPixels(g.bitmap, 108, top + 1, 128, 280), 0);
}

// A dendrogram's leaf names in the margins: every name is drawn; with more
// leaves than the margin holds at the graph's font they are drawn smaller,
// and no two names meet (in the SVG a name reaches 0.93 em from its baseline
// to the ascent side and 0.24 em to the other, the ascent and descent of
// Arial and DejaVu Sans); beyond the smallest font (8 pixels) the picture
// must grow (the tree windows do), and still every name is drawn.
TEST(GraphTexts, CrowdedMarginLabelsAreDrawnSmaller)
{
    const QRegularExpression label(
        R"re(<text transform="translate\(([-0-9.e]+),([-0-9.e]+)\),rotate\(-?[0-9]+\)" font-size="([0-9.e]+)"[^>]*>leaf ([0-9]+)</text>)re");
    for (const int leaves : {20, 150})
        for (const bool top : {false, true}) {
            TestGraph g(360, 360, 0, 4, 0, 4);
            g.grc->axes = false;
            g.grc->vertfontrotation = top ? 90 : 0; // names read upwards on top, across on the right
            for (int k = 1; k <= leaves; ++k)
                (top ? addtoplabel : addrightlabel)(g.grc, k, leaves, 10, colors::Black, QStringLiteral("leaf %1").arg(k));
            std::vector<std::pair<double, double>> extents;
            std::vector<int> drawn;
            double size = 0;
            const QString svg = QString::fromStdString(g.svg());
            for (auto m = label.globalMatch(svg); m.hasNext();) {
                const auto found = m.next();
                const double at = found.captured(top ? 1 : 2).toDouble();
                size = found.captured(3).toDouble();
                extents.push_back({at - 0.93 * size, at + 0.24 * size});
                drawn.push_back(found.captured(4).toInt());
            }
            SCOPED_TRACE(std::string(top ? "top labels, " : "right labels, ") + std::to_string(leaves));
            ASSERT_EQ(drawn.size(), std::size_t(leaves));
            EXPECT_LT(size, 11);
            EXPECT_GE(size, 8);
            if (leaves > 20)
                continue;
            std::sort(extents.begin(), extents.end());
            for (std::size_t i = 1; i < extents.size(); ++i)
                EXPECT_GE(extents[i].first, extents[i - 1].second) << "names " << i << " and " << i + 1 << " meet";
        }
}

TEST(GraphTexts, TextsReachIntoTheMarginButStayInsideTheBitmap)
{
    TestGraph g;
    g.bare();
    g.grc->fixedlabels = true;
    addtext(g.grc, 235, 110, 2, colors::Black, "MMMMMMMMMM", true);     // starts 5 pixels left of the edge
    addtextright(g.grc, 5, 60, 2, colors::Black, "MMMMMMMMMM", true);   // would end 5 pixels right of x 60
    addtextcenter(g.grc, 120, 220, 2, colors::Black, "top", true);      // centred on the top edge
    addtextrot(g.grc, 120, 0, 2, 0, colors::Black, QString(36, QLatin1Char('M'))); // reads up beyond the top
    g.draw();
    EXPECT_GT(darkPixels(g.bitmap, 301, 170, 359, 190), 0) << "not cut at the plot area's edge";
    const auto [w, h] = measure(*g.grc, "MMMMMMMMMM");
    ASSERT_GT(w, 65) << "the text is wider than the room left of its end";
    EXPECT_GT(darkPixels(g.bitmap, 0, 220, 3, 240), 0) << "moved right to start at the bitmap's edge";
    EXPECT_GT(darkPixels(g.bitmap, 170, 60, 190, 70), 0) << "the top half above the plot area";
    const std::vector<std::string> svg = g.svgObjects();
    ASSERT_EQ(svg.size(), 4u);
    DocText moved(DocText::Svg);
    moved << R"s(<text x=")s" << w << R"s(" y="240" )s";
    EXPECT_TRUE(svg[1].starts_with(moved.str())) << svg[1];
    // The turned text ends at the top of the bitmap: its baseline starts at
    // the length of the text below it.
    const double turned = measure(*g.grc, QString(36, QLatin1Char('M'))).first;
    ASSERT_GT(turned, 288) << "longer than the room above its point";
    DocText start(DocText::Svg);
    start << "," << turned << "),rotate(-90)";
    EXPECT_NE(svg[3].find(start.str()), std::string::npos) << svg[3];
    (void)h;
}

} // namespace texts_test
