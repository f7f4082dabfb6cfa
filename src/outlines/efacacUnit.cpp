/*
 * Keeps a checked selection of outlines, computes its allometric components on request and passes
 * the result to the tables and plots. Execute stores the table and empties the views, recompute
 * starts the task, and showresult distributes a complete result. The kept table and result are
 * shared const objects, so the worker and the views can hold them without copying. Without a
 * result, columnsplot2 draws nothing.
 */
#include "outlines/efacacUnit.h"

#include "analysis/graphpanel.h"
#include "analysis/ordinationplots.h"
#include "landmarks/landcacviews.h"
#include "platform/formparts.h"
#include "platform/modal.h"
#include "platform/resultgrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

TefacacForm::TefacacForm(QWidget *owner) : TtestForm(owner, QString())
{
    setObjectName(QStringLiteral("efacacForm"));
    setWindowTitle(QStringLiteral("EFA Common Allometric Component"));
    buildsummarytab();
    // Created before the tabs because its panels and grids become their pages.
    views = new Tcacviews(this);
    addtab(views->scatterPanel, QStringLiteral("Scatter plot"));
    addtab(views->TMSFMXGrid1, QStringLiteral("Scores"));
    adddeformationtab(this, "graphsetButton2", [this] { columnsplot2(); }, Tcacviews::bitmapwidth,
                      Tcacviews::bitmapheight);
    addtab(deformPanel, QStringLiteral("Deformations"));
    addtab(views->TMSFMXGrid2, QStringLiteral("Loadings"));
    addtab(views->screePanel, QStringLiteral("Scree plot"));
    task.lock({recomputeButton});
    helpButton->hide();
    resize(760, 460);
}

void TefacacForm::buildsummarytab()
{
    // Passed by reference to summarypage, which supplies the layout that the options and the
    // button are added to below.
    QVBoxLayout *column = nullptr;
    addtab(ordplot::summarypage(summaryGrid, column, "TabItemSummary", 170), QStringLiteral("Summary"));
    addefaoptions(column, modesSpin, rotCheck);
    recomputeButton = named(new QPushButton(QStringLiteral("Compute")), "recomputeButton");
    column->addWidget(recomputeButton);
    column->addStretch(1);
    connect(recomputeButton, &QPushButton::clicked, this, &TefacacForm::recompute);
}

// A selection that passes the checks replaces the kept one and clears its
// results; a refused one leaves an open window as it was. A single outline
// has no within-group variation to compute with.
void TefacacForm::execute()
{
    TmyarrayP taken;
    // The outline check runs only after a table has been taken. It asks for two rows, and 0 means
    // no upper limit on columns.
    if (!takearray(taken) || !acceptoutlines(*taken, 2, 0))
        return;
    data_ = std::move(taken);
    clearresults();
    show();
}

void TefacacForm::clearresults()
{
    // Dropped first: columnsplot2 returns at once without a result, so a redraw requested while
    // the widgets are being emptied cannot draw the old shape.
    result_.reset();
    views->clear();
    summaryGrid->setsize(0, 0);
    const QSignalBlocker blocker(shapeCombo);
    shapeCombo->clear();
    deformPanel->clearplot();
}

void TefacacForm::recompute()
{
    if (!data_ || task.busy())
        return;
    // The settings are read here and captured by value, so later changes to the controls do not
    // reach a run in progress.
    const int kmax = modesSpin->value();
    const bool rotinv = rotCheck->isChecked();
    task.start([data = data_, kmax, rotinv] { return efacaccompute(*data, kmax, rotinv); },
               [this](const Efacacresult &r) {
                   // Messages are shown for complete and incomplete results alike, but an
                   // incomplete one goes no further and leaves the displayed result in place.
                   for (const QString &message : r.messages)
                       platform::showError(message);
                   if (r.complete)
                       showresult(std::make_shared<const Efacacresult>(r));
               });
}

void TefacacForm::showresult(std::shared_ptr<const Efacacresult> r)
{
    result_ = std::move(r);
    const Landcacresult &cac = result_->cac;
    ordplot::fillsummarygrid(*summaryGrid, cac.d, cac.rsccount(), cac.total, false, {}, {}, QStringLiteral("RSC"));
    // This pointer refers to the cac member but shares ownership of the whole Efacacresult, so the
    // views keep it alive without copying the component tables.
    views->setresult(std::shared_ptr<const Landcacresult>(result_, &result_->cac), result_->coefficients, 0,
                     {shapeCombo});
    // Called after setresult, which is handed shapeCombo, because the drawing needs a current
    // entry in that list.
    columnsplot2();
}

// The mean outline moved by the score along the chosen component.
void TefacacForm::columnsplot2()
{
    if (!result_ || shapeCombo->count() == 0)
        return;
    const Efacacresult &r = *result_;
    const Landcacresult &cac = r.cac;
    const int c = shapeCombo->currentIndex();
    const bool eigenscale = eigenvalCheck->isChecked();
    // The constants a0 and c0 come from the last outline computed, so the deformed shapes share
    // one placement. The redraw callback captures just the window and reads the result and
    // controls again when it runs.
    drawdeformation([&cac](int j) { return cac.meanshape[j]; },
                    [&cac, c, eigenscale](int j) { return cac.displacement(j, c, eigenscale); }, r.kmax, r.a0, r.c0,
                    [this] { columnsplot2(); });
}
