/*
 * Runs principal components on outline coefficients in a window. execute keeps an accepted
 * selection and empties the views; recompute reads the options and starts the background task,
 * whose finished result goes through showresult to the grid, the shared views and the deformation
 * plot. data_ and result_ are shared pointers to constant objects, so a running task and the views
 * can hold them while the window moves on to others.
 */
#include "outlines/efapcaUnit.h"

#include "analysis/graphpanel.h"
#include "analysis/ordinationplots.h"
#include "graph/graphUnit.h"
#include "landmarks/landpcaviews.h"
#include "platform/formparts.h"
#include "platform/modal.h"
#include "platform/resultgrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

TefapcaForm::TefapcaForm(QWidget *owner) : TtestForm(owner, QString())
{
    setObjectName(QStringLiteral("efapcaForm"));
    setWindowTitle(QStringLiteral("EFA PCA"));
    views = new Tshapepcaviews(this);
    buildsummarytab();
    addtab(views->scatterPanel, QStringLiteral("Scatter plot"));
    addtab(views->TMSFMXGrid1, QStringLiteral("Scores"), "TabItemScores");
    // The redraw can be requested before a result exists; columnsplot2 then returns at once.
    adddeformationtab(this, "graphsetbutton2", [this] { columnsplot2(); });
    addtab(deformPanel, QStringLiteral("Deformations"));
    addtab(views->TMSFMXGrid2, QStringLiteral("Loadings"), "TabItemLoadings");
    addtab(views->screePanel, QStringLiteral("Scree plot"));
    task.lock({recomputeButton});
    helpButton->hide();
    resize(760, 460);
}

void TefapcaForm::buildsummarytab()
{
    QVBoxLayout *column = nullptr;
    addtab(ordplot::summarypage(summaryGrid, column, "TabItemSummary", 170), QStringLiteral("Summary"));
    addefaoptions(column, modesSpin, rotCheck);
    groupsCombo = named(new QComboBox, "groupsCombo");
    groupsCombo->addItems({QStringLiteral("Disregard"), QStringLiteral("Within-group"), QStringLiteral("Between-group")});
    ordplot::addlabelled(column, QStringLiteral("Groups"), groupsCombo);
    bootEdit = named(new QLineEdit(QStringLiteral("0")), "bootEdit");
    ordplot::addlabelled(column, QStringLiteral("Bootstrap N:"), bootEdit);
    recomputeButton = named(new QPushButton(QStringLiteral("Compute")), "recomputeButton");
    column->addWidget(recomputeButton);
    column->addStretch(1);
    connect(recomputeButton, &QPushButton::clicked, this, &TefapcaForm::recompute);
}

// A selection that passes the checks replaces the kept one and clears its
// results; a refused one leaves an open window as it was.
void TefapcaForm::execute()
{
    TmyarrayP taken;
    if (!takearray(taken) || !acceptoutlines(*taken, 2, 10000))
        return;
    data_ = std::move(taken);
    groupsCombo->setEnabled(data_->numgroups1 >= 2);
    clearresults();
    show();
}

void TefapcaForm::clearresults()
{
    result_.reset();
    views->clear();
    summaryGrid->setsize(0, 0);
    // Blocked so that emptying the combo does not ask for a redraw while results are being
    // cleared.
    const QSignalBlocker blocker(shapeCombo);
    shapeCombo->clear();
    deformPanel->clearplot();
}

void TefapcaForm::recompute()
{
    Pcaoptions o;
    if (!data_ || task.busy() || !Tshapepcaviews::readbootandgroups(bootEdit, groupsCombo, o))
        return;
    const int kmax = modesSpin->value();
    const bool rotinv = rotCheck->isChecked();
    // The worker copies the shared pointer and the option values, so a selection taken meanwhile
    // cannot change or free the data it reads.
    task.start(
        [data = data_, kmax, rotinv, o] {
            return efapcacompute(*data, kmax, rotinv, o, {}, &platform::BackgroundTask::cancelled);
        },
        [this](const Efapcaresult &r) {
            // Messages are shown for failed runs too, but only a complete result replaces the one
            // on display.
            for (const QString &message : r.messages)
                platform::showError(message);
            if (r.pca.bootreset)
                bootEdit->setText(QStringLiteral("0"));
            if (r.complete)
                showresult(std::make_shared<const Efapcaresult>(r));
        });
}

void TefapcaForm::showresult(std::shared_ptr<const Efapcaresult> r)
{
    result_ = std::move(r);
    const Landpcaresult &pca = result_->pca;
    ordplot::fillsummarygrid(*summaryGrid, pca.d, pca.numcomp, pca.total, pca.bootcolumns(), pca.boot.eiglo,
                             pca.boot.eighi, QStringLiteral("PC"), pca.boot.redrawn);
    // This pointer refers to the pca member but shares ownership of the whole result, so the views
    // can keep it alive without a copy.
    views->setresult(std::shared_ptr<const Landpcaresult>(result_, &result_->pca), result_->coefficients);
    {
        // Filling and trimming the combo could redraw whenever the current item changes; blocked,
        // it leaves one redraw to the call below.
        const QSignalBlocker blocker(shapeCombo);
        Tshapepcaviews::fillcomponentcombos(pca, {shapeCombo});
        // With 15 components, entries 11 to 15 are removed, last first.
        while (shapeCombo->count() > deformationcomponents)
            shapeCombo->removeItem(shapeCombo->count() - 1);
    }
    columnsplot2();
}

// The mean outline moved by the score along the chosen component.
void TefapcaForm::columnsplot2()
{
    if (!result_ || shapeCombo->count() == 0)
        return;
    const Efapcaresult &r = *result_;
    const int c = shapeCombo->currentIndex() + 1;
    const bool eigenscale = eigenvalCheck->isChecked();
    const Landpcaresult &pca = r.pca;
    // The coefficient functions refer to locals and serve this call only; the redraw function
    // captures just the window, so it can run later and reads the controls afresh.
    drawdeformation([&pca](int j) { return pca.meanshape[j]; },
                    [&pca, c, eigenscale](int j) { return pca.displacement(j, c, eigenscale); }, r.kmax, r.a0, r.c0,
                    [this] { columnsplot2(); });
}
