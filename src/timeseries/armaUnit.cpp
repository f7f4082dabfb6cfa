/*
 * Builds the ARMA window and carries one series from the table selection to labels, grids and
 * plot. execute takes the series, resets the analysed range to the whole of it, then runs compute
 * followed by columnsplot. A change of order, range or intervention model goes through recompute,
 * which repeats that pair on the stored series, while the check boxes only redraw. dat, n,
 * firstsamp and lastsamp are the input state; result and hasresult hand the outcome of compute on
 * to the grids and the plot.
 */
#include "timeseries/armaUnit.h"

#include "analysis/graphpanel.h"
#include "graph/graphseries.h"
#include "graph/graphviewport.h"
#include "platform/entries.h"
#include "platform/formparts.h"
#include "platform/modal.h"
#include "platform/resultnumber.h"
#include "platform/resultgrid.h"
#include "table/selection.h"
#include "timeseries/captionrow.h"
#include "timeseries/spectrumparts.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

namespace armaform {

QString armalabel(double v) { return numfmt::result(v, 4); }
QString armacell(double v) { return numfmt::result(v, 6); }

constexpr TAlphaColor ArmaBlue = 0xFF0000FFu, ArmaRed = 0xFFFF0000u, ArmaGreen = 0xFF008000u;

// Limits an order to 0 to 9, so compute can pass the spin box value on without checking it.
QSpinBox *orderspin(const char *name, int value)
{
    auto *spin = named(new QSpinBox, name);
    spin->setRange(0, 9);
    spin->setValue(value);
    return spin;
}

// A range edit as a whole number; unreadable text counts as -1.
int rangevalue(const QLineEdit *edit)
{
    int v = -1;
    // The -1 lies below the lower bounds of both edits (1 and 4), so the range tests in
    // firstchanged and lastchanged also refuse unreadable text.
    return platform::toInteger(edit->text(), v) ? v : -1;
}

} // namespace armaform

using namespace armaform;

TarmaForm::TarmaForm(QWidget *owner) : TtestForm(owner, QStringLiteral("arma.html"))
{
    setObjectName(QStringLiteral("armaForm"));
    setWindowTitle(QStringLiteral("ARMA models"));
    TabItemPlot = named(new TgraphPanel(this, 448, 416, 170), "TabItemPlot");
    // Needs TabItemPlot to exist, because the options are added to that panel.
    buildoptions();
    addtab(TabItemPlot, QStringLiteral("Plot"));
    addtab(resultgridpage("TabItemResiduals", "TMSFMXGrid1", TMSFMXGrid1), QStringLiteral("Residuals"));
    addtab(resultgridpage("TabItemCoeff", "TMSFMXGrid2", TMSFMXGrid2), QStringLiteral("Coefficients"));
    addtab(resultgridpage("TabItemOptim", "TMSFMXGrid3", TMSFMXGrid3), QStringLiteral("Optimization"));
    resize(680, 560);
}

void TarmaForm::buildoptions()
{
    auto *model = new QWidget;
    auto *rows = new QGridLayout(model);
    rows->setContentsMargins(0, 0, 0, 0);
    pSpin = captionrow(rows, QStringLiteral("AR coeffs"), orderspin("pSpin", 2));
    qSpin = captionrow(rows, QStringLiteral("MA coeffs"), orderspin("qSpin", 0));
    lhoodLabel = captionrow(rows, QStringLiteral("Log l.hood:"), named(new QLabel(QStringLiteral("-")), "lhoodLabel"));
    akaLabel = captionrow(rows, QStringLiteral("Akaike IC:"), named(new QLabel(QStringLiteral("-")), "akaLabel"));
    TabItemPlot->addoption(model);
    dataCheck = TabItemPlot->addoption(named(new QCheckBox(QStringLiteral("Data")), "dataCheck"));
    residualCheck = TabItemPlot->addoption(named(new QCheckBox(QStringLiteral("Residual")), "residualCheck"));
    dataCheck->setChecked(true);
    residualCheck->setChecked(true);

    auto *box = TabItemPlot->addoption(named(new QGroupBox(QStringLiteral("Intervention analysis")), "GroupBox1"));
    auto *analysis = new QGridLayout(box);
    firstNedit = captionrow(analysis, QStringLiteral("First N"), named(new QLineEdit(QStringLiteral("1")), "firstNedit"));
    lastNEdit = captionrow(analysis, QStringLiteral("Last N"), named(new QLineEdit, "lastNEdit"));
    auto *models = named(new QGroupBox(QStringLiteral("Intervention model")), "GroupBox2");
    auto *radios = new QVBoxLayout(models);
    RadioButton1 = named(new QRadioButton(QStringLiteral("Step")), "RadioButton1");
    RadioButton2 = named(new QRadioButton(QStringLiteral("Pulse")), "RadioButton2");
    RadioButton1->setChecked(true);
    radios->addWidget(RadioButton1);
    radios->addWidget(RadioButton2);
    analysis->addWidget(models, analysis->rowCount(), 0, 1, 2);
    magLabel = captionrow(analysis, QStringLiteral("Magnitude:"), named(new QLabel(QStringLiteral("-")), "magLabel"));
    errLabel = captionrow(analysis, QStringLiteral("Stand. error:"), named(new QLabel(QStringLiteral("-")), "errLabel"));
    deltaLabel = captionrow(analysis, QStringLiteral("Delta:"), named(new QLabel(QStringLiteral("-")), "deltaLabel"));
    interventCheck = TabItemPlot->addoption(named(new QCheckBox(QStringLiteral("Plot intervention")), "interventCheck"));

    // Signals are connected only after the starting values are set, so setting those values starts
    // no computation.
    for (QSpinBox *spin : {pSpin, qSpin})
        connect(spin, &QSpinBox::valueChanged, this, [this] { recompute(); });
    // Changing the choice toggles two buttons, one off and one on. Reacting only to the one
    // switched on gives a single fit per change.
    for (QRadioButton *radio : {RadioButton1, RadioButton2})
        connect(radio, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                recompute();
        });
    // These boxes choose which lines are drawn and leave the numbers alone, so a redraw is enough.
    for (QCheckBox *check : {dataCheck, residualCheck, interventCheck})
        connect(check, &QCheckBox::toggled, this, [this] { columnsplot(); });
    // editingFinished comes with Enter or loss of focus, so a half-typed number is not judged.
    connect(firstNedit, &QLineEdit::editingFinished, this, &TarmaForm::firstchanged);
    connect(lastNEdit, &QLineEdit::editingFinished, this, &TarmaForm::lastchanged);
}

void TarmaForm::execute()
{
    TcolumnsP columns;
    if (!getcolumns(columns))
        return;
    QString message;
    TarrayD series;
    // A refused selection returns before any member is touched: the previous series, range and
    // result stay in place.
    if (!arma::takeseries(*columns, series, message)) {
        platform::showError(message);
        return;
    }
    dat = std::move(series);
    // Values sit in dat[1 .. n]; slot 0 is not part of the series, hence the size less one.
    n = int(dat.size()) - 1;
    firstsamp = 1;
    lastsamp = n;
    // setText does not emit editingFinished, so filling the edits does not start a computation
    // besides the one below.
    firstNedit->setText(QStringLiteral("1"));
    lastNEdit->setText(QString::number(n));
    compute();
    columnsplot();
    show();
}

void TarmaForm::recompute()
{
    // n stays 0 until execute has taken a series; before that the controls have nothing to
    // compute.
    if (n == 0)
        return;
    compute();
    columnsplot();
}

// First N: 1 .. n - 4 and at least three points before Last N.
void TarmaForm::firstchanged()
{
    const int v = rangevalue(firstNedit);
    // With n = 20 and Last N = 12 the limits are 16 and 9, so 9 is accepted and 10 refused.
    if (v < 1 || v > n - 4 || v > lastsamp - 3) {
        platform::showError(QStringLiteral("Invalid value"));
        // A refused entry falls back to the start of the series, and the text is reset with it so
        // that the edit and firstsamp agree.
        firstsamp = 1;
        firstNedit->setText(QStringLiteral("1"));
    } else {
        firstsamp = v;
    }
    // Runs after a refusal too, since the fallback may itself have changed the range.
    recompute();
}

// Last N: 4 .. n and at least three points after First N.
void TarmaForm::lastchanged()
{
    const int v = rangevalue(lastNEdit);
    // With n = 20 and First N = 5 the accepted values are 8 to 20; 7 would leave only two points
    // after the first.
    if (v < 4 || v > n || v < firstsamp + 3) {
        platform::showError(QStringLiteral("Invalid value"));
        lastsamp = n;
        lastNEdit->setText(QString::number(n));
    } else {
        lastsamp = v;
    }
    recompute();
}

// Works in two stages, because analyse reports them separately: grid covers the intervention part,
// likelihood the fit. The first can succeed without the second, and then only its own fields of
// result are renewed.
void TarmaForm::compute()
{
    const auto model = RadioButton2->isChecked() ? arma::Intervention::Pulse : arma::Intervention::Step;
    arma::Analysis a = arma::analyse(dat, n, firstsamp, lastsamp, pSpin->value(), qSpin->value(), model);
    if (a.grid) {
        // Copied rather than moved: after a successful fit the whole of a is still needed to
        // replace result below.
        result.e = a.e;
        result.indicator = a.indicator;
        result.deltavec = a.deltavec;
        result.sevec = a.sevec;
        result.magnitude = a.magnitude;
        result.stderror = a.stderror;
        result.omega = a.omega;
        result.se = a.se;
        result.delta = a.delta;
        showintervention();
    }
    // Without a likelihood the two labels go back to a dash and filltables is not called, so the
    // grids keep their contents.
    if (!a.likelihood) {
        lhoodLabel->setText(QStringLiteral("-"));
        akaLabel->setText(QStringLiteral("-"));
        platform::showError(a.message);
        return;
    }
    result = std::move(a);
    // Set only after a complete fit and not cleared again; until then columnsplot draws nothing.
    hasresult = true;
    lhoodLabel->setText(armalabel(result.lhood));
    akaLabel->setText(armalabel(result.aic));
    filltables();
}

void TarmaForm::showintervention()
{
    const QString none = QStringLiteral("-");
    // magnitude decides for both omega and delta, stderror for se alone, so a magnitude can appear
    // while its error shows a dash.
    magLabel->setText(result.magnitude ? armalabel(result.omega) : none);
    errLabel->setText(result.stderror ? armalabel(result.se) : none);
    deltaLabel->setText(result.magnitude ? armalabel(result.delta) : none);
}

// Writes the three grids from result, with headings in row 0 and entry i of a vector in row i. It
// expects e and indicator to reach index n, which is why compute calls it only after a fit.
void TarmaForm::filltables()
{
    const arma::Analysis &r = result;
    TMSFMXGrid1->beginupdate();
    TMSFMXGrid1->setsize(3, n + 1);
    TMSFMXGrid1->setcell(0, 0, QStringLiteral("i"));
    TMSFMXGrid1->setcell(1, 0, QStringLiteral("Residual"));
    TMSFMXGrid1->setcell(2, 0, QStringLiteral("Intervention"));
    for (int t = 1; t <= n; ++t) {
        TMSFMXGrid1->setcell(0, t, QString::number(t));
        TMSFMXGrid1->setcell(1, t, armacell(r.e[t]));
        TMSFMXGrid1->setcell(2, t, armacell(r.indicator[t]));
    }
    TMSFMXGrid1->endupdate();

    // Slot 0 of alpha and beta is not a coefficient, so the size less one is the order. With p = 2
    // and q = 1 the grid gets three rows and the MA cell of the last one is blank; with both
    // orders 0 only the headings remain.
    const int p = int(r.alpha.size()) - 1, q = int(r.beta.size()) - 1;
    TMSFMXGrid2->beginupdate();
    TMSFMXGrid2->setsize(2, std::max(p, q) + 1);
    TMSFMXGrid2->setcell(0, 0, QStringLiteral("AR"));
    TMSFMXGrid2->setcell(1, 0, QStringLiteral("MA"));
    for (int i = 1; i <= std::max(p, q); ++i) {
        TMSFMXGrid2->setcell(0, i, i <= p ? armacell(r.alpha[i]) : QString());
        TMSFMXGrid2->setcell(1, i, i <= q ? armacell(r.beta[i]) : QString());
    }
    TMSFMXGrid2->endupdate();

    TMSFMXGrid3->beginupdate();
    // One heading row and the 1001 grid steps; deltavec and sevec must therefore reach index 1001.
    TMSFMXGrid3->setsize(2, 1002);
    TMSFMXGrid3->setcell(0, 0, QStringLiteral("Delta"));
    TMSFMXGrid3->setcell(1, 0, QStringLiteral("SE"));
    for (int l = 1; l <= 1001; ++l) {
        TMSFMXGrid3->setcell(0, l, armacell(r.deltavec[l]));
        TMSFMXGrid3->setcell(1, l, armacell(r.sevec[l])); // NaN: "NA"
    }
    TMSFMXGrid3->endupdate();
}

void TarmaForm::columnsplot()
{
    if (!hasresult)
        return;
    // The panel is given this same method as its callback, so whatever it draws must come from
    // members and not from arguments.
    if (TabItemPlot->beginplot([this] { columnsplot(); })) {
        grcontextP g = TabItemPlot->graph();
        g->grid = true;
        g->xlabeltext = QStringLiteral("Time");
        g->ylabeltext = QStringLiteral("Signal");
    }
    grcontextP grc = TabItemPlot->graph();
    grsetscale(grc);
    if (dataCheck->isChecked())
        plotseriesline(grc, dat, 1, ArmaBlue, TStrokeDash::Solid, false);
    if (residualCheck->isChecked())
        plotseriesline(grc, result.e, 1, ArmaRed, TStrokeDash::Solid, false);
    if (interventCheck->isChecked())
        plotseriesline(grc, result.indicator, 1, ArmaGreen, TStrokeDash::Solid, false);
    // Scaling follows the plot calls, so that it can take the chosen lines into account, and comes
    // before endplot.
    grautoscale(grc, false, true);
    TabItemPlot->endplot();
}
