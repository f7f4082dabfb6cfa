/*
 * Draws the intervals between successive levels of a panel, either as named time units in their
 * standard colours or as rock boxes filled with a pattern. Sample i reaches from its own level to
 * that of sample i + 1, so the last sample just closes the interval before it. The depths are in
 * drawing order, and order[i] gives the selection row whose text and width belong to depths[i]. A
 * rock pattern is first worked out as plain grains and lines and then sent to the output, so the
 * bitmap and an exported document share the same random grains.
 */
#include "strat/stratchartzones.h"

#include "graph/graphdocs.h"
#include "graph/graphsymbols.h"
#include "numlib/random.h"

#include <QHash>
#include <algorithm>
#include <cmath>

namespace {

// One row of the colour table. The parts must lie within 0 to 255, since zonecolour shifts them
// into place without masking.
struct ZoneColour {
    const char *name;
    int r, g, b;
};

// The chronostratigraphic units and their colours. Stored charts may hold
// the spelling "Upper Pennnsylvanian"; the name with two n has the same colour.
constexpr ZoneColour zonetable[] = {
    {"Hadean", 174, 2, 126},
    {"Eoarchean", 218, 3, 127},
    {"Paleoarchean", 244, 68, 159},
    {"Mesoarchean", 247, 104, 169},
    {"Neoarchean", 249, 155, 193},
    {"Archean", 240, 4, 127},
    {"Siderian", 247, 79, 124},
    {"Rhyacian", 247, 91, 137},
    {"Orosirian", 247, 104, 152},
    {"Statherian", 248, 117, 167},
    {"Paleoproterozoic", 247, 67, 112},
    {"Calymmian", 253, 192, 122},
    {"Ectasian", 253, 204, 138},
    {"Stenian", 254, 217, 154},
    {"Mesoproterozoic", 253, 180, 98},
    {"Tonian", 254, 191, 78},
    {"Cryogenian", 254, 204, 92},
    {"Ediacarian", 254, 217, 106},
    {"Neoproterozoic", 254, 179, 66},
    {"Proterozoic", 247, 53, 99},
    {"Precambrian", 247, 53, 99},
    {"Fortunian", 153, 181, 117},
    {"Stage 2", 166, 186, 128},
    {"Stage 3", 166, 197, 131},
    {"Stage 4", 179, 202, 142},
    {"Stage 5", 179, 212, 146},
    {"Drumian", 191, 217, 157},
    {"Guzhangian", 204, 223, 170},
    {"Paibian", 204, 235, 174},
    {"Jiangshanian", 217, 240, 187},
    {"Stage 10", 230, 245, 201},
    {"Terreneuvian", 140, 176, 108},
    {"Series 2", 153, 192, 120},
    {"Series 3", 166, 207, 134},
    {"Furongian", 179, 224, 149},
    {"Cambrian", 127, 160, 86},
    {"Tremadocian", 51, 169, 126},
    {"Floian", 65, 176, 135},
    {"Lower Ordovician", 26, 157, 111},
    {"Dapingian", 102, 192, 146},
    {"Darriwilian", 116, 198, 156},
    {"Middle Ordovician", 77, 180, 126},
    {"Sandbian", 140, 208, 148},
    {"Katian", 153, 214, 159},
    {"Hirnantian", 166, 219, 171},
    {"Upper Ordovician", 127, 202, 147},
    {"Ordovician", 0, 146, 112},
    {"Rhuddanian", 166, 220, 181},
    {"Aeronian", 179, 225, 194},
    {"Telychian", 191, 230, 207},
    {"Llandovery", 153, 215, 179},
    {"Sheinwoodian", 191, 230, 195},
    {"Homerian", 204, 235, 209},
    {"Wenlock", 179, 225, 194},
    {"Gorstian", 204, 236, 221},
    {"Ludfordian", 217, 240, 223},
    {"Ludlow", 191, 230, 207},
    {"Pridoli", 230, 245, 225},
    {"Silurian", 179, 225, 182},
    {"Lochkovian", 229, 183, 90},
    {"Pragian", 229, 196, 104},
    {"Emsian", 229, 208, 117},
    {"Lower Devonian", 229, 172, 77},
    {"Eifelian", 241, 213, 118},
    {"Givetian", 241, 225, 133},
    {"Middle Devonian", 241, 200, 104},
    {"Frasnian", 242, 237, 173},
    {"Famennian", 242, 237, 197},
    {"Upper Devonian", 241, 225, 157},
    {"Devonian", 203, 140, 55},
    {"Tournaisian", 140, 176, 108},
    {"Visean", 166, 185, 108},
    {"Serpukhovian", 191, 194, 107},
    {"Lower Mississippian", 128, 171, 108},
    {"Middle Mississippian", 153, 180, 108},
    {"Upper Mississippian", 179, 190, 108},
    {"Mississippian", 103, 143, 102},
    {"Bashkirian", 153, 194, 181},
    {"Moscovian", 179, 203, 185},
    {"Kasimovian", 191, 208, 197},
    {"Gzhelian", 204, 212, 199},
    {"Lower Pennsylvanian", 140, 190, 180},
    {"Middle Pennsylvanian", 166, 199, 183},
    {"Upper Pennnsylvanian", 191, 208, 186},
    {"Pennsylvanian", 153, 194, 181},
    {"Carboniferous", 103, 165, 153},
    {"Asselian", 227, 99, 80},
    {"Sakmarian", 227, 111, 92},
    {"Artinskian", 227, 123, 104},
    {"Kungurian", 227, 135, 118},
    {"Cisuralian", 239, 88, 69},
    {"Roadian", 251, 128, 105},
    {"Wordian", 251, 141, 118},
    {"Capitanian", 251, 154, 133},
    {"Guadalupian", 251, 116, 92},
    {"Wuchiapingian", 252, 180, 162},
    {"Changhsingian", 252, 192, 178},
    {"Lopingian", 251, 167, 148},
    {"Permian", 240, 64, 40},
    {"Paleozoic", 153, 192, 141},
    {"Induan", 164, 70, 159},
    {"Olenekian", 176, 81, 165},
    {"Lower Triassic", 152, 57, 153},
    {"Anisian", 188, 117, 183},
    {"Ladinian", 201, 131, 191},
    {"Middle Triassic", 177, 104, 177},
    {"Carnian", 201, 155, 203},
    {"Norian", 214, 170, 211},
    {"Rhaetian", 227, 185, 219},
    {"Upper Triassic", 189, 140, 195},
    {"Triassic", 129, 43, 146},
    {"Hettangian", 78, 179, 211},
    {"Sinemurian", 103, 188, 216},
    {"Pliensbachian", 128, 197, 221},
    {"Toarcian", 153, 206, 227},
    {"Lower Jurassic", 66, 174, 208},
    {"Aalenian", 154, 217, 221},
    {"Bajocian", 166, 221, 224},
    {"Bathonian", 179, 226, 227},
    {"Callovian", 191, 231, 229},
    {"Middle Jurassic", 128, 207, 216},
    {"Oxfordian", 191, 231, 241},
    {"Kimmeridgian", 204, 236, 244},
    {"Tithonian", 217, 241, 247},
    {"Upper Jurassic", 179, 227, 238},
    {"Jurassic", 52, 178, 201},
    {"Berriasian", 140, 205, 96},
    {"Valanginian", 153, 211, 106},
    {"Hauterivian", 166, 217, 117},
    {"Barremian", 179, 223, 127},
    {"Aptian", 191, 228, 138},
    {"Albian", 204, 234, 151},
    {"Lower Cretaceous", 140, 205, 87},
    {"Cenomanian", 179, 222, 83},
    {"Turonian", 191, 227, 93},
    {"Coniacian", 204, 233, 104},
    {"Santonian", 217, 239, 116},
    {"Campanian", 230, 244, 127},
    {"Maastrichtian", 242, 250, 140},
    {"Upper Cretaceous", 166, 216, 74},
    {"Cretaceous", 127, 198, 78},
    {"Mesozoic", 103, 197, 202},
    {"Danian", 253, 180, 98},
    {"Selandian", 254, 191, 101},
    {"Thanetian", 253, 191, 111},
    {"Ypresian", 252, 167, 115},
    {"Lutetian", 252, 180, 130},
    {"Bartonian", 253, 192, 145},
    {"Priabonian", 253, 205, 161},
    {"Eocene", 253, 180, 108},
    {"Rupelian", 254, 217, 154},
    {"Chattian", 254, 230, 170},
    {"Oligocene", 253, 192, 122},
    {"Paleogene", 253, 154, 82},
    {"Aquitanian", 255, 255, 51},
    {"Burdigalian", 255, 255, 65},
    {"Langhian", 255, 255, 77},
    {"Serravallian", 255, 255, 89},
    {"Tortonian", 255, 255, 102},
    {"Messinian", 255, 255, 115},
    {"Miocene", 255, 255, 0},
    {"Zanclean", 255, 255, 179},
    {"Piacenzian", 255, 255, 191},
    {"Pliocene", 255, 255, 153},
    {"Neogene", 255, 230, 25},
    {"Gelasian", 255, 237, 179},
    {"Calabrian", 255, 242, 186},
    {"Ionian", 255, 242, 199},
    {"Upper Pleistocene", 255, 242, 211},
    {"Pleistocene", 255, 242, 174},
    {"Holocene", 254, 242, 224},
    {"Quaternary", 249, 249, 127},
    {"Cenozoic", 242, 249, 29},
    {"Phanerozoic", 154, 217, 221},
};

// Opaque light grey, packed as alpha, red, green, blue like the results of zonecolour.
constexpr TAlphaColor lithofill = 0xFFF0F0F0u;

// Reads depths[i + 1], so i must stay below the last index. The starting level alone decides
// whether the interval is shown; its end may lie outside the range, and drawlitho then cuts the
// box at the plot edge.
bool drawninterval(const LevelFrame &frame, const TarrayD &depths, int i)
{
    return !ismissing(depths[i]) && !ismissing(depths[i + 1]) && levelinside(frame, depths[i]);
}

// Rows of a pattern from first while below end, step apart.
template <class F> void forrows(int first, double end, int step, F row)
{
    // The end itself is excluded, and a box too low for a first row gets none. The step must be
    // positive or the loop would not finish.
    for (int y = first; y < end; y += step)
        row(y);
}

// Places one grain in each cell 6 pixels wide, shifted at random about the cell's centre. A box of
// BW = 80 has 13 cells to a row. CGL gets outlined grains of radius 2 in rows 8 apart; the other
// codes get filled grains of radius 1.5 (CST) or 1, in rows 6 apart.
void addgrains(LithoPattern &p, const QString &code, int left, int T1, int T2, double BW)
{
    const bool large = code == QLatin1String("CGL");
    const double half = large ? 2 : code == QLatin1String("CST") ? 1.5 : 1;
    p.filledgrains = !large;
    RuntimeRandom &random = runtimegenerator();
    forrows(T1 + 1, T2 - 5, large ? 8 : 6, [&](int y) {
        for (int k = 1; k <= static_cast<int>(BW / 6); ++k) {
            // Each grain takes two numbers from the shared generator, first the sideways shift and
            // then the downward one; swapping them would change the pattern a given generator
            // state produces.
            const double dx = 4 * random.uniform() - 2;
            const double dy = 4 * random.uniform();
            const double cx = left + 6 * (k - 1) + 3 + dx, cy = y + dy;
            p.grains.emplace_back(cx - half, cy - half, 2 * half, 2 * half);
        }
    });
}

// Dashes 4 long start every 8 pixels. As rows lie 4 apart, y / 4 grows by one per row and its
// parity shifts every other row by 4: y = 42 gives 10, no shift, and y = 46 gives 11, a shift. A
// shifted dash ends at left + 8k, still within BW.
void adddashes(LithoPattern &p, int left, int T1, int T2, double BW)
{
    forrows(T1 + 2, T2 - 1, 4, [&](int y) {
        for (int k = 1; k <= static_cast<int>(BW / 8); ++k) {
            const int x0 = left + 8 * (k - 1) + 4 * ((y / 4) % 2);
            p.lines.emplace_back(x0, y, x0 + 4, y);
        }
    });
}

// Each course is a line across the box with upright joints 4 high below it, shifted by 4 in every
// other course through the parity of y / 5. With T1 = 40 and T2 = 60 the courses start at 42, 47
// and 52, and the closing line falls at 57. The loop's end at T2 - 4 keeps the joints inside the
// box.
void addbricks(LithoPattern &p, int left, int T1, int T2, double BW)
{
    int y = T1 + 2;
    for (; y < T2 - 4; y += 5) {
        p.lines.emplace_back(left, y, left + BW, y);
        for (int k = 1; k <= static_cast<int>(BW / 8); ++k) {
            const int x0 = left + 8 * (k - 1) + 4 * ((y / 5) % 2);
            p.lines.emplace_back(x0, y, x0, y + 4);
        }
    }
    if (y <= T2) // the closing course, where it falls inside the box
        p.lines.emplace_back(left, y, left + BW, y);
}

void addcrosses(LithoPattern &p, int left, int T1, int T2, double BW)
{
    forrows(T1 + 2, T2 - 1, 6, [&](int y) {
        // One cross more than the whole cells is tried, and the test on x0 + 5 drops what would
        // pass the right edge. For BW = 80 the seventh cross starts at 72 in an unshifted row and
        // is drawn; in a shifted row it would start at 78 and is left out.
        for (int k = 1; k <= static_cast<int>(BW / 12) + 1; ++k) {
            const int x0 = left + 12 * (k - 1) + 6 * ((y / 6) % 2);
            if (x0 + 5 < left + BW) {
                p.lines.emplace_back(x0, y, x0 + 5, y);
                p.lines.emplace_back(x0 + 2.5, y - 2.5, x0 + 2.5, y + 2.5);
            }
        }
    });
}

} // namespace

// The table is built on the first call and kept. Names must match exactly, including case; an
// unknown name gives white.
TAlphaColor zonecolour(const QString &name)
{
    static const QHash<QString, TAlphaColor> colours = [] {
        QHash<QString, TAlphaColor> h;
        // Jurassic, 52, 178, 201, becomes 0xFF34B2C9.
        for (const ZoneColour &z : zonetable)
            h.insert(QString::fromLatin1(z.name), 0xFF000000u | z.r << 16 | z.g << 8 | z.b);
        // Copies the colour the loop has just stored, so it has to follow the loop, and the table
        // must keep the spelling looked up here.
        h.insert(QStringLiteral("Upper Pennsylvanian"), h.value(QStringLiteral("Upper Pennnsylvanian")));
        return h;
    }();
    return colours.value(name, colors::White);
}

void drawzones(ChartOutput &out, const CurvePanel &p, const TarrayD &depths, const QStringList &texts,
               const TarrayD &order)
{
    // Element 0 of depths is unused, so n is the number of levels, and the loop stops at n - 1
    // because it reads the level after i. The last 20 pixels of the panel are its gap.
    const int n = static_cast<int>(depths.size()) - 1, W = p.panel.graphwidth - 20;
    TCanvas &c = out.canvas;
    for (int i = 1; i < n; ++i) {
        const QString &name = texts[static_cast<int>(order[i])];
        // A row without a name leaves its interval blank, yet its level still ends the interval
        // before it.
        if (name.isEmpty() || !drawninterval(p.frame, depths, i))
            continue;
        const double y1 = dconvert(p.frame, depths[i]), y2 = dconvert(p.frame, depths[i + 1]);
        chartbox(out, QRectF(p.startx, std::min(y1, y2), W, std::fabs(y1 - y2)), zonecolour(name));
        // TextOutA takes its colour from the canvas fill, for the documents too, so black is set
        // after the box is painted.
        c.fillColor = colors::Black;
        const double TH = c.textHeight(name), TW = c.textWidth(name);
        // Turned by -90 the text runs upwards from its start, so it starts half its width below
        // the middle. With y1 = 100, y2 = 200 and TW = 40 it starts at 170 and ends at 130.
        out.TextOutA(p.startx + (W - TH) / 2, (y1 + y2 + TW) / 2, -90, name);
    }
}

// Expects an upper-case code and y1 <= y2. Patterns can combine: SLT gets grains and dashes, SLS
// grains and bricks. An unknown code gives an empty pattern, which leaves a plain box.
LithoPattern lithopattern(const QString &code, int left, double y1, double y2, double BW)
{
    LithoPattern p;
    const int T1 = static_cast<int>(y1), T2 = static_cast<int>(y2);
    static const QStringList grained = {"SST", "CST", "CGL", "SLT", "SLS"};
    if (grained.contains(code))
        addgrains(p, code, left, T1, T2, BW);
    if (code == QLatin1String("SHA") || code == QLatin1String("SLT"))
        adddashes(p, left, T1, T2, BW);
    if (code == QLatin1String("LST") || code == QLatin1String("SLS"))
        addbricks(p, left, T1, T2, BW);
    if (code == QLatin1String("IGN"))
        addcrosses(p, left, T1, T2, BW);
    if (code == QLatin1String("MIS")) {
        p.lines.emplace_back(left, y1, left + BW, y2);
        p.lines.emplace_back(left + BW, y1, left, y2);
    }
    return p;
}

namespace {

// A black grain of a lithology pattern, filled or outlined, on the bitmap
// and in the document.
void lithograin(ChartOutput &out, const QRectF &grain, bool filled)
{
    // The bitmap grain uses the canvas colours as they stand, so drawlitho sets stroke and fill to
    // black beforehand; the documents name black themselves.
    TCanvas &c = out.canvas;
    if (filled)
        c.fillEllipse(grain);
    else
        c.drawEllipse(grain);
    const QPointF centre = grain.center();
    const double rx = grain.width() / 2, ry = grain.height() / 2;
    if (out.svgwrite()) {
        DocText t(DocText::Svg);
        t << R"(<ellipse cx=")" << centre.x() << R"(" cy=")" << centre.y() << R"(" rx=")" << rx << R"(" ry=")" << ry
          << (filled ? R"(" fill="black" stroke="none"/>)" : R"(" fill="none" stroke="black" stroke-width="1"/>)");
        out.svgline(t.str());
    } else if (out.pdfwrite()) {
        out.pdfstream(pdfellipse(centre.x(), out.height() - centre.y(), rx, ry, !filled, filled, false,
                                 filled ? "" : "0 0 0", filled ? "0 0 0" : "", 1, "", ""));
    }
}

} // namespace

void drawlitho(ChartOutput &out, const CurvePanel &p, const Tcolumns &columns, const TarrayD &depths,
               const TarrayD &order)
{
    const StratPanel &P = p.panel;
    const int n = static_cast<int>(depths.size()) - 1, W = P.graphwidth - 20;
    const QStringList codes = textsbyrow(columns, columns.columnlist[P.datacol]);
    // The width column is the one after the codes, when the panel spans more than one. Without it,
    // or if it holds text, the widths are missing and the boxes take the full width.
    const TarrayD widths = P.data2col > P.datacol ? columnbyrow(columns, columns.columnlist[P.datacol + 1])
                                                  : TarrayD(columns.numrows + 1, missingcode);
    const double top = p.frame.topmargin, bottom = p.frame.chartheight - p.frame.botmargin;
    TCanvas &c = out.canvas;
    for (int i = 1; i < n; ++i) {
        const int row = static_cast<int>(order[i]);
        if (codes[row].isEmpty() || !drawninterval(p.frame, depths, i))
            continue;
        double y1 = dconvert(p.frame, depths[i]), y2 = dconvert(p.frame, depths[i + 1]);
        // Whether the next level lies higher or lower on the canvas depends on the level mode and
        // the order, while the pattern needs its top first.
        if (y1 > y2)
            std::swap(y1, y2);
        // Cuts the box to the plot area, 40 to 335 for a chart 375 high with margins of 40. This
        // also bounds the pattern loops, since dconvert can return values up to a million. The
        // clamp requires top <= bottom.
        y1 = std::clamp(y1, top, bottom);
        y2 = std::clamp(y2, top, bottom);
        // Widths are percentages of the plot width: 50 of W = 80 gives 40 pixels, and 150 counts
        // as 100. NaN is caught first because a clamp would let it through.
        const double width = ismissing(widths[row]) || std::isnan(widths[row]) ? 100 : std::clamp(widths[row], 0.0, 100.0);
        const double BW = width * W / 100;
        if (BW <= 0)
            continue; // a box of no width
        const QRectF box(p.startx, y1, BW, y2 - y1);
        c.strokeColor = colors::Black;
        chartbox(out, box, lithofill);
        // Codes match in either case, unlike zone names. The pattern is made once per box, so its
        // random grains agree between bitmap and document.
        const LithoPattern pattern = lithopattern(codes[row].toUpper(), p.startx, y1, y2, BW);
        // The grains are painted in the canvas fill colour, so it turns black once the grey box is
        // done.
        c.fillColor = colors::Black;
        for (const QRectF &grain : pattern.grains)
            lithograin(out, grain, pattern.filledgrains);
        for (const QLineF &l : pattern.lines)
            out.line(l.x1(), l.y1(), l.x2(), l.y2());
    }
}
