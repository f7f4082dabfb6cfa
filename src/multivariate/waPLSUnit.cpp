/*
 * Takes a table of modern and downcore samples, checks it, and shows a WA-PLS calibration as a
 * plot and three grids. execute replaces the stored table and the numeric input only when the
 * checks pass, then compute fits in the background with the current number of components and
 * show_result fills the views from result_. The plot can be redrawn at other times too, so it has
 * to cope with no input and with an empty result. Changing the number of components repeats the
 * computation on the stored input without reading the table again.
 */
#include "multivariate/waPLSUnit.h"

#include "analysis/graphpanel.h"
#include "multivariate/calibrationtable.h"
#include "platform/formparts.h"
#include "platform/modal.h"
#include "platform/resultnumber.h"
#include "platform/resultgrid.h"

#include <QLabel>
#include <QSpinBox>
#include <QToolButton>

namespace waplsform {

// The refusal of a table: its rows' layout, a missing taxon cell, a modern
// row or a taxon with zero total over the modern rows.
QString waplsrefusal(const Tmyarray &a, const Calibrationrows &rows)
{
    if (!rows.error.isEmpty())
        return rows.error;
    if (QString missing = calibrationmissing(a, a.numrows, 2); !missing.isEmpty())
        return missing;
    // The fit divides by each modern row's total, and waplsfit gives up on a zero one. Downcore
    // rows are not tested here: one with zero total gets NaN from waplspredict.
    for (int i = 1; i <= rows.nmod; ++i) {
        double total = 0;
        for (int k = 2; k <= a.numcolumns; ++k)
            total += a.arr[i][k];
        if (total == 0)
            return QStringLiteral("Row ") + a.rownames.value(i - 1) + QStringLiteral(" has zero total");
    }
    // A taxon found only in downcore rows is refused too, as its coefficient would have no modern
    // abundance to be averaged over.
    for (int k = 2; k <= a.numcolumns; ++k) {
        double total = 0;
        for (int i = 1; i <= rows.nmod; ++i)
            total += a.arr[i][k];
        if (total == 0)
            return QStringLiteral("Column ") + a.colnames.value(k - 1) + QStringLiteral(" has zero total");
    }
    return {};
}

} // namespace waplsform

using namespace waplsform;

TwaPLSForm::TwaPLSForm(QWidget *owner) : TtestForm(owner, QStringLiteral("wapls.html"))
{
    setObjectName(QStringLiteral("waPLSForm"));
    setWindowTitle(QStringLiteral("WA-PLS"));
    plotPanel = named(new TgraphPanel(this), "plotTab");
    plotPanel->graphsetButton->setObjectName(QStringLiteral("graphsetButton1"));
    checks = addcalibrationchecks(plotPanel, this, [this] { plot_x_vs_xhat(); });
    plotPanel->addoption(new QLabel(QStringLiteral("Components:")));
    ncompSpin = plotPanel->addoption(named(new QSpinBox, "ncompSpin"));
    ncompSpin->setRange(1, 20);
    ncompSpin->setValue(1);
    const auto labels = addfitlabels(plotPanel, {{QStringLiteral("R2:"), "r2Label"},
                                                 {QStringLiteral("RMSE:"), "rmseLabel"},
                                                 {QStringLiteral("RMSEP:"), "rmsepLabel"}});
    r2Label = labels[0];
    rmseLabel = labels[1];
    rmsepLabel = labels[2];
    addtab(plotPanel, QStringLiteral("Plot"));
    TMSFMXGridOptima = named(new platform::ResultGrid, "TMSFMXGridOptima");
    addtab(TMSFMXGridOptima, QStringLiteral("Optima"));
    TMSFMXGrid1 = named(new platform::ResultGrid, "TMSFMXGrid1");
    addtab(TMSFMXGrid1, QStringLiteral("Reconstructions"));
    TMSFMXGrid2 = named(new platform::ResultGrid, "TMSFMXGrid2");
    addtab(TMSFMXGrid2, QStringLiteral("Cross validation"));
    for (platform::ResultGrid *g : {TMSFMXGridOptima, TMSFMXGrid1, TMSFMXGrid2})
        for (int c = 0; c < 4; ++c)
            g->setcolwidth(c, 120);
    task.lock({ncompSpin});
    // Connected after the initial setValue, so building the window starts nothing. Until execute
    // has stored an input, a change of the number only sets what the first run will use.
    connect(ncompSpin, &QSpinBox::valueChanged, this, [this] {
        if (input)
            compute();
    });
    resize(640, 480);
}

// A repeated execute whose checks fail keeps the previous data and results.
void TwaPLSForm::execute()
{
    TmyarrayP taken;
    if (!takearray(taken))
        return;
    const Calibrationrows rows = calibrationrows(*taken);
    if (const QString refusal = waplsrefusal(*taken, rows); !refusal.isEmpty()) {
        platform::showError(refusal);
        return;
    }
    // Only a warning: the fit and the cross validation need the modern rows alone, and the
    // reconstructions are then empty.
    if (rows.npal == 0)
        platform::showWarning(QStringLiteral("No downcore samples specified"));
    auto in = std::make_shared<Waplsinput>();
    in->ntax = rows.ntax;
    in->nmod = rows.nmod;
    in->npal = rows.npal;
    in->Y = calibrationtaxa(*taken, 0, rows.nmod);
    in->pal = calibrationtaxa(*taken, rows.nmod, rows.npal);
    in->x = calibrationenv(*taken, rows.nmod);
    // The table and the numeric input change together, since the views take names from arr and
    // numbers from input by the same indices. Clearing result_ keeps the old fit from being drawn
    // against the new data while the task runs.
    arr = std::move(taken);
    input = std::move(in);
    result_ = {};
    compute();
    show();
}

void TwaPLSForm::compute()
{
    // The task holds its own share of the input, so the data outlive a later execute that puts
    // another input in its place. The component count is likewise read here, before the task
    // starts.
    const std::shared_ptr<const Waplsinput> in = input;
    const int c = ncompSpin->value();
    task.start([in, c] { return waplscompute(in->Y, in->x, in->nmod, in->pal, in->npal, in->ntax, c); },
               [this](Waplsresult r) {
                   // Stored even when it carries an error, so that show_result empties the views
                   // instead of leaving the previous fit beside the new component count.
                   result_ = std::move(r);
                   if (!result_.error.isEmpty())
                       platform::showError(result_.error);
                   show_result();
               });
}

void TwaPLSForm::show_result()
{
    const bool ok = result_.error.isEmpty();
    rmseLabel->setText(ok ? numfmt::gen(result_.rmse, 5, 2) : QString());
    rmsepLabel->setText(ok ? numfmt::gen(result_.rmsep, 5, 2) : QString());
    fillcalibrationcrossval(*TMSFMXGrid2, *arr, input->nmod, input->x, result_.crossval);
    filloptima();
    fillcalibrationrecon(*TMSFMXGrid1, *arr, input->x, input->nmod, input->npal, result_.xpal);
    plot_x_vs_xhat();
}

void TwaPLSForm::filloptima()
{
    platform::ResultGrid &g = *TMSFMXGridOptima;
    g.beginupdate();
    g.setsize(2, input->ntax + 1);
    g.setcell(0, 0, QStringLiteral("Species"));
    g.setcell(1, 0, QStringLiteral("u hat"));
    const double spread = calibrationspread(input->x, input->nmod);
    for (int k = 1; k <= input->ntax; ++k) {
        // Column 1 of the table is the environmental variable, so taxon k is column k + 1, whose
        // name has index k counted from 0: taxon 1 is column 2, name index 1.
        g.setcell(0, k, arr->colnames.value(k));
        g.setcell(1, k, result_.uhat.empty() ? QString() : numfmt::spreadresult(result_.uhat[k], spread, 4));
    }
    g.endupdate();
}

// Also the callback for the check boxes and for the plot's own redraws, so it works from the
// stored input and result alone and never starts a computation.
void TwaPLSForm::plot_x_vs_xhat()
{
    if (!input)
        return;
    // Cleared first, so that no exit below leaves an R2 from an earlier fit.
    r2Label->clear();
    if (!result_.error.isEmpty() || result_.xhat.empty()) {
        // No values for this number of components: an empty graph.
        if (plotPanel->graph()) {
            plotPanel->beginplot([this] { plot_x_vs_xhat(); });
            plotPanel->endplot();
        }
        return;
    }
    const Calibrationfit fit = calibrationfit(input->x, result_.xhat, input->nmod);
    if (!fit.error.isEmpty()) {
        platform::showError(fit.error);
        return;
    }
    r2Label->setText(numfmt::gen(fit.r2, 4, 2));
    plotcalibration(plotPanel, [this] { plot_x_vs_xhat(); }, input->x, result_.xhat, input->nmod, *arr, checks);
}
