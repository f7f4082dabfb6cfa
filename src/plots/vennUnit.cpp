/*
 * Turns a table selection of two-set or three-set counts into a Venn diagram window. execute takes
 * the selection, has venndata sort it into the data member, refuses unusable input with a message
 * and then calls showplot. columnsplot draws from data and the check boxes, through plot2 or plot3
 * by the number of sets, so data has to be filled before it runs. Two sets are laid out in the
 * unit of their sizes, three in fractions of their sum, and vennbox sizes the "none" box in the
 * unit of the circles it surrounds.
 */
#include "plots/vennUnit.h"

#include "table/selection.h"
#include "graph/graphUnit.h"
#include "platform/modal.h"
#include "platform/numberformat.h"
#include "plots/venncircles.h"
#include "plots/vennregions.h"

#include <QCheckBox>
#include <QSignalBlocker>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr int optionswidth = 216;
constexpr TAlphaColor boxcolour = 0xFFD3D3D3u;

QString valuetext(double v) { return numfmt::floattostr(v); }

} // namespace

bool venndata(int rows, int columns, const TarrayDD &cells, Tvenndata &data)
{
    // The reset leaves values[3] to values[6] at 0 for two sets, so execute can test all seven for
    // missing values without asking how many sets there are.
    data = Tvenndata();
    if (rows == 2 && columns == 2) {
        // A contingency table: rows in A / not in A, columns in B / not in B.
        data.numsets = 2;
        data.haveoutside = true;
        data.values[0] = cells[1][2];
        data.values[1] = cells[2][1];
        data.values[2] = cells[1][1];
        data.outside = cells[2][2];
        return true;
    }
    if (columns != 1 || (rows != 3 && rows != 4 && rows != 7 && rows != 8))
        return false;
    data.numsets = rows <= 4 ? 2 : 3;
    // With 8 rows, rows 1 to 7 are regions and row 8 is the count in no set; with 3 rows nothing
    // is left over and haveoutside becomes false.
    const int regions = data.numsets == 2 ? 3 : 7;
    for (int i = 1; i <= regions; ++i)
        data.values[i - 1] = cells[i][1];
    data.haveoutside = rows > regions;
    if (data.haveoutside)
        data.outside = cells[rows][1];
    return true;
}

Tvenn2circles venn2circles(double aonly, double bonly, double ab)
{
    if (aonly + bonly + ab <= 0)
        aonly = bonly = 1;
    Tvenn2circles c;
    // Each circle's area is the whole count of its set, shared elements included, so an overlap
    // area can be compared with ab directly.
    c.r1 = std::sqrt((aonly + ab) / std::numbers::pi);
    c.r2 = std::sqrt((bonly + ab) / std::numbers::pi);
    // Sizes 1, 1 and 0 give both radii 0.564 and d 1.185, a gap of 0.056. In the last case the
    // overlap falls from the smaller circle's area at distance 0 to nothing beyond r1 + r2, which
    // brackets the distance for rtbis.
    if (ab == 0)
        c.d = 1.1 * c.r1 + c.r2;
    else if (bonly == 0 && aonly > ab)
        c.d = c.r1 - c.r2;
    else if (aonly == 0 && bonly > ab)
        c.d = c.r2 - c.r1;
    else
        c.d = rtbis(0, 2 * (c.r1 + c.r2), 1e-5 * (c.r1 + c.r2), c.r1, c.r2, ab); // radii in the counts' unit
    return c;
}

void vennbox(double area, double width, double height, double &W, double &H)
{
    // Solves W / H = q and W * H = area. An area of 8 around circles 2 wide and 1 high gives q =
    // 2, W = 4 and H = 2; an area below 2 falls back to 2 by 1. height must not be 0.
    const double q = width / height;
    W = std::max(std::sqrt(q * area), width);
    H = std::max(std::sqrt(area / q), height);
}

TvennForm::TvennForm(QWidget *owner) : TplotForm(owner, 424, 450, QStringLiteral("venn.html"))
{
    setObjectName(QStringLiteral("vennForm"));
    setWindowTitle(QStringLiteral("Venn diagram"));
    // resizeEvent subtracts the same width to find the room left for the paint box, so the two
    // must stay equal.
    Panel2->setFixedWidth(optionswidth);
    proportionalCheck = addcheck("proportionalCheck", QStringLiteral("Proportional"), true);
    outsideboxCheck = addcheck("outsideboxCheck", QStringLiteral("Show \"none\" box"));
    numbersCheck = addcheck("numbersCheck", QStringLiteral("Numbers"), true);
    resize(640, 490);
}

void TvennForm::execute()
{
    // A window run again keeps its graph and what was set for it.
    freearray(arr);
    if (!takearray(false))
        return;
    const bool shaped = venndata(arr->numrows, arr->numcolumns, arr->arr, data);
    const bool missing = shaped && (std::any_of(data.values, data.values + 7, ismissing) ||
                                    (data.haveoutside && ismissing(data.outside)));
    if (!shaped || missing) {
        platform::showError(shaped ? QStringLiteral("Missing values not supported")
                                   : QStringLiteral("Venn requires either 2 rows and 2 columns (for two sets); or 1 "
                                                    "column and 3 or 4 rows (two sets), or 7 or 8 rows (three sets)"));
        freearray(arr);
        return;
    }
    // A negative count has no area (it was drawn as its size).
    if (const QString negative = negativecounts(*arr, "Venn diagram"); !negative.isEmpty()) {
        platform::showError(negative);
        freearray(arr);
        return;
    }
    {
        // Without the blocker, unchecking the box would emit its signal before showplot draws the
        // new data.
        const QSignalBlocker blocker(outsideboxCheck);
        outsideboxCheck->setEnabled(data.haveoutside);
        if (!data.haveoutside)
            outsideboxCheck->setChecked(false);
    }
    showplot();
}

void TvennForm::columnsplot()
{
    // The defaults are set only when beginplot returns true; otherwise the graph keeps the
    // settings it has.
    if (beginplot()) {
        grc->axes = false;
        grc->filledpoly = true;
        grc->frame = false;
        grc->discretecolorscheme = 1;
    }
    grsetscale(grc);
    if (data.numsets == 2)
        plot2();
    else
        plot3();
    endplot();
}

// The check alone is not enough: without "Proportional" plot2 works with a made-up size for the
// box, which must not appear for data that has no such count.
bool TvennForm::showbox() const { return outsideboxCheck->isChecked() && data.haveoutside; }

void TvennForm::plot2()
{
    const TarrayCol colours = seriescolors(2);
    // The sizes of the geometry.
    const bool proportional = proportionalCheck->isChecked();
    // Without "Proportional" the sizes are 1, 1 and 0.5, and the box adds 3 for a total area of
    // 5.5. The labels further down still come from data.
    const double aonly = proportional ? data.values[0] : 1;
    const double bonly = proportional ? data.values[1] : 1;
    const double ab = proportional ? data.values[2] : 0.5;
    const double none = proportional ? data.outside : (1 + 1 + 0.5) * 1.2;
    const Tvenn2circles c = venn2circles(aonly, bonly, ab);
    addbubble(grc, 0, 0, c.r1, colours[0], 0, false, 0);
    addbubble(grc, c.d, 0, c.r2, colours[1], 0, false, 0);

    // The circles reach from -r1 to d + r2. This also holds when one lies inside the other: with d
    // = r1 - r2 the width becomes 2 r1.
    const double M = std::max(c.r1, c.r2), width = c.r1 + c.d + c.r2;
    const double x0 = (c.d + c.r2 - c.r1) / 2;
    double W = width, H = 2 * M;
    if (showbox()) {
        vennbox(none + bonly + aonly + ab, width, 2 * M, W, H);
        addrect(grc, x0 - W / 2, -H / 2, x0 + W / 2, H / 2, 0, boxcolour, true);
    }
    if (numbersCheck->isChecked()) {
        const TAlphaColor black = colors::Black;
        // Each label sits midway between the region's two edges on the x axis: radii 1 and d = 1
        // put them at -0.5, 0.5 and 1.5. The tests use the drawn sizes, so a count of 0 is still
        // written when the fixed sizes give it a region.
        if (aonly > 0)
            addtextcenter(grc, (c.d - c.r1 - c.r2) / 2, 0, 2, black, valuetext(data.values[0]), true);
        if (ab > 0)
            addtextcenter(grc, (c.d - c.r2 + c.r1) / 2, 0, 2, black, valuetext(data.values[2]), true);
        if (bonly > 0)
            addtextcenter(grc, (c.r1 + c.d + c.r2) / 2, 0, 2, black, valuetext(data.values[1]), true);
        if (showbox() && none > 0) {
            const double y = H / 2 - M / 15;
            // The number goes to the side of the smaller circle, where the corner of the box has
            // more room.
            if (c.r2 <= c.r1)
                addtextright(grc, x0 + W / 2.1, y, 2, black, valuetext(data.outside), true);
            else
                addtext(grc, x0 - W / 2, y, 2, black, valuetext(data.outside), true);
        }
    }
    // Circles stay round: the view shows the box, or the circles, at one
    // scale for x and y.
    if (showbox())
        grfitviewport(grc, x0 - W / 2, x0 + W / 2, -H / 2, H / 2);
    else
        grfitviewport(grc, -c.r1, c.d + c.r2, -M, M);
}

void TvennForm::plot3()
{
    const TarrayCol colours = seriescolors(3);
    double areas[7], cx[3], cy[3], r[3];
    compute_venn3_areas(data.values, proportionalCheck->isChecked(), areas);
    solve_venn3_circles(cx, cy, r, areas);
    for (int i = 0; i < 3; ++i)
        addbubble(grc, cx[i], cy[i], r[i], colours[i], 0, false, 0);
    // Index i of regions matches index i of data.values, and the bits of i + 1 name the sets:
    // index 4 gives 5, which is A and C.
    Tregion regions[7];
    compute_venn3_regions(cx, cy, r, regions[0], regions[1], regions[2], regions[3], regions[4], regions[5],
                          regions[6]);

    double x1 = cx[0] - r[0], x2 = cx[0] + r[0], y1 = cy[0] - r[0], y2 = cy[0] + r[0];
    for (int i = 1; i < 3; ++i) {
        x1 = std::min(x1, cx[i] - r[i]);
        x2 = std::max(x2, cx[i] + r[i]);
        y1 = std::min(y1, cy[i] - r[i]);
        y2 = std::max(y2, cy[i] + r[i]);
    }
    if (showbox()) {
        // The circles' union is of area 1 (the fractions of the values'
        // sum); the box adds the count in no set at the same scale.
        double sum = 0;
        for (double v : data.values)
            sum += v;
        // Counts summing to 80 with 20 in no set give 1.25. When all regions are 0 there is no
        // scale, and area 0 makes vennbox return the circles' extent.
        const double area = sum > 0 ? 1 + data.outside / sum : 0;
        double W, H;
        vennbox(area, x2 - x1, y2 - y1, W, H);
        const double xc = (x1 + x2) / 2, yc = (y1 + y2) / 2;
        x1 = xc - W / 2;
        x2 = xc + W / 2;
        y1 = yc - H / 2;
        y2 = yc + H / 2;
        addrect(grc, x1, y1, x2, y2, 0, boxcolour, true);
    }
    if (numbersCheck->isChecked()) {
        for (int i = 0; i < 7; ++i) {
            double lx, ly;
            venn3_label_point(lx, ly, regions[i], i, cx, cy, r);
            // A region that has no area in the drawing has no label point, so its number is left
            // out.
            if (!ismissing(lx))
                addtextcenter(grc, lx, ly, 2, colors::Black, valuetext(data.values[i]), true);
        }
        if (showbox())
            addtext(grc, x1, y2 - (y2 - y1) / 30, 2, colors::Black, valuetext(data.outside), true);
    }
    grfitviewport(grc, x1, x2, y1, y2);
}

// The paint box keeps the diagram square: no higher than it is wide.
void TvennForm::resizeEvent(QResizeEvent *event)
{
    TplotForm::resizeEvent(event);
    // The lower bound of 1 keeps the height positive when the form is narrower than the options
    // panel.
    PaintBox1->setMaximumHeight(std::max(1, width() - optionswidth));
}
