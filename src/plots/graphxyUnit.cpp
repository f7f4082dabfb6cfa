/*
 * Plots column pairs as XY scatters and supplies the overlays and column checks that the error bar
 * graph also uses. execute accepts only an even number of columns with equal lengths within each
 * pair, and sets N2 for the plotting loop. columnsplot adds the reference curves first, then each
 * pair, and scales the axes last. Grouping by columns replaces the row symbols, colours and group
 * numbers by uniform ones for each pair, so the same drawing calls serve both modes.
 */
#include "plots/graphxyUnit.h"

#include "graph/graphUnit.h"
#include "platform/modal.h"
#include "plots/graphUnit.h"

#include <QCheckBox>
#include <QLabel>
#include <cmath>

namespace {
constexpr TAlphaColor curveRed = 0xFFFF0000u;
} // namespace

std::vector<int> unequalcolumngroups(const Tcolumns &columns, int size)
{
    std::vector<int> unequal;
    // Only complete groups are compared, so leftover columns are ignored. Group numbers count from
    // 1 but list entries from 0: with size 4, group 2 compares entries 5 to 7 with entry 4.
    for (int k = 1; k * size <= columns.numcolumns; ++k) {
        const int first = (k - 1) * size;
        for (int j = first + 1; j < first + size; ++j)
            if (columns.columnlist[j].nall != columns.columnlist[first].nall) {
                unequal.push_back(k);
                // One differing column is enough; stopping here keeps each group number in the
                // result once.
                break;
            }
    }
    return unequal;
}

// The symbols repeat after 16 pairs, so pair 17 gets index 0 again, like pair 1.
QString pairsymbol(int k) { return symbolname((k - 1) % 16); }

std::vector<VanKrevelenCurve> vankrevelencurves()
{
    auto curve = [](int n, const QString &label, bool labelfirst, auto point) {
        // The arrays have n + 1 slots because the points are stored from index 1, as the drawing
        // calls expect of data columns.
        VanKrevelenCurve c{TarrayD(n + 1), TarrayD(n + 1), label, 0, 0, labelfirst};
        for (int i = 1; i <= n; ++i)
            point(i, c.x[i], c.y[i]);
        return c;
    };
    // An arch: x runs evenly from 22.8 to 160 while y rises to 75 at i = 25 and falls back to 0 at
    // i = 50. The label is set from point 30, at (104, 72), and shifted right to x = 154.
    VanKrevelenCurve III = curve(50, QStringLiteral("III"), true, [](int i, double &x, double &y) {
        x = 140.0 * i / 50 + 20;
        y = 75 * (1 - std::pow((i - 25) / 25.0, 2));
    });
    III.labelx = III.x[30] + 50;
    III.labely = III.y[30];
    VanKrevelenCurve II = curve(40, QStringLiteral("II"), true, [](int i, double &x, double &y) {
        // The height h rises evenly with i, and t is its scaled distance from 250. The fifth power
        // keeps x near 10 around that height and bends it away at both ends: the last point has h
        // = 536, so x is about 57.4 and y is 626.8.
        const double h = 600.0 * (i + 3) / 50 + 20, t = (h - 250) * 5 / 350;
        x = std::pow(t, 5) / 24 + 10;
        y = 1.3 * h - 70;
    });
    VanKrevelenCurve I = curve(40, QStringLiteral("I"), false, [](int i, double &x, double &y) {
        // The same shape centred on a height of 450, where x is 8; the last point lies at a height
        // of 922.5 with x about 31.7.
        const double h = 900.0 * (i + 1) / 40, t = (h - 450) * 5 / 600;
        x = std::pow(t, 5) / 40 + 8;
        y = h;
    });
    // Index 40 is the last point of both curves, so it has to change with the point count passed
    // to curve.
    for (VanKrevelenCurve *c : {&II, &I}) {
        c->labelx = c->x[40] + 5;
        c->labely = c->y[40];
    }
    return {III, II, I};
}

void plotxyoverlays(grcontextP grc, const TarrayD &x, const TarrayD &y, const Tcolumns &columns,
                    const XYoverlays &overlays, const TarrayI &groups, int groupcount, const TarrayCol &colours,
                    bool flip)
{
    plotrowlabels(grc, x, y, colors::Blue, columns.rownames, overlays.labels, flip);
    if (overlays.hulls)
        plotconvexhulls(grc, x, y, groups, groupcount, colours, flip);
    if (overlays.ellipses)
        plotellipses(grc, x, y, groups, colours, flip);
    if (overlays.mst)
        plotmst(grc, x, y, static_cast<int>(x.size()) - 1, TarrayDD(), false, flip);
    // These labels use the selection's own group column and not the groups argument, so they stay
    // the same when hulls and ellipses are drawn for each column pair.
    if (overlays.grouplabels)
        plotgrouplabels(grc, x, y, columns.group1nums, columns.group1names, flip);
}

TgraphxyForm::TgraphxyForm(QWidget *owner) : TplotForm(owner, 392, 360)
{
    setObjectName(QStringLiteral("graphxyForm"));
    setWindowTitle(QStringLiteral("XY graph"));
    Label1 = addlabel("Label1", QStringLiteral("Plot style"));
    pointsCheck = addcheck("pointsCheck", QStringLiteral("Points"), true);
    lineCheck = addcheck("lineCheck", QStringLiteral("Line"));
    silhouetteCheck = addcheck("silhouetteCheck", QStringLiteral("Silhouette"));
    logCheck = addcheck("logCheck", QStringLiteral("Log Y"));
    avgCheck = addcheck("avgCheck", QStringLiteral("3-point average"));
    ellipseCheck = addcheck("ellipseCheck", QStringLiteral("95% ellipses"));
    convexCheck = addcheck("convexCheck", QStringLiteral("Convex hulls"));
    mstCheck = addcheck("mstCheck", QStringLiteral("Min. spanning tree"));
    labelsCheck = addcheck("labelsCheck", QStringLiteral("Labels"));
    grouplabelsCheck = addcheck("grouplabelsCheck", QStringLiteral("Group labels"));
    vankrevelenCheck = addcheck("vankrevelenCheck", QStringLiteral("van Krevelen"));
    flipCheck = addcheck("flipCheck", QStringLiteral("Flip axes"));
    columnCheck = addcheck("columnCheck", QStringLiteral("Group by columns"));
}

void TgraphxyForm::execute()
{
    restart();
    if (!takedatacolumns())
        return;
    N2 = columns->numcolumns / 2;
    if (columns->numcolumns % 2 != 0) {
        platform::showError(QStringLiteral("Even number of columns required"));
        return;
    }
    if (!unequalcolumngroups(*columns, 2).empty()) {
        platform::showError(QStringLiteral("Unequal number of points in x/y columns"));
        return;
    }
    // Grouping by columns means nothing for a single pair. A disabled box can still be checked,
    // which is why columnsplot tests N2 as well.
    columnCheck->setEnabled(N2 != 1);
    showplot();
}

void TgraphxyForm::columnsplot()
{
    if (beginplot())
        grc->xlabels = false;
    const bool flip = flipCheck->isChecked();
    const TarrayCol colours = seriescolors(N2);
    grsetscale(grc);
    grc->flipaxes = flip;
    // Grouped by columns the axis titles stay as the first plot set them.
    const bool bycolumns = N2 != 1 && columnCheck->isChecked();
    grc->legend = bycolumns;
    // Without grouping by columns, the names of the first pair title the axes even when several
    // pairs are plotted.
    if (!bycolumns) {
        grc->xlabeltext = columns->columnlist[0].name;
        grc->ylabeltext = columns->columnlist[1].name;
    }
    grc->legendcolors.assign(N2 + 1, 0);
    if (vankrevelenCheck->isChecked())
        plotvankrevelen();
    for (int k = 1; k <= N2; ++k)
        plotpair(k, colours[k - 1], bycolumns);
    grautoscale(grc, flip, !flip);
    // This must follow the automatic scaling, which would otherwise replace the zero starts. Both
    // axes start at 0, so flipped axes need no separate case, and the scale is set again for the
    // new limits.
    if (vankrevelenCheck->isChecked()) {
        grc->xscalestart = 0;
        grc->yscalestart = 0;
        grsetscale(grc);
    }
    endplot();
}

void TgraphxyForm::plotvankrevelen()
{
    const bool flip = flipCheck->isChecked();
    for (const VanKrevelenCurve &c : vankrevelencurves()) {
        // The label's coordinates are swapped here for flipped axes, as addtext gets no flip
        // argument, unlike addpolyline.
        auto label = [&] {
            addtext(grc, flip ? c.labely : c.labelx, flip ? c.labelx : c.labely, 1, curveRed, c.label, true);
        };
        if (c.labelfirst)
            label();
        addpolyline(grc, c.x, c.y, 1, curveRed, TStrokeDash::Solid, flip);
        if (!c.labelfirst)
            label();
    }
}

void TgraphxyForm::plotpair(int k, TAlphaColor colour, bool bycolumns)
{
    const bool flip = flipCheck->isChecked();
    // Pair k uses the list entries 2k - 2 and 2k - 1, so pair 3 takes x from entry 4 and y from
    // entry 5.
    const Tcolumn &xcolumn = columns->columnlist[2 * k - 2];
    grc->legendstringlist.append(xcolumn.name);
    grc->legendcolors[k] = colour;
    const TarrayD x = valuesbyrow(*columns, xcolumn);
    TarrayD y = valuesbyrow(*columns, columns->columnlist[2 * k - 1]);
    // Only y is transformed, on a copy of the column. The logarithm comes first, so the average is
    // taken over logarithms.
    if (logCheck->isChecked())
        logvalues(y);
    if (avgCheck->isChecked())
        threepointaverage(y);
    const int n = columns->numrows;
    // Grouped by columns, all rows of the pair share one colour and group 1, so hulls and ellipses
    // enclose the whole pair. Both arrays count rows from 1 and need n + 1 slots, while the symbol
    // list below counts from 0 and has n.
    const TarrayCol paircolours(n + 1, colour);
    const TarrayI pairgroup(n + 1, 1);

    if (lineCheck->isChecked())
        addpolyline(grc, x, y, 1, colour, TStrokeDash::Solid, flip);
    if (pointsCheck->isChecked()) {
        if (bycolumns)
            plotpointsymbols(grc, x, y, 1, QStringList(n, pairsymbol(k)), paircolours, flip);
        else
            plotpointsymbols(grc, x, y, 1, columns->rowsymbols, columns->rowcolors, flip);
    }
    if (silhouetteCheck->isChecked())
        addpolygon(grc, x, y, 0, colour, flip);
    const XYoverlays overlays{labelsCheck->isChecked(), convexCheck->isChecked(), ellipseCheck->isChecked(),
                              mstCheck->isChecked(), grouplabelsCheck->isChecked()};
    if (bycolumns)
        plotxyoverlays(grc, x, y, *columns, overlays, pairgroup, 1, paircolours, flip);
    else
        plotxyoverlays(grc, x, y, *columns, overlays, columns->group1nums, columns->numgroups1, columns->rowcolors,
                       flip);
}
