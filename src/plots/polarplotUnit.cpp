/*
 * Plots pairs of columns as angle and radius series in polar form. The execute method checks the
 * column count and pair lengths and sets N2 before showing the plot, and columnsplot relies on
 * both. Each call of plotseries turns one pair into x and y coordinates and raises a shared R. The
 * grid and the viewport are sized from the final R, so they come after the last series.
 */
#include "plots/polarplotUnit.h"

#include "graph/graphUnit.h"
#include "platform/modal.h"
#include "platform/numberformat.h"
#include "plots/radiogroup.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QRadioButton>
#include <cmath>
#include <numbers>

namespace {

constexpr TAlphaColor gridcolour = 0xFFD3D3D3u;
constexpr TAlphaColor labelcolour = 0xFF0000FFu;

void gridcircle(grcontextP grc, double radius, bool radiusvalues)
{
    addellipse(grc, 0, 0, radius, radius, 0, 0, gridcolour, TStrokeDash::Solid, 0, true, false);
    if (radiusvalues)
        addtext(grc, 0, radius, 2, colors::Black, numfmt::gen(radius, 4), true);
}

// The label stands at 1.1 R, between the outer circle and the viewport edge at 1.25 R. It goes
// through polarpoint, so the convention decides where it lands: 90 is at the top mathematically
// and at the right geographically.
void anglelabel(grcontextP grc, int angle, double R, bool geographic)
{
    double x, y;
    polarpoint(angle, 1.1 * R, geographic, x, y);
    addtextcenter(grc, x, y, 2, colors::Black, QString::number(angle), true);
}

} // namespace

void polarpoint(double angle, double radius, bool geographic, double &x, double &y)
{
    double theta = angle * std::numbers::pi / 180;
    // An azimuth is the mathematical angle mirrored about the 45 degree line. Angle 90 with radius
    // 2 gives theta 0 and the point (2, 0) here, but (0, 2), up to rounding, in the mathematical
    // convention.
    if (geographic)
        theta = std::numbers::pi / 2 - theta;
    x = radius * std::cos(theta);
    y = radius * std::sin(theta);
}

void polarpoints(const TarrayD &angles, const TarrayD &radii, bool geographic, TarrayD &x, TarrayD &y, double &R)
{
    // Rows count from 1 and element 0 is only a filler. An empty angles vector gives n = -1, so x
    // and y come out empty and the loop does not run. The radii must reach at least as far as the
    // angles, because the loop takes its bound from the angles alone.
    const int n = static_cast<int>(angles.size()) - 1;
    x.assign(n + 1, missingcode);
    y.assign(n + 1, missingcode);
    for (int i = 1; i <= n; ++i) {
        const double a = angles[i], r = radii[i];
        if (ismissing(a) || ismissing(r))
            continue;
        // R is only raised, so one variable can be carried through several series. The size is
        // taken because a negative radius is plotted on the opposite side of the origin, just as
        // far out: -5 needs as much room as 5.
        R = std::max(R, std::fabs(r));
        polarpoint(a, r, geographic, x[i], y[i]);
    }
}

void addpolargrid(grcontextP grc, double R, Tpolargrid type, bool geographic, bool radiusvalues)
{
    switch (type) {
    case Tpolargrid::None: return;
    case Tpolargrid::Coarse:
        // The circles are drawn without their values here. These follow after the axes and angle
        // labels, at the same places on the upward axis that gridcircle would use.
        gridcircle(grc, R, false);
        gridcircle(grc, R / 2, false);
        addline(grc, -R, 0, R, 0, 0, gridcolour, TStrokeDash::Solid, -1);
        addline(grc, 0, -R, 0, R, 0, gridcolour, TStrokeDash::Solid, -1);
        for (int angle = 0; angle < 360; angle += 90)
            anglelabel(grc, angle, R, geographic);
        if (radiusvalues) {
            addtext(grc, 0, R / 2, 2, colors::Black, numfmt::gen(R / 2, 4), true);
            addtext(grc, 0, R, 2, colors::Black, numfmt::gen(R, 4), true);
        }
        return;
    case Tpolargrid::Fine:
        // The spokes ignore the convention, since mirroring maps multiples of 30 degrees onto each
        // other; only the labels move. For i = 1 the line is drawn 30 degrees above the right
        // axis, while a geographic label 30 lands at 60 degrees, on the spoke of i = 2.
        for (int i = 0; i < 12; ++i) {
            const double phi = i * std::numbers::pi / 6;
            addline(grc, 0, 0, R * std::cos(phi), R * std::sin(phi), 0, gridcolour, TStrokeDash::Solid, -1);
            anglelabel(grc, 30 * i, R, geographic);
        }
        // For R = 10 the circles have the radii 2.5, 5, 7.5 and 10.
        for (int i = 1; i <= 4; ++i)
            gridcircle(grc, i * R / 4, radiusvalues);
        return;
    }
}

TpolarplotForm::TpolarplotForm(QWidget *owner) : TplotForm(owner, 360, 380)
{
    setObjectName(QStringLiteral("polarplotForm"));
    setWindowTitle(QStringLiteral("Polar plot"));
    Panel2->setFixedWidth(181);
    pointsCheck = addcheck("pointsCheck", QStringLiteral("Points"), true);
    lineCheck = addcheck("lineCheck", QStringLiteral("Line"));
    arrowCheck = addcheck("arrowCheck", QStringLiteral("Spokes"));
    labelsCheck = addcheck("labelsCheck", QStringLiteral("Labels"));
    convexCheck = addcheck("convexCheck", QStringLiteral("Convex hulls"));
    geoCheck = addcheck("geoCheck", QStringLiteral("Geogr. convention"));
    columnCheck = addcheck("columnCheck", QStringLiteral("Group by columns"));
    // The index 2 makes Fine the initial choice. The buttons come back in the order listed, which
    // the three assignments below depend on.
    const RadioGroup grid = makeradiogroup("GroupBox2", QStringLiteral("Grid type"),
                                           {{"noneRadio", QStringLiteral("None")},
                                            {"coarseRadio", QStringLiteral("Coarse")},
                                            {"fineRadio", QStringLiteral("Fine")}},
                                           2, [this] { replot(); });
    GroupBox2 = addoption(grid.box);
    noneRadio = grid.buttons[0];
    coarseRadio = grid.buttons[1];
    fineRadio = grid.buttons[2];
    radvalsCheck = addcheck("radvalsCheck", QStringLiteral("Radius values"));
    resize(541, 420);
}

Tpolargrid TpolarplotForm::gridtype() const
{
    return coarseRadio->isChecked() ? Tpolargrid::Coarse
                                    : (fineRadio->isChecked() ? Tpolargrid::Fine : Tpolargrid::None);
}

void TpolarplotForm::execute()
{
    restart();
    if (!takecolumns())
        return;
    QString error;
    N2 = columns->numcolumns / 2;
    // Zero columns need their own test: zero is even and gives no pairs, so both checks below
    // would let it through.
    if (columns->numcolumns == 0) {
        platform::showError(QStringLiteral("No data selected"));
        restart();
        return;
    }
    if (columns->numcolumns % 2 != 0)
        error = QStringLiteral("Even number of columns required");
    // Pair k occupies the zero-based columns 2k - 2 and 2k - 1, so pair 2 is columns 2 and 3. The
    // loop is skipped after an odd count and stops at the first unequal pair, so one message is
    // shown.
    for (int k = 1; error.isEmpty() && k <= N2; ++k)
        if (columns->columnlist[2 * k - 2].nall != columns->columnlist[2 * k - 1].nall)
            error = QStringLiteral("Unequal number of points in x/y columns");
    // The hidden window keeps the data until it is run again or closed.
    if (!error.isEmpty()) {
        platform::showError(error);
        return;
    }
    showplot();
}

void TpolarplotForm::columnsplot()
{
    // These settings are written only when beginplot returns true; otherwise the graph keeps the
    // values it has.
    if (beginplot()) {
        grc->axes = false;
        grc->polargrid = true;
        grc->frame = false;
    }
    const TarrayCol colours = seriescolors(N2);
    grsetscale(grc);
    // Grouping needs at least two pairs. With a single pair the box has no effect, and the two
    // column names label the axes instead of a legend.
    const bool grouped = columnCheck->isChecked() && N2 > 1;
    grc->legend = grouped;
    if (!grouped) {
        grc->xlabeltext = columns->columnlist[0].name;
        grc->ylabeltext = columns->columnlist[1].name;
    }
    grc->legendstringlist.clear();
    // The colours count from 1 with a filler at 0, while the strings count from 0: series k has
    // colour k and string k - 1.
    grc->legendcolors.assign(N2 + 1, 0);
    double R = 0;
    for (int k = 1; k <= N2; ++k) {
        grc->legendstringlist.append(columns->columnlist[2 * k - 2].name);
        grc->legendcolors[k] = colours[k - 1];
        plotseries(k, colours[k - 1], grouped, R);
    }
    // Without a radius to go by the grid is drawn for radius 1.
    if (R == 0)
        R = 1;
    addpolargrid(grc, R, gridtype(), geoCheck->isChecked(), radvalsCheck->isChecked());
    // Both axes get the same range, centred on the origin, with room for the angle labels outside
    // the grid.
    grsetviewport(grc, -1.25 * R, 1.25 * R, -1.25 * R, 1.25 * R);
    endplot();
}

void TpolarplotForm::plotseries(int k, TAlphaColor colour, bool grouped, double &R)
{
    TarrayD x, y;
    // Placed by row, so that a pair starting lower keeps its rows' symbols,
    // colours and names.
    polarpoints(valuesbyrow(*columns, columns->columnlist[2 * k - 2]),
                valuesbyrow(*columns, columns->columnlist[2 * k - 1]), geoCheck->isChecked(), x, y, R);
    const int n = static_cast<int>(x.size()) - 1;
    const TarrayCol seriescolours(n + 1, colour);
    // The rows' own attributes, or in grouped mode the series' own.
    const TarrayCol &pointcolours = grouped ? seriescolours : columns->rowcolors;
    if (lineCheck->isChecked())
        addpolyline(grc, x, y, 1, colour, TStrokeDash::Solid, false);
    if (arrowCheck->isChecked())
        for (int i = 1; i <= n; ++i)
            if (!ismissing(x[i]))
                addline(grc, 0, 0, x[i], y[i], 1, pointcolours[i], TStrokeDash::Solid, 2);
    if (pointsCheck->isChecked()) {
        // Grouped series take one symbol each from a cycle of 16, so series 17 repeats the symbol
        // of series 1.
        const QStringList symbols = grouped ? QStringList(n, symbolname((k - 1) % 16)) : columns->rowsymbols;
        plotpointsymbols(grc, x, y, 1, symbols, pointcolours, false);
    }
    plotrowlabels(grc, x, y, labelcolour, columns->rownames, labelsCheck->isChecked(), false);
    if (convexCheck->isChecked()) {
        // Grouped, the rows of this series all go into group 1 and share one hull in its colour.
        // Otherwise the hulls follow the row groups.
        if (grouped)
            plotconvexhulls(grc, x, y, TarrayI(n + 1, 1), 1, seriescolours, false);
        else
            plotconvexhulls(grc, x, y, columns->group1nums, columns->numgroups1, columns->rowcolors, false);
    }
}
