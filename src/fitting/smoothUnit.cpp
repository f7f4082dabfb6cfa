/*
 * Smooths one series with the chosen method, plots the result and lists it. execute takes the
 * series, resets the controls to suit it and calls compute, which reads the controls, fills vecout
 * from vec and then redraws and relists. A later option change comes back through compute, while a
 * typed lambda first has to pass lambdaEditChange. vec and vecout hold their values at 1..ndata,
 * and ndata stays 0 until a series has been taken, which is what the handlers test before
 * computing.
 */
#include "fitting/smoothUnit.h"

#include "fitting/fittingparts.h"
#include "graph/graphUnit.h"
#include "numlib/descriptive.h"
#include "platform/modal.h"
#include "platform/numberformat.h"
#include "platform/resultnumber.h"
#include "platform/resultgrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QToolButton>

#include <algorithm>
#include <cmath>

TsmoothForm::TsmoothForm(QWidget *owner)
    : TtabbedplotForm(owner, 381, 345, QStringLiteral("Plot"), QStringLiteral("smooth.html"), 160)
{
    setObjectName(QStringLiteral("smoothForm"));
    setWindowTitle(QStringLiteral("Simple smoothers"));
    addlabel("Label1", QStringLiteral("Smoother"));
    filtertypeCombo = addoption(new QComboBox);
    filtertypeCombo->setObjectName(QStringLiteral("filtertypeCombo"));
    // The order must follow SmootherKind: compute casts the index to that enum and tests for 3
    // (AR1) and 6 (non-local means) by number.
    filtertypeCombo->addItems({QStringLiteral("Moving average"), QStringLiteral("Gaussian"),
                               QStringLiteral("Moving median"), QStringLiteral("AR1 (exponential)"),
                               QStringLiteral("Savitzky-Golay 2"), QStringLiteral("Savitzky-Golay 4"),
                               QStringLiteral("Non-local means")});
    avnLabel = addlabel("avnLabel", QStringLiteral("Points:"));
    avnSpin = addoption(new QSpinBox);
    avnSpin->setObjectName(QStringLiteral("avnSpin"));
    avnSpin->setMinimum(3);
    avnSpin->setSingleStep(2);
    alphaLabel = addlabel("alphaLabel", QStringLiteral("Alpha:"));
    alphaSpin = addoption(new QDoubleSpinBox);
    alphaSpin->setObjectName(QStringLiteral("alphaSpin"));
    alphaSpin->setRange(0, 0.99);
    alphaSpin->setSingleStep(0.01);
    alphaSpin->setValue(0.5);
    lambdaLabel = addlabel("lambdaLabel", QStringLiteral("Lambda:"));
    lambdaEdit = addoption(new QLineEdit);
    lambdaEdit->setObjectName(QStringLiteral("lambdaEdit"));
    origCheck = addcheck("origCheck", QStringLiteral("Plot original values"));
    flipCheck = addcheck("flipCheck", QStringLiteral("Flip axes"));
    addoption(graphsetButton);

    TMSFMXGrid1 = addresult<platform::ResultGrid>(QStringLiteral("Numbers"), "TabItemNumbers", "TMSFMXGrid1");
    TMSFMXGrid1->horizontalHeader()->setDefaultSectionSize(120);

    auto recompute = [this] {
        if (ndata > 0)
            compute();
    };
    connect(filtertypeCombo, &QComboBox::currentIndexChanged, this, recompute);
    connect(avnSpin, &QSpinBox::valueChanged, this, recompute);
    connect(alphaSpin, &QDoubleSpinBox::valueChanged, this, recompute);
    // textEdited reports the user's typing, not setText, so it comes with each keystroke.
    connect(lambdaEdit, &QLineEdit::textEdited, this, &TsmoothForm::lambdaEditChange);
}

void TsmoothForm::execute()
{
    // When no series comes back, the previous one stays loaded with its controls and results.
    TcolumnsP fresh = takeoneseries();
    if (!fresh)
        return;
    const Tcolumn &column = fresh->columnlist[0];
    columns = std::move(fresh);
    ndata = column.nall;
    vec = column.vec;
    vec.resize(ndata + 1);
    {
        // Written by code: the handlers stay quiet until compute below.
        const QSignalBlocker quietPoints(avnSpin), quietAlpha(alphaSpin), quietLambda(lambdaEdit);
        // Needed again for each series, since a short one pulls the minimum down: 4 values give a
        // maximum of 2, and the spin box then lowers its minimum to 2 as well.
        avnSpin->setMinimum(3);
        avnSpin->setMaximum(ndata > 1000 ? 500 : ndata / 2); // a maximum below 3 lowers the minimum
        // Setting 1 is clamped to the minimum, so the window starts at its smallest, normally 3
        // points.
        avnSpin->setValue(1);
        alphaSpin->setValue(0.5);
        // Slot 0 of the result is no value, hence the search from begin() + 1.
        const TarrayD present = presentvalues(vec);
        const auto [lo, hi] = std::minmax_element(present.begin() + 1, present.end());
        // The starting lambda is a tenth of the data's range: values from 2 to 12 give 1. A
        // constant series gives 0, at which non-local means leaves the series as it is.
        lambdaEdit->setText(numfmt::gen((*hi - *lo) / 10, 3));
        // Read back from the text, so that lambda is the rounded number the user sees.
        numfmt::parse(lambdaEdit->text(), lambda);
    }
    compute();
    show();
}

// A typed lambda that is no number above 0 is refused; the series is then
// not smoothed again, and the other controls go on with the last accepted one.
void TsmoothForm::lambdaEditChange()
{
    double value;
    // The negated comparison also refuses NaN, which is not above 0; infinity needs the separate
    // test.
    if (!numfmt::parse(lambdaEdit->text(), value) || !(value > 0) || !std::isfinite(value)) {
        platform::showError(QStringLiteral("Illegal value for lambda"));
        return;
    }
    lambda = value;
    if (ndata > 0)
        compute();
}

void TsmoothForm::compute()
{
    const int kind = filtertypeCombo->currentIndex();
    const bool points = kind != 3, alpha = kind == 3, lam = kind == 6;
    avnSpin->setEnabled(points);
    avnLabel->setEnabled(points);
    alphaSpin->setEnabled(alpha);
    alphaLabel->setEnabled(alpha);
    lambdaEdit->setEnabled(lam);
    lambdaLabel->setEnabled(lam);
    // The input is the untouched vec, so changing options repeatedly does not smooth an already
    // smoothed series.
    vecout = smoothseries(vec, ndata,
                          SmootherOptions{static_cast<SmootherKind>(kind), avnSpin->value(), alphaSpin->value(), lambda});
    columnsplot();
    fillgrid();
}

void TsmoothForm::columnsplot()
{
    if (ndata == 0)
        return;
    // A new graph at every plot: its settings window starts afresh.
    freegraph();
    beginplot();
    const bool flip = flipCheck->isChecked();
    grsetscale(grc);
    if (origCheck->isChecked())
        plotseriesline(grc, vec, 1, 0xFF000000u, TStrokeDash::Solid, flip);
    plotseriesline(grc, vecout, 1, 0xFFFF0000u, TStrokeDash::Solid, flip);
    grautoscale(grc, false, false);
    endplot();
}

void TsmoothForm::fillgrid()
{
    TMSFMXGrid1->beginupdate();
    TMSFMXGrid1->setsize(1, ndata);
    std::vector<double> shown(ndata);
    // Grid rows count from 0 and the series from 1. A missing value goes to the formatter as NaN,
    // and its text is replaced by "?" below.
    for (int i = 1; i <= ndata; ++i)
        shown[i - 1] = ismissing(vecout[i]) ? std::nan("") : vecout[i];
    // The smoothed values far from 0 also to a thousandth of the data's spread.
    const QStringList texts = numfmt::spreadtexts(shown, stdevvec(vec), 5);
    for (int i = 1; i <= ndata; ++i)
        TMSFMXGrid1->setcell(0, i - 1, ismissing(vecout[i]) ? QStringLiteral("?") : texts[i - 1]);
    TMSFMXGrid1->endupdate();
}
