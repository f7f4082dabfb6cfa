/*
 * Takes the selection, reports a refusal or starts the calculation in the background, and fills
 * the grid when the result is delivered. The indices come from distinctness and the layout from
 * distinctcells; this code only connects them to the window.
 */
#include "diversity/distinctUnit.h"

#include "diversity/distinct.h"
#include "platform/formparts.h"
#include "platform/modal.h"
#include "platform/resultgrid.h"

#include <memory>

TdistinctForm::TdistinctForm(QWidget *owner) : TtestForm(owner, QStringLiteral("distinctness.html"))
{
    setObjectName(QStringLiteral("distinctForm"));
    setWindowTitle(QStringLiteral("Taxonomic distinctness with pooled 95% conf."));
    distinctGrid = named(new platform::ResultGrid, "distinctGrid");
    setview(distinctGrid);
    resize(480, 260);
}

void TdistinctForm::execute()
{
    TmyarrayP taken;
    if (!takearray(taken))
        return;
    if (const QString refusal = distinctrefusal(*taken); !refusal.isEmpty()) {
        platform::showError(refusal);
        return;
    }
    // Shared ownership keeps the selection alive for the background work after execute has
    // returned.
    std::shared_ptr<const Tmyarray> in = std::move(taken);
    // Shown before the replicates run, so that closing it stops them.
    show();
    task.start(
        [in] {
            return distinctness(*in, 1000, &platform::BackgroundTask::progress, &platform::BackgroundTask::cancelled);
        },
        [this, names = in->colnames](DistinctResult r) {
            // A cancelled run may hold only part of the samples, so the grid is left as it was.
            if (r.cancelled)
                return;
            if (!r.error.isEmpty()) {
                platform::showError(r.error);
                return;
            }
            distinctGrid->beginupdate();
            distinctGrid->setcells(distinctcells(r, names));
            distinctGrid->endupdate();
        });
}
