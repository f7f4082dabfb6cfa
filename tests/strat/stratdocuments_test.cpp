// The chart's SVG and PDF documents: their frames, the panel's axes and
// texts, valid files for awkward titles and degenerate ranges, and the
// output primitives.
#include "charttest.h"
#include "graph/graphdocs.h"
#include "graph/graphsymbols.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace stratdocuments_test {

using namespace charttest;

namespace {

Tcolumns levelsAndValues()
{
    return selection({numbers("level", {0, 100, 200}), numbers("value", {0, 10, 5})});
}

} // namespace

TEST(StratDocuments, FramesOfBothDocuments)
{
    // Two panels of 150 make a chart 360 wide (margins 50 and 10), 375 high.
    Chart c(levelsAndValues());
    c.chart.panels.push_back(c.panel());
    c.chart.panels[0].graphwidth = c.chart.panels[1].graphwidth = 150;
    const std::vector<std::string> svg = splitLines(c.svg());
    ASSERT_GE(svg.size(), 3u);
    EXPECT_EQ(svg[0], R"(<?xml version="1.0" encoding="UTF-8"?>)");
    EXPECT_EQ(svg[1], R"(<svg xmlns="http://www.w3.org/2000/svg" version="1.2" xmlns:xlink="http://www.w3.org/1999/xlink" viewBox="0 0 360 375" width="100%" height="100%">)");
    EXPECT_EQ(svg.back(), "</svg>");

    const std::string pdf = c.pdf();
    const std::vector<std::string> lines = splitLines(pdf);
    const std::vector<std::string> head = {"%PDF-1.4",
                                           "1 0 obj <</Type /Catalog /Pages 2 0 R>>",
                                           "endobj",
                                           "2 0 obj <</Type /Pages /Kids [3 0 R] /Count 1>>",
                                           "endobj",
                                           "3 0 obj<</Type /Page /Parent 2 0 R /Resources 4 0 R /MediaBox [0 0 360 375] /Contents 6 0 R>>",
                                           "endobj",
                                           "4 0 obj<</Font <</F1 5 0 R>> /ExtGState << /GS1 <</ca 0.25>> >>",
                                           ">>",
                                           "endobj",
                                           "5 0 obj<</Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding>>",
                                           "endobj",
                                           "6 0 obj"};
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + head.size()), head);
    EXPECT_EQ(lines.back(), "%%EOF");
    // "%PDF-1.4" and its line end take 10 bytes.
    EXPECT_TRUE(testsupport::hasLine(pdf, "0000000010 00000 n"));

    // The stream length counts the content bytes, each line with its CR LF.
    const size_t streamStart = pdf.find("stream\r\n") + 8, streamEnd = pdf.find("\r\nendstream");
    const size_t at = pdf.find("<< /Length ") + 11;
    EXPECT_EQ(pdf.substr(at, pdf.find(">>", at) - at), std::to_string(streamEnd - streamStart));
}

TEST(StratDocuments, CrossReferenceGivesEachObjectsByteOffset)
{
    Chart c(levelsAndValues(), PanelKind::Dots);
    c.panel().title = QStringLiteral("µ° (é)"); // characters of two bytes in UTF-8 count once in PDF
    const std::string pdf = c.pdf();
    const size_t xref = pdf.rfind("\r\nxref\r\n") + 2;
    EXPECT_EQ(pdf.substr(pdf.rfind("startxref\r\n") + 11, std::to_string(xref).size()), std::to_string(xref));
    const std::vector<std::string> table = splitLines(pdf.substr(xref));
    ASSERT_GE(table.size(), 9u);
    EXPECT_EQ(table[1], "0 7");
    EXPECT_EQ(table[2], "0000000000 65535 f");
    for (int k = 1; k <= 6; ++k) {
        const size_t offset = pdf.find("\r\n" + std::to_string(k) + " 0 obj") + 2;
        EXPECT_EQ(table[2 + k], (QStringLiteral("%1 00000 n").arg(offset, 10, 10, QLatin1Char('0'))).toStdString())
            << "object " << k;
    }
    EXPECT_TRUE(testsupport::hasLine(pdf, "trailer <</Size 7/Root 1 0 R>>"));
    expectValidPdf(pdf);
}

TEST(StratDocuments, PanelTitleAxesAndTicks)
{
    // Depth mode, levels 0 (top) to 200 (bottom) over 295 pixels; ticks at
    // 0, 20, ... 200 (SCALE of 0..200 with 11 marks steps 20; every tick in
    // the range, its end too). Values 0 to 10 after a reset: x ticks 0.0,
    // 2.5, 5.0, 7.5, 10.0 across 100 pixels.
    Chart c(levelsAndValues());
    c.chart.depth = true;
    c.chart.bottomlevel = 200;
    c.chart.toplevel = 0;
    c.panel().title = QStringLiteral("Core 1");
    c.panel().levelsleft = c.panel().levelsright = true;
    const std::string svg = c.svg(true);
    EXPECT_EQ(c.panel().xstarttext, "0");
    EXPECT_EQ(c.panel().xendtext, "10");
    EXPECT_TRUE(testsupport::hasLine(svg, R"(<text x="100" y="12" font-size="9" text-anchor="middle" fill="black" font-family="Arial">Core 1</text>)"));
    // The level axes at both edges and the bottom axis.
    EXPECT_TRUE(testsupport::hasLine(svg, R"(<line x1="50" y1="40" x2="50" y2="335" stroke-width="1" stroke="black"/>)"));
    EXPECT_TRUE(testsupport::hasLine(svg, R"(<line x1="150" y1="40" x2="150" y2="335" stroke-width="1" stroke="black"/>)"));
    EXPECT_TRUE(testsupport::hasLine(svg, R"(<line x1="50" y1="335" x2="150" y2="335" stroke-width="1" stroke="black"/>)"));
    // Level 100 at y = 187.5, ticked and labelled on both sides.
    EXPECT_TRUE(testsupport::hasLine(svg, R"(<line x1="45" y1="187.5" x2="50" y2="187.5" stroke-width="1" stroke="black"/>)"));
    EXPECT_TRUE(testsupport::hasLine(svg, R"(<text x="43" y="191.5" font-size="9" text-anchor="end" fill="black" font-family="Arial">100</text>)"));
    EXPECT_TRUE(testsupport::hasLine(svg, R"(<text x="157" y="191.5" font-size="9" fill="black" font-family="Arial">100</text>)"));
    EXPECT_EQ(countOf(svg, R"(text-anchor="end")"), 11);
    // Value 2.5 at x = 75.
    EXPECT_TRUE(testsupport::hasLine(svg, R"(<line x1="75" y1="335" x2="75" y2="340" stroke-width="1" stroke="black"/>)"));
    EXPECT_TRUE(testsupport::hasLine(svg, R"(<text x="75" y="349" font-size="9" text-anchor="middle" fill="black" font-family="Arial">2.5</text>)"));
    // The labels as the window reports them for the checks of tick labels.
    ASSERT_EQ(c.chart.drawnaxes.size(), 2u);
    EXPECT_EQ(c.chart.drawnaxes[0].name, "panel 1 levels");
    ASSERT_EQ(c.chart.drawnaxes[0].ticks.size(), 11u);
    EXPECT_EQ(c.chart.drawnaxes[0].ticks[10].text, "200");
    EXPECT_EQ(c.chart.drawnaxes[0].ticks[10].value, 200);
    EXPECT_EQ(c.chart.drawnaxes[1].name, "panel 1 values");
    ASSERT_EQ(c.chart.drawnaxes[1].ticks.size(), 5u);
    EXPECT_EQ(c.chart.drawnaxes[1].ticks[1].text, "2.5");
    EXPECT_EQ(c.chart.drawnaxes[1].ticks[1].step, 2.5);

    const std::vector<std::string> stream = streamLines(c.pdf());
    auto has = [&](const std::string &line) { return std::find(stream.begin(), stream.end(), line) != stream.end(); };
    EXPECT_TRUE(has("0 0 0 RG 1 w 45 187.5 m 50 187.5 l S "));
    EXPECT_TRUE(has("0 0 0 RG 1 w 75 40 m 75 35 l S "));
    // Texts: the PDF position depends on the measured width; the level label
    // on the right starts 7 pixels beyond the plot area, 3 below the tick.
    EXPECT_TRUE(has("0 0 0 rg BT /F1 9 Tf 157 184.5 Td (100)Tj ET "));
}

// Levels 100 units wide near -1e8, concentrations near 3e-8 mol/L and values
// from 2000.0 to 2000.1: every level and value label reads as the level or
// value at its tick, and no two alike (they read "-1.000000E+008" once,
// "0.00" at every tick, "2000.0 2000.0 2000.1 2000.1").
TEST(StratDocuments, TickLabelsShowTheirValues)
{
    const Tcolumns data[] = {
        selection({numbers("level", {-100000100, -100000050, -100000000}), numbers("value", {2.9e-8, 3.02e-8, 3.1e-8})}),
        selection({numbers("level", {0, 100, 200}), numbers("value", {2000.0, 2000.04, 2000.1})})};
    for (const Tcolumns &columns : data) {
        Chart c(columns);
        c.chart.bottomlevel = columns.columnlist[0].vec[1];
        c.chart.toplevel = columns.columnlist[0].vec[3];
        c.panel().levelsleft = true;
        const std::string svg = c.svg(true);
        const double bottom = c.chart.bottomlevel, top = c.chart.toplevel;
        const double xstart = c.panel().xstart, xend = c.panel().xend;
        std::vector<std::string> levellabels, valuelabels;
        std::vector<double> levels, values;
        for (const testsupport::SvgText &t : testsupport::svgTexts(svg)) {
            if (t.anchor == "end") { // at x 43, 4 below the tick of level d at 335 - (d - bottom) 295 / (top - bottom)
                levellabels.push_back(t.text);
                levels.push_back(bottom + (335 - (t.y - 4)) * (top - bottom) / 295);
            } else if (t.anchor == "middle" && t.y == 349) { // value e at x 50 + (e - xstart) 100 / (xend - xstart)
                valuelabels.push_back(t.text);
                values.push_back(xstart + (t.x - 50) * (xend - xstart) / 100);
            }
        }
        const std::string what = std::to_string(bottom);
        EXPECT_GE(levellabels.size(), 2u) << what;
        EXPECT_GE(valuelabels.size(), 2u) << what;
        testsupport::expectLabelsShowTicks(levellabels, levels, "levels " + what);
        testsupport::expectLabelsShowTicks(valuelabels, values, "values " + what);
    }
}

TEST(StratDocuments, AwkwardTitlesGiveValidDocuments)
{
    Chart c(levelsAndValues(), PanelKind::Silhouette);
    c.panel().title = QStringLiteral("Ca & Mg < 5 (\\°C) µm \x01");
    c.panel().levelsleft = true;
    const std::string svg = c.svg(true);
    EXPECT_NE(svg.find(">Ca &#38; Mg &#60; 5 (\\\xC2\xB0" "C) \xC2\xB5m ?</text>"), std::string::npos);
    expectValidSvg(svg);
    const std::string pdf = c.pdf();
    // WinAnsi bytes: the degree sign B0, micro B5.
    EXPECT_NE(pdf.find("(Ca & Mg < 5 \\(\\\\\xB0" "C\\) \xB5m \x01)Tj"), std::string::npos);
    expectValidPdf(pdf);
    // Outside WinAnsi: a question mark.
    c.panel().title = QStringLiteral("\u03B1");
    EXPECT_NE(c.pdf().find("(?)Tj"), std::string::npos);
}

TEST(StratDocuments, DegenerateRangesWriteOnlyNumbers)
{
    // Equal levels, a constant column, and level and value ranges of one
    // value: everything drawn lies on numbers, never on "nan" or "inf".
    const struct {
        double bottom, top;
        bool depth;
    } ranges[] = {{0, 0, false}, {5, 5, true}, {-3, -3, false}, {0, 100, false}};
    for (const auto &r : ranges)
        for (const PanelKind kind :
             {PanelKind::Line, PanelKind::Dots, PanelKind::LineDots, PanelKind::Silhouette, PanelKind::Bars}) {
            SCOPED_TRACE(testing::Message() << r.bottom << " " << r.top << " kind " << static_cast<int>(kind));
            Chart c(selection({numbers("level", {5, 5, 5}), numbers("value", {3, 3, 3})}), kind);
            c.chart.bottomlevel = r.bottom;
            c.chart.toplevel = r.top;
            c.chart.depth = r.depth;
            c.panel().levelsleft = true;
            const std::string svg = c.svg(true);
            EXPECT_EQ(c.panel().xstart, 3);
            EXPECT_EQ(c.panel().xend, 3);
            const std::string pdf = c.pdf();
            static const QRegularExpression nonfinite(QStringLiteral("\\b(nan|inf)"),
                                                      QRegularExpression::CaseInsensitiveOption);
            for (const std::string *doc : {&svg, &pdf})
                EXPECT_FALSE(QString::fromLatin1(doc->data(), static_cast<qsizetype>(doc->size())).contains(nonfinite));
            expectValidSvg(svg);
            expectValidPdf(pdf);
        }
}

TEST(StratDocuments, ColoursEllipsesAndTurnedTexts)
{
    const struct {
        TAlphaColor colour;
        const char *pdf;
    } colours[] = {{0xFFFF0000u, "1 0 0"},
                   {0xFF90EE90u, "0.565 0.933 0.565"},
                   {0xFFFFA500u, "1 0.647 0"},
                   {0xFF808080u, "0.502 0.502 0.502"},
                   {0xFF000000u, "0 0 0"},
                   {0xFFFFFFFFu, "1 1 1"}};
    for (const auto &c : colours)
        EXPECT_EQ(pdfcolor(c.colour), c.pdf);

    // A mask ends in "W n " whatever stroke and fill say; a width of 1 is not written.
    const std::string mask = pdfellipse(10, 20, 3, 4, true, true, true, "1 0 0", "0 0 1", 1, "", "");
    EXPECT_TRUE(mask.ends_with(" c W n Q "));
    EXPECT_EQ(mask.find(" w "), std::string::npos);
    EXPECT_EQ(mask.rfind("q 1 0 0 RG 0 0 1 rg 7 20 m ", 0), 0u);
    const std::string both = pdfellipse(0, 0, 1, 1, true, true, false, "1 0 0", "0 0 1", 2.5, "x", "1 0 0 1 5 5 cm");
    EXPECT_EQ(both.rfind("q 1 0 0 1 5 5 cm 2.5 w 1 0 0 RG 0 0 1 rg /GS1 gs -1 0 m ", 0), 0u);
    EXPECT_TRUE(both.ends_with(" c B Q "));
    EXPECT_TRUE(pdfellipse(0, 0, 1, 1, true, false, false, "0 0 0", "", 1, "", "").ends_with(" c S Q "));
    EXPECT_TRUE(pdfellipse(0, 0, 1, 1, false, false, false, "", "", 1, "", "").ends_with(" c Q "));

    QImage bitmap(200, 100, QImage::Format_ARGB32_Premultiplied);
    {
        ChartOutput out(bitmap, ChartOutput::Pdf, QStringLiteral("Segoe UI"), 9);
        out.begindocument(200, 100);
        out.TextOutA(20, 30, 0, QStringLiteral("flat"));
        out.TextOutA(20, 80, -90, QStringLiteral("up"));
        out.enddocument();
        const std::vector<std::string> stream = streamLines(out.takedocument());
        ASSERT_EQ(stream.size(), 2u);
        EXPECT_EQ(stream[0], "0 0 0 rg BT /F1 9 Tf 1 0 0 1 30 70 Tm 0 0 Td (flat)Tj ET ");
        EXPECT_EQ(stream[1], "0 0 0 rg BT /F1 9 Tf 0 1 -1 0 30 20 Tm 0 0 Td (up)Tj ET ");
    }
    ChartOutput svg(bitmap, ChartOutput::Svg, QStringLiteral("Segoe UI"), 9);
    svg.TextOutA(20, 80, -90, QStringLiteral("a<b"));
    EXPECT_EQ(svg.takedocument(),
              "<text transform=\"translate(30,80),rotate(-90)\" font-size=\"9\" fill=\"rgb(0,0,0)\" "
              "font-family=\"Arial\">a&#60;b</text>\r\n");
}

} // namespace stratdocuments_test
