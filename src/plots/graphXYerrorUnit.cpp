/*
 * Plots column quadruples as points or lines with error bars in both directions. execute checks
 * that the columns form complete groups of equal length and sets N2, which the plotting loop
 * relies on. columnsplot then draws each quadruple with its overlays, and errorbars turns the
 * error columns into line segments that already allow for flipped axes. Bars too wide for a double
 * are left out there and counted separately for one message.
 */
#include "plots/graphXYerrorUnit.h"

#include "graph/graphUnit.h"
#include "platform/modal.h"
#include "plots/graphxyUnit.h"
#include "plots/radiogroup.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QRadioButton>
#include <cmath>
#include <utility>

// Finite ends are not enough, as their distance can overflow: 3 with an error of 1e308 spans about
// 2e308, which becomes infinite and is refused, while an error of 8e307 spans 1.6e308 and passes.
bool drawablebar(double value, double error) { return std::isfinite((value + error) - (value - error)); }

std::vector<ErrorBar> errorbars(const TarrayD &x, const TarrayD &y, const TarrayD &xerror, const TarrayD &yerror,
                                bool flip)
{
    std::vector<ErrorBar> bars;
    auto bar = [&](bool horizontal, double value, double error, double at) {
        // A zero or negative error gives no bar. The comparison with flip swaps the direction, so
        // an x error is horizontal when flip is false and vertical when it is true.
        if (!ismissing(error) && error > 0 && drawablebar(value, error))
            bars.push_back({horizontal != flip, value - error, value + error, at});
    };
    const int n = static_cast<int>(x.size()) - 1;
    for (int i = 1; i <= n; ++i) {
        // Both coordinates are needed even for a single bar, since one is its centre and the other
        // its place on the opposite axis.
        if (ismissing(x[i]) || ismissing(y[i]))
            continue;
        bar(true, x[i], xerror[i], y[i]);
        bar(false, y[i], yerror[i], x[i]);
    }
    return bars;
}

TgraphXYerrorForm::TgraphXYerrorForm(QWidget *owner) : TplotForm(owner, 392, 360)
{
    setObjectName(QStringLiteral("graphXYerrorForm"));
    setWindowTitle(QStringLiteral("XY graph with error bars"));
    const RadioGroup style = makeradiogroup("styleGroupBox", QStringLiteral("Plot style"),
                                            {{"lineRadioButton", QStringLiteral("Line")},
                                             {"pointsRadioButton", QStringLiteral("Points")}},
                                            1, [this] { replot(); });
    styleGroupBox = addoption(style.box);
    lineRadioButton = style.buttons[0];
    pointsRadioButton = style.buttons[1];
    ellipseCheck = addcheck("ellipseCheck", QStringLiteral("95% ellipses"));
    convexCheck = addcheck("convexCheck", QStringLiteral("Convex hulls"));
    mstCheck = addcheck("mstCheck", QStringLiteral("Min. span tree"));
    labelsCheck = addcheck("labelsCheck", QStringLiteral("Labels"));
    grouplabelsCheck = addcheck("grouplabelsCheck", QStringLiteral("Group labels"));
    flipCheck = addcheck("flipCheck", QStringLiteral("Flip axes"));
}

void TgraphXYerrorForm::execute()
{
    restart();
    if (!takedatacolumns())
        return;
    // The division truncates, so 10 columns would give 2 quadruples with 2 columns left over; the
    // check below returns before such a count can be plotted.
    N2 = columns->numcolumns / 4;
    if (columns->numcolumns % 4 != 0) {
        platform::showError(QStringLiteral("Multiple of four columns required (x, y, x err, y err)"));
        return;
    }
    // Each unequal quadruple produces its own message, and only after the last one does the form
    // close.
    const std::vector<int> unequal = unequalcolumngroups(*columns, 4);
    for (size_t k = 0; k < unequal.size(); ++k)
        platform::showError(QStringLiteral("Unequal number of points in x/y/xerr/yerr columns"));
    if (!unequal.empty()) {
        close();
        return;
    }
    showplot();
    // Called here and not from columnsplot, so that changing an option and plotting again does not
    // repeat the message.
    reportwidebars();
}

// Says once which error bars are left out: those whose width is beyond the
// largest double (an error of 1e308 either side of 3).
void TgraphXYerrorForm::reportwidebars() const
{
    int wide = 0;
    for (int k = 1; k <= N2; ++k) {
        // Quadruple k occupies the list entries 4k - 4 to 4k - 1, so for k = 2 the x, y, x error
        // and y error are entries 4, 5, 6 and 7.
        auto values = [&](int j) { return valuesbyrow(*columns, columns->columnlist[4 * k - 4 + j]); };
        const TarrayD x = values(0), y = values(1), xerror = values(2), yerror = values(3);
        for (size_t i = 1; i < x.size(); ++i)
            for (const auto &[value, error] : {std::pair{x[i], xerror[i]}, std::pair{y[i], yerror[i]}})
                if (!ismissing(value) && !ismissing(error) && error > 0 && !drawablebar(value, error))
                    ++wide;
    }
    if (wide > 0)
        platform::showInformation(QStringLiteral("%1 error bar(s) span more than the largest number (about 1.8E308) "
                                                 "and are not drawn.")
                                      .arg(wide));
}

void TgraphXYerrorForm::columnsplot()
{
    beginplot();
    const bool flip = flipCheck->isChecked();
    const TarrayCol colours = seriescolors(N2);
    grsetscale(grc);
    grc->flipaxes = flip;
    // Column names can title the axes only when there is a single quadruple; several would share
    // the same axes.
    if (N2 == 1) {
        grc->xlabeltext = columns->columnlist[0].name;
        grc->ylabeltext = columns->columnlist[1].name;
    }
    for (int k = 1; k <= N2; ++k)
        plotquadruple(k, colours[k - 1]);
    grautoscale(grc, flip, !flip);
    endplot();
}

void TgraphXYerrorForm::plotquadruple(int k, TAlphaColor colour)
{
    const bool flip = flipCheck->isChecked();
    auto values = [&](int j) { return valuesbyrow(*columns, columns->columnlist[4 * k - 4 + j]); };
    const TarrayD x = values(0), y = values(1);
    // The line takes the colour of its quadruple, whereas the points keep the symbols and colours
    // of their rows.
    if (lineRadioButton->isChecked())
        addpolyline(grc, x, y, 1, colour, TStrokeDash::Solid, flip);
    else
        plotpointsymbols(grc, x, y, 1, columns->rowsymbols, columns->rowcolors, flip);
    // The values are matched by position to the fields of XYoverlays. All are bool, so a changed
    // order would still compile and switch on the wrong overlay.
    const XYoverlays overlays{labelsCheck->isChecked(), convexCheck->isChecked(), ellipseCheck->isChecked(),
                              mstCheck->isChecked(), grouplabelsCheck->isChecked()};
    plotxyoverlays(grc, x, y, *columns, overlays, columns->group1nums, columns->numgroups1, columns->rowcolors, flip);
    // The bars come after the points and overlays. Their ends are already swapped for flipped
    // axes, so flip must not be applied again when they are added.
    for (const ErrorBar &b : errorbars(x, y, values(2), values(3), flip)) {
        if (b.horizontal)
            addhoribarline(grc, b.from, b.to, b.at, 1, colors::Black, TStrokeDash::Solid);
        else
            addvertbarline(grc, b.from, b.to, b.at, 1, colors::Black, TStrokeDash::Solid);
    }
}
