/*
 * Passes the selected table to the compute function given at construction and shows the markup it
 * returns.
 */
#include "association/tabletextform.h"

#include "platform/modal.h"
#include "platform/resultview.h"
#include "table/selection.h"

TtabletextForm::TtabletextForm(QWidget *owner, const QString &helpPage, const QString &caption, Compute compute)
    : TtestForm(owner, helpPage), compute_(compute)
{
    setWindowTitle(caption);
    TMSFMXHTMLText1 = new platform::ResultText;
    TMSFMXHTMLText1->setObjectName(QStringLiteral("TMSFMXHTMLText1"));
    setview(TMSFMXHTMLText1);
}

void TtabletextForm::execute()
{
    TmyarrayP arr;
    if (!getarray(arr, false))
        return;
    const TableText result = compute_(*arr);
    // A non-empty error decides the outcome: the markup is then ignored and the text shown earlier
    // stays.
    if (!result.error.isEmpty()) {
        platform::showError(result.error);
        return;
    }
    TMSFMXHTMLText1->setmarkup(result.markup);
    show();
}
