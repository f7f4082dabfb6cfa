/*
 * Runs a correspondence analysis of the selected table and shows its axes, a biplot and the scores
 * of rows and columns. execute checks and prepares the table, computes in a background task and
 * calls showresult, which stores data and result as a pair and refills the tabs. Later changes of
 * axes or scaling are drawn from that pair without a new computation. Plot and grids take the
 * scaling from the same combo, and rows and columns receive it in opposite senses.
 */
#include "ordination/correspondUnit.h"

#include "analysis/graphpanel.h"
#include "analysis/ordinationplots.h"
#include "graph/graphUnit.h"
#include "platform/formparts.h"
#include "platform/modal.h"
#include "platform/resultgrid.h"
#include "platform/resultnumber.h"
#include "table/selection.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QSignalBlocker>
#include <QTabWidget>

namespace correspondform {


} // namespace correspondform

using namespace correspondform;

TcorrespondForm::TcorrespondForm(QWidget *owner) : TtestForm(owner, QStringLiteral("correspondance.html"))
{
    setObjectName(QStringLiteral("correspondForm"));
    setWindowTitle(QStringLiteral("Correspondence analysis"));
    summaryGrid = named(new platform::ResultGrid, "summaryGrid");
    addtab(summaryGrid, QStringLiteral("Summary"), "TabItemSummary");
    buildscattertab();
    TMSFMXGrid1 = named(new platform::ResultGrid, "TMSFMXGrid1");
    addtab(TMSFMXGrid1, QStringLiteral("Row scores"), "TabItemRowscores");
    TMSFMXGrid2 = named(new platform::ResultGrid, "TMSFMXGrid2");
    addtab(TMSFMXGrid2, QStringLiteral("Column scores"), "TabItemColscores");
    // The scatter plot is the second tab, so it has to be brought to the front explicitly.
    TabControl1->setCurrentWidget(scatterPanel);
    resize(640, 460);
}

void TcorrespondForm::buildscattertab()
{
    scatterPanel = new TgraphPanel(this);
    scatterPanel->setObjectName(QStringLiteral("TabItemScatter"));
    auto labelled = [this](const QString &caption, const char *name) {
        scatterPanel->addoption(new QLabel(caption));
        return scatterPanel->addoption(named(new QComboBox, name));
    };
    pc1Combo = labelled(QStringLiteral("X axis:"), "pc1Combo");
    pc2Combo = labelled(QStringLiteral("Y axis:"), "pc2Combo");
    scaleCombo = labelled(QStringLiteral("Biplot scaling:"), "scaleCombo");
    // The items are added before the signal is connected, so selecting the first one here triggers
    // no redraw. Their order matters: rowprincipal takes index 0 as row scaling.
    scaleCombo->addItems({QStringLiteral("Row principal"), QStringLiteral("Column principal")});
    checks = caplot::addplotchecks(scatterPanel, [this] { columnsplot(); });
    // The axes affect only the plot, as the score grids list every axis.
    for (QComboBox *c : {pc1Combo, pc2Combo})
        connect(c, &QComboBox::currentIndexChanged, this, &TcorrespondForm::columnsplot);
    // The scaling changes the scores themselves, so both grids are refilled with the plot.
    connect(scaleCombo, &QComboBox::currentIndexChanged, this, [this] {
        columnsplot();
        fillgrid();
    });
    addtab(scatterPanel, QStringLiteral("Scatter plot"));
}

// The checks run before anything is replaced: a refused or failed run keeps
// the previous selection and results (a first one leaves the window hidden).
void TcorrespondForm::execute()
{
    TmyarrayP taken;
    if (!takearray(taken))
        return;
    // The sizes are read now because taken is given up to data below.
    const int M = taken->numrows, N = taken->numcolumns;
    // An empty refusal means the table is accepted.
    if (const QString refusal = carefusal(*taken); !refusal.isEmpty()) {
        platform::showError(refusal);
        return;
    }
    // The table is replaced while taken can still be changed; from the next line on, task and form
    // share it as const.
    taken->arr = catable(*taken);
    std::shared_ptr<const Tmyarray> data(std::move(taken));
    show();
    task.start([data, M, N] { return cacompute(data->arr, M, N); },
               [this, data](const Caresult &r) {
                   for (const QString &message : r.messages)
                       platform::showError(message);
                   // A failed run hides the window only if there is no earlier result to show and
                   // the failure is not one of zero inertia.
                   if (r.complete)
                       showresult(data, r);
                   else if (!r.zeroinertia && !result_)
                       hide();
               });
}

void TcorrespondForm::showresult(std::shared_ptr<const Tmyarray> data, const Caresult &r)
{
    data_ = std::move(data);
    result_ = std::make_shared<const Caresult>(r);
    fillsummary();
    // The combos are filled before columnsplot, which returns at once while they are empty.
    fillcombos();
    columnsplot();
    fillgrid();
}

void TcorrespondForm::fillsummary()
{
    const Caresult &r = *result_;
    platform::ResultGrid &g = *summaryGrid;
    g.beginupdate();
    // Row 0 holds the heads, so K rows leave room for K - 1 axes: K = 4 fits axes 1 to 3.
    g.setsize(4, r.K);
    const QStringList heads{QStringLiteral("Axis"), QStringLiteral("Eigenvalue"), QStringLiteral("% of total"),
                            QStringLiteral("Cumulative")};
    for (int c = 0; c < 4; ++c)
        g.setcell(c, 0, heads[c]);
    double cumulative = 0;
    for (int k = 1; k <= r.axes(); ++k) {
        // With an inertia of 0.5, eigenvalues 0.2 and 0.15 give 40 and 30 percent, cumulative 70.
        const double percent = 100 * r.eigenvalue(k) / r.inertia;
        cumulative += percent;
        g.setcell(0, k, QString::number(k));
        g.setcell(1, k, numfmt::result(r.eigenvalue(k), 6));
        g.setcell(2, k, numfmt::result(percent, 5));
        g.setcell(3, k, numfmt::result(cumulative, 5));
    }
    g.endupdate();
}

void TcorrespondForm::fillcombos()
{
    // Without the blockers, clearing and refilling would call columnsplot on half-filled combos;
    // showresult draws once afterwards.
    const QSignalBlocker b1(pc1Combo), b2(pc2Combo);
    for (QComboBox *c : {pc1Combo, pc2Combo}) {
        c->clear();
        for (int k = 1; k <= result_->plottable(); ++k)
            c->addItem(ordplot::axisname(k));
        c->setCurrentIndex(0);
    }
    // The Y axis starts at the second axis; with a single one, both combos show axis 1.
    pc2Combo->setCurrentIndex(pc2Combo->count() > 1 ? 1 : 0);
}

bool TcorrespondForm::rowprincipal() const { return scaleCombo->currentIndex() == 0; }

void TcorrespondForm::fillgrid()
{
    if (!result_)
        return;
    const Caresult &r = *result_;
    const bool rows = rowprincipal();
    // Both grids share this layout, names down column 0 and axes across; score supplies the value
    // of item i on axis k.
    auto fill = [&r](platform::ResultGrid &g, const QStringList &names, int count, auto score) {
        g.beginupdate();
        g.setsize(r.K, count + 1);
        g.setcell(0, 0, QString());
        for (int k = 1; k <= r.axes(); ++k)
            g.setcell(k, 0, ordplot::axisname(k));
        for (int i = 1; i <= count; ++i) {
            g.setcell(0, i, names.value(i - 1));
            for (int k = 1; k <= r.axes(); ++k)
                g.setcell(k, i, numfmt::result(score(i, k), 6));
        }
        g.endupdate();
    };
    // Rows get the flag and columns its negation, so exactly one of the two sets is asked for with
    // true.
    fill(*TMSFMXGrid1, data_->rownames, r.M, [&](int i, int k) { return r.rowscore(i, k, rows); });
    fill(*TMSFMXGrid2, data_->colnames, r.N, [&](int j, int k) { return r.colscore(j, k, !rows); });
}

void TcorrespondForm::columnsplot()
{
    if (!result_ || pc1Combo->count() == 0)
        return;
    const Caresult &r = *result_;
    // These two graph settings are made only when beginplot returns true, whereas axes is switched
    // on at every draw.
    if (scatterPanel->beginplot([this] { columnsplot(); })) {
        scatterPanel->graph()->centerAx = true;
        scatterPanel->graph()->frame = false;
    }
    grcontextP grc = scatterPanel->graph();
    grc->axes = true;
    // Combo indexes count from 0 and axes from 1.
    const int a = pc1Combo->currentIndex() + 1, b = pc2Combo->currentIndex() + 1;
    grsetscale(grc);
    const bool rows = rowprincipal();
    TarrayD x(r.M + 1, 0), y(r.M + 1, 0);
    for (int i = 1; i <= r.M; ++i)
        x[i] = r.rowscore(i, a, rows), y[i] = r.rowscore(i, b, rows);
    if (checks.rowsCheck->isChecked())
        caplot::plotrows(grc, x, y, *data_, checks);
    // The groups stand outside the test of rowsCheck, so this call is made even when the row
    // points are switched off.
    caplot::plotrowgroups(grc, x, y, *data_, checks);
    if (checks.columnsCheck->isChecked()) {
        TarrayD cx(r.N + 1, 0), cy(r.N + 1, 0);
        for (int j = 1; j <= r.N; ++j)
            cx[j] = r.colscore(j, a, !rows), cy[j] = r.colscore(j, b, !rows);
        caplot::plotcolumns(grc, cx, cy, data_->colnames, checks);
    }
    // Scaling follows the last plot call, after rows, groups and columns have all been handed to
    // the graph.
    grautoscale(grc, true, true);
    scatterPanel->endplot();
}
