/*
 * Takes the selected table, runs multinorm() on it and shows the messages or the result text.
 * execute() and the check box both go through compute(), and the computed flag keeps the box's
 * handler idle until a table has been run.
 */
#include "multivariate/multinormUnit.h"

#include "multivariate/multinorm.h"
#include "multivariate/parametric.h"
#include "multivariate/permutationentry.h"
#include "platform/modal.h"
#include "platform/resultview.h"

#include <QCheckBox>
#include <QSignalBlocker>
#include <QVBoxLayout>

TmultinormForm::TmultinormForm(QWidget *owner) : TtestForm(owner, QStringLiteral("multinorm.html"))
{
    setObjectName(QStringLiteral("multinormForm"));
    setWindowTitle(QStringLiteral("Multivariate normality tests"));
    auto *view = new QWidget;
    auto *column = new QVBoxLayout(view);
    column->setContentsMargins(0, 0, 0, 0);
    TMSFMXHTMLText = new platform::ResultText;
    TMSFMXHTMLText->setObjectName(QStringLiteral("TMSFMXHTMLText"));
    column->addWidget(TMSFMXHTMLText, 1);
    groupCheck = new QCheckBox(QStringLiteral("Within-groups"));
    groupCheck->setObjectName(QStringLiteral("groupCheck"));
    column->addWidget(groupCheck);
    setview(view);
    connect(groupCheck, &QCheckBox::toggled, this, &TmultinormForm::groupCheckChange);
    resize(474, 309);
}

void TmultinormForm::execute()
{
    if (!takeselection(arr, multinormrefusal))
        return;
    computed = false;
    {
        // With a single group the box is cleared and disabled, since centring within it equals
        // centring on the overall means; the blocker keeps that change from reaching the handler.
        const QSignalBlocker quiet(groupCheck);
        if (arr->numgroups1 == 1)
            groupCheck->setChecked(false);
        groupCheck->setEnabled(arr->numgroups1 != 1);
    }
    const bool done = compute();
    // Set even when the tests stopped, so that switching the box can try the other centring.
    computed = true;
    if (done)
        show();
}

bool TmultinormForm::compute()
{
    const MultinormResult r = multinorm(*arr, groupCheck->isChecked());
    // Notes can also come with an error, so they are shown before it.
    for (const QString &note : r.notes)
        platform::showError(note);
    if (!r.error.isEmpty()) {
        platform::showError(r.error);
        return false;
    }
    TMSFMXHTMLText->setmarkup(r.markup);
    return true;
}

// Rows without a group cannot be centred on a group mean: the box goes
// back, and the results shown stay those of the whole data.
void TmultinormForm::groupCheckChange()
{
    if (!computed)
        return;
    if (groupCheck->isChecked()) {
        const QString refused = unknowngrouprefusal(*arr);
        if (!refused.isEmpty()) {
            platform::showError(refused);
            // Blocked so that unchecking does not call this handler again and recompute.
            const QSignalBlocker quiet(groupCheck);
            groupCheck->setChecked(false);
            return;
        }
    }
    compute();
}
