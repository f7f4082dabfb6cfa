// The SVG and PDF writers: colour and text conversions, the document frames,
// the cross-reference table, and validity of whole documents.
#include "graphtest.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace documents_test {

using namespace graphtest;

// Both converters take a 32-bit colour with alpha in the top byte. The SVG form writes the
// channels as 0 to 255, the PDF form as fractions of 255.
TEST(GraphDocuments, ColourTexts)
{
    EXPECT_EQ(svgcolor(0xFFADD8E6u), "rgb(173,216,230)");
    // Alpha has no effect on the text: a fully transparent zero still reads as plain black.
    EXPECT_EQ(svgcolor(0x00000000u), "rgb(0,0,0)");
    EXPECT_EQ(pdfcolor(colors::White), "1 1 1");
    EXPECT_EQ(pdfcolor(0xFF800000u), "0.502 0 0"); // 128/255 = 0.50196
    // Fractions keep three significant digits, not three decimals, so dark channels survive: 1/255
    // = 0.0039216 becomes 0.00392 and 3/255 = 0.0117647 becomes 0.0118.
    EXPECT_EQ(pdfcolor(0xFF010203u), "0.00392 0.00784 0.0118");
}

TEST(GraphDocuments, XmlEscapeCoversMarkupQuotesAndLetters)
{
    EXPECT_EQ(xmlescape("A<B"), "A&#60;B");
    EXPECT_EQ(xmlescape("a & b > c"), "a &#38; b &#62; c");
    EXPECT_EQ(xmlescape(QString::fromUtf8("\"it's\"")), "&#34;it&#39;s&#34;");
    EXPECT_EQ(xmlescape(QString::fromUtf8("Å")), "&#197;");
    EXPECT_EQ(xmlescape(QString::fromUtf8("À")), "&#192;");
    // The sign × and the letters Ð, Þ, ß and ð stay as UTF-8 bytes although their neighbours in
    // Latin-1 turn into numeric references, as ÿ does here.
    EXPECT_EQ(xmlescape(QString::fromUtf8("Ð×Þßðÿ")), "\xC3\x90\xC3\x97\xC3\x9E\xC3\x9F\xC3\xB0&#255;");
    EXPECT_EQ(xmlescape(QString::fromUtf8("ѐЯ")), "&#1104;&#1071;");
    // Other letters and signs stay UTF-8; characters XML forbids become "?".
    EXPECT_EQ(xmlescape(QString::fromUtf8("°µ±²αβ")), "\xC2\xB0\xC2\xB5\xC2\xB1\xC2\xB2\xCE\xB1\xCE\xB2");
    // The literal is split after \x01 because a hex escape would otherwise swallow the following
    // b. The control character is replaced while the tab, which XML allows, passes through.
    EXPECT_EQ(xmlescape(QString::fromUtf8("a\x01" "b\tc")), "a?b\tc");
    // A character outside the basic plane is two UTF-16 units in a QString; the pair must come out
    // as one four-byte sequence. Half a pair, as in the next check, has no valid encoding and
    // becomes a question mark.
    EXPECT_EQ(xmlescape(QString::fromUtf8("\xF0\x9F\x98\x80")), "\xF0\x9F\x98\x80");
    EXPECT_EQ(xmlescape(QString(QChar(0xD800))), "?");
}

TEST(GraphDocuments, PdfStringsUseWinAnsiAndEscapes)
{
    // Parentheses delimit a PDF string and the backslash starts an escape, so each of them gets a
    // backslash in front.
    EXPECT_EQ(pdfstring("a(b)c\\d"), "a\\(b\\)c\\\\d");
    EXPECT_EQ(pdfstring(QString::fromUtf8("20°C µm ±2²")), "20\xB0" "C \xB5m \xB1" "2\xB2");
    // WinAnsi has no alpha, hence the question mark, but it does hold the euro sign, at byte 0x80.
    EXPECT_EQ(pdfstring(QString::fromUtf8("α€")), "?\x80");
}

TEST(GraphDocuments, NumbersAreGeneralInSvgAndPlainInPdf)
{
    DocText svg(DocText::Svg), pdf(DocText::Pdf);
    // The values cover both notations and the special cases: PDF syntax has no exponent form, so
    // 1e-14 must be spelled out there, while infinity and negative zero come out as a bare 0 in
    // both formats.
    for (double v : {0.5, 1e-14, -2.5e-7, 311.655352, 1.0 / 3.0, std::numeric_limits<double>::infinity(), -0.0}) {
        svg << v << " ";
        pdf << v << " ";
    }
    EXPECT_EQ(svg.str(), "0.5 1E-14 -2.5E-7 311.655352 0.333333333333333 0 0 ");
    EXPECT_EQ(pdf.str(), "0.5 0.00000000000001 -0.00000025 311.655352 0.333333333333333 0 0 ");
}

TEST(GraphDocuments, SvgFrame)
{
    TestGraph g(400, 300, 0, 1, 0, 1);
    g.grc->axes = false;
    g.grc->blue = true;
    const std::vector<std::string> lines = splitLines(g.svg());
    const std::vector<std::string> head = {
        R"s(<?xml version="1.0" encoding="UTF-8"?>)s",
        R"s(<svg xmlns="http://www.w3.org/2000/svg" version="1.2" xmlns:xlink="http://www.w3.org/1999/xlink" viewBox="0 0 400 300" width="100%" height="100%">)s",
        "<defs>",
        R"s(  <clipPath id="cliprect">)s",
        R"s(    <rect x="60" y="70" width="280" height="160" />)s",
        "  </clipPath>",
        "</defs>",
        R"s(<rect width="280" height="160" x="60" y="70" stroke="black" fill="rgb(173,216,230)"/>)s",
        R"svg(<g clip-path="url(#cliprect)">)svg",
        "</g>",
        "</svg>",
    };
    // Comparing the whole list also proves that nothing else is written: with axes off and no
    // objects the clip group stays empty.
    EXPECT_EQ(lines, head);
}

TEST(GraphDocuments, PdfWithoutMatrixHasSixObjectsAndAValidTable)
{
    TestGraph g(400, 300, 0, 1, 0, 1);
    g.grc->axes = false;
    const std::string pdf = g.pdf();
    const std::vector<std::string> lines = splitLines(pdf);
    ASSERT_GE(lines.size(), 20u);
    EXPECT_EQ(lines[0], "%PDF-1.4");
    EXPECT_EQ(lines[1], "1 0 obj <</Type /Catalog /Pages 2 0 R>>");
    EXPECT_EQ(pdf.find("1 0 obj"), 10u); // after the version line and its CR LF
    EXPECT_TRUE(hasLine(pdf, "3 0 obj<</Type /Page /Parent 2 0 R /Resources 4 0 R /MediaBox [0 0 400 300] /Contents 6 0 R>>"));
    EXPECT_TRUE(hasLine(pdf, "4 0 obj<</Font <</F1 5 0 R>> /ExtGState << /GS1 <</ca 0.25>> >>"));
    EXPECT_TRUE(hasLine(pdf, "5 0 obj<</Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding>>"));
    // The table covers object 0, the head of the free list, besides the six real objects, so its
    // count and the trailer's Size are both 7.
    EXPECT_TRUE(hasLine(pdf, "0 7"));
    EXPECT_TRUE(hasLine(pdf, "trailer <</Size 7/Root 1 0 R>>"));
    // The content: frame, clip, end of clip; the stream's Length counts it.
    const std::string content = "1 w 0 0 0 RG 60 70 280 160 re S \r\nq 60 70 280 160 re W n \r\nQ \r\n";
    // The CR LF before endstream is not part of the content and is not counted in Length.
    EXPECT_NE(pdf.find("6 0 obj\r\n<< /Length " + std::to_string(content.size()) + ">>\r\nstream\r\n" + content +
                       "\r\nendstream\r\nendobj\r\n"),
              std::string::npos);
    // Every cross-reference entry points at its object's first line.
    const size_t xref = pdf.find("\r\nxref\r\n") + 2;
    for (int k = 1; k <= 6; ++k) {
        // Skips "xref" with its line end (6 bytes), the "0 7" line (5 bytes) and k entries of 20
        // bytes; starting at k = 1 passes over the free entry 0.
        const size_t entry = xref + 6 + 5 + 20 * k;
        const size_t offset = std::stoul(pdf.substr(entry, 10));
        EXPECT_EQ(pdf.compare(offset, 7, std::to_string(k) + " 0 obj"), 0) << "object " << k;
        // The entry's other ten bytes are fixed in width too, line end included; a lone LF would
        // shift every later entry.
        EXPECT_EQ(pdf.substr(entry + 10, 10), " 00000 n\r\n");
    }
    EXPECT_NE(pdf.find("startxref\r\n" + std::to_string(xref) + "\r\n%%EOF\r\n"), std::string::npos);
    expectValidPdf(pdf);
}

TEST(GraphDocuments, MatrixObjectBecomesImageSix)
{
    // The viewport spans 4 by 3 units, the same as the matrix, so the image has one pixel per
    // cell.
    TestGraph g(400, 300, 0, 4, 0, 3);
    g.grc->axes = false;
    g.grc->colorscalemin = 1;
    g.grc->colorscalemax = 12;
    grobject &m = g.grc->grobjects.emplace_back();
    m.otyp = otype::Matrix;
    m.x1 = 0, m.y1 = 0, m.x2 = 4, m.y2 = 3;
    // Cells are indexed from 1, so a matrix of 3 rows and 4 columns needs 4 by 5 elements.
    TarrayDD cells(4, 5);
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 4; ++j)
            cells[i][j] = (i - 1) * 4 + j;
    m.matrix = SharedData<TarrayDD>(cells);
    const std::string pdf = g.pdf();
    // The image takes number 6, which moves the content stream to 7 and the trailer's Size to 8.
    EXPECT_TRUE(hasLine(pdf, "3 0 obj<</Type /Page /Parent 2 0 R /Resources 4 0 R /MediaBox [0 0 400 300] /Contents 7 0 R>>"));
    EXPECT_TRUE(hasLine(pdf, "/ProcSet [/PDF /ImageB] /XObject << /Im1 6 0 R >>"));
    EXPECT_TRUE(hasLine(pdf, "6 0 obj << /Type /XObject /Subtype /Image"));
    EXPECT_TRUE(hasLine(pdf, "/Width 4"));
    EXPECT_TRUE(hasLine(pdf, "/Height 3"));
    // Twelve pixels of six hex digits make 72 bytes; the closing "> " adds the other two.
    EXPECT_TRUE(hasLine(pdf, "/Length 74 /Filter /ASCIIHexDecode >>"));
    EXPECT_FALSE(hasLine(pdf, "/Interpolate true"));
    EXPECT_TRUE(hasLine(pdf, "0 8"));
    EXPECT_TRUE(hasLine(pdf, "trailer <</Size 8/Root 1 0 R>>"));
    // Row 1 is the top row: value 1 is pure blue on the cold-hot gradient,
    // value 12 pure red.
    const std::vector<std::string> lines = splitLines(pdf);
    const auto hex = std::find_if(lines.begin(), lines.end(),
                                  [](const std::string &l) { return l.ends_with("> endstream endobj"); });
    ASSERT_NE(hex, lines.end());
    EXPECT_EQ(hex->size(), 72u + std::string("> endstream endobj").size());
    EXPECT_TRUE(hex->starts_with("0000FF"));
    // The twelfth and last pixel starts at digit 11 * 6 = 66.
    EXPECT_EQ(hex->substr(66, 6), "FF0000");
    expectValidPdf(pdf);
}

TEST(GraphDocuments, MatrixSmallerThanTheViewportIsPaddedWithBlack)
{
    // The viewport is 8 units wide but the matrix covers the first 4, so the image must be 8
    // pixels wide, and its Length is 8 * 3 * 6 + 2 = 146.
    TestGraph g(400, 300, 0, 8, 0, 3);
    g.grc->colorscalemin = 0;
    g.grc->colorscalemax = 1;
    grobject &m = g.grc->grobjects.emplace_back();
    m.otyp = otype::Matrix;
    m.colormapped = true;
    m.x1 = 0, m.y1 = 0, m.x2 = 4, m.y2 = 3;
    // Every cell equals colorscalemax, so the covered pixels are all pure red and easy to tell
    // from the rest.
    m.matrix = SharedData<TarrayDD>(TarrayDD(4, 5, 1.0));
    const std::string pdf = g.pdf();
    EXPECT_TRUE(hasLine(pdf, "/Width 8"));
    EXPECT_TRUE(hasLine(pdf, "/Interpolate true"));
    EXPECT_TRUE(hasLine(pdf, "/Length 146 /Filter /ASCIIHexDecode >>"));
    const std::vector<std::string> lines = splitLines(pdf);
    const auto hex = std::find_if(lines.begin(), lines.end(),
                                  [](const std::string &l) { return l.ends_with("> endstream endobj"); });
    ASSERT_NE(hex, lines.end());
    // Beyond the matrix the image is white, like the screen's background.
    EXPECT_EQ(hex->substr(0, 48), "FF0000FF0000FF0000FF0000FFFFFFFFFFFFFFFFFFFFFFFF");
    expectValidPdf(pdf);
}

TEST(GraphDocuments, UserTextsGiveValidDocuments)
{
    TestGraph g(500, 400, -1, 1, -1, 1);
    // One string mixes markup, quotes, PDF delimiters, Latin-1 signs, Greek, Cyrillic and a
    // control character, and is then sent through each kind of text the graph can draw.
    const QString nasty = QString::fromUtf8("A&B <c> \"q\" 'a' 20°C µm ±σ² αβγ (x) \\ ѐ Å \x01 end");
    g.grc->title = nasty;
    g.grc->xlabeltext = nasty;
    g.grc->ylabeltext = nasty;
    addtext(g.grc, 0, 0, 2, colors::Black, nasty, true);
    addtextright(g.grc, 0.5, 0.5, 2, colors::Black, nasty, true);
    addtextcenter(g.grc, -0.5, 0.5, 2, colors::Black, nasty, true);
    addtextrot(g.grc, 0, -0.5, 2, 0, colors::Black, nasty);
    addtoplabel(g.grc, 1, 2, 10, colors::Black, nasty);
    addrightlabel(g.grc, 1, 2, 10, colors::Black, nasty);
    const std::string svg = g.svg();
    EXPECT_NE(svg.find("A&#38;B &#60;c&#62; &#34;q&#34; &#39;a&#39; 20\xC2\xB0" "C \xC2\xB5m"), std::string::npos);
    expectValidSvg(svg);
    const std::string pdf = g.pdf();
    // Unlike the SVG text, the PDF string keeps the \x01 byte as it is; the Greek and Cyrillic
    // letters each become one question mark.
    EXPECT_NE(pdf.find("(A&B <c> \"q\" 'a' 20\xB0" "C \xB5m \xB1?\xB2 ??? \\(x\\) \\\\ ? \xC5 \x01 end)Tj"),
              std::string::npos);
    expectValidPdf(pdf);

    g.grc->legend = true;
    g.grc->legendstringlist = {nasty};
    // Entry i takes the colour at index i, counting from 1, so element 0 is a filler.
    g.grc->legendcolors = {0, 0xFF0000FFu};
    expectValidSvg(g.svg());
    expectValidPdf(g.pdf());
}

// Sizes and positions of many orders of magnitude (a line width or a bubble
// radius read from a basket file, a colour matrix far beside a zoomed
// viewport) are held within what a PDF reader takes as a number.
TEST(GraphDocuments, HugeSizesAndPositionsGiveAValidPdf)
{
    DocText pdf(DocText::Pdf);
    pdf << 1e30 << " " << -1e300;
    EXPECT_EQ(pdf.str(), "1000000000 -1000000000");

    // With a viewport 1e-9 wide, the matrix at x = 1 lies a billion plot widths away: at 280
    // pixels each that is 2.8e11, a twelve-digit coordinate if it were not held back.
    TestGraph g(400, 300, 0, 1e-9, 0, 1);
    addline(g.grc, 0, 0, 1e-9, 1, 1, colors::Black, TStrokeDash::Solid, 1e30);
    addbubble(g.grc, 5e-10, 0.5, 1e300, colors::Black, 0xFFFFFF00u, false, 0);
    TarrayDD cells(3, 3);
    addmatrix(g.grc, cells, 1, 0, 2, 1, 0, 0, false);
    const std::string doc = g.pdf();
    // The limit of 1000000000 has ten digits, as do the cross-reference offsets, so twelve in a
    // row betray an unlimited number. A fraction with twelve decimals would match as well, so keep
    // the coordinates here short.
    EXPECT_FALSE(QRegularExpression("[0-9]{12}").match(QString::fromStdString(doc)).hasMatch());
    expectValidPdf(doc);
}

TEST(GraphDocuments, NothingIsWrittenForAnEmptyViewportOrSmallBitmap)
{
    TestGraph g(400, 300, 1, 1, 0, 1);
    // The dot gives the graph something to draw, so the empty result comes from the x range of 1
    // to 1.
    adddot(g.grc, 1, 0.5, 2, colors::Black);
    EXPECT_EQ(g.svg(), "");
    EXPECT_EQ(g.pdf(), "");
    // Side margins of 60 pixels each, as in the frame test, already take 120, so a width of 119
    // leaves nothing for the plot.
    TestGraph small(119, 300, 0, 1, 0, 1);
    EXPECT_EQ(small.svg(), "");
    EXPECT_EQ(small.pdf(), "");
}

} // namespace documents_test
