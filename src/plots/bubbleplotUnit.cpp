/*
 * Plots the rows of a three-column table as bubbles: x, y and a third value shown as size, or as
 * colour when the colour map is on. execute checks the column count before showing the plot, and
 * columnsplot redraws everything from the controls. The sizes are prepared and ordered first, then
 * the bubbles are added, and the tree and ellipses use the same rows as the bubbles.
 */
#include "plots/bubbleplotUnit.h"

#include "graph/graphUnit.h"
#include "numlib/descriptive.h"
#include "plots/combotrackbar.h"
#include "platform/modal.h"
#include "numlib/runningrange.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <cmath>

// A logarithmic scale around the middle of the track: 0 gives 0.01, 50 gives 1, 75 gives 10 and
// 100 gives 100.
double bubblefactor(double v) { return std::pow(10.0, (v - 50) / 25); }

// Returns the row numbers from the largest value to the smallest, so that small bubbles are added
// after large ones and are not hidden. Negating the values turns an ascending sort into a
// descending one, and the row numbers travel along: values 3, 9, 5 give the order 2, 3, 1.
std::vector<int> bubbleorder(const TarrayD &values, int n)
{
    TarrayD negated(n + 1), rows(n + 1);
    for (int i = 1; i <= n; ++i) {
        negated[i] = -values[i];
        rows[i] = i;
    }
    if (n >= 1)
        sortvec2(n, negated, rows);
    std::vector<int> order(n);
    for (int i = 1; i <= n; ++i)
        order[i - 1] = static_cast<int>(rows[i]);
    return order;
}

// Changes s in place and leaves missing values alone. smin is the minimum before any subtraction,
// smax the maximum afterwards: 2 and 5 with subtraction become 0 and 3, with smin 2 and smax 3.
// Without subtraction -1 and 4 become 0 and 4, with smin still -1. Without present values both are
// 0.
void bubblesizes(TarrayD &s, bool subtract, double &smin, double &smax)
{
    const int n = static_cast<int>(s.size()) - 1;
    RunningRange range;
    for (int i = 1; i <= n; ++i)
        range.addpresent(s[i]);
    smin = range.empty() ? 0 : range.lo;
    smax = 0;
    for (int i = 1; i <= n; ++i) {
        if (ismissing(s[i]))
            continue;
        if (subtract)
            s[i] -= smin;
        s[i] = std::max(s[i], 0.0);
        smax = std::max(smax, s[i]);
    }
}

TbubbleplotForm::TbubbleplotForm(QWidget *owner) : TplotForm(owner, 392, 360)
{
    setObjectName(QStringLiteral("bubbleplotForm"));
    setWindowTitle(QStringLiteral("Bubble plot"));
    labelsCheck = addcheck("labelsCheck", QStringLiteral("Row labels"));
    ellipseCheck = addcheck("ellipseCheck", QStringLiteral("95% ellipses"));
    mstCheck = addcheck("mstCheck", QStringLiteral("Min. span tree"));
    flipCheck = addcheck("flipCheck", QStringLiteral("Flip axes"));
    colorCheck = addcheck("colorCheck", QStringLiteral("Color map"));
    Label1 = addlabel("Label1", QStringLiteral("Bubble size"));
    bubbleComboTrackBar = addoption(new TcomboTrackBar("bubbleComboTrackBar", 0, 100, 0, 3))->edit;
    connect(bubbleComboTrackBar, &QDoubleSpinBox::valueChanged, this, [this] { replot(); });
    subtractCheck = addcheck("subtractCheck", QStringLiteral("Subtract minimum"));
}

void TbubbleplotForm::execute()
{
    restart();
    if (!takearray(false))
        return;
    if (arr->numcolumns != 3) {
        platform::showError(QStringLiteral("3 columns required"));
        return;
    }
    showplot();
}

void TbubbleplotForm::columnsplot()
{
    beginplot();
    const bool colormap = colorCheck->isChecked(), flip = flipCheck->isChecked();
    // Under the colour map all bubbles have the same size, so there is nothing to subtract from.
    subtractCheck->setEnabled(!colormap);
    grsetscale(grc);
    grc->flipaxes = flip;
    grc->xlabeltext = arr->colnames.value(0);
    grc->ylabeltext = arr->colnames.value(1);

    const int n = arr->numrows;
    // Rows skipped in the loop below stay missing in x and y, and so reach the tree and the
    // ellipses as missing.
    TarrayD x(n + 1, missingcode), y(n + 1, missingcode), s(n + 1);
    for (int i = 1; i <= n; ++i)
        s[i] = arr->arr[i][3];
    double smin, smax;
    bubblesizes(s, subtractCheck->isChecked() && !colormap, smin, smax);
    // The colour bar belongs to the colour map: it goes when the map goes.
    // The map colours the values themselves, below 0 too, which only the
    // sizes clamp.
    grc->colorscale = colormap;
    if (colormap) {
        RunningRange range;
        for (int i = 1; i <= n; ++i)
            range.addpresent(arr->arr[i][3]);
        // Subtraction is off under the map, and smin is taken before clamping, so it is the true
        // lower end of the colours.
        grc->colorscalemin = smin;
        grc->colorscalemax = range.empty() ? smin : range.hi;
    }
    const double track = bubbleComboTrackBar->value(), factor = bubblefactor(track);
    for (int r : bubbleorder(s, n)) {
        const double a = arr->arr[r][1], b = arr->arr[r][2];
        if (ismissing(a) || ismissing(b) || ismissing(s[r]))
            continue;
        x[r] = a;
        y[r] = b;
        // Only the drawn coordinates are exchanged; x and y stay in table order because plotmst
        // and plotellipses receive flip themselves.
        const double px = flip ? b : a, py = flip ? a : b;
        if (colormap) {
            const double value = arr->arr[r][3];
            const TAlphaColor colour = gradientcolor(*grc, value);
            // The track value is the size itself here, while in the other branch it scales the
            // row's value: at track 75 a value of 2 gives size 20.
            addbubble(grc, px, py, track, colour, colour, true, value);
        } else {
            addbubble(grc, px, py, s[r] * factor, arr->rowcolors[r], 0, false, 0);
        }
        // Row names count from 0, table rows from 1.
        addtext(grc, px, py, 2, 0xFF0000FFu, arr->rownames.value(r - 1), labelsCheck->isChecked());
    }
    if (mstCheck->isChecked())
        plotmst(grc, x, y, n, TarrayDD(), false, flip);
    if (ellipseCheck->isChecked())
        plotellipses(grc, x, y, arr->group1nums, arr->rowcolors, flip);
    // Scaled last, once all objects have been added.
    grautoscale(grc, true, true);
    endplot();
}
