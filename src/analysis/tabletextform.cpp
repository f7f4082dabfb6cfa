#include "analysis/tabletextform.h"

#include "platform/modal.h"
#include "platform/resultview.h"
#include "table/selection.h"

TtabletextForm::TtabletextForm(QWidget *owner, const QString &helpPage, const QString &caption, Compute compute,
                               const char *textName)
    : TtestForm(owner, helpPage), compute_(compute)
{
    setWindowTitle(caption);
    resultText = new platform::ResultText;
    resultText->setObjectName(QLatin1String(textName));
    setview(resultText);
}

void TtabletextForm::execute()
{
    TmyarrayP arr;
    if (!getarray(arr, false))
        return;
    const TableText result = compute_(*arr);
    if (!result.error.isEmpty()) {
        platform::showError(result.error);
        return;
    }
    resultText->setmarkup(result.markup);
    show();
}
