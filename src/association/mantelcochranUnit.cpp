#include "association/mantelcochranUnit.h"

#include "association/twobytwo.h"
#include "platform/modal.h"
#include "platform/resultview.h"
#include "table/selection.h"

TmantelcochranForm::TmantelcochranForm(QWidget *owner) : TtestForm(owner, QStringLiteral("mantelcochran.html"))
{
    setObjectName(QStringLiteral("mantelcochranForm"));
    setWindowTitle(QStringLiteral("Mantel-Cochran-Haenszel test"));
    TMSFMXHTMLText1 = new platform::ResultText;
    TMSFMXHTMLText1->setObjectName(QStringLiteral("TMSFMXHTMLText1"));
    setview(TMSFMXHTMLText1);
    resize(380, 200);
}

void TmantelcochranForm::execute()
{
    TmyarrayP arr;
    if (!getarray(arr, false))
        return;
    MantelHaenszel result;
    const QString refused = mantelhaenszel(*arr, result);
    if (!refused.isEmpty()) {
        platform::showError(refused);
        return;
    }
    TMSFMXHTMLText1->setmarkup(mantelhaenszelmarkup(result));
    show();
}
