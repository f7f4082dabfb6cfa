/*
 * Plots rows of three components in a triangle, with an optional fourth value as bubbles or a
 * colour map. execute takes the data, drops the cached maps and draws; changes to the bubble
 * options go through replot. columnsplot sets up the graph, then adds the frame, the rows, at most
 * one map, and the hulls and group labels, which reuse the points plotrows computed. The maps stay
 * in gridmap_ and densitymap_ until the next execute, so a re-plot doesn't compute them again.
 */
#include "plots/ternaryUnit.h"

#include "graph/graphUnit.h"
#include "plots/bubbleplotUnit.h"
#include "plots/combotrackbar.h"
#include "plots/radiogroup.h"
#include "platform/modal.h"
#include "numlib/runningrange.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QRadioButton>
#include <QResizeEvent>

namespace {

// The constructor and resizeEvent must agree on this width, since the paint box gets what the
// panel leaves.
constexpr int optionsWidth = 181;
constexpr TAlphaColor gridGrey = 0xFF808080u;

void addgridline(grcontextP grc, double x1, double y1, double x2, double y2)
{
    addline(grc, x1, y1, x2, y2, 1, gridGrey, TStrokeDash::Solid, -1);
}

// The percentages of the grid stand outside the triangle, the bottom ones
// below the view.
void addgridlabel(grcontextP grc, double x, double y, const QString &text)
{
    addframelabel(grc, x, y, 2, colors::Black, text);
}

} // namespace

TternaryForm::TternaryForm(QWidget *owner) : TplotForm(owner, 360, 380)
{
    setObjectName(QStringLiteral("ternaryForm"));
    setWindowTitle(QStringLiteral("Ternary plot"));
    Panel2->setFixedWidth(optionsWidth);
    finegridCheck = addcheck("finegridCheck", QStringLiteral("Fine grid"));
    labelsCheck = addcheck("labelsCheck", QStringLiteral("Row labels"));
    grouplabelsCheck = addcheck("grouplabelsCheck", QStringLiteral("Group labels"));
    convexCheck = addcheck("convexCheck", QStringLiteral("Convex hulls"));
    densityCheck = addcheck("densityCheck", QStringLiteral("Density map"));

    const RadioGroup fourth = makeradiogroup("GroupBox1", QStringLiteral("Fourth column as"),
                                             {{"bubblesRadio", QStringLiteral("Bubbles")},
                                              {"mapRadio", QStringLiteral("Gridded map")}},
                                             0, [this] { replot(); });
    GroupBox1 = addoption(fourth.box);
    bubblesRadio = fourth.buttons[0];
    mapRadio = fourth.buttons[1];

    Label1 = addlabel("Label1", QStringLiteral("Bubble size"));
    // bubbleTrack_ is the whole control, which is shown and hidden; bubbleComboTrackBar is its
    // edit, from which the value is read.
    bubbleTrack_ = addoption(new TcomboTrackBar("bubbleComboTrackBar", 0, 100, 0, 3));
    bubbleComboTrackBar = bubbleTrack_->edit;
    connect(bubbleComboTrackBar, &QDoubleSpinBox::valueChanged, this, [this] { replot(); });
    subtractCheck = addcheck("subtractCheck", QStringLiteral("Subtract minimum"));

    Layout1->layout()->setAlignment(PaintBox1, Qt::AlignTop);
    // The width is the 360 of the plot plus the panel's 181.
    resize(541, 420);
}

void TternaryForm::resizeEvent(QResizeEvent *event)
{
    // A window 541 wide limits the plot's height to 360. The lower bound of 1 keeps the limit
    // positive when the window is no wider than the panel.
    PaintBox1->setMaximumHeight(std::max(1, event->size().width() - optionsWidth));
    TplotForm::resizeEvent(event);
}

void TternaryForm::execute()
{
    restart();
    // Cleared before the new data arrive, because trigrid and tridensity reuse whatever map they
    // find without comparing it with the data.
    gridmap_.reset();
    densitymap_.reset();
    if (!takearray(false))
        return;
    if (arr->numcolumns != 3 && arr->numcolumns != 4) {
        platform::showError(QStringLiteral("3 or 4 columns required"));
        return;
    }
    GroupBox1->setVisible(fourcolumns());
    showbubblecontrols(fourcolumns());
    showplot();
    reportleftout();
}

// Says once, when the data arrive, which rows have no point and why.
void TternaryForm::reportleftout() const
{
    QStringList missing, negative;
    // A row with both a missing and a negative value is listed as missing, since ternarygap tests
    // for that first. The fourth column plays no part here.
    for (int r = 1; r <= arr->numrows; ++r)
        switch (ternarygap(arr->arr, r)) {
        case TernaryGap::Missing: missing << arr->rownames.value(r - 1); break;
        case TernaryGap::Negative: negative << arr->rownames.value(r - 1); break;
        case TernaryGap::None: break;
        }
    QStringList reasons;
    if (!negative.isEmpty())
        reasons << QStringLiteral("%1 with a negative value, which has no place in the triangle: %2")
                       .arg(platform::counted(negative.size(), "row"), platform::someNames(negative));
    if (!missing.isEmpty())
        reasons << QStringLiteral("%1 with a missing value among the first three columns: %2")
                       .arg(platform::counted(missing.size(), "row"), platform::someNames(missing));
    if (!reasons.isEmpty())
        platform::showInformation(QStringLiteral("Left out of the plot:\n") + reasons.join(QLatin1Char('\n')));
}

void TternaryForm::showbubblecontrols(bool visible)
{
    Label1->setVisible(visible);
    bubbleTrack_->setVisible(visible);
    subtractCheck->setVisible(visible);
}

void TternaryForm::columnsplot()
{
    if (beginplot()) {
        grc->ternary = true;
        grc->frame = false;
    }
    // With three columns both flags are false, and the rows appear as plain symbols.
    const bool bubbles = fourcolumns() && bubblesRadio->isChecked();
    const bool gridded = fourcolumns() && !bubbles;
    grc->colorscale = densityCheck->isChecked();
    if (fourcolumns()) {
        showbubblecontrols(bubbles);
        grc->colorscale = gridded;
    }
    grsetscale(grc);
    grc->ternarylabel1 = arr->colnames.value(0);
    grc->ternarylabel2 = arr->colnames.value(1);
    grc->ternarylabel3 = arr->colnames.value(2);
    // A row of zeros has no proportions: nothing is drawn until the data
    // are mended.
    if (allzerorow(arr->arr, arr->numrows) > 0) {
        platform::showError(QStringLiteral("A row contains all zeros"));
        return;
    }
    plotframe();
    TarrayD x, y;
    // Also fills x and y, which the hulls and group labels below need, so it must run before them.
    plotrows(x, y);
    // The density map takes precedence over the gridded one, so the two are never drawn together.
    if (densityCheck->isChecked())
        tridensity();
    else if (gridded)
        trigrid();
    if (convexCheck->isChecked())
        plotconvexhulls(grc, x, y, arr->group1nums, arr->numgroups1, arr->rowcolors, false);
    if (grouplabelsCheck->isChecked())
        plotgrouplabels(grc, x, y, arr->group1nums, arr->group1names, false);
    // Both axes get the same span although the triangle is lower than 1; in a square paint box
    // this keeps its proportions.
    grc->xscalestart = 0;
    grc->xscaleend = 1;
    grc->yscalestart = 0;
    grc->yscaleend = 1;
    grsetscale(grc);
    endplot();
}

// The triangle and the lines of constant proportions with their percentages:
// every 10 % with "Fine grid", else the three 50 % lines.
void TternaryForm::plotframe()
{
    constexpr double h = ternaryheight;
    addline(grc, 0, 0, 0.5, h, 1, colors::Black, TStrokeDash::Solid, -1);
    addline(grc, 0.5, h, 1, 0, 1, colors::Black, TStrokeDash::Solid, -1);
    addline(grc, 0, 0, 1, 0, 1, colors::Black, TStrokeDash::Solid, -1);
    if (!finegridCheck->isChecked()) {
        // These lines join the midpoints of the edges, where one component is exactly half: the
        // first column on the level line, the second on the left one and the third on the right
        // one.
        addgridline(grc, 0.25, h / 2, 0.75, h / 2);
        addgridline(grc, 0.25, h / 2, 0.5, 0);
        addgridline(grc, 0.5, 0, 0.75, h / 2);
        addgridlabel(grc, 0.48, -0.005, QStringLiteral("50"));
        addgridlabel(grc, 0.15, h / 2 + 0.02, QStringLiteral("50"));
        addgridlabel(grc, 0.76, h / 2 + 0.02, QStringLiteral("50"));
        return;
    }
    for (int i = 1; i <= 9; ++i) {
        // Column 1 is 100 % at the top corner, column 2 at the left and column 3 at the right. For
        // i = 2 the lines below hold column 2 at 80 %, from (0.1, 0.2 h) to (0.2, 0), column 1 at
        // 20 %, level at 0.2 h, and column 3 at 20 %, from (0.2, 0) to (0.6, 0.8 h).
        const double up = i * h / 10, down = (10 - i) * h / 10;
        addgridline(grc, i / 20.0, up, i / 10.0, 0);
        addgridline(grc, i / 20.0, up, 1 - i / 20.0, up);
        addgridline(grc, i / 10.0, 0, 0.5 + i / 20.0, down);
        if (i % 2 == 0) {
            const QString percent = QString::number(10 * i);
            // The bottom edge is labelled with column 2, which falls from left to right, so the
            // position is mirrored: 80 stands near x = 0.2. The next two labels are column 1 on
            // the left edge and column 3 on the right.
            addgridlabel(grc, (10 - i) / 10.0 - 0.01, -0.005, percent);
            addgridlabel(grc, i / 20.0 - 0.075, up + 0.02, percent);
            addgridlabel(grc, i / 20.0 + 0.51, down + 0.02, percent);
        }
    }
}

// The rows' points (or bubbles) with their labels; x and y receive each
// row's point, the missing value for rows not plotted.
void TternaryForm::plotrows(TarrayD &x, TarrayD &y)
{
    const int n = arr->numrows;
    ternarypoints(arr->arr, n, x, y);
    const bool bubbles = fourcolumns() && bubblesRadio->isChecked();
    // Rows count from 1, so w has an unused element 0, while order is indexed from 0 and holds row
    // numbers.
    TarrayD w(n + 1, missingcode);
    std::vector<int> order(n);
    for (int r = 1; r <= n; ++r)
        order[r - 1] = r;
    double smin = 0, scale = 0;
    if (bubbles) {
        for (int r = 1; r <= n; ++r)
            w[r] = arr->arr[r][4];
        order = bubbleorder(w, n);
        RunningRange range;
        for (int r = 1; r <= n; ++r)
            range.addpresent(w[r]);
        // With "Subtract minimum" the smallest present value shrinks to size 0: values 5 and 12
        // are drawn as 0 and 7 times scale. Without it sizes are proportional to the values
        // themselves.
        smin = subtractCheck->isChecked() && !range.empty() ? range.lo : 0;
        scale = 0.001 * bubblefactor(bubbleComboTrackBar->value());
    }
    for (int r : order) {
        if (ismissing(x[r]))
            continue;
        if (!bubbles)
            addsymbol(grc, x[r], y[r], 2, arr->rowsymbols.value(r - 1), arr->rowcolors[r]);
        else if (!ismissing(w[r]))
            addbubble(grc, x[r], y[r], std::max(0.0, (w[r] - smin) * scale), arr->rowcolors[r], 0, false, 0);
        addtext(grc, x[r], y[r], 2, colors::Black, arr->rownames.value(r - 1), labelsCheck->isChecked());
    }
}

void TternaryForm::trigrid()
{
    // A failed result is cached too, so a re-plot repeats the message without solving again.
    if (!gridmap_) {
        gridmap_ = ternarygridmap(arr->arr, arr->numrows);
        ++computations_;
    }
    M2 = gridmap_->points;
    // After a failure no map is added, but the rows already plotted remain and columnsplot carries
    // on with hulls and labels.
    switch (gridmap_->status) {
    case TernaryMap::TooFewPoints: platform::showError(QStringLiteral("Need at least 3 unique points for gridding")); return;
    case TernaryMap::Singular: platform::showError(QStringLiteral("Error in Gauss - singular matrix")); return;
    case TernaryMap::Ok: addmap(*gridmap_); return;
    }
}

void TternaryForm::tridensity()
{
    // Works from the first three columns alone, so it serves data with or without a fourth.
    if (!densitymap_) {
        densitymap_ = ternarydensitymap(arr->arr, arr->numrows);
        ++computations_;
    }
    addmap(*densitymap_);
}

void TternaryForm::addmap(const TernaryMap &map)
{
    // The grid covers the triangle's bounding box, its first row at the top, and the mask confines
    // it to the triangle.
    addmatrix(grc, map.grid, 0, 0, 1, ternaryheight, 0, TriangleMask, true);
    // The colour scale takes the map's own range; ternarygridmap has already clamped its values to
    // the data's minimum and maximum, so the spline's overshoot doesn't widen it.
    grc->colorscalemin = map.zmin;
    grc->colorscalemax = map.zmax;
}
