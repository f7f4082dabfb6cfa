/*
 * Takes the selected table, runs the four-axis analysis on it in the background and shows
 * eigenvalues, score grids and a scatter plot. A new table comes in through execute and a changed
 * option through compute; both end in start, which passes the finished result to showresult. The
 * table and its result are replaced together and only after a complete run, so names and scores on
 * display belong to the same analysis. Plot options go straight to columnsplot, which reads the
 * stored pair without recalculating.
 */
#include "ordination/detrendUnit.h"

#include "analysis/graphpanel.h"
#include "graph/graphUnit.h"
#include "ordination/ca.h"
#include "platform/formparts.h"
#include "platform/modal.h"
#include "platform/resultgrid.h"
#include "platform/resultnumber.h"
#include "table/selection.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QSpinBox>
#include <QTabWidget>
#include <cmath>

namespace detrendform {

// A score or eigenvalue, or the text of one that does not exist.
QString shown(double v, int digits, const QString &none) { return std::isnan(v) ? none : numfmt::result(v, digits); }

// Score k of every row of scores as plot coordinates, missingcode where there is none.
TarrayD plotcoordinates(const TarrayDD &scores, int k)
{
    // Element 0 stays unused, as in the score tables, whose rows() is one more than the number of
    // table rows or columns they describe.
    TarrayD v(scores.rows(), 0);
    for (int i = 1; i < scores.rows(); ++i)
        v[i] = std::isnan(scores[i][k]) ? missingcode : scores[i][k];
    return v;
}

} // namespace detrendform

using namespace detrendform;

TdetrendForm::TdetrendForm(QWidget *owner) : TtestForm(owner, QStringLiteral("dca.html"))
{
    setObjectName(QStringLiteral("detrendForm"));
    setWindowTitle(QStringLiteral("Detrended correspondence analysis"));
    buildscattertab();
    TMSFMXGrid1 = named(new platform::ResultGrid, "TMSFMXGrid1");
    addtab(TMSFMXGrid1, QStringLiteral("Row scores"), "TabItemRowScores");
    TMSFMXGrid2 = named(new platform::ResultGrid, "TMSFMXGrid2");
    addtab(TMSFMXGrid2, QStringLiteral("Column scores"), "TabItemColScores");
    // Must follow buildscattertab, which creates both controls.
    task.lock({detrendCheck, MKSpin});
    resize(640, 520);
}

void TdetrendForm::buildscattertab()
{
    scatterPanel = new TgraphPanel(this);
    scatterPanel->setObjectName(QStringLiteral("TabItemScatter"));
    detrendCheck = scatterPanel->addoption(named(new QCheckBox(QStringLiteral("Detrending")), "detrendCheck"));
    detrendCheck->setChecked(true);
    Label1 = scatterPanel->addoption(named(new QLabel(QStringLiteral("Segments")), "Label1"));
    MKSpin = scatterPanel->addoption(named(new QSpinBox, "MKSpin"));
    MKSpin->setRange(2, 99);
    // Values outside 10 to 46 are accepted but clamped by the analysis: 2 runs with 10 segments
    // and 99 with 46.
    MKSpin->setValue(26);
    // Without this, typing 30 would already start a run at the 3.
    MKSpin->setKeyboardTracking(false);
    scatterPanel->addoption(eigenvaluetable());
    axisCheck = scatterPanel->addoption(named(new QCheckBox(QStringLiteral("Axes 2+3")), "axisCheck"));
    checks = caplot::addplotchecks(scatterPanel, [this] { columnsplot(); });
    connect(axisCheck, &QCheckBox::toggled, this, &TdetrendForm::columnsplot);
    // Connected after the initial values are set, so building the tab triggers no run.
    connect(detrendCheck, &QCheckBox::toggled, this, &TdetrendForm::compute);
    connect(MKSpin, &QSpinBox::valueChanged, this, &TdetrendForm::compute);
    addtab(scatterPanel, QStringLiteral("Scatter plot"));
}

QWidget *TdetrendForm::eigenvaluetable()
{
    auto *table = new QWidget;
    auto *grid = new QGridLayout(table);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Axis")), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Eigenvalue")), 0, 1);
    // Pointers to the members, so that the loop can fill them; row 0 holds the headings, which
    // puts axis k on row k.
    QLabel **labels[4] = {&e1Label, &e2Label, &e3Label, &e4Label};
    for (int k = 1; k <= 4; ++k) {
        grid->addWidget(new QLabel(QString::number(k)), k, 0);
        *labels[k - 1] = new QLabel(QStringLiteral("-"));
        (*labels[k - 1])->setObjectName(QStringLiteral("e%1Label").arg(k));
        grid->addWidget(*labels[k - 1], k, 1);
    }
    return table;
}

void TdetrendForm::execute()
{
    TmyarrayP taken;
    if (!takearray(taken))
        return;
    if (taken->numcolumns < 2 || taken->numrows < 4) {
        platform::showError(QStringLiteral("At least 4 rows and 2 columns required"));
        return;
    }
    if (const QString negative = negativecountsrefusal(*taken); !negative.isEmpty()) {
        platform::showError(negative);
        return;
    }
    // Has to precede start, where the table becomes const and is shared by the task and the
    // window.
    taken->arr = catable(*taken);
    show();
    start(std::shared_ptr<const Tmyarray>(std::move(taken)));
}

void TdetrendForm::compute()
{
    // data_ is empty until a run has completed, so option changes before that start nothing.
    if (data_)
        start(data_);
}

void TdetrendForm::start(std::shared_ptr<const Tmyarray> data)
{
    // The options are read here, in the window's thread, and captured by value; the task itself
    // touches no widget.
    const bool detrending = detrendCheck->isChecked();
    MKSpin->setEnabled(detrending);
    Label1->setEnabled(detrending);
    const int segments = MKSpin->value();
    task.start(
        [data, segments, detrending] {
            return dcacompute(data->arr, data->numrows, data->numcolumns, segments, detrending,
                              &platform::BackgroundTask::cancelled);
        },
        [this, data, detrending](const Dcaresult &r) {
            // MKSpin is among the controls locked during a run, so its state is set again from the
            // option this run used.
            MKSpin->setEnabled(detrending);
            for (const QString &message : r.messages)
                platform::showError(message);
            if (!r.complete) {
                // After a failure data_ and result_ both keep their earlier values; with no
                // earlier result there is nothing to show.
                if (!result_)
                    hide();
                return;
            }
            // Set before showresult, because the grids and the plot take their names from data_.
            data_ = data;
            showresult(r);
        });
}

void TdetrendForm::showresult(const Dcaresult &r)
{
    result_ = std::make_shared<const Dcaresult>(r);
    QLabel *labels[4] = {e1Label, e2Label, e3Label, e4Label};
    for (int k = 1; k <= 4; ++k)
        labels[k - 1]->setText(shown(r.eig[k], 4, QStringLiteral("NA")));
    fillgrid();
    columnsplot();
}

void TdetrendForm::fillgrid()
{
    const Dcaresult &r = *result_;
    auto fill = [](platform::ResultGrid &g, const QStringList &names, const TarrayDD &scores) {
        // Scores count from 1 and the names from 0, hence i - 1 below; a row or column without a
        // score keeps its name beside blank cells.
        const int count = scores.rows() - 1;
        g.beginupdate();
        g.setsize(4, count + 1);
        g.setcell(0, 0, QString());
        for (int k = 1; k <= 3; ++k)
            g.setcell(k, 0, QStringLiteral("Axis %1").arg(k));
        for (int i = 1; i <= count; ++i) {
            g.setcell(0, i, names.value(i - 1));
            for (int k = 1; k <= 3; ++k)
                g.setcell(k, i, shown(scores[i][k], 5, QString()));
        }
        g.endupdate();
    };
    fill(*TMSFMXGrid1, data_->rownames, r.rowscores);
    fill(*TMSFMXGrid2, data_->colnames, r.colscores);
}

void TdetrendForm::columnsplot()
{
    if (!result_)
        return;
    const Dcaresult &r = *result_;
    scatterPanel->beginplot([this] { columnsplot(); });
    grcontextP grc = scatterPanel->graph();
    grc->axes = true;
    // Unchecked plots axes 1 and 2, checked 2 and 3; b never exceeds 3, the last axis with scores.
    const int a = axisCheck->isChecked() ? 2 : 1, b = a + 1;
    grc->xlabeltext = QStringLiteral("Axis %1").arg(a);
    grc->ylabeltext = QStringLiteral("Axis %1").arg(b);
    grsetscale(grc);
    if (checks.columnsCheck->isChecked())
        caplot::plotcolumns(grc, plotcoordinates(r.colscores, a), plotcoordinates(r.colscores, b), data_->colnames,
                            checks);
    if (checks.rowsCheck->isChecked()) {
        const TarrayD x = plotcoordinates(r.rowscores, a), y = plotcoordinates(r.rowscores, b);
        caplot::plotrows(grc, x, y, *data_, checks);
        caplot::plotrowgroups(grc, x, y, *data_, checks);
    }
    // Comes after the points are added, since the scale is fitted to them.
    grautoscale(grc, true, true);
    scatterPanel->endplot();
}
