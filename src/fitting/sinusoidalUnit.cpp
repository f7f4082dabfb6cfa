/*
 * Runs the sum-of-sinusoids window: it takes the chosen columns, sets starting periods and hands
 * copies of the data and settings to a background fit. When that succeeds, the result is stored in
 * fit, and the labels, the graph and the residual grid are all filled from it. The array pers
 * holds the periods for the next fit; it is fed by the range of a new selection, by the edit
 * fields and by a period search. Displays follow the mode and count stored in fit, not the
 * controls, which may have changed since.
 */
#include "fitting/sinusoidalUnit.h"

#include "graph/graphUnit.h"
#include "linear/modelcolors.h"
#include "numlib/descriptive.h"
#include "platform/modal.h"
#include "platform/numberformat.h"
#include "platform/resultnumber.h"
#include "plots/busybar.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>

namespace sinusoidalform {

QComboBox *partialcombo(const char *name, const QStringList &items)
{
    auto *combo = new QComboBox;
    combo->setObjectName(QLatin1String(name));
    combo->addItems(items);
    return combo;
}

QLabel *partiallabel(const QString &name, const QString &text = {})
{
    auto *label = new QLabel(text);
    label->setObjectName(name);
    return label;
}

} // namespace sinusoidalform

using namespace sinusoidalform;

TsinusoidalForm::TsinusoidalForm(QWidget *owner)
    : TtabbedplotForm(owner, 436, 436, QStringLiteral("Plot"), QStringLiteral("sinusoidal.html"), 236), task(this)
{
    setObjectName(QStringLiteral("sinusoidalForm"));
    setWindowTitle(QStringLiteral("Sum-of-sinusoids fit"));
    resize(672, 500);
    addlabel("plotLabel", QStringLiteral("Plot style"));
    // The order of the entries matters: columnsplot takes index 0 as the graph, 1 as the points
    // and 2 as the spectrum.
    plotCombo = addcombo("plotCombo", {QStringLiteral("Graph"), QStringLiteral("Points"), QStringLiteral("Spectrum")});
    addlabel("phaseLabel", QStringLiteral("Phase"));
    // The entries stand in the order of the PhaseMode values 0, 1 and 2, because compute casts the
    // index straight to that type.
    phaseCombo = addoption(partialcombo("phaseCombo", {QStringLiteral("Free"), QStringLiteral("Cosines"),
                                                     QStringLiteral("Sines")}));
    periodCheck = addoption(new QCheckBox(QStringLiteral("Fit periods")));
    periodCheck->setObjectName(QStringLiteral("periodCheck"));
    addlabel("nLabel", QStringLiteral("Partials"));
    QStringList counts;
    // The counts start at 1, so the number of sinusoids is the current index plus 1.
    for (int i = 1; i <= maxSinusoids; ++i)
        counts << QString::number(i);
    nCombo = addoption(partialcombo("nCombo", counts));
    Button1 = addoption(new QPushButton(QStringLiteral("Compute")));
    Button1->setObjectName(QStringLiteral("Button1"));
    addpartialsrows();
    constLabel = addvaluelabel("constLabel", QStringLiteral("Offset:"));
    chi2Label = addvaluelabel("chi2Label", QStringLiteral("Chi-sq:"));
    akaikeLabel = addvaluelabel("akaikeLabel", QStringLiteral("Akaike IC:"));
    r2Label = addvaluelabel("r2Label", QStringLiteral("R^2:"));
    pLabel = addvaluelabel("pLabel", QStringLiteral("p:"));
    addoption(graphsetButton);

    TMSFMXGrid1 = addresult<platform::ResultGrid>(QStringLiteral("Residuals"), "TabItemResiduals", "TMSFMXGrid1");
    TMSFMXGrid1->horizontalHeader()->setDefaultSectionSize(125);

    AniIndicator1 = addbusybar(Panel1, "AniIndicator1", 80);
    task.setindicator(AniIndicator1);
    // Only the Compute button is locked during a fit. The other controls may change meanwhile,
    // since the running fit works on copies of the settings.
    task.lock({Button1});

    // Element 0 is unused, so that the index is the number of the sinusoid. The rows are set up by
    // a direct call here, as the combo's signal is connected only afterwards.
    pers.assign(maxSinusoids + 1, 0.0);
    enablepartials();
    connect(nCombo, &QComboBox::currentIndexChanged, this, &TsinusoidalForm::enablepartials);
    // Here the window is already open, so the fit need not show it when done.
    connect(Button1, &QPushButton::clicked, this, [this] { compute(false); });
}

void TsinusoidalForm::addpartialsrows()
{
    auto *rows = new QWidget;
    auto *grid = new QGridLayout(rows);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Amplitude")), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Phase")), 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("Period")), 0, 3);
    // Row 0 of the grid holds the headings, so r serves as grid row, as array index and as number
    // of the sinusoid.
    for (int r = 1; r <= maxSinusoids; ++r) {
        rowLabels[r] = partiallabel(QStringLiteral("n%1Label").arg(r), QString::number(r));
        ampLabels[r] = partiallabel(QStringLiteral("a%1Label").arg(r));
        phaseLabels[r] = partiallabel(QStringLiteral("p%1Label").arg(r));
        periodEdits[r] = new QLineEdit;
        periodEdits[r]->setObjectName(QStringLiteral("Edit%1").arg(r));
        periodEdits[r]->setFixedWidth(70);
        grid->addWidget(rowLabels[r], r, 0);
        grid->addWidget(ampLabels[r], r, 1);
        grid->addWidget(phaseLabels[r], r, 2);
        grid->addWidget(periodEdits[r], r, 3);
    }
    addoption(rows);
}

// Shows the rows of the sinusoids in use: a count of 3 leaves rows 1 to 3 visible. Row 1 stays
// visible whatever the index. Hidden rows keep their period texts, which return when the count is
// raised.
void TsinusoidalForm::enablepartials()
{
    const int count = nCombo->currentIndex() + 1;
    for (int r = 1; r <= maxSinusoids; ++r)
        for (QWidget *w : {static_cast<QWidget *>(rowLabels[r]), static_cast<QWidget *>(ampLabels[r]),
                           static_cast<QWidget *>(phaseLabels[r]), static_cast<QWidget *>(periodEdits[r])})
            w->setVisible(r == 1 || r <= count);
}

// The new selection is taken and fitted before anything of the window
// changes: a refused one leaves the window as it was; the window shows
// once the first fit has succeeded.
void TsinusoidalForm::execute()
{
    // A running fit would deliver its result for the old data after pairs had been replaced, so a
    // new selection waits until it is over.
    if (task.busy())
        return;
    if (!selectxypairs(columns, pairs, 4))
        return;
    enablepartials();
    // The starting periods are the x range divided by 1, 2, 3 and so on, so that sinusoid i makes
    // i cycles over the data. A range of 12 gives 12, 6, 4, 3. All eight are set, whatever the
    // count, so that rows shown later have a period.
    for (int i = 1; i <= maxSinusoids; ++i) {
        pers[i] = (pairs.maxx - pairs.minx) / i;
        periodEdits[i]->setText(numfmt::gen(pers[i], 4, 2));
    }
    compute(true);
}

// Starts a fit of the current pairs and returns at once; the results arrive in the second function
// given to the task. The return value is false when no fit was started, and showwhendone opens the
// window after a success.
bool TsinusoidalForm::compute(bool showwhendone)
{
    if (!columns || task.busy())
        return false;
    const int count = nCombo->currentIndex() + 1;
    const auto mode = PhaseMode(phaseCombo->currentIndex());
    const int mma = sinusoidcoefficients(mode, count);
    // At least as many points as coefficients are needed: three free sinusoids have 7, three
    // cosines 4.
    if (pairs.n < mma) {
        platform::showError(QStringLiteral("Need at least %1 data points").arg(mma));
        return false;
    }
    const bool search = periodCheck->isChecked();
    // Without a search the edit fields decide the periods. A text that is not a number leaves the
    // earlier value of pers in force. Hidden rows are read as well, although the fit uses only the
    // first count periods.
    if (!search)
        for (int i = 1; i <= maxSinusoids; ++i) {
            double v;
            if (numfmt::parse(periodEdits[i]->text(), v))
                pers[i] = v;
        }
    // Everything the fit needs is captured by value, so later changes of pairs, pers or the
    // controls cannot reach it.
    return task.start(
        [x = pairs.x, y = pairs.y, n = pairs.n, mode, count, periods = pers, search] {
            return sinusoidalfit(x, y, n, mode, count, periods, search, &platform::BackgroundTask::progress,
                                 &platform::BackgroundTask::cancelled);
        },
        [this, search, showwhendone](SinusoidRun run) {
            // This message does not always mean that the fit is lost: a failed step of the search
            // raises it too, and the final fit may still be good and shown. A cancelled or failed
            // fit ends at the next test and leaves the earlier results in place.
            if (run.svdFailed)
                platform::showError(QStringLiteral("SVD did not converge"));
            if (!run.fit.ok)
                return;
            fit = std::move(run.fit);
            // Periods that were found go back into the fields, where they are the starting values
            // of the next fit. Those beyond the fitted count stay as they were.
            if (search)
                for (int i = 1; i <= fit.count; ++i) {
                    pers[i] = fit.periods[i];
                    periodEdits[i]->setText(numfmt::gen(pers[i], 4, 2));
                }
            // The labels, graph and grid are filled before the window opens, so that it first
            // appears with complete results.
            showresults();
            if (showwhendone)
                show();
        });
}

void TsinusoidalForm::showresults()
{
    chi2Label->setText(numfmt::gen(fit.chisq, 5, 2));
    akaikeLabel->setText(numfmt::gen(fit.aic, 5, 2));
    r2Label->setText(numfmt::gen(fit.r2, 5, 2));
    pLabel->setText(numfmt::gen(fit.p, 5, 2));
    // The offset is a level of y: to the digits of y's spread, as the fitted values.
    constLabel->setText(numfmt::spreadresult(fit.a[1], stdevvec(pairs.y, pairs.n), 4, 1));
    for (int i = 1; i <= maxSinusoids; ++i) {
        // Rows beyond the fitted count are emptied, so that no value of an earlier, larger fit
        // remains. A phase exists only in Free mode; in the others the sign of the amplitude takes
        // its place.
        const bool shown = i <= fit.count;
        ampLabels[i]->setText(shown ? numfmt::gen(sinusoidamplitude(fit, i), 4, 1) : QString());
        phaseLabels[i]->setText(shown && fit.mode == PhaseMode::Free ? numfmt::gen(sinusoidphase(fit, i), 4, 1)
                                                                     : QString());
    }
    columnsplot();
    fillgrid();
}

void TsinusoidalForm::fillgrid()
{
    TMSFMXGrid1->beginupdate();
    // Four columns and one row more than the points, as row 0 holds the headings. That is why
    // point j goes to row j of the grid but to element j - 1 of the vectors.
    TMSFMXGrid1->setsize(4, pairs.n + 1);
    const char *const heads[] = {"Given x", "Given y", "Fitted y", "Residual"};
    for (int c = 0; c < 4; ++c)
        TMSFMXGrid1->setcell(c, 0, QLatin1String(heads[c]));
    // This local hides the member columns for the rest of the method.
    std::vector<std::vector<double>> columns(4, std::vector<double>(pairs.n));
    for (int j = 1; j <= pairs.n; ++j) {
        const double fitted = sinusoidvalue(fit, pairs.x[j]);
        const double values[] = {pairs.x[j], pairs.y[j], fitted, pairs.y[j] - fitted};
        for (int c = 0; c < 4; ++c)
            columns[c][j - 1] = values[c];
    }
    // 6 significant digits, or as many more as differing rows need; x, y
    // and the fitted values far from 0 also to a thousandth of their spread.
    const double sx = stdevvec(pairs.x, pairs.n), sy = stdevvec(pairs.y, pairs.n);
    // The fitted values take the spread of y, so that they can be compared with the given ones
    // digit by digit. The residuals are differences and have no level of their own to resolve, so
    // no spread is given for them.
    const double spreads[] = {sx, sy, sy, numfmt::unknownspread};
    for (int c = 0; c < 4; ++c) {
        const QStringList texts = numfmt::spreadtexts(columns[c], spreads[c], 6, 2);
        for (int j = 1; j <= pairs.n; ++j)
            TMSFMXGrid1->setcell(c, j, texts[j - 1]);
    }
    TMSFMXGrid1->endupdate();
}

void TsinusoidalForm::columnsplot()
{
    // Before the first successful fit there is nothing to draw, not even the points.
    if (!fit.ok || !columns)
        return;
    beginplot();
    const int style = plotCombo->currentIndex();
    const Tcolumn &cx = columns->columnlist[0], &cy = columns->columnlist[1];
    grc->xlabeltext = style == 2 ? QStringLiteral("Frequency") : cx.name;
    grc->ylabeltext = style == 2 ? QStringLiteral("Amplitude") : cy.name;
    grsetscale(grc);
    if (style == 2) {
        // Each sinusoid is a vertical line at its frequency 1 / period, from 0 up to its
        // amplitude; a period of 4 stands at 0.25. The absolute value is needed because amplitudes
        // in the Cosines and Sines modes carry a sign.
        for (int i = 1; i <= fit.count; ++i)
            addline(grc, 1 / fit.periods[i], 0, 1 / fit.periods[i], std::fabs(sinusoidamplitude(fit, i)), 1,
                    modelcolors::Fit, TStrokeDash::Solid, 1);
    } else {
        // Four curve points per data point, but at least 200: 30 points give 200, 100 give 400.
        // The minimum also keeps npts - 1 above zero. The first abscissa is minx and the last
        // maxx.
        const int npts = std::max(4 * pairs.n, 200);
        TarrayD xs(npts + 1), ys(npts + 1);
        for (int i = 1; i <= npts; ++i) {
            xs[i] = fit.minx + (i - 1.0) / (npts - 1) * (fit.maxx - fit.minx);
            ys[i] = sinusoidvalue(fit, xs[i]);
        }
        // The graph style joins the data by a line in the order of pairs, the points style draws
        // the symbols of the rows. The fitted curve is added after either.
        if (style == 0)
            addpolyline(grc, pairs.x, pairs.y, 2, modelcolors::Band, TStrokeDash::Solid, false);
        else
            plotpointsymbols(grc, cx.vec, cy.vec, 1, columns->rowsymbols, columns->rowcolors, false);
        addpolyline(grc, xs, ys, 2, modelcolors::Fit, TStrokeDash::Solid, false);
    }
    grautoscale(grc, true, true);
    endplot();
}
