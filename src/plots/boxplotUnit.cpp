/*
 * Draws one symbol per column, or per group of a single column, along a category axis. execute
 * fetches the columns, splits a lone column into its groups where there are several, and shows the
 * plot; columnsplot then redraws everything from the current state of the controls. For each
 * column it derives the present values and a position, and hands them to the drawing methods that
 * the plot type calls for. The free functions hold the arithmetic and touch no controls. Value
 * vectors count from 1, with element 0 unused.
 */
#include "plots/boxplotUnit.h"

#include "table/selection.h"
#include "graph/graphUnit.h"
#include "numlib/descriptive.h"
#include "numlib/random.h"
#include "platform/modal.h"
#include "plots/radiogroup.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QSlider>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

// Violin uses none of the three groups, and ViolinBox only the box. The order of the braces is
// that of the struct: whiskers, box, jitter.
BoxPlotOptions boxplotoptions(BoxPlotType type)
{
    using enum BoxPlotType;
    return {type == Bar || type == MeanWhisker, type == Box || type == BoxJitter || type == ViolinBox,
            type == Jitter || type == BoxJitter};
}

BoxColumn boxcolumn(const Tcolumn &column, int k, bool positionrow)
{
    // A copy, because the position cell is blanked below and the table's column must keep it.
    TarrayD v = column.vec;
    double position = k;
    if (positionrow) {
        // With a first row of 2.5 the column stands at 2.5, and that cell, now missing, drops out
        // of the values. A column without rows gets a missing position, which makes columnsplot
        // skip it.
        position = column.nall >= 1 ? v[1] : missingcode;
        if (column.nall >= 1)
            v[1] = missingcode;
    }
    return {presentvalues(v), position};
}

MeanWhiskers meanwhiskers(const TarrayD &values, bool interval95)
{
    // Element 0 is not a value, hence the minus one.
    const int n = static_cast<int>(values.size()) - 1;
    // The factor goes in before the division, so it lengthens both whiskers: a deviation of 2 over
    // 4 values gives half-lengths 3.92 and 1.96 for the 95% interval. Without values the standard
    // error is 0 instead of a division by zero.
    const double s = (interval95 ? 1.96 : 1) * stdevvec(values);
    return {meanvec(values), s, n > 0 ? s / std::sqrt(n) : 0};
}

TarrayD jitterpositions(RuntimeRandom &generator, int rows, double position, double width, double jitter)
{
    // Width 1 and jitter 50 put a draw of 0.9 at position + 0.2, and no point lies further out
    // than 0.25. Jitter 0 puts every point on the position itself, yet still uses up the draws.
    TarrayD jx(rows + 1, 0);
    for (int i = 1; i <= rows; ++i)
        jx[i] = position + width * (generator.uniform() - 0.5) * jitter / 100;
    return jx;
}

// Evaluates the density at 200 evenly spaced heights from the smallest to the largest value, then
// mirrors it about the position. The cost is 200 times the number of values.
void violinoutline(const TarrayD &values, double position, double width, bool flip, std::vector<double> &xs,
                   std::vector<double> &ys)
{
    constexpr int steps = 200;
    xs.clear();
    ys.clear();
    const double h = kernelbandwidth(values);
    // Written as a negation so that a NaN bandwidth is turned away as well; both outputs are
    // already empty by then.
    if (!(h > 0))
        return;
    const auto [lo, hi] = std::minmax_element(values.begin() + 1, values.end());
    std::vector<double> t(steps + 1), d(steps + 1);
    for (int i = 1; i <= steps; ++i) {
        // t[1] is the minimum and t[200] the maximum, so the violin is cut off at the data's ends
        // rather than tapering beyond them.
        t[i] = *lo + (i - 1) * (*hi - *lo) / (steps - 1);
        for (size_t j = 1; j < values.size(); ++j) {
            const double z = (t[i] - values[j]) / h;
            // The kernel's constant factor is left out, as dividing by dmax below cancels it.
            d[i] += std::exp(-0.5 * z * z);
        }
    }
    const double dmax = *std::max_element(d.begin() + 1, d.end());
    std::vector<double> across(2 * steps), along(2 * steps);
    for (int i = 1; i <= steps; ++i) {
        // At width 1 the widest point lies 0.4 from the centre, so violins one unit apart do not
        // touch.
        const double half = 0.4 * width * d[i] / dmax;
        across[i - 1] = position + half;
        // The left side is filled from the back: step 1 takes places 0 and 399, step 200 takes 199
        // and 200. The points thus run round the outline in order and form a polygon.
        across[2 * steps - i] = position - half;
        along[i - 1] = along[2 * steps - i] = t[i];
    }
    xs = flip ? along : across;
    ys = flip ? across : along;
}

TboxplotForm::TboxplotForm(QWidget *owner) : TplotForm(owner, 404, 375)
{
    setObjectName(QStringLiteral("boxplotForm"));
    setWindowTitle(QStringLiteral("Box plot"));
    Label1 = addlabel("Label1", QStringLiteral("Plot type"));
    // The order of the entries must match BoxPlotType, because type() casts the list index to it.
    typeComboBox = addcombo("typeComboBox", {"Bar chart", "Box plot", "Mean and whisker", "Jitter plot",
                                             "Box and jitter", "Violin plot", "Violin and box"});
    // The whisker types are check boxes in a box of their own.
    stderrCheck = addcheck("stderrCheck", QStringLiteral("Standard error"), true);
    stdevCheck = addcheck("stdevCheck", QStringLiteral("Standard devi."));
    GroupBox1 = addoption(new QGroupBox(QStringLiteral("Whisker type")));
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    // Adding the check boxes to this layout makes GroupBox1 their parent, so disabling the group
    // disables both of them.
    auto *whiskertypes = new QVBoxLayout(GroupBox1);
    whiskertypes->addWidget(stderrCheck);
    whiskertypes->addWidget(stdevCheck);
    const auto replotting = [this] { replot(); };
    const RadioGroup length = makeradiogroup("GroupBox2", QStringLiteral("Whisker length"),
                                             {{"onesigmaRadio", QStringLiteral("One sigma")},
                                              {"conf95Radio", QStringLiteral("95% interval")}},
                                             0, replotting);
    GroupBox2 = addoption(length.box);
    onesigmaRadio = length.buttons[0];
    conf95Radio = length.buttons[1];
    notchCheck = addcheck("notchCheck", QStringLiteral("Notches"));
    outlierCheck = addcheck("outlierCheck", QStringLiteral("Outliers"));
    const RadioGroup quartiles = makeradiogroup("quartileGroup", QStringLiteral("Quartile method"),
                                                {{"roundingButton", QStringLiteral("Rounding")},
                                                 {"interpolButton", QStringLiteral("Interpolation")}},
                                                1, replotting);
    quartileGroup = addoption(quartiles.box);
    roundingButton = quartiles.buttons[0];
    interpolButton = quartiles.buttons[1];
    jitterLabel = addlabel("jitterLabel", QStringLiteral("Jitter: 0 %"));
    jitterTrack = addslider("jitterTrack", 0, 100, 0);
    widthLabel = addlabel("widthLabel", QStringLiteral("Width: 100 %"));
    widthTrack = addslider("widthTrack", 1, 200, 100);
    flipCheck = addcheck("flipCheck", QStringLiteral("Flip axes"));
    xposCheck = addcheck("xposCheck", QStringLiteral("First row is x pos"));
    // Needs the controls it switches to exist, so it follows their creation.
    enableoptions();
    resize(620, 510);
}

QSlider *TboxplotForm::addslider(const char *name, int minimum, int maximum, int value)
{
    // The range comes before the value, as the default maximum of 99 would cut the width's 100.
    // Connecting last keeps the initial value from starting a replot while the form is still being
    // built.
    auto *slider = addoption(new QSlider(Qt::Horizontal));
    slider->setObjectName(QLatin1String(name));
    slider->setRange(minimum, maximum);
    slider->setValue(value);
    connect(slider, &QSlider::valueChanged, this, [this] { replot(); });
    return slider;
}

void TboxplotForm::execute()
{
    restart();
    if (!takedatacolumns())
        return;
    // Cleared at each run, since an earlier run may have split a column into groups.
    groupdata = false;
    if (columns->numcolumns < 2) {
        // One group, or no group column: the plain column, with its rows.
        TcolumnsP groups;
        getgroups_ascolumns(columns, groups);
        // From here on the groups stand in for the columns. The flag tells plotjitter that their
        // rows no longer correspond to the table's rows.
        if (groups->numcolumns > 1) {
            columns = std::move(groups);
            groupdata = true;
        }
    }
    showplot();
}

BoxPlotType TboxplotForm::type() const { return static_cast<BoxPlotType>(typeComboBox->currentIndex()); }

// Greys out the options that the chosen type ignores. Their settings are kept and apply again when
// a type that uses them is chosen.
void TboxplotForm::enableoptions()
{
    const BoxPlotOptions uses = boxplotoptions(type());
    GroupBox1->setEnabled(uses.whiskers);
    GroupBox2->setEnabled(uses.whiskers);
    outlierCheck->setEnabled(uses.box);
    notchCheck->setEnabled(uses.box);
    quartileGroup->setEnabled(uses.box);
    jitterTrack->setEnabled(uses.jitter);
    jitterLabel->setEnabled(uses.jitter);
}

// Rebuilds the whole plot from the controls: settings first, then each column's symbols, then the
// axis range, which depends on what was drawn.
void TboxplotForm::columnsplot()
{
    if (beginplot()) {
        grc->xlabels = true;
        grc->filledpoly = true; // violins are filled with their outline colour
        grc->discretecolorscheme = 1;
    }
    const bool flip = flipCheck->isChecked(), positionrow = xposCheck->isChecked();
    const int K = columns->numcolumns;
    grc->flipaxes = flip;
    const TarrayCol colours = seriescolors(K);
    enableoptions();
    jitterLabel->setText(QStringLiteral("Jitter: %1 %").arg(jitterTrack->value()));
    widthLabel->setText(QStringLiteral("Width: %1 %").arg(widthTrack->value()));
    // The same draws at every redraw: the points stay where they were.
    RuntimeRandom generator;
    // One generator serves all columns in turn, so a column's jitter depends on the number of rows
    // in the columns drawn before it.
    generator.seed(100);
    grsetscale(grc);
    const double w = widthTrack->value() / 100.0;
    const BoxPlotType plot = type();
    // Element 0 is a filler: label positions count from 1, while the label strings are appended
    // from 0.
    grc->xlabelpos.assign(1, 0);
    for (int k = 1; k <= K; ++k) {
        const Tcolumn &column = columns->columnlist[k - 1];
        const BoxColumn c = boxcolumn(column, k, positionrow);
        // A column without a position has no place on the axis; one without
        // values keeps its label.
        if (ismissing(c.position))
            continue;
        grc->xlabelstringlist.append(column.name);
        grc->xlabelpos.push_back(c.position);
        // Size 1 means only the unused element 0, so there is nothing to draw.
        if (c.values.size() < 2)
            continue;
        // The tests are independent, not alternatives: a combined type passes two of them, and the
        // later symbol lies over the earlier one. The violin therefore comes before its box, and
        // the box before the jittered points.
        if (plot == BoxPlotType::Bar || plot == BoxPlotType::MeanWhisker)
            plotmean(c, w, colours[k - 1]);
        if (plot == BoxPlotType::Violin || plot == BoxPlotType::ViolinBox)
            plotviolin(c, w, colours[k - 1]);
        // Inside a violin the box gets a fifth of the width, so that the outline stays visible
        // around it.
        if (boxplotoptions(plot).box)
            plotbox(c, plot == BoxPlotType::ViolinBox ? 0.2 * w : w, colours[k - 1]);
        if (boxplotoptions(plot).jitter)
            plotjitter(column, c.position, w, generator);
    }
    // The number of labels, which is less than K when columns without a position were skipped.
    grc->M = static_cast<int>(grc->xlabelstringlist.size());
    grautoscale(grc, true, true);
    // Columns at 1 to K get a margin of one unit on both sides: three columns give an axis from 0
    // to 4. This follows the autoscaling, which would otherwise overwrite it. Positions read from
    // the first rows keep the automatic range.
    if (!positionrow) {
        // With flipped axes the categories run along y, so that scale is the one to fix.
        double &start = flip ? grc->yscalestart : grc->xscalestart;
        double &end = flip ? grc->yscaleend : grc->xscaleend;
        start = 0;
        end = K + 1;
        grsetscale(grc);
    }
    endplot();
}

// Draws the bar or dot first and the whiskers over it. With both whisker types ticked, both pairs
// are drawn about the same mean.
void TboxplotForm::plotmean(const BoxColumn &c, double w, TAlphaColor colour)
{
    const bool flip = flipCheck->isChecked();
    const MeanWhiskers m = meanwhiskers(c.values, conf95Radio->isChecked());
    const double x = c.position;
    if (type() == BoxPlotType::Bar) {
        // Bars start at 0 and are half a unit wide at width 1. Flipping exchanges the coordinates
        // by hand here.
        if (flip)
            addrect(grc, 0, x - 0.25 * w, m.mean, x + 0.25 * w, 1, colour, false);
        else
            addrect(grc, x - 0.25 * w, 0, x + 0.25 * w, m.mean, 1, colour, false);
    } else {
        adddot(grc, flip ? m.mean : x, flip ? x : m.mean, 1, colors::Black);
    }
    if (stdevCheck->isChecked())
        plotwhiskers(x, m.mean, m.stdev, w);
    if (stderrCheck->isChecked())
        plotwhiskers(x, m.mean, m.stderror, w);
}

// Two caps and the stem of whiskers e long about the mean m.
void TboxplotForm::plotwhiskers(double x, double m, double e, double w)
{
    const bool flip = flipCheck->isChecked();
    // Takes points as (category, value) and exchanges them for flipped axes, so the three calls
    // below need no cases of their own.
    auto line = [&](double x1, double y1, double x2, double y2) {
        if (flip)
            addline(grc, y1, x1, y2, x2, 2, colors::Black, TStrokeDash::Solid, -1);
        else
            addline(grc, x1, y1, x2, y2, 2, colors::Black, TStrokeDash::Solid, -1);
    };
    // The caps reach 0.1 w to each side of the stem.
    line(x - 0.1 * w, m + e, x + 0.1 * w, m + e);
    line(x - 0.1 * w, m - e, x + 0.1 * w, m - e);
    line(x, m + e, x, m - e);
}

// The box is drawn from a copy: the column's values stay in row order.
void TboxplotForm::plotbox(BoxColumn c, double w, TAlphaColor colour)
{
    const int method = roundingButton->isChecked() ? 0 : interpolatedQuartiles;
    plotboxplot(grc, c.values, c.position, w, method, notchCheck->isChecked(), outlierCheck->isChecked(),
                flipCheck->isChecked(), colour);
}

// Every row of the column takes a draw, missing ones and the position row
// included. The rows of a column split by groups are not the table's rows,
// so they are black dots; otherwise each point keeps its own row's symbol
// and colour.
void TboxplotForm::plotjitter(const Tcolumn &column, double x, double w, RuntimeRandom &generator)
{
    const bool flip = flipCheck->isChecked();
    TarrayD jx = jitterpositions(generator, column.nall, x, w, jitterTrack->value());
    // The first cell holds the position, not a measurement, but is still in column.vec; a missing
    // x keeps it from being plotted. It is blanked after the draws, so the other rows keep the
    // same jitter with or without a position row.
    if (xposCheck->isChecked() && column.nall >= 1)
        jx[1] = missingcode;
    if (groupdata) {
        plotxydots(grc, jx, column.vec, colors::Black, flip);
        return;
    }
    // A column that starts two rows below the common first row has offset 2, and its row i takes
    // the colour and symbol of entry i + 2. The common first row must not lie below the column's
    // own, or the offset would be negative.
    const int offset = column.firstrow - columns->firstrow;
    const TarrayCol rowcolours(columns->rowcolors.begin() + offset, columns->rowcolors.end());
    plotpointsymbols(grc, jx, column.vec, 2, columns->rowsymbols.mid(offset), rowcolours, flip);
}

void TboxplotForm::plotviolin(const BoxColumn &c, double w, TAlphaColor colour)
{
    std::vector<double> xs, ys;
    violinoutline(c.values, c.position, w, flipCheck->isChecked(), xs, ys);
    // Without an outline only the violin is left out; the column's label and, for ViolinBox, its
    // box still appear.
    if (!xs.empty())
        addpolygonobject(grc, std::move(xs), std::move(ys), 2, colour);
}
