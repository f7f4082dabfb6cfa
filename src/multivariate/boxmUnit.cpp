/*
 * Passes the selection to boxm on a background task and shows the markup that comes back. execute
 * takes the data and opens the window before compute starts, so the window is already up when a
 * result or an error arrives.
 */
#include "multivariate/boxmUnit.h"

#include "multivariate/boxm.h"
#include "multivariate/permutationentry.h"
#include "platform/modal.h"
#include "platform/resultview.h"

TboxmForm::TboxmForm(QWidget *owner) : TtestForm(owner, QStringLiteral("boxm.html"))
{
    setObjectName(QStringLiteral("boxmForm"));
    setWindowTitle(QStringLiteral("Box's M test for equal var-covar"));
    TMSFMXHTMLText1 = new platform::ResultText;
    TMSFMXHTMLText1->setObjectName(QStringLiteral("TMSFMXHTMLText1"));
    setview(TMSFMXHTMLText1);
    resize(399, 270);
}

void TboxmForm::execute()
{
    // While a task runs, the short circuit keeps takeselection from being called at all.
    if (task.busy() || !takeselection(arr, boxmrefusal))
        return;
    show();
    compute();
}

void TboxmForm::compute()
{
    // boxminput runs here, before the task starts, so the worker computes on its own input and
    // never reads arr.
    task.start([in = boxminput(*arr)] { return boxm(in); },
               [this](BoxmResult r) {
                   if (r.cancelled)
                       return;
                   for (const QString &note : r.notes)
                       platform::showError(note);
                   if (!r.error.isEmpty()) {
                       platform::showError(r.error);
                       // A failed repeat leaves the earlier result on screen.
                       if (!hasresult)
                           close(); // no empty result window stays
                       return;
                   }
                   hasresult = true;
                   TMSFMXHTMLText1->setmarkup(r.markup);
               });
}
