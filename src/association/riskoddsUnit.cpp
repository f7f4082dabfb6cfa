#include "association/riskoddsUnit.h"

#include "association/twobytwo.h"
#include "platform/modal.h"
#include "platform/resultview.h"
#include "table/selection.h"

TriskoddsForm::TriskoddsForm(QWidget *owner) : TtestForm(owner, QStringLiteral("riskodds.html"))
{
    setObjectName(QStringLiteral("riskoddsForm"));
    setWindowTitle(QStringLiteral("Risk/odds"));
    TMSFMXHTMLText1 = new platform::ResultText;
    TMSFMXHTMLText1->setObjectName(QStringLiteral("TMSFMXHTMLText1"));
    setview(TMSFMXHTMLText1);
    resize(380, 420);
}

void TriskoddsForm::execute()
{
    TmyarrayP arr;
    if (!getarray(arr, false))
        return;
    RiskOdds result;
    const QString refused = riskodds(*arr, result);
    if (!refused.isEmpty()) {
        platform::showError(refused);
        return;
    }
    TMSFMXHTMLText1->setmarkup(riskoddsmarkup(result));
    show();
}
