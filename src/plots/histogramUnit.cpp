/*
 * Draws histograms of one or more samples over common bins and tabulates their counts. execute()
 * pools the samples, derives a starting layout and stores it in numbins, startbin and endbin, the
 * state that both columnsplot() and fillgrid() read, so graph and table agree. A change in the bin
 * controls writes one of these fields and goes through rebuild(), which makes both again. The flag
 * err, set when the data are refused, makes both return at once. Sample vectors hold their values
 * from index 1, which is why loops start there and sizes are reduced by one.
 */
#include "plots/histogramUnit.h"

#include "graph/graphUnit.h"
#include "platform/modal.h"
#include "platform/numberformat.h"
#include "platform/resultnumber.h"
#include "numlib/runningrange.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTableView>
#include <QToolButton>
#include <algorithm>

HistogramLayout defaulthistogramlayout(const TarrayD &pooled)
{
    RunningRange range;
    for (size_t i = 1; i < pooled.size(); ++i)
        range.addpresent(pooled[i]);
    // Without a present value both edges are left to the histogram (missing).
    if (range.empty())
        return {std::min(histbins(pooled), maxhistogrambins), missingcode, missingcode};
    return {std::min(histbins(pooled), maxhistogrambins), range.lo, range.hi};
}

namespace {

// The spread the bins' bounds are shown to: the bin width, or the range of
// the narrowest sample when that is narrower, so that a sample far narrower
// than the common bins reads its values' place among them to its own digits
// (the bounds of data far from zero keep about 4 significant digits of it).
double boundspread(const std::vector<TarrayD> &values, double width)
{
    // Starting from the bin width means a sample can only narrow the spread, so a wide sample
    // never costs the bounds digits.
    double spread = std::fabs(width);
    for (const TarrayD &column : values) {
        RunningRange range;
        for (size_t i = 1; i < column.size(); ++i)
            range.addpresent(column[i]);
        // A sample whose values are all equal is passed over, since its range of 0 would leave no
        // scale to round the bounds to.
        if (range.hi > range.lo)
            spread = std::min(spread, range.hi - range.lo);
    }
    return spread;
}

} // namespace

// Columns 0 and 1 hold the bin edges and sample k takes the three columns from 3k - 1: sample 1
// has 2 to 4, sample 2 has 5 to 7, which gives 3K + 2 in all. Row 0 is the header and bin b stands
// in row b.
CellStore histogramnumbers(const QStringList &names, const std::vector<TarrayD> &values, int bins, double start,
                           double end)
{
    const int K = static_cast<int>(values.size());
    // Equal or reversed edges, or no bins, would give a width that is zero, negative or undefined,
    // so the table then ends after its header.
    const bool layout = start < end && bins >= 1;
    CellStore cells;
    cells.resize(3 * K + 2, layout ? bins + 1 : 1);
    cells.set(0, 0, QStringLiteral("Bin start"));
    cells.set(1, 0, QStringLiteral("Bin end"));
    for (int k = 1; k <= K; ++k) {
        cells.set(3 * k - 1, 0, names.value(k - 1));
        cells.set(3 * k, 0, QStringLiteral("95% CI lo"));
        cells.set(3 * k + 1, 0, QStringLiteral("95% CI hi"));
    }
    if (!layout)
        return cells;
    const double width = (end - start) / bins;
    std::vector<double> bounds(bins + 1);
    for (int b = 0; b <= bins; ++b) {
        // Interpolating between the two edges, rather than adding the width repeatedly, keeps
        // rounding errors from piling up over many bins. At b = bins the fraction is exactly 1.
        bounds[b] = interpolate(start, end, double(b) / bins);
        // With bins 0.1 wide the threshold is 1e-10, so a bound of 5e-17 becomes 0 instead of
        // being shown as a tiny number, while a true bound of 0.1 stays.
        if (std::fabs(bounds[b]) <= 1e-9 * std::fabs(width)) // a bound that missed 0 by rounding
            bounds[b] = 0;
    }
    // The bounds are turned into text together, so the end of one bin and the start of the next
    // are the same string.
    const QStringList texts = numfmt::spreadtexts(bounds, boundspread(values, width), 5, 2);
    for (int b = 1; b <= bins; ++b) {
        cells.set(0, b, texts[b - 1]);
        cells.set(1, b, texts[b]);
    }
    for (int k = 1; k <= K; ++k) {
        const TarrayD counted = histogramvalues(values[k - 1], start, end);
        // N leaves out the unused element 0. It counts the values taken between the edges, not the
        // whole sample, so the limits below refer to the values that the bins share out.
        const int N = static_cast<int>(counted.size()) - 1;
        const std::vector<int> count = histogramcounts(counted, bins, start, end);
        for (int b = 1; b <= bins; ++b) {
            double lower, upper;
            countlimits(count[b], N, lower, upper);
            cells.set(3 * k - 1, b, QString::number(count[b]));
            cells.set(3 * k, b, numfmt::gen(lower, 5));
            cells.set(3 * k + 1, b, numfmt::gen(upper, 5));
        }
    }
    return cells;
}

ThistogramForm::ThistogramForm(QWidget *owner)
    : TtabbedplotForm(owner, 392, 360, QStringLiteral("Histogram"), QStringLiteral("histogram.html"))
{
    addnumberstab();
    TMSFMXGrid->setObjectName(QStringLiteral("TMSFMXGrid1"));
    setObjectName(QStringLiteral("histogramForm"));
    setWindowTitle(QStringLiteral("Histogram"));
    Label1 = addlabel("Label1", QStringLiteral("Bins:"));
    binsSpin = addoption(new QSpinBox);
    binsSpin->setObjectName(QStringLiteral("binsSpin"));
    binsSpin->setRange(1, maxhistogrambins);
    Label2 = addlabel("Label2", QStringLiteral("Start:"));
    startEdit = addedit("startEdit");
    Label3 = addlabel("Label3", QStringLiteral("End:"));
    endEdit = addedit("endEdit");
    confidenceCheck = addcheck("confidenceCheck", QStringLiteral("95% confidence"));
    normalCheck = addcheck("normalCheck", QStringLiteral("Fit normal"));
    kernelCheck = addcheck("kernelCheck", QStringLiteral("Kernel density"));
    flipCheck = addcheck("flipCheck", QStringLiteral("Flip axes"));
    bihistogramCheck = addcheck("bihistogramCheck", QStringLiteral("Bihistogram"));
    addoption(graphsetButton);
    // The signals are connected after setRange(), because raising the minimum to 1 changes the
    // spin box's initial 0 and would otherwise call the handler during construction.
    connect(binsSpin, &QSpinBox::valueChanged, this, &ThistogramForm::binsSpinChange);
    // editingFinished comes on Enter or when the edit loses focus, so a half-typed number doesn't
    // redraw the graph.
    connect(startEdit, &QLineEdit::editingFinished, this, &ThistogramForm::startEditChange);
    connect(endEdit, &QLineEdit::editingFinished, this, &ThistogramForm::endEditChange);
}

QLineEdit *ThistogramForm::addedit(const char *name)
{
    auto *edit = addoption(new QLineEdit);
    edit->setObjectName(QLatin1String(name));
    return edit;
}

void ThistogramForm::execute()
{
    err = false;
    restart();
    if (!takecolumnsorgroups())
        return;
    // The pooled vector begins with one unused element to keep values at index 1, and the
    // insertion below skips the unused element of the sample it copies.
    TarrayD pooled(1, 0);
    for (const Tcolumn &column : columns->columnlist) {
        if (column.nall < 2) {
            platform::showError(QStringLiteral("Need more than one value for histogram"));
            // With err set, later changes to the controls draw and list nothing until execute()
            // runs again.
            err = true;
            return;
        }
        pooled.insert(pooled.end(), column.vec.begin() + 1, column.vec.end());
    }
    if (const QString refusal = spanrefusal(columns.get()); !refusal.isEmpty()) {
        platform::showError(refusal);
        err = true;
        return;
    }
    const HistogramLayout layout = defaulthistogramlayout(pooled);
    numbins = layout.bins;
    startbin = layout.start;
    endbin = layout.end;
    {
        // Without blocking, setValue() would call binsSpinChange() and could rebuild the graph
        // while only part of the new layout is shown in the controls.
        const QSignalBlocker blockbins(binsSpin), blockstart(startEdit), blockend(endEdit);
        binsSpin->setValue(numbins);
        startEdit->setText(numfmt::floattostr(startbin));
        endEdit->setText(numfmt::floattostr(endbin));
    }
    const bool two = columns->numcolumns == 2;
    // A tick left from an earlier run with two samples is removed before the box is disabled, as
    // the user could not clear it afterwards.
    if (!two)
        bihistogramCheck->setChecked(false);
    bihistogramCheck->setEnabled(two);
    fillgrid();
    showplot();
}

void ThistogramForm::binsSpinChange()
{
    numbins = binsSpin->value();
    rebuild();
}

void ThistogramForm::startEditChange() { edgechange(startEdit, startbin); }
void ThistogramForm::endEditChange() { edgechange(endEdit, endbin); }

// Text that isn't a number leaves the edge at its last value and the graph as it was; the text
// itself stays in the edit. The edge is a reference to startbin or endbin, so assigning it changes
// the layout directly.
void ThistogramForm::edgechange(QLineEdit *edit, double &edge)
{
    double value = 0;
    if (!numfmt::parse(edit->text(), value))
        return;
    edge = value;
    rebuild();
}

void ThistogramForm::rebuild()
{
    // Without a graph the new value is only kept in its field, and the next drawing uses it.
    if (!grc)
        return;
    columnsplot();
    fillgrid();
}

void ThistogramForm::columnsplot()
{
    if (err)
        return;
    beginplot();
    const bool flip = flipCheck->isChecked();
    grc->xlabeltext.clear();
    grc->ylabeltext = QStringLiteral("Frequency");
    grc->absolutey = true; // the downward half of a bihistogram counts upwards too
    grsetscale(grc);
    grc->flipaxes = flip;
    const int K = columns->numcolumns;
    const bool bihistogram = bihistogramCheck->isChecked() && K == 2;
    for (int k = 1; k <= K; ++k) {
        // Each sample gets fresh copies of the edges, so nothing done to them during drawing can
        // shift the layout for the next sample or for the table.
        double start = startbin, end = endbin;
        plothistogram(grc, columns->columnlist[k - 1].vec, k - 1, K, 0, numbins, start, end, normalCheck->isChecked(),
                      kernelCheck->isChecked(), flip, confidenceCheck->isChecked(), bihistogram && k == 2);
        if (startbin == endbin)
            break; // said once: "No spread in data"
    }
    // The zero line below takes its ends from the scale, so the scaling has to come first.
    grautoscale(grc, true, true);
    if (bihistogram) {
        // The zero line across the viewport, upright when the bars lie.
        if (flip)
            addline(grc, 0, grc->yscalestart, 0, grc->yscaleend, 1, colors::Black, TStrokeDash::Solid, -1);
        else
            addline(grc, grc->xscalestart, 0, grc->xscaleend, 0, 1, colors::Black, TStrokeDash::Solid, -1);
    }
    endplot();
}

// The table depends on the samples and the layout alone, so the check boxes don't require it to be
// filled again.
void ThistogramForm::fillgrid()
{
    if (err || !columns)
        return;
    QStringList names;
    std::vector<TarrayD> values;
    for (const Tcolumn &column : columns->columnlist) {
        names << column.name;
        values.push_back(column.vec);
    }
    shownumbers(histogramnumbers(names, values, numbins, startbin, endbin));
}
