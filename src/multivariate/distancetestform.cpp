/*
 * Builds the shared controls of a distance test dialog and guards the start of its runs. A derived
 * dialog first calls optionsview or summarypage, which both create the controls through
 * makecontrols, and then finishcontrols, which connects the Recompute button made there. From then
 * on execute takes a selection into arr and hands over to the dialog's compute.
 */
#include "multivariate/distancetestform.h"

#include "multivariate/permutationentry.h"
#include "platform/resultview.h"
#include "plots/busybar.h"

#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

TdistancetestForm::TdistancetestForm(QWidget *owner, const QString &helpPage, int panelWidth)
    : TtestForm(owner, helpPage, panelWidth)
{
    TMSFMXHTMLText1 = new platform::ResultText;
    TMSFMXHTMLText1->setObjectName(QStringLiteral("TMSFMXHTMLText1"));
    TMSFMXHTMLText1->setmarkup(QStringLiteral("Computing ..."));
}

void TdistancetestForm::makecontrols(const std::function<void(QWidget *)> &add)
{
    const DistanceTestOptions o = distancetestoptions(add);
    corrCombo = o.corrCombo;
    NEdit = o.NEdit;
    recomputeButton = o.recomputeButton;
}

void TdistancetestForm::optionsview()
{
    setview(TMSFMXHTMLText1);
    makecontrols([this](QWidget *w) { addoption(w); });
}

QWidget *TdistancetestForm::summarypage(QWidget *extra)
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("TabItemSummary"));
    auto *row = new QHBoxLayout(page);
    row->addWidget(TMSFMXHTMLText1, 1);
    auto *options = new QVBoxLayout;
    makecontrols([options, extra](QWidget *w) {
        // Matched by object name just before the button itself is added, so extra lands directly
        // above Recompute.
        if (extra && w->objectName() == QLatin1String("recomputeButton"))
            options->addWidget(extra);
        options->addWidget(w);
    });
    options->addStretch(1);
    row->addLayout(options);
    return page;
}

void TdistancetestForm::finishcontrols()
{
    TMSFMXProgressBar1 = addbusybar(Panel1, "TMSFMXProgressBar1", 100);
    task.setprogressbar(TMSFMXProgressBar1);
    task.lock({recomputeButton});
    connect(recomputeButton, &QToolButton::clicked, this, [this] { compute(); });
}

void TdistancetestForm::execute()
{
    // busy is tested first: while a task runs, the short circuit keeps takeselection from
    // replacing arr.
    if (task.busy() || !takeselection(arr, [this](const Tmyarray &a) { return refusal(a); }))
        return;
    show();
    compute();
}

bool TdistancetestForm::beginrun(int &permutations)
{
    if (!arr || task.busy())
        return false;
    if (readpermutations(NEdit, permutations))
        return true;
    // Reached when the permutation count was refused; a busy dialog has returned above, so its
    // text stays.
    endwithoutresult();
    return false;
}

void TdistancetestForm::endwithoutresult()
{
    if (!hasresult)
        TMSFMXHTMLText1->setmarkup(QString()); // no "Computing ..." left behind
}
