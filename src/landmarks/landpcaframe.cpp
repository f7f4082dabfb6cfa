/*
 * Takes a selection through checking, background computation and display for the landmark PCA
 * dialogs. execute reads a new selection and recompute reuses the stored one; both go through
 * startcompute, whose completion handler commits the data and the result together. showresult then
 * fills the summary, the shared views and the derived dialog's deformations. A derived constructor
 * has to call buildtabs before any of this, since it creates the controls that the other methods
 * read.
 */
#include "landmarks/landpcaframe.h"

#include "analysis/graphpanel.h"
#include "analysis/ordinationplots.h"
#include "landmarks/landpcaviews.h"
#include "platform/formparts.h"
#include "platform/modal.h"
#include "platform/resultgrid.h"
#include "plots/busybar.h"
#include "table/maindata.h"
#include "table/selection.h"

#include <QComboBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace landpcaframe {

QComboBox *itemcombo(const char *name, const QStringList &items)
{
    auto *c = named(new QComboBox, name);
    c->addItems(items);
    return c;
}

} // namespace landpcaframe

using namespace landpcaframe;

Tlandpcaframe::Tlandpcaframe(QWidget *owner, const QString &helpPage, int mincolumns, const QString &sizemessage)
    : TtestForm(owner, helpPage), mincolumns_(mincolumns), sizemessage_(sizemessage)
{
    // Made here and not in buildtabs, because derived constructors pass its combos as arguments to
    // buildtabs.
    views = new Tshapepcaviews(this);
}

void Tlandpcaframe::buildtabs(QWidget *deformations, std::initializer_list<QWidget *> locked)
{
    // Comes first, as it creates the Recompute button that is locked below.
    buildsummarytab();
    addtab(views->scatterPanel, QStringLiteral("Scatter plot"));
    addtab(views->TMSFMXGrid1, QStringLiteral("Scores"));
    addtab(deformations, QStringLiteral("Deformations"));
    addtab(views->TMSFMXGrid2, QStringLiteral("Loadings"));
    addtab(views->screePanel, QStringLiteral("Scree plot"));

    TMSFMXProgressBar1 = addbusybar(Panel1, "TMSFMXProgressBar1", 100);
    task.setprogressbar(TMSFMXProgressBar1);
    task.lock({recomputeButton});
    task.lock(locked);
}

void Tlandpcaframe::buildsummarytab()
{
    QVBoxLayout *column = nullptr;
    addtab(ordplot::summarypage(summaryGrid, column, "TabItemSummary", 170), QStringLiteral("Summary"));
    // Captures column by value, so it has to be defined after summarypage has set the pointer.
    auto labelled = [column](const QString &caption, QWidget *control) {
        ordplot::addlabelled(column, caption, control);
    };
    // The item order must match the values of Pcagroups, because the index is cast straight to
    // that type.
    groupsCombo = itemcombo("groupsCombo", {QStringLiteral("Disregard"), QStringLiteral("Within-group"),
                                            QStringLiteral("Between-group")});
    labelled(QStringLiteral("Groups"), groupsCombo);
    // The order must match Pcamissing in the same way; readoptions casts the index.
    missingCombo = itemcombo("missingCombo", {QStringLiteral("Mean value imputation"), QStringLiteral("Iterative imputation"),
                                              QStringLiteral("Pairwise deletion")});
    labelled(QStringLiteral("Missing values"), missingCombo);
    bootEdit = named(new QLineEdit(QStringLiteral("0")), "bootEdit");
    labelled(QStringLiteral("Bootstrap N:"), bootEdit);
    recomputeButton = named(new QPushButton(QStringLiteral("Recompute")), "recomputeButton");
    column->addWidget(recomputeButton);
    column->addStretch(1);
    connect(recomputeButton, &QPushButton::clicked, this, &Tlandpcaframe::recompute);
}

// A repeated execute whose checks or first computation fail keeps the
// previous selection and results.
void Tlandpcaframe::execute()
{
    // The selection stays in a local until the computation succeeds, so every refusal below leaves
    // data_ as it was.
    TmyarrayP taken;
    if (!takearray(taken))
        return;
    if (taken->numrows < 2 || taken->numcolumns < mincolumns_) {
        platform::showError(sizemessage_);
        return;
    }
    if (taken->numcolumns > 10000) {
        platform::showError(QStringLiteral("PCA handles maximum 10,000 columns"));
        return;
    }
    Pcaoptions o;
    if (!readoptions(o))
        return;
    // Counted before the next line moves the pointer away.
    const int missing = countmissing(*taken);
    startcompute(o, std::move(taken), missing, true);
}

bool Tlandpcaframe::readoptions(Pcaoptions &o) const
{
    if (!Tshapepcaviews::readbootandgroups(bootEdit, groupsCombo, o))
        return false;
    o.missing = Pcamissing(missingCombo->currentIndex());
    return true;
}

void Tlandpcaframe::recompute()
{
    Pcaoptions o;
    // data_ is null until an execute has succeeded, so Recompute does nothing before that. The
    // missing count stored with the data is reused.
    if (data_ && !task.busy() && readoptions(o))
        startcompute(o, data_, nmiss, false);
}

void Tlandpcaframe::startcompute(const Pcaoptions &o, std::shared_ptr<const Tmyarray> data, int missing,
                                 bool fromexecute)
{
    // Both functions hold their own shared pointer to the selection, which keeps it alive for the
    // worker whatever happens to data_ meanwhile.
    task.start(
        [data, missing, o] {
            return landpcacompute(*data, missing, o, &platform::BackgroundTask::progress,
                                  &platform::BackgroundTask::cancelled);
        },
        [this, data, missing, fromexecute](const Landpcaresult &r) {
            // Messages come before the test of complete, since a stopped computation explains
            // itself only through them.
            for (const QString &message : r.messages)
                platform::showError(message);
            // Shows the count that was really used, so the next Recompute does not ask for the
            // refused bootstrap again.
            if (r.bootreset)
                bootEdit->setText(QStringLiteral("0"));
            if (!r.complete)
                return;
            // Only a new selection changes these. The choice for missing values needs at least one
            // missing cell, and grouping needs at least two groups.
            if (fromexecute) {
                data_ = data;
                nmiss = missing;
                missingCombo->setEnabled(nmiss > 0);
                groupsCombo->setEnabled(data_->numgroups1 >= 2);
            }
            // Must follow the commit of data_, which showresult hands to the views along with the
            // result.
            showresult(r);
            if (fromexecute)
                show();
        });
}

void Tlandpcaframe::showresult(const Landpcaresult &r)
{
    // Copies the record into a new shared object instead of changing the old one, so a holder of
    // the earlier result still sees it whole.
    result_ = std::make_shared<const Landpcaresult>(r);
    ordplot::fillsummarygrid(*summaryGrid, r.d, r.numcomp, r.total, r.bootcolumns(), r.boot.eiglo, r.boot.eighi,
                             QStringLiteral("PC"), r.boot.redrawn);
    views->setresult(result_, data_);
    // Runs after result_ is set, because the 2D dialog draws from result() and not from the
    // argument.
    showdeformation(r);
}
