/*
 * Runs a dialog that combines measurements into one weighted mean and plots them as a histogram
 * with an error curve. execute checks and stores the selected columns, fills the result labels and
 * calls columnsplot, which the option controls call again. columnsplot ends in showoptions, which
 * writes the bins and range in use back to the controls. The stored arrays, bin count and range
 * are shared by these steps, so nothing is plotted until execute has filled the arrays.
 */
#include "association/combineErrorsUnit.h"

#include "analysis/graphpanel.h"
#include "association/combineerrors.h"
#include "graph/graphUnit.h"
#include "platform/modal.h"
#include "numlib/descriptive.h"
#include "platform/resultnumber.h"
#include "table/selection.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSpinBox>

#include <algorithm>

TcombineErrorsForm::TcombineErrorsForm(QWidget *owner) : TtestForm(owner, QStringLiteral("combineerrors.html"))
{
    setObjectName(QStringLiteral("combineErrorsForm"));
    setWindowTitle(QStringLiteral("Combine errors"));
    graphPanel = new TgraphPanel(this, 392, 360);
    const auto label = [this](const QString &text) { graphPanel->addoption(new QLabel(text))->setTextFormat(Qt::RichText); };
    label(QStringLiteral("Bins:"));
    binsSpin = graphPanel->addoption(new QSpinBox);
    binsSpin->setObjectName(QStringLiteral("binsSpin"));
    binsSpin->setRange(1, 1000);
    label(QStringLiteral("Start:"));
    startEdit = graphPanel->addoption(new QLineEdit);
    startEdit->setObjectName(QStringLiteral("startEdit"));
    label(QStringLiteral("End:"));
    endEdit = graphPanel->addoption(new QLineEdit);
    endEdit->setObjectName(QStringLiteral("endEdit"));
    flipCheck = graphPanel->addoption(new QCheckBox(QStringLiteral("Flip axes")));
    flipCheck->setObjectName(QStringLiteral("flipCheck"));
    label(QStringLiteral("<b>Weighted mean:</b>"));
    meanLabel = graphPanel->addoption(new QLabel);
    meanLabel->setObjectName(QStringLiteral("meanLabel"));
    label(QStringLiteral("<b>Standard error:</b>"));
    stdLabel = graphPanel->addoption(new QLabel);
    stdLabel->setObjectName(QStringLiteral("stdLabel"));
    setview(graphPanel);

    connect(binsSpin, &QSpinBox::valueChanged, this, [this](int bins) {
        numbins = bins;
        columnsplot();
    });
    connect(startEdit, &QLineEdit::textChanged, this, [this] { rangeEdited(startEdit, startbin); });
    connect(endEdit, &QLineEdit::textChanged, this, [this] { rangeEdited(endEdit, endbin); });
    connect(flipCheck, &QCheckBox::toggled, this, &TcombineErrorsForm::columnsplot);
    resize(560, 440);
}

void TcombineErrorsForm::execute()
{
    TmyarrayP arr;
    if (!getarray(arr, false))
        return;
    TarrayD values, sds;
    // The columns are checked in local arrays, so a refused selection leaves the data and results
    // already held as they were.
    const QString refused = measurements(*arr, values, sds);
    if (!refused.isEmpty()) {
        platform::showError(refused);
        return;
    }
    vec1 = std::move(values);
    vec2 = std::move(sds);
    valuename = arr->colnames.value(0);
    // Capped at the spin box's maximum of 1000; otherwise the box would show another count than
    // the graph uses.
    numbins = std::min(histbins(vec1), binsSpin->maximum());
    startbin = endbin = missingcode;
    // The options only change the graph, never the combined value.
    const WeightedMean wm = weightedmean(vec1, vec2);
    // Far from 0 the mean shows a thousandth of the values' spread, or of its
    // own error where that is smaller.
    spread = stdevvec(vec1);
    // With equal values the spread is 0 and the standard error alone sets the resolution; with
    // spread 2 and error 0.5 the smaller 0.5 is used.
    meanLabel->setText(numfmt::spreadresult(wm.mean, spread > 0 ? std::min(spread, wm.se) : wm.se));
    stdLabel->setText(numfmt::gen(wm.se, 5, 2));
    show();
    columnsplot();
}

// A range edit that holds a number moves that end of the range; other text
// waits until it does.
void TcombineErrorsForm::rangeEdited(QLineEdit *edit, double &bound)
{
    double value;
    if (!numfmt::parse(edit->text(), value) || vec1.size() < 2)
        return;
    // bound refers to startbin or endbin, whichever belongs to the edit. typing must be set before
    // columnsplot, because showoptions reads it there, and cleared afterwards so that later
    // redraws refresh both edits.
    bound = value;
    typing = edit;
    columnsplot();
    typing = nullptr;
}

void TcombineErrorsForm::columnsplot()
{
    // Index 0 is padding, so a size below 2 means there is no data.
    if (vec1.size() < 2)
        return;
    if (graphPanel->beginplot([this] { columnsplot(); })) {
        grcontextP grc = graphPanel->graph();
        grc->grid = false;
        grc->axes = true;
        grc->frame = true;
        grc->xlabels = false;
        grc->doublescale = true;
    }
    grcontextP grc = graphPanel->graph();
    const bool flip = flipCheck->isChecked();
    grc->xlabeltext = flip ? QStringLiteral("Frequency") : valuename;
    grc->ylabeltext = flip ? valuename : QStringLiteral("Frequency");
    grsetscale(grc);
    plothistogram(grc, vec1, 0, 1, 0, numbins, startbin, endbin, false, false, flip, false, false);
    // The curve stands on the bars' area; without a value in range or without
    // spread there is nothing to scale it to.
    const double A = histogramarea(vec1, numbins, startbin, endbin);
    if (A > 0) {
        TarrayD x, y;
        errorcurve(vec1, vec2, A, startbin, endbin, x, y);
        addpolyline(grc, x, y, 2, 0xFFFF0000u, TStrokeDash::Solid, flip);
    }
    // 1 / A turns a frequency into a density: 20 values in bins 0.5 wide give A = 10, and a bar of
    // height 4 stands for 0.4.
    grc->doublescalefact = A > 0 ? 1 / A : 0;
    // The frequency axis, x when flipped, gets its zero after autoscaling, and grsetscale then
    // runs with the changed start.
    grautoscale(grc, true, true);
    (flip ? grc->xscalestart : grc->yscalestart) = 0;
    grsetscale(grc);
    graphPanel->endplot();
    showoptions();
}

// Runs at the end of a plot; without the blockers a changed control would call columnsplot again
// from inside it.
void TcombineErrorsForm::showoptions()
{
    // Shown rounded, used in full: the edits write nothing back.
    const QSignalBlocker quietBins(binsSpin), quietStart(startEdit), quietEnd(endEdit);
    binsSpin->setValue(numbins);
    // Setting the text would replace a half-typed "1.0" on the way to "1.05" and move the cursor.
    if (typing != startEdit)
        startEdit->setText(numfmt::spreadresult(startbin, spread, 4));
    if (typing != endEdit)
        endEdit->setText(numfmt::spreadresult(endbin, spread, 4));
}
