/*
 * Runs the permutation test on two selected columns and shows its result grid. execute checks the
 * selection, keeps it and calls compute, which hands a copy to the background task; the task's
 * second callback turns the result into cells. The "Unbiased" box calls compute again on the kept
 * selection, so no new selection is needed.
 */
#include "diversity/divcompareUnit.h"

#include "diversity/divcompare.h"
#include "platform/formparts.h"
#include "platform/modal.h"
#include "platform/resultgrid.h"
#include "plots/busybar.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <memory>

namespace divcompareform {

constexpr int Tables = 9999;

} // namespace divcompareform

TdivcompareForm::TdivcompareForm(QWidget *owner) : TtestForm(owner, QStringLiteral("diversityperm.html"))
{
    setObjectName(QStringLiteral("divcompareForm"));
    setWindowTitle(QStringLiteral("Diversity permutation test"));
    divpermGrid = named(new platform::ResultGrid, "divpermGrid");
    divpermGrid->horizontalHeader()->setDefaultSectionSize(100);
    divpermGrid->verticalHeader()->setDefaultSectionSize(20);
    setview(divpermGrid);
    unbiasCheck = named(new QCheckBox(QStringLiteral("Unbiased")), "unbiasCheck");
    static_cast<QHBoxLayout *>(Panel1->layout())->insertWidget(0, unbiasCheck);
    TMSFMXProgressBar1 = addbusybar(Panel1, "TMSFMXProgressBar1", 100);
    task.setprogressbar(TMSFMXProgressBar1);
    task.lock({unbiasCheck});
    connect(unbiasCheck, &QCheckBox::toggled, this, &TdivcompareForm::compute);
    resize(429, 322);
}

void TdivcompareForm::execute()
{
    TmyarrayP taken;
    if (!takearray(taken))
        return;
    if (const QString refusal = divcomparerefusal(*taken); !refusal.isEmpty()) {
        platform::showError(refusal);
        return;
    }
    // Kept only after both checks, so a refused selection leaves the earlier one in place for
    // "Unbiased".
    arr = std::move(taken);
    show();
    compute();
}

void TdivcompareForm::compute()
{
    if (!arr || task.busy())
        return;
    // The worker owns a copy of the selection and the box's state as read here, so a later change
    // of either cannot reach a running test. The names are captured from the same selection, so
    // the headings belong to the figures below them.
    task.start(
        [in = std::make_shared<const Tmyarray>(*arr), unbiased = unbiasCheck->isChecked()] {
            return divcompare(*in, unbiased, divcompareform::Tables, &platform::BackgroundTask::progress,
                              &platform::BackgroundTask::cancelled);
        },
        [this, names = arr->colnames](DivcompareResult r) {
            if (r.cancelled)
                return;
            // The message does not end the callback: the grid is filled from r after an error too.
            if (!r.error.isEmpty())
                platform::showError(r.error);
            divpermGrid->beginupdate();
            divpermGrid->setcells(divcomparecells(r, names));
            divpermGrid->endupdate();
        });
}
