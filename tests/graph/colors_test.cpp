// Gradients, discrete schemes, gray conversion, symbol names, the legend and
// the colour-scale bar.
#include "graphtest.h"

#include "graph/graphcanvas.h"

#include <QRegularExpression>
#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <set>

namespace colors_test {

using namespace graphtest;

struct GradientCase {
    int scheme;
    double value;
    TAlphaColor colour;
};

TEST(GraphColors, GradientsOverTheScaleRange)
{
    // Range 0..1, so value = e. Expected colours from the table of each
    // gradient, truncated by hand in double arithmetic (0.3 - 0.25 is a little
    // below 0.05, so 1020 times it truncates to 50); the viridis entries from
    // the published map.
    const GradientCase cases[] = {
        {0, 0, 0xFF0000FF},    {0, 0.5, 0xFF7FFF7F},   {0, 1, 0xFFFF0000},  {0, 0.2, 0xFF0099FF},
        {1, 0, 0xFFFFFFFF},    {1, 0.25, 0xFFBFBFBF},  {1, 1, 0xFF000000},  {2, 0.2, 0xFF7F0032},
        {2, 0.5, 0xFFFF3F32},  {2, 0.9, 0xFFFFFF98},     {3, 0.25, 0xFFCD0000}, {3, 0.75, 0xFFFF7F00},
        {4, 0.1, 0xFFB20000},  {4, 0.3, 0xFFFF3232},   {4, 0.6, 0xFF9999FF}, {4, 0.9, 0xFF0000B2},
        {5, 0, 0xFF440154},    {5, 1, 0xFFFDE724},     {5, 0.5, 0xFF208F8C}, {7, 0.5, 0xFF000000},
    };
    TestGraph g;
    g.grc->colorscalemin = 0;
    g.grc->colorscalemax = 1;
    for (const GradientCase &c : cases) {
        g.grc->colorscheme = c.scheme;
        EXPECT_EQ(gradientcolor(*g.grc, c.value), c.colour) << c.scheme << " at " << c.value;
    }
}

TEST(GraphColors, GradientEdges)
{
    TestGraph g;
    g.grc->colorscalemin = 10;
    g.grc->colorscalemax = 20;
    EXPECT_EQ(gradientcolor(*g.grc, -5), 0xFF0000FFu); // below the range: the first colour
    EXPECT_EQ(gradientcolor(*g.grc, 99), 0xFFFF0000u); // above: the last
    for (int scheme = 0; scheme <= 5; ++scheme) {
        g.grc->colorscheme = scheme;
        EXPECT_EQ(gradientcolor(*g.grc, missingcode), colors::White) << scheme;
        EXPECT_EQ(gradientcolor(*g.grc, std::nan("")), colors::White) << scheme;
    }
    g.grc->colorscheme = 0;
    g.grc->colorscalemax = 10; // an empty range gives the middle colour for every value
    EXPECT_EQ(gradientcolor(*g.grc, -3), 0xFF7FFF7Fu);
    EXPECT_EQ(gradientcolor(*g.grc, 30), 0xFF7FFF7Fu);
}

TEST(GraphColors, Palettes)
{
    TarrayCol c;
    makepalette(c, 10, 1);
    ASSERT_EQ(c.size(), 10u);
    EXPECT_EQ(c[0], 0xFF1B9E77u);
    EXPECT_EQ(c[7], 0xFF666666u);
    EXPECT_EQ(c[8], 0xFF1B9E77u);
    EXPECT_EQ(c[9], 0xFFD95F02u);

    makepalette(c, 1, 0);
    EXPECT_EQ(c[0], 0xFF20908Cu); // viridis entry 128
    makepalette(c, 2, 0);
    EXPECT_EQ(c[0], 0xFF3B518Au); // entries 63 and 191
    EXPECT_EQ(c[1], 0xFF5BC862u);

    TarrayCol p(30, 0);
    makepalette(p, 25, 2);
    EXPECT_EQ(p[0], 0xFF0000FFu);
    EXPECT_EQ(p[20], 0xFF000000u);
    EXPECT_EQ(p[23], 0xFFD2B48Cu);
    EXPECT_EQ(p[24], 0xFF0000FFu);
    EXPECT_EQ(p[25], 0u); // beyond n: untouched

    makepalette(c, 4, 3);
    EXPECT_EQ(std::vector<TAlphaColor>(c.begin(), c.begin() + 4),
              std::vector<TAlphaColor>({0xFFC8C8C8u, 0xFFA3A3A3u, 0xFF7D7D7Du, 0xFF585858u}));

    TarrayCol kept = {1, 2, 3};
    makepalette(kept, 3, 9);
    EXPECT_EQ(kept, TarrayCol({1, 2, 3}));
    makepalette(kept, 0, 1);
    EXPECT_EQ(kept, TarrayCol({1, 2, 3}));
}

TEST(GraphColors, GrayAndSymbolNames)
{
    EXPECT_EQ(colortogray(0x00102030u), 0xFF202020u);
    EXPECT_EQ(colortogray(0xFFFFFFFEu), 0xFFFEFEFEu);
    const char *names[] = {"Dot",      "Plus",      "Square",      "X",           "Triangle",     "O",
                           "Diamond",  "Dash",      "Bar",         "Fill square", "Star",         "Oval",
                           "Fill triang", "Inv. triang", "Fill inv. tri", "Fill diamond"};
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(symbolname(i), names[i]);
        EXPECT_EQ(symbolindex(names[i]), i);
    }
    EXPECT_EQ(symbolname(16), "");
    EXPECT_EQ(symbolname(-1), "");
    EXPECT_EQ(symbolindex("fill square"), 0);
    EXPECT_EQ(symbolindex("Image 3"), 0);
}

TEST(GraphColors, ElevenLegendEntriesFillRowsOfThreeEqualColumns)
{
    TestGraph g(500, 400, 0, 1, 0, 1);
    g.grc->legend = true;
    g.grc->title = "hidden by the legend";
    for (int i = 1; i <= 11; ++i)
        g.grc->legendstringlist << QStringLiteral("entry %1").arg(i);
    g.grc->legendcolors = TarrayCol(12, 0xFF00FF00u);
    g.grc->legendcolors[11] = 0xFFFF0000u;
    const std::string svg = g.svg();
    // Four rows at most: three columns, (500 - 120) / 3 apart; entry 5 opens
    // the second row's middle column, entry 11 ends the fourth row there.
    EXPECT_TRUE(hasLine(svg, R"s(<line x1="60" y1="16" x2="70" y2="16" stroke-width="5" stroke="rgb(0,255,0)"/>)s"));
    EXPECT_TRUE(hasLine(svg, R"s(<text x="201.666666666667" y="32" font-size="11" text-anchor="start" fill="black" font-family="Arial">entry 5</text>)s"));
    EXPECT_TRUE(hasLine(svg, R"s(<line x1="186.666666666667" y1="52" x2="196.666666666667" y2="52" stroke-width="5" stroke="rgb(255,0,0)"/>)s"));
    EXPECT_TRUE(hasLine(svg, R"s(<text x="201.666666666667" y="56" font-size="11" text-anchor="start" fill="black" font-family="Arial">entry 11</text>)s"));
    EXPECT_TRUE(hasLine(svg, R"s(<text x="328.333333333333" y="44" font-size="11" text-anchor="start" fill="black" font-family="Arial">entry 9</text>)s"))
        << "the third row is full";
    EXPECT_EQ(svg.find("hidden by the legend"), std::string::npos);
    const std::string pdf = g.pdf();
    EXPECT_TRUE(hasLine(pdf, "1 0 0 RG 5 w 186.666666666667 348 m 196.666666666667 348 l S "));
    EXPECT_TRUE(hasLine(pdf, "0 0 0 rg BT /F1 11 Tf 201.666666666667 344 Td (entry 11)Tj ET "));
    g.draw();
    EXPECT_EQ(g.pixel(191, 52), QColor(Qt::red));
    EXPECT_EQ(g.pixel(65, 16), QColor(Qt::green));
}

// The legend's texts as exported, in the order drawn: the start-anchored
// texts above the plot area. A caption stands at x 60, where the entries'
// texts start 15 pixels right of their swatches.
std::vector<testsupport::SvgText> legendtexts(const std::string &svg, double top)
{
    std::vector<testsupport::SvgText> out;
    for (const testsupport::SvgText &t : testsupport::svgTexts(svg))
        if (t.anchor == "start" && t.y + 3 <= top)
            out.push_back(t);
    return out;
}

bool iscaption(const testsupport::SvgText &t) { return t.x == 60; }

// Sixteen long series names on a small graph: every entry stands whole in
// the top margin, which grows for the rows (a third of the picture at most,
// then more columns with the names cut to them), clear of its neighbours
// and of the plot area, where the rows ran down over the plot.
TEST(GraphColors, LongLegendKeepsToTheTopMargin)
{
    for (const int W : {381, 700}) {
        TestGraph g(W, 346, 0, 1, 0, 1);
        g.grc->legend = true;
        for (int i = 0; i < 16; ++i)
            g.grc->legendstringlist << QStringLiteral("Station_%1_discharge_m3s").arg(i, 2, 10, QLatin1Char('0'));
        g.grc->legendcolors = TarrayCol(17, 0xFF00FF00u);
        const std::string svg = g.svg();
        QImage scratch(10, 10, QImage::Format_ARGB32_Premultiplied);
        TCanvas canvas(scratch);
        canvas.setFont("Segoe UI", 11);
        std::map<double, std::vector<std::pair<double, double>>> rows; // by baseline, the texts' extents
        int entries = 0;
        for (const testsupport::SvgText &t : legendtexts(svg, g.grc->top)) {
            entries += !iscaption(t);
            const double w = canvas.textWidth(QString::fromStdString(t.text));
            rows[t.y].push_back({t.x, t.x + w});
            EXPECT_LE(t.x + w, W) << W << ": " << t.text;
        }
        EXPECT_EQ(entries, 16) << W;
        for (auto &[y, extents] : rows) {
            std::sort(extents.begin(), extents.end());
            for (size_t i = 1; i < extents.size(); ++i)
                EXPECT_LT(extents[i - 1].second, extents[i].first - 15) << W << ": row at " << y << ", into the next swatch";
        }
    }
}

// Names too long for their columns were cut at their ends alike: vegan's
// varespec (its 44 species names, from R) read "Cl..." 16 times, 40
// stations "Station_00_discharge_m3s" all "Sta...". Each entry now shows a
// part of its own name that no other entry shows: the names less what they
// all share (written once as the caption), cut where that keeps them apart;
// where nothing does, the legend is left out and says so.
TEST(GraphColors, LegendEntriesTellTheirSeriesApart)
{
    const QStringList varespec = {
        "Callvulg", "Empenigr", "Rhodtome", "Vaccmyrt", "Vaccviti", "Pinusylv", "Descflex", "Betupube", "Vacculig",
        "Diphcomp", "Dicrsp",   "Dicrfusc", "Dicrpoly", "Hylosple", "Pleuschr", "Polypili", "Polyjuni", "Polycomm",
        "Pohlnuta", "Ptilcili", "Barbhatc", "Cladarbu", "Cladrang", "Cladstel", "Cladunci", "Cladcocc", "Cladcorn",
        "Cladgrac", "Cladfimb", "Cladcris", "Cladchlo", "Cladbotr", "Cladamau", "Cladsp",   "Cetreric", "Cetrisla",
        "Flavniva", "Nepharct", "Stersp",   "Peltapht", "Icmaeric", "Cladcerv", "Claddefo", "Cladphyl"};
    QStringList stations;
    for (int i = 0; i < 40; ++i)
        stations << QStringLiteral("Station_%1_discharge_m3s").arg(i, 2, 10, QLatin1Char('0'));
    const struct {
        const char *what;
        const QStringList &names;
        int W, H;
        const char *caption; // "" for none
    } cases[] = {
        {"varespec, cut at their ends", varespec, 500, 400, ""},
        {"varespec, cut in the middle", varespec, 450, 420, ""},
        {"varespec, whole", varespec, 600, 450, ""},
        {"varespec at the stacked chart's first size", varespec, 392, 360, "Legend left out (44 series, no room)"},
        {"stations", stations, 392, 360, "Station_\u2026_discharge_m3s"},
        {"stations, whole", stations, 900, 500, ""},
    };
    for (const auto &c : cases) {
        TestGraph g(c.W, c.H, 0, 1, 0, 1);
        g.grc->legend = true;
        g.grc->legendstringlist = c.names;
        g.grc->legendcolors = TarrayCol(size_t(c.names.size()) + 1, 0xFF00FF00u);
        const std::vector<testsupport::SvgText> texts = legendtexts(g.svg(), g.grc->top);
        std::string caption;
        std::vector<QString> entries;
        for (const testsupport::SvgText &t : texts)
            if (iscaption(t))
                caption = t.text;
            else
                entries.push_back(QString::fromStdString(t.text));
        EXPECT_EQ(caption, QString::fromUtf8(c.caption).toStdString()) << c.what;
        if (QByteArray(c.caption).startsWith("Legend left out")) {
            EXPECT_TRUE(entries.empty()) << c.what;
            continue;
        }
        ASSERT_EQ(entries.size(), size_t(c.names.size())) << c.what;
        EXPECT_EQ(std::set<QString>(entries.begin(), entries.end()).size(), entries.size()) << c.what << ": entries alike";
        for (size_t i = 0; i < entries.size(); ++i) {
            // Each piece between ellipses stands in its own name, in order.
            const QString &name = c.names[qsizetype(i)];
            qsizetype from = 0;
            for (const QString &piece : entries[i].split(QChar(0x2026), Qt::SkipEmptyParts)) {
                from = name.indexOf(piece, from);
                ASSERT_GE(from, 0) << c.what << ": " << entries[i].toStdString() << " of " << name.toStdString();
                from += piece.size();
            }
            EXPECT_FALSE(entries[i].split(QChar(0x2026), Qt::SkipEmptyParts).isEmpty()) << c.what;
        }
    }
}

TEST(GraphColors, ColourScaleBar)
{
    TestGraph g(500, 440, 0, 1, 0, 1);
    g.grc->colorscale = true;
    g.grc->colorscalemin = 0;
    g.grc->colorscalemax = 3;
    // The bar is 100 pixels long and ends at y 270.
    const std::string svg = g.svg();
    EXPECT_TRUE(hasLine(svg, R"s(<line x1="445" y1="269" x2="455" y2="269" stroke-width="2.2" stroke="rgb(0,0,255)"/>)s"));
    EXPECT_TRUE(hasLine(svg, R"s(<line x1="445" y1="170" x2="455" y2="170" stroke-width="2.2" stroke="rgb(255,7,0)"/>)s"));
    EXPECT_EQ(countOf(svg, R"s(stroke-width="2.2")s"), 100);
    EXPECT_TRUE(hasLine(svg, R"s(<text x="458" y="273" font-size="11" fill="rgb(0,0,0)" font-family="Arial" text-anchor="start">0</text>)s"));
    EXPECT_TRUE(hasLine(svg, R"s(<text x="458" y="239.666666666667" font-size="11" fill="rgb(0,0,0)" font-family="Arial" text-anchor="start">1</text>)s"));
    EXPECT_TRUE(hasLine(svg, R"s(<text x="458" y="173" font-size="11" fill="rgb(0,0,0)" font-family="Arial" text-anchor="start">3</text>)s"));
    const std::string pdf = g.pdf();
    EXPECT_TRUE(hasLine(pdf, "0 0 1 RG 2.0 w 445 171 m 455 171 l S "));
    EXPECT_TRUE(hasLine(pdf, "0 0 0 rg BT /F1 11 Tf 458 167 Td (0)Tj ET "));
    g.draw();
    const QColor bottom = g.pixel(450, 268);
    EXPECT_EQ(bottom.blue(), 255);
    EXPECT_LT(bottom.red(), 100);

    // A scale far from zero: with 3 digits every label read "1e+06". The
    // right margin grows so that the longer labels end inside the picture.
    g.grc->colorscalemin = 1e6;
    g.grc->colorscalemax = 1e6 + 3;
    const QRegularExpression label(R"re(<text x="([-0-9.e]+)" y="[-0-9.e]+" font-size="11" fill="rgb\(0,0,0\)" font-family="Arial" text-anchor="start">([^<]*)</text>)re");
    QImage scratch(10, 10, QImage::Format_ARGB32_Premultiplied);
    TCanvas canvas(scratch);
    canvas.setFont("Segoe UI", 11);
    QStringList texts;
    for (auto m = label.globalMatch(QString::fromStdString(g.svg())); m.hasNext();) {
        const auto found = m.next();
        texts << found.captured(2);
        EXPECT_LE(found.captured(1).toDouble() + canvas.textWidth(found.captured(2)), 500) << texts.back().toStdString();
    }
    EXPECT_EQ(texts, (QStringList{"1000000", "1000001", "1000002", "1000003"}));
}

// The bar's labels stand at nice values of the scale, each at its place on
// the bar (the foot is colorscalemin, the head colorscalemax) and reading as
// the value there.
TEST(GraphColors, ColourScaleLabelsShowTheirValues)
{
    const struct {
        double lo, hi;
    } scales[] = {{-2.64e-5, 1e-7}, {0.96, 1.04}, {6499989, 6500001}, {2000, 2000.1}, {2.9e-8, 3.1e-8}, {0, 1}};
    for (const auto &c : scales) {
        const std::string what = std::to_string(c.lo) + ".." + std::to_string(c.hi);
        TestGraph g(500, 440, 0, 1, 0, 1);
        g.grc->colorscale = true;
        g.grc->colorscalemin = c.lo;
        g.grc->colorscalemax = c.hi;
        const std::string svg = g.svg();
        const double L = g.grc->height / 3, yb = g.grc->top + g.grc->height / 2 + L / 2;
        std::vector<std::string> labels;
        std::vector<double> values;
        for (const testsupport::SvgText &t : testsupport::svgTexts(svg))
            if (t.anchor == "start") {
                labels.push_back(t.text);
                values.push_back(c.lo + (yb - (t.y - 3)) / L * (c.hi - c.lo));
            }
        EXPECT_GE(labels.size(), 2u) << what;
        testsupport::expectLabelsShowTicks(labels, values, what);
    }
}

} // namespace colors_test
