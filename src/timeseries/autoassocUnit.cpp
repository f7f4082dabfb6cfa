/*
 * Runs the autoassociation window for a single column. execute checks the selection, computes the
 * associations and chi-squared p values at once and then calls compute, which starts the
 * background task. The task returns either exact p values or nothing, and its second function
 * merges them with the chi-squared result and publishes it. Plot and table read only the published
 * copy in shown. While the task is busy, neither execute nor compute starts anything new.
 */
#include "timeseries/autoassocUnit.h"

#include "analysis/graphpanel.h"
#include "graph/graphseries.h"
#include "graph/graphviewport.h"
#include "numlib/descriptive.h"
#include "platform/formparts.h"
#include "platform/modal.h"
#include "platform/numberformat.h"
#include "platform/resultgrid.h"
#include "platform/resultnumber.h"
#include "table/selection.h"
#include "timeseries/correlogramparts.h"
#include "timeseries/spectrumparts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QTabWidget>

namespace autoassocform {

constexpr int ExactLimit = 40; // the longest series offered the exact test

} // namespace autoassocform

using namespace autoassocform;

TautoassocForm::TautoassocForm(QWidget *owner) : TtestForm(owner, QStringLiteral("autoassoc.html"))
{
    setObjectName(QStringLiteral("autoassocForm"));
    setWindowTitle(QStringLiteral("Autoassociation"));
    TabItemPlot = named(new TgraphPanel(this, 419, 380), "TabItemPlot");
    auto *expected = new QWidget;
    auto *row = new QHBoxLayout(expected);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new QLabel(QStringLiteral("Expected:")));
    expLabel = named(new QLabel, "expLabel");
    row->addWidget(expLabel, 1);
    TabItemPlot->addoption(expected);
    norepCheck = TabItemPlot->addoption(named(new QCheckBox(QStringLiteral("No repetitions")), "norepCheck"));
    // This box changes the p values themselves and so needs a new computation; the style and p
    // value controls below only redraw.
    connect(norepCheck, &QCheckBox::toggled, this, [this] { compute(); });
    plotCombo = addplotstyle(TabItemPlot, [this] { columnsplot(); });
    confCheck = TabItemPlot->addoption(named(new QCheckBox(QStringLiteral("p values")), "confCheck"));
    connect(confCheck, &QCheckBox::toggled, this, [this] { columnsplot(); });
    addtab(TabItemPlot, QStringLiteral("Plot"));
    addtab(spectrumnumberspage(TMSFMXGrid1), QStringLiteral("Numbers"));
    resize(640, 460);
}

void TautoassocForm::execute()
{
    // The task's second function reads n and chisquared, so a new series must not replace them
    // while it is running.
    if (task.busy())
        return;
    TcolumnsP taken;
    if (!getcolumns(taken))
        return;
    QString refusal;
    // The order matters: the first column is looked at only once it is known that there is exactly
    // one. Equal states are refused because the expected association would be 1 and no p value
    // defined.
    if (taken->columnlist.size() != 1)
        refusal = QStringLiteral("One column must be selected");
    else if (taken->columnlist[0].nall < 4)
        refusal = QStringLiteral("At least four values must be given");
    else if (variancevec(taken->columnlist[0].vec) == 0)
        refusal = QStringLiteral("All states are equal");
    if (!refusal.isEmpty()) {
        platform::showError(refusal);
        return;
    }
    // Members change only after all checks have passed, so a refused selection leaves the earlier
    // series in use.
    columns = std::move(taken);
    series = columns->columnlist[0].vec;
    n = columns->columnlist[0].nall;
    // Lags run from 0 to cn - 1: nine values give cn = 4 and the lags 0 to 3.
    cn = n / 2;
    {
        // Clearing the box would otherwise call compute through its signal, at a point where
        // chisquared still belongs to the previous series.
        const QSignalBlocker quiet(norepCheck);
        if (n > ExactLimit)
            norepCheck->setChecked(false);
        norepCheck->setEnabled(n <= ExactLimit);
    }
    // Needed for the exact test as well, which compares its arrangements with the associations
    // found here.
    chisquared = autoassoc(series, n, cn);
    expLabel->setText(numfmt::gen(chisquared.expected, 4));
    // Shown before the task starts, so the window is already open during a long exact test.
    show();
    compute();
}

// The task works on copies of the series and the observed associations
// and hands back the p values.
void TautoassocForm::compute()
{
    if (!columns || task.busy())
        return;
    // A click during the run would be dropped by the busy test above and leave the box at odds
    // with the p values shown.
    norepCheck->setEnabled(false);
    const bool exact = norepCheck->isChecked();
    TarrayD data = series, observed = chisquared.a;
    const int length = n, lags = cn;
    const AutoassocLimits limit = limits;
    task.start(
        [=]() -> std::optional<ExactAutoassociation> {
            // An empty result means that the chi-squared p values stand.
            if (!exact)
                return std::nullopt;
            return norep_perm(data, length, lags, observed, limit);
        },
        [this](std::optional<ExactAutoassociation> found) {
            // Enabled again only for a series short enough for the exact test.
            norepCheck->setEnabled(n <= ExactLimit);
            // Starts from the chi-squared p values; only an enumeration that ran to its end
            // replaces them.
            Published computed{chisquared.a, chisquared.p};
            if (found && found->timedout) {
                platform::showError(QStringLiteral("Exact test timed out after 60 seconds"));
                // Unchecking without the blocker would start compute a second time. The box now
                // matches the chi-squared values published below.
                const QSignalBlocker quiet(norepCheck);
                norepCheck->setChecked(false);
            } else if (found && !found->cancelled) {
                computed.pvec = found->p;
            }
            publish(std::move(computed));
        });
}

void TautoassocForm::publish(Published computed)
{
    // Both members are set before drawing, because columnsplot returns at once without hasresult
    // and reads its data from shown.
    shown = std::move(computed);
    hasresult = true;
    columnsplot();
    filltable();
}

void TautoassocForm::columnsplot()
{
    // The plot controls can call this before anything has been published.
    if (!hasresult)
        return;
    grcontextP grc = begincorrelogram(TabItemPlot, [this] { columnsplot(); }, QStringLiteral("Lag"),
                                      QStringLiteral("Association"));
    plotcorrelogram(grc, shown.cvec, 0, plotCombo->currentIndex(), 1, 1, {0xFF000000u, 0xFF0000FFu, 0xFF000000u});
    if (confCheck->isChecked())
        plotseriesline(grc, plottable(shown.pvec), 0, 0xFFFF0000u, TStrokeDash::Solid, false);
    grautoscale(grc, false, false);
    TabItemPlot->endplot();
}

void TautoassocForm::filltable()
{
    TMSFMXGrid1->beginupdate();
    TMSFMXGrid1->setsize(0, 0);
    // One heading row and cn lags. Lag k goes to row k + 1, the same index it has in cvec and
    // pvec.
    TMSFMXGrid1->setsize(3, cn + 1);
    TMSFMXGrid1->setcell(0, 0, QStringLiteral("Lag"));
    TMSFMXGrid1->setcell(1, 0, QStringLiteral("Association"));
    TMSFMXGrid1->setcell(2, 0, QStringLiteral("p(no assoc.)"));
    for (int k = 0; k < cn; ++k) {
        TMSFMXGrid1->setcell(0, k + 1, QString::number(k));
        TMSFMXGrid1->setcell(1, k + 1, numfmt::result(shown.cvec[size_t(k) + 1]));
        TMSFMXGrid1->setcell(2, k + 1, numfmt::result(shown.pvec[size_t(k) + 1]));
    }
    TMSFMXGrid1->endupdate();
    for (int c = 0; c < 3; ++c)
        TMSFMXGrid1->setcolwidth(c, 150);
}
