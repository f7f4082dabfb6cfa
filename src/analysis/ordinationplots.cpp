/*
 * Draws the scatter, biplot, bar and scree plots of an ordination and builds the grids, pages and
 * controls around them. Numeric vectors count from 1 with slot 0 unused, so a vector's size less
 * one is its number of values, while lists of names count from 0. An empty lo means that there are
 * no limits, and hi is then not read. Most plot routines add to a graph that the caller has
 * prepared; drawscree runs the whole cycle from beginplot to endplot itself.
 */
#include "analysis/ordinationplots.h"

#include "analysis/graphpanel.h"
#include "graph/graphUnit.h"
#include "platform/formparts.h"
#include "platform/numberformat.h"
#include "platform/resultgrid.h"
#include "platform/resultgridsource.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QStringList>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <memory>

namespace ordplot {

QString axisname(int k) { return QStringLiteral("Axis %1").arg(k); }

void plotrowscatter(grcontextP grc, const TarrayD &x, const TarrayD &y, const Tmyarray &data,
                    const Tscatteroptions &o, const Trowdistance &distance)
{
    if (o.symbols)
        plotpointsymbols(grc, x, y, 1, data.rowsymbols, data.rowcolors, false);
    plotrowlabels(grc, x, y, o.labelcolour, data.rownames, o.rowlabels, false);
    if (o.hulls)
        plotconvexhulls(grc, x, y, data.group1nums, data.numgroups1, data.rowcolors, false);
    if (o.ellipses)
        plotellipses(grc, x, y, data.group1nums, data.rowcolors, false);
    // distance is passed on only here, so it may be empty while o.mst is off.
    if (o.mst)
        plotmst(grc, x, y, data.numrows, distance, false);
    if (o.grouplabels)
        plotgrouplabels(grc, x, y, data.group1nums, data.group1names, false);
}

double biplotlength(const TarrayD &y)
{
    if (y.size() < 2)
        return 0;
    // Starts after the unused y[0], which could otherwise widen the range. Values from -2 to 3
    // give 0.7 * 5 = 3.5; a single value gives 0.
    const auto [lo, hi] = std::minmax_element(y.begin() + 1, y.end());
    return 0.7 * (*hi - *lo);
}

void plotbiplotvectors(grcontextP grc, const TarrayD &vx, const TarrayD &vy, double L, const QStringList &names,
                       TAlphaColor colour, TAlphaColor labelcolour)
{
    for (size_t j = 1; j < vx.size() && j < vy.size(); ++j) {
        const double ex = L * vx[j], ey = L * vy[j];
        if (std::isnan(ex) || std::isnan(ey))
            continue;
        addline(grc, 0, 0, ex, ey, 1, colour, TStrokeDash::Solid, -1);
        // Vector j takes names[j - 1]; value() gives an empty text where the list is too short, so
        // missing names do no harm.
        addtext(grc, ex, ey, 1, labelcolour ? labelcolour : colour, names.value(int(j) - 1), true);
    }
}

void plotloadingbars(grcontextP grc, const TarrayD &values, const QStringList &names, const TarrayD &lo,
                     const TarrayD &hi, TAlphaColor colour)
{
    const int n = int(values.size()) - 1;
    grc->xlabels = true;
    grc->xlabelstringlist = names.mid(0, n);
    grc->M = n;
    // The colours are indexed like the values, from 1, hence n + 1 entries for n bars.
    plotseriesbars(grc, values, 1, 1, 1, TarrayCol(n + 1, colour), false);
    if (!lo.empty())
        for (int j = 1; j <= n; ++j)
            addvertbarline(grc, lo[j], hi[j], j, 1, Black, TStrokeDash::Solid);
}

// Summing from the smallest term at q down to 1 lets each step reuse the tail of the one before.
// For q = 3 the tails are 1/3, 5/6 and 11/6, which gives b[3] = 11.1, b[2] = 27.8 and b[1] = 61.1,
// together 100.
TarrayD brokenstick(int q)
{
    TarrayD b(q + 1, 0);
    double tail = 0;
    for (int i = q; i >= 1; --i) {
        tail += 1.0 / i;
        b[i] = 100.0 / q * tail;
    }
    return b;
}

void plotscree(grcontextP grc, const TarrayD &percentages, const TarrayD &lo, const TarrayD &hi,
               bool brokenstickline)
{
    const int q = int(percentages.size()) - 1;
    // The dots need their x values spelled out: component k lies at x = k, as its limit bar does.
    TarrayD x(q + 1, 0);
    for (int k = 1; k <= q; ++k)
        x[k] = k;
    plotseriesline(grc, percentages, 1, Blue, TStrokeDash::Solid, false);
    plotxydots(grc, x, percentages, Blue, false);
    if (!lo.empty())
        for (int k = 1; k <= q; ++k)
            addvertbarline(grc, lo[k], hi[k], k, 1, Black, TStrokeDash::Solid);
    if (brokenstickline)
        plotseriesline(grc, brokenstick(q), 1, Red, TStrokeDash::DashDot, false);
}

// Leaves one unit free on either side of the categories. For count = 5 the range is 0..6 and
// mintick becomes 7, the number of whole numbers in it; above 18 categories mintick keeps its
// value.
void setcategoryrange(grcontextP grc, int count, bool tickeach)
{
    grc->xscalestart = 0;
    grc->xscaleend = count + 1;
    if (tickeach && count <= 18)
        grc->mintick = count + 2;
    grsetscale(grc);
}

void drawscree(TgraphPanel *panel, const TarrayD &percentages, const TarrayD &lo, const TarrayD &hi,
               bool brokenstickline, const std::function<void()> &replot)
{
    // The titles are set only for a new graph, so a redraw leaves later changes to them alone.
    if (panel->beginplot(replot)) {
        panel->graph()->axes = true;
        panel->graph()->xlabeltext = QStringLiteral("Component");
        panel->graph()->ylabeltext = QStringLiteral("Eigenvalue %");
    }
    // Fetched after beginplot, which may have made a new graph; a pointer taken earlier could be
    // out of date.
    grcontextP grc = panel->graph();
    grsetscale(grc);
    plotscree(grc, percentages, lo, hi, brokenstickline);
    grautoscale(grc, true, true);
    // Follows grautoscale so that the fixed range has the last word on the x axis.
    setcategoryrange(grc, int(percentages.size()) - 1, true);
    panel->endplot();
}

// Infinity counts as undefined too, so a percentage of a total of 0 shows "NA".
QString gridnumber(double v, int digits)
{
    return std::isfinite(v) ? numfmt::gen(v, digits, 2) : QStringLiteral("NA");
}

void fillscoregrid(platform::ResultGrid &g, const QStringList &rownames, int M, int numcomp,
                   const std::function<TarrayD(int k)> &scores, const std::function<QString(int k)> &heading)
{
    // The scores are taken now; their texts are made as the grid shows them.
    QStringList headings{QString()};
    // The cell function outlives this call, so it shares ownership of the scores; copying the
    // function copies the pointer and not the numbers.
    auto columns = std::make_shared<std::vector<TarrayD>>(size_t(numcomp + 1));
    for (int k = 1; k <= numcomp; ++k) {
        headings << (heading ? heading(k) : QStringLiteral("PC %1").arg(k));
        (*columns)[size_t(k)] = scores(k);
    }
    platform::setcellsource(g, numcomp + 1, M + 1,
                            [rownames, headings, columns](int c, int r) -> QString {
                                // Row 0 is tested first, so the corner cell gets the empty
                                // heading. Cell (2, 1) is then row 1's score on component 2. The
                                // scores are indexed unchecked: each scores(k) must hold at least
                                // M + 1 values.
                                if (r == 0)
                                    return headings.value(c);
                                if (c == 0)
                                    return rownames.value(r - 1);
                                return gridnumber((*columns)[size_t(c)][size_t(r)], 5);
                            });
}

void fillsummarygrid(platform::ResultGrid &g, const TarrayD &d, int numcomp, double total, bool bootcolumns,
                     const TarrayD &lo, const TarrayD &hi, const QString &heading, int redrawn)
{
    // The extra row needs all three conditions. With numcomp = 4, limits and redrawn = 2 the grid
    // has 5 columns and 6 rows: the heading, four components and the count in row 5.
    const bool redraws = bootcolumns && !lo.empty() && redrawn > 0;
    g.beginupdate();
    g.setsize(bootcolumns ? 5 : 3, numcomp + 1 + (redraws ? 1 : 0));
    const QStringList heads{heading, QStringLiteral("Eigenvalue"), QStringLiteral("% variance"),
                            QString(), QString()};
    for (int c = 0; c < g.colCount(); ++c)
        g.setcell(c, 0, heads[c]);
    for (int k = 1; k <= numcomp; ++k) {
        g.setcell(0, k, QString::number(k));
        g.setcell(1, k, gridnumber(d[k], 6));
        g.setcell(2, k, gridnumber(100 * d[k] / total, 5));
        // Blanks the limit columns first, so that a refill without limits shows no old ones.
        for (int c = 3; c < g.colCount(); ++c)
            g.setcell(c, k, QString());
    }
    if (bootcolumns && !lo.empty()) {
        g.setcell(3, 0, QStringLiteral("Eig 2.5%"));
        g.setcell(4, 0, QStringLiteral("Eig 97.5%"));
        for (int k = 1; k <= numcomp; ++k) {
            g.setcell(3, k, gridnumber(lo[k], 5));
            g.setcell(4, k, gridnumber(hi[k], 5));
        }
    }
    if (redraws) {
        g.setcell(0, numcomp + 1, QStringLiteral("Redrawn"));
        g.setcell(3, numcomp + 1, QString::number(redrawn));
        g.setcell(4, numcomp + 1, QStringLiteral("replicates without variance"));
    }
    g.endupdate();
}

// grid and column are outputs, and what they pointed to before is overwritten. The page comes back
// without a parent, so the caller must place it; the grid takes the spare width.
QWidget *summarypage(platform::ResultGrid *&grid, QVBoxLayout *&column, const char *pagename, int width)
{
    auto *page = named(new QWidget, pagename);
    auto *row = new QHBoxLayout(page);
    grid = named(new platform::ResultGrid, "summaryGrid");
    row->addWidget(grid, 1);
    auto *panel = new QWidget;
    if (width > 0)
        panel->setFixedWidth(width);
    row->addWidget(panel);
    column = new QVBoxLayout(panel);
    return page;
}

void addlabelled(QVBoxLayout *column, const QString &caption, QWidget *control)
{
    column->addWidget(new QLabel(caption));
    column->addWidget(control);
}

// width alone decides: at 0 the panel's default size applies and height is ignored. The new object
// names replace those the panel gave itself, so that lookups by name can tell several graph tabs
// of one dialog apart.
TgraphPanel *graphtab(QWidget *dialog, const char *tab, const char *paintbox, const char *button, int width,
                      int height)
{
    auto *panel = named(width > 0 ? new TgraphPanel(dialog, width, height) : new TgraphPanel(dialog), tab);
    panel->PaintBox1->setObjectName(QLatin1String(paintbox));
    panel->graphsetButton->setObjectName(QLatin1String(button));
    return panel;
}

void Tpcascattercontrols::addscattercontrols(TgraphPanel *panel, bool triplot, QObject *receiver,
                                             const std::function<void()> &redraw,
                                             const std::function<void()> &rescaled, bool biplot)
{
    auto axis = [panel](const QString &caption, const char *name) {
        panel->addoption(new QLabel(caption));
        return panel->addoption(named(new QComboBox, name));
    };
    auto check = [panel](const char *name, const QString &caption) {
        return panel->addoption(named(new QCheckBox(caption), name));
    };
    pc1Combo = axis(QStringLiteral("X axis:"), "pc1Combo");
    pc2Combo = axis(QStringLiteral("Y axis:"), "pc2Combo");
    ellipseCheck = check("ellipseCheck", QStringLiteral("95% ellipses"));
    convexCheck = check("convexCheck", QStringLiteral("Convex hulls"));
    mstCheck = check("mstCheck", QStringLiteral("Min. spanning tree"));
    labelsCheck = check("labelsCheck", QStringLiteral("Row labels"));
    grouplabelsCheck = check("grouplabelsCheck", QStringLiteral("Group labels"));
    if (biplot)
        biplotCheck = check("biplotCheck", QStringLiteral("Biplot"));
    if (triplot) {
        triplotCheck = check("triplotCheck", QStringLiteral("Triplot"));
        triplotCheck->setEnabled(false);
    }
    scaleCheck = check("scaleCheck", QStringLiteral("Eigenvalue scale"));
    // The boxes are still empty here. Adding a first item later moves the index from -1 to 0 and
    // so already calls redraw, unless signals are blocked.
    for (QComboBox *c : {pc1Combo, pc2Combo})
        QObject::connect(c, &QComboBox::currentIndexChanged, receiver, redraw);
    // biplotCheck and triplotCheck are null when they were not asked for. scaleCheck is left out
    // so that toggling it calls rescaled alone.
    for (QCheckBox *c : {ellipseCheck, convexCheck, mstCheck, labelsCheck, grouplabelsCheck, biplotCheck, triplotCheck})
        if (c)
            QObject::connect(c, &QCheckBox::toggled, receiver, redraw);
    QObject::connect(scaleCheck, &QCheckBox::toggled, receiver, rescaled);
}

Tscatteroptions Tpcascattercontrols::scatteroptions() const
{
    // The values are matched by position, so they must keep the order of Tscatteroptions' fields;
    // all are bool, and a swap would compile unnoticed. symbols and labelcolour keep their
    // defaults. addscattercontrols must have run, since the pointers are null before it.
    return {ellipseCheck->isChecked(), convexCheck->isChecked(), mstCheck->isChecked(), labelsCheck->isChecked(),
            grouplabelsCheck->isChecked()};
}

} // namespace ordplot
