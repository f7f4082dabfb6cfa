/*
 * Runs the change-point dialog, from taking the selected columns to plotting and tabulating the
 * sampled model. execute stores the columns with their gaps filled and marks any earlier result as
 * out of date. compute checks the entries and hands a copy of the data to the background task,
 * whose outcome reaches showresult. That keeps a complete result and calls columnsplot and
 * filltable, and the plot options call columnsplot again on the same result. The computed flag
 * holds back drawing until there is a result for the stored columns.
 */
#include "timeseries/changepointUnit.h"

#include "analysis/graphpanel.h"
#include "graph/graphlines.h"
#include "graph/graphpoints.h"
#include "graph/graphseries.h"
#include "graph/graphshapes.h"
#include "graph/graphviewport.h"
#include "numlib/random.h"
#include "platform/entries.h"
#include "platform/formparts.h"
#include "platform/modal.h"
#include "platform/resultgrid.h"
#include "platform/resultnumber.h"
#include "plots/busybar.h"
#include "timeseries/captionrow.h"
#include "timeseries/spectrumparts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace changepointform {

// Teal fills the change-point bars, red draws the history and the averaged model, and blue marks
// the end of the burn-in.
constexpr TAlphaColor ChangepointTeal = 0xFF008080u, ChangepointRed = 0xFFFF0000u, ChangepointBlue = 0xFF0000FFu;

} // namespace changepointform

using namespace changepointform;

// The order matters: buildoptions adds its controls to TabItemPlot, which must exist by then, and
// creates the computeButton that is passed to task.lock.
TchangepointForm::TchangepointForm(QWidget *owner) : TtestForm(owner, QStringLiteral("changepoint.html"))
{
    setObjectName(QStringLiteral("changepointForm"));
    setWindowTitle(QStringLiteral("Change-point model"));
    TabItemPlot = named(new TgraphPanel(this, 440, 406, 170), "TabItemPlot");
    buildoptions();
    addtab(TabItemPlot, QStringLiteral("Plot"));
    addtab(spectrumnumberspage(TMSFMXGrid1), QStringLiteral("Numbers"));
    TMSFMXProgressBar1 = addbusybar(Panel1, "TMSFMXProgressBar1", 100);
    task.setprogressbar(TMSFMXProgressBar1);
    task.lock({computeButton});
    resize(680, 560);
}

void TchangepointForm::buildoptions()
{
    auto *entries = new QWidget;
    auto *rows = new QGridLayout(entries);
    rows->setContentsMargins(0, 0, 0, 0);
    // captionrow returns the control it was given, so the member is set in the same step that lays
    // out the row.
    chpmaxEdit = captionrow(rows, QStringLiteral("Max chpoints:"), named(new QLineEdit(QStringLiteral("10")), "chpmaxEdit"));
    NsimEdit = captionrow(rows, QStringLiteral("Simulations:"), named(new QLineEdit(QStringLiteral("100000")), "NsimEdit"));
    TabItemPlot->addoption(entries);
    computeButton = TabItemPlot->addoption(named(new QToolButton, "computeButton"));
    computeButton->setText(QStringLiteral("Compute"));
    connect(computeButton, &QToolButton::clicked, this, &TchangepointForm::compute);

    auto *plot = TabItemPlot->addoption(named(new QGroupBox(QStringLiteral("Plot")), "GroupBox1"));
    auto *radios = new QVBoxLayout(plot);
    cpRadio = named(new QRadioButton(QStringLiteral("Change points")), "cpRadio");
    modelRadio = named(new QRadioButton(QStringLiteral("Av. model")), "modelRadio");
    historyRadio = named(new QRadioButton(QStringLiteral("History")), "historyRadio");
    // Checked before the signals are connected, so the initial choice does not ask for a plot.
    cpRadio->setChecked(true);
    for (QRadioButton *radio : {cpRadio, modelRadio, historyRadio}) {
        radios->addWidget(radio);
        connect(radio, &QRadioButton::toggled, this, [this](bool on) {
            // Changing the choice toggles two buttons, one off and one on; reacting to the one
            // switched on gives a single redraw.
            if (on)
                columnsplot();
        });
    }
    auto *choices = new QWidget;
    auto *grid = new QGridLayout(choices);
    grid->setContentsMargins(0, 0, 0, 0);
    varComboBox = captionrow(grid, QStringLiteral("Model plot"), named(new QComboBox, "varComboBox"));
    nLabel = captionrow(grid, QStringLiteral("Av. # chpoints:"), named(new QLabel(QStringLiteral("-")), "nLabel"));
    TabItemPlot->addoption(choices);
    flipCheck = TabItemPlot->addoption(named(new QCheckBox(QStringLiteral("Flip axes")), "flipCheck"));
    connect(varComboBox, &QComboBox::currentIndexChanged, this, [this] { columnsplot(); });
    connect(flipCheck, &QCheckBox::toggled, this, [this] { columnsplot(); });
}

// Nothing of the window's state changes until the new columns have been taken and filled. A
// refusal therefore leaves the previous data, result and plot in place.
void TchangepointForm::execute()
{
    TmyarrayP taken;
    if (!takearray(taken))
        return;
    // The sampler wants [column][row] where the table holds [row][column]; both count from 1, so
    // slot 0 stays unused.
    std::vector<TarrayD> values(taken->numcolumns + 1, TarrayD(taken->numrows + 1, 0.0));
    for (int j = 1; j <= taken->numcolumns; ++j)
        for (int r = 1; r <= taken->numrows; ++r)
            values[j][r] = taken->arr[r][j];
    QString message;
    if (!changepoint::interimpute(values, taken->colnames, message)) {
        platform::showError(message);
        return;
    }
    // The old result belongs to the old columns, and drawing it against the new block would mix
    // the two.
    computed = false;
    arr = std::move(taken);
    block = std::move(values);
    // Clearing and refilling the list changes its current index, which would otherwise call
    // columnsplot in the middle of the update.
    const QSignalBlocker quiet(varComboBox);
    varComboBox->clear();
    varComboBox->addItems(arr->colnames.mid(0, arr->numcolumns));
    varComboBox->setCurrentIndex(0);
    show();
}

void TchangepointForm::compute()
{
    if (task.busy() || !arr)
        return;
    int nsims = 0, chpmax = 0;
    // Only the number of simulations has a lower limit here. A maximum of 0 or less is passed on,
    // and the sampler reads it as rows - 1.
    if (!platform::readinteger(NsimEdit, nsims) || !platform::readinteger(chpmaxEdit, chpmax))
        return;
    if (nsims < changepoint::MinSimulations) {
        platform::showError(QStringLiteral("Number of simulations must be at least 50000"));
        return;
    }
    // The run keeps every Thinning-th state for its history.
    if (!platform::storeallowed((nsims / changepoint::Thinning + 10.0) * sizeof(double),
                                QStringLiteral("%1 simulations").arg(nsims)))
        return;
    // The first function captures its data by value, so the sampler works on its own copy and does
    // not touch the form's members. The second one stores and shows the result.
    task.start(
        [data = block, rows = arr->numrows, nsims, chpmax] {
            changepoint::Sampler sampler(data, rows, runtimegenerator(), randomnormal);
            return sampler.run(
                nsims, chpmax, [](int percent) { platform::BackgroundTask::progress(percent); },
                [] { return platform::BackgroundTask::cancelled(); });
        },
        [this](changepoint::Result computedresult) { showresult(std::move(computedresult)); });
}

// A cancelled run arrives with complete still false and is dropped, so the last complete result
// stays on show. computed has to be set before columnsplot, which returns at once without it.
void TchangepointForm::showresult(changepoint::Result computedresult)
{
    if (!computedresult.complete)
        return;
    result = std::move(computedresult);
    computed = true;
    nLabel->setText(numfmt::gen(result.avchp, 3));
    columnsplot();
    filltable();
}

void TchangepointForm::columnsplot()
{
    if (!computed)
        return;
    // The plot gets this method as its callback, so a redraw started from there reads the options
    // afresh.
    if (TabItemPlot->beginplot([this] { columnsplot(); })) {
        grcontextP g = TabItemPlot->graph();
        g->axes = true;
        g->xlabels = false;
    }
    grcontextP grc = TabItemPlot->graph();
    grsetscale(grc);
    const bool flip = flipCheck->isChecked();
    const int rows = result.rows;
    // Swaps the axis titles along with the axes; the history plot sets its own titles and ignores
    // the flip.
    const auto axistexts = [&](const QString &position, const QString &value) {
        grc->xlabeltext = flip ? value : position;
        grc->ylabeltext = flip ? position : value;
    };
    if (historyRadio->isChecked()) {
        grc->xlabeltext = QStringLiteral("Iteration");
        grc->ylabeltext = QStringLiteral("Log likelihood");
        TarrayD x(result.nhistory + 1, 0.0), y(result.nhistory + 1, 0.0);
        // The log-likelihood is never above 0, so a start at 0 suits the minimum, while the
        // maximum must start at minus infinity or it would stay at 0.
        double lo = 0, hi = -std::numeric_limits<double>::infinity();
        for (int e = 1; e <= result.nhistory; ++e) {
            // Turns the entry number back into an iteration counted from 1: entry 1 is iteration 1
            // and entry 2 is iteration 11.
            x[e] = (e - 1) * changepoint::Thinning + 1;
            y[e] = result.history[e];
            lo = std::min(lo, y[e]);
            hi = std::max(hi, y[e]);
        }
        addpolyline(grc, x, y, 2, ChangepointRed, TStrokeDash::Solid, false);
        addline(grc, changepoint::Burnin, lo, changepoint::Burnin, hi, 1, ChangepointBlue, TStrokeDash::Solid, -1);
        grautoscale(grc, false, true);
    } else if (cpRadio->isChecked()) {
        axistexts(QStringLiteral("Position"), QStringLiteral("Change points (%)"));
        for (int p = 1; p <= rows; ++p) {
            // A state holds a position at most once, so the share cannot pass 100. With 100000
            // simulations 80000 states are counted, and 20000 hits make 25 %.
            const double h = result.nupdated > 0 ? 100.0 * result.histogram[p] / result.nupdated : 0;
            if (flip)
                addrect(grc, 0, p - 0.5, h, p + 0.5, 1, ChangepointTeal, false);
            else
                addrect(grc, p - 0.5, 0, p + 0.5, h, 1, ChangepointTeal, false);
        }
        grautoscale(grc, flip, !flip);
    } else {
        // Without a current entry the index is -1, which the clamp turns into the first column.
        const int j = std::max(0, varComboBox->currentIndex()) + 1;
        axistexts(QStringLiteral("Position"), varComboBox->currentText());
        TarrayD x(rows + 1, 0.0), model(rows + 1, 0.0);
        for (int r = 1; r <= rows; ++r) {
            x[r] = r;
            model[r] = result.model(j, r);
        }
        // block holds the filled values, so interpolated gaps appear as points too.
        plotpointsymbols(grc, x, block[j], 2, arr->rowsymbols, arr->rowcolors, flip);
        plotseriesline(grc, model, 1, ChangepointRed, TStrokeDash::Solid, flip);
        grautoscale(grc, flip, !flip);
    }
    TabItemPlot->endplot();
}

void TchangepointForm::filltable()
{
    const int rows = result.rows, columns = result.columns;
    TMSFMXGrid1->beginupdate();
    // One extra column and one extra row hold the row and column names; the name lists count from
    // 0, hence the r - 1 and j - 1 below.
    TMSFMXGrid1->setsize(columns + 1, rows + 1);
    for (int r = 1; r <= rows; ++r)
        TMSFMXGrid1->setcell(0, r, arr->rownames.value(r - 1));
    for (int j = 1; j <= columns; ++j) {
        TMSFMXGrid1->setcell(j, 0, arr->colnames.value(j - 1));
        // 5 significant digits, or as many more as it takes for rows of
        // differing model means to read differently: a jump of a series far
        // from zero is hidden in its sixth digit. The means also show a
        // thousandth of the series' spread.
        std::vector<double> column(rows);
        // model returns to the data's units: a standardised 0.5 in a column with mean 50 and
        // deviation 4 becomes 52.
        for (int r = 1; r <= rows; ++r)
            column[r - 1] = result.model(j, r);
        const QStringList texts = numfmt::spreadtexts(column, result.colstd[j], 5);
        for (int r = 1; r <= rows; ++r)
            TMSFMXGrid1->setcell(j, r, texts[r - 1]);
    }
    TMSFMXGrid1->endupdate();
}
