/*
 * Draws two columns of orientations as a stereoplot and fills in the mean direction and Bingham's
 * test beside it. execute takes and checks the columns, keeps them in the form and calls
 * columnsplot, which turns the pairs into unit vectors, gets the statistics from the stereo
 * functions and leaves the drawing to plotdata, plotmean and plotdensity. The option boxes call
 * columnsplot as well, so a changed option recomputes from the kept pairs without asking for
 * columns again. The net's centre is the origin of the graph, and points projected on the unit net
 * are scaled by Radius.
 */
#include "spatial/sphericalUnit.h"

#include "analysis/graphpanel.h"
#include "graph/graphellipses.h"
#include "graph/graphlines.h"
#include "graph/graphmatrix.h"
#include "graph/graphpoints.h"
#include "graph/graphseries.h"
#include "graph/graphtexts.h"
#include "graph/graphviewport.h"
#include "platform/colors.h"
#include "platform/formparts.h"
#include "platform/modal.h"
#include "platform/numberformat.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QToolButton>

#include <cmath>
#include <numbers>

namespace sphericalform {

// Radius is the net's radius in graph units and Sigma sets the size of the Kamb counting circle.
// Nodes is the number of grid nodes along a side of the square round the net, so they lie 180 / 69
// = 2.61 units apart.
constexpr double Radius = 90, Sigma = 3, Minimum = 2, Interval = 2;
constexpr int Nodes = 70;

QComboBox *sphericalcombo(const char *name, std::initializer_list<const char *> items)
{
    auto *combo = named(new QComboBox, name);
    for (const char *item : items)
        combo->addItem(QString::fromUtf8(item));
    return combo;
}

} // namespace sphericalform

using namespace sphericalform;

// The order of the combo items is part of the logic: columnsplot casts the format index straight
// to stereo::DataFormat, and adds 1 to the projection and smoothing indexes to get their enum
// values. An item inserted or moved here needs the same change in those enums.
TsphericalForm::TsphericalForm(QWidget *owner) : TtestForm(owner, QStringLiteral("spherical.html"))
{
    setObjectName(QStringLiteral("sphericalForm"));
    setWindowTitle(QStringLiteral("Spherical data / stereoplot"));
    graphPanel = named(new TgraphPanel(this, 392, 412), "graphPanel");
    const auto caption = [this](const char *text) { graphPanel->addoption(new QLabel(QString::fromUtf8(text))); };
    caption("Data format");
    formatCombo = graphPanel->addoption(
        sphericalcombo("formatCombo", {"Trend, plunge", "Dip azim, dip", "Strike, dip (rhr)"}));
    caption("Projection");
    projectCombo = graphPanel->addoption(
        sphericalcombo("projectCombo", {"Equal area (Schmidt)", "Equal angle (Wulff)"}));
    caption("Smoothing");
    smoothCombo = graphPanel->addoption(
        sphericalcombo("smoothCombo", {"Inverse area", "Inv. area squared", "Exponential"}));
    const auto check = [this](const char *name, const char *text) {
        return graphPanel->addoption(named(new QCheckBox(QString::fromUtf8(text)), name));
    };
    contourCheck = check("contourCheck", "Contours");
    mapCheck = check("mapCheck", "Density map");
    labelsCheck = check("labelsCheck", "Labels");
    meanCheck = check("meanCheck", "Mean");
    planeCheck = check("planeCheck", "Planes");

    auto *results = new QWidget;
    auto *rows = new QGridLayout(results);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->addWidget(new QLabel(QStringLiteral("Mean:")), 0, 0);
    meanLabel = named(new QLabel, "meanLabel");
    rows->addWidget(meanLabel, 0, 1);
    rows->addWidget(new QLabel(QStringLiteral("Bingham test:")), 1, 0, 1, 2);
    // Each entry pairs a caption with the address of the member pointer to fill, so the loop
    // creates a value label and stores it in the form in one step. The rows start at 2, below the
    // mean and the test's heading.
    const std::pair<const char *, QLabel **> labels[] = {{"S:", &sLabel}, {"S*:", &ssLabel}, {"p(unif.):", &pLabel}};
    const char *names[] = {"sLabel", "ssLabel", "pLabel"};
    for (int k = 0; k < 3; ++k) {
        rows->addWidget(new QLabel(QString::fromUtf8(labels[k].first)), k + 2, 0);
        *labels[k].second = named(new QLabel, names[k]);
        rows->addWidget(*labels[k].second, k + 2, 1);
    }
    graphPanel->addoption(results);
    setview(graphPanel);

    // Connected only after the boxes are filled, so adding the items does not start a redraw.
    // columnsplot takes no arguments: it drops the signal's value and reads the boxes itself.
    for (QComboBox *combo : {formatCombo, projectCombo, smoothCombo})
        connect(combo, &QComboBox::currentIndexChanged, this, &TsphericalForm::columnsplot);
    for (QCheckBox *box : {contourCheck, mapCheck, labelsCheck, meanCheck, planeCheck})
        connect(box, &QCheckBox::toggled, this, &TsphericalForm::columnsplot);
    resize(600, 470);
}

// A new run starts a new graph with its defaults.
void TsphericalForm::execute()
{
    // The new columns and pairs stay in locals until both steps succeed, so a run that stops early
    // leaves the earlier data and graph as they were.
    TcolumnsP taken;
    if (!getcolumns(taken))
        return;
    ColumnPairs takenpairs;
    QString message;
    if (!takecolumnpairs(*taken, takenpairs, message)) {
        platform::showError(message);
        return;
    }
    // A plunge or dip lies from 0 (horizontal) to 90 (vertical); one outside
    // still gives a direction (a negative plunge the axis's upper end), but
    // more likely a wrong column or a typing error: the rows are named.
    QStringList outside;
    // The range test is negated so that a NaN is listed too. The loop has to come before the moves
    // below, which give taken and takenpairs away.
    for (int i = 1; i <= takenpairs.n; ++i)
        if (!(takenpairs.y[i] >= 0 && takenpairs.y[i] <= 90))
            outside << taken->rownames.value(takenpairs.rows[i] - 1);
    graphPanel->PaintBox1->freegraph();
    columns = std::move(taken);
    pairs = std::move(takenpairs);
    columnsplot();
    show();
    if (!outside.isEmpty())
        platform::showInformation(QStringLiteral("%1 with a plunge or dip outside 0 to 90 degrees, each plotted as the "
                                                 "direction it gives: %2")
                                      .arg(platform::counted(outside.size(), "row"), platform::someNames(outside)));
}

void TsphericalForm::columnsplot()
{
    // Until an execute has succeeded there is nothing to plot, and an option change ends here.
    if (!columns)
        return;
    if (graphPanel->beginplot([this] { columnsplot(); })) {
        grcontextP g = graphPanel->graph();
        g->axes = false;
        g->polargrid = true;
        g->frame = false;
        g->title = QStringLiteral("Stereoplot");
        g->framecol = colors::White;
    }
    grcontextP grc = graphPanel->graph();
    const auto format = static_cast<stereo::DataFormat>(formatCombo->currentIndex());
    const int proj = projectCombo->currentIndex() + 1, n = pairs.n;
    std::vector<stereo::Stereodatum> data(static_cast<size_t>(n));
    // Two layouts for two readers: vectors counts from 0 for gridkamb, angles from 1 for sphstat.
    // Column 3 of angles, the weight, stays unset because sphstat is called with cond false.
    TarrayDD vectors(n, 3), angles(n + 1, 4);
    for (int i = 1; i <= n; ++i) {
        const stereo::Stereodatum d = stereo::stereodatum(pairs.x[i], pairs.y[i], format);
        data[size_t(i - 1)] = d;
        vectors[i - 1][0] = d.x;
        vectors[i - 1][1] = d.y;
        vectors[i - 1][2] = d.z;
        angles[i][1] = d.colat;
        angles[i][2] = d.lon;
    }
    TarrayD p(13), t(7);
    int ifault = 0;
    stereo::sphstat(angles, n, false, p, t, ifault);
    grsetscale(grc);
    addellipse(grc, 0, 0, Radius, Radius, 0, 1, colors::Black, TStrokeDash::Solid, 0, false, true);
    for (const auto &[dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}})
        addline(grc, dx * Radius, dy * Radius, dx * (Radius + 3), dy * (Radius + 3), 1, colors::Black, TStrokeDash::Solid,
                -1);
    plotdata(data, proj);

    // Directions that cancel (a resultant zero within rounding) have no mean.
    if (ifault == 1) {
        meanLabel->setText(QStringLiteral("NA: the directions cancel"));
    } else {
        // sphstat's angles are those of stereodatum, where the longitude is the trend and the
        // colatitude is the plunge + 90 degrees. Taking off pi / 2 gives the plunge back: a
        // colatitude of 120 degrees is a plunge of 30.
        if (meanCheck->isChecked())
            plotmean(p[3], p[2] - std::numbers::pi / 2, proj);
        double first = 0, second = 0;
        stereo::meanangles(p[2], p[3], format, first, second);
        meanLabel->setText(numfmt::fix(first, 1, 3) + QStringLiteral("; ") + numfmt::fix(second, 1, 3));
    }
    // The orientation matrix is made of squares and products, which do not cancel between opposite
    // directions, so the test is filled in even when there is no mean.
    const stereo::Binghamtest b = stereo::binghamtest(t, n);
    sLabel->setText(numfmt::gen(b.s, 4));
    ssLabel->setText(b.sstarshown ? numfmt::gen(b.sstar, 4) : QStringLiteral("N/A"));
    pLabel->setText(numfmt::gen(b.p, 4));
    if (contourCheck->isChecked() || mapCheck->isChecked())
        plotdensity(vectors, proj);
    // The view reaches 112.5 units each way, which leaves room round the net for the ticks ending
    // at 93.
    grfitviewport(grc, -1.25 * Radius, 1.25 * Radius, -1.25 * Radius, 1.25 * Radius);
    graphPanel->endplot();
}

// Each datum as its row's symbol and name, or with "Planes" as its plane's
// great circle in the row's colour.
void TsphericalForm::plotdata(const std::vector<stereo::Stereodatum> &data, int proj)
{
    grcontextP grc = graphPanel->graph();
    for (int i = 1; i <= pairs.n; ++i) {
        const stereo::Stereodatum &d = data[size_t(i - 1)];
        // Shifts the pair's row from the first column's start to the start of the whole selection:
        // row 1 of a column starting at 5, in columns starting at 3, becomes 3. The result counts
        // from 1, as rowcolors does; rowsymbols and rownames count from 0, hence row - 1 below. A
        // row outside the lists falls back to black, a dot and an empty name.
        const int row = pairs.rows[i] + columns->columnlist[0].firstrow - columns->firstrow;
        const TAlphaColor colour = row >= 1 && row < int(columns->rowcolors.size()) ? columns->rowcolors[row] : colors::Black;
        if (planeCheck->isChecked()) {
            TarrayD xs, ys;
            if (stereo::greatcircle(d.dip, d.rotation, proj, Radius, xs, ys))
                addpolyline(grc, xs, ys, 1, colour, TStrokeDash::Solid, false);
            continue;
        }
        double x = 0, y = 0;
        // A plane's vector is the upward end of its pole. sphereproject turns it to the lower end,
        // so with "Planes" off a plane shows as the point of its pole.
        if (!stereo::sphereproject(d.x, d.y, d.z, proj, x, y))
            continue;
        addsymbol(grc, x * Radius, y * Radius, 2, columns->rowsymbols.value(row - 1, QStringLiteral("Dot")), colour);
        addtext(grc, x * Radius, y * Radius, 2, colors::Blue, columns->rownames.value(row - 1), labelsCheck->isChecked());
    }
}

// Marks the mean with a cross 10 units wide. trend and plunge are in radians, and the vector has
// the same axes as in stereodatum, x east and y north. A mean that points upwards is drawn at its
// lower end, while in the trend and plunge format the label keeps its negative plunge.
void TsphericalForm::plotmean(double trend, double plunge, int proj)
{
    grcontextP grc = graphPanel->graph();
    const TAlphaColor colour = mapCheck->isChecked() && grc->colorscheme == 1 ? colors::Red : colors::Black;
    double x = 0, y = 0;
    if (!stereo::sphereproject(std::cos(plunge) * std::sin(trend), std::cos(plunge) * std::cos(trend),
                               -std::sin(plunge), proj, x, y))
        return;
    x *= Radius;
    y *= Radius;
    addline(grc, x, y - 5, x, y + 5, 2, colour, TStrokeDash::Solid, -1);
    addline(grc, x - 5, y, x + 5, y, 2, colour, TStrokeDash::Solid, -1);
}

// The Kamb grid as a colour map masked to the net and as contours at 2, 4,
// 6, ... standard deviations.
void TsphericalForm::plotdensity(const TarrayDD &data, int proj)
{
    grcontextP grc = graphPanel->graph();
    const stereo::Kambgrid g = stereo::gridkamb(data, pairs.n, Sigma, proj, smoothCombo->currentIndex() + 1, Nodes);
    if (mapCheck->isChecked()) {
        TarrayDD m(Nodes + 1, Nodes + 1);
        // The grid is indexed east then north from 0, the matrix by row then column from 1 with
        // the northernmost nodes in row 1. So grid[0][69], the north-west corner, goes to m[1][1]
        // and grid[0][0] to m[70][1].
        for (int ix = 0; ix < Nodes; ++ix)
            for (int iy = 0; iy < Nodes; ++iy)
                m[Nodes - iy][ix + 1] = g.grid[ix][iy];
        addmatrix(grc, m, -Radius, -Radius, Radius, Radius, 0, CircleMask, false);
    }
    // The range is taken over the whole square, nodes outside the net included, and is set even
    // when only contours are drawn.
    grc->colorscalemin = g.zmin;
    grc->colorscalemax = g.zmax;
    if (!contourCheck->isChecked())
        return;
    const TAlphaColor colour = grc->colorscheme == 1 && mapCheck->isChecked() ? colors::Blue : colors::Black;
    // The small addition lets a level equal to the maximum through in spite of rounding. A maximum
    // of 5.1 gives the levels 2 and 4, one below 2 no contours at all.
    for (double level = Minimum; level < g.zmax + 0.000001; level += Interval)
        for (const stereo::Segment &s : stereo::contourgrid(g.grid, Nodes, -Radius, -Radius, Radius, Radius, level,
                                                            Radius))
            addline(grc, s[0], s[1], s[2], s[3], 1, colour, TStrokeDash::Solid, -1);
}
