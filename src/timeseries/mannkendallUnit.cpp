#include "timeseries/mannkendallUnit.h"

#include "platform/resultview.h"
#include "timeseries/seriestests.h"

TmannkendallForm::TmannkendallForm(QWidget *owner)
    : TseriestextForm(owner, "mannkendallForm", QStringLiteral("Mann-Kendall trend test"),
                      QStringLiteral("mannkendall.html"))
{
}

void TmannkendallForm::execute()
{
    TarrayD values;
    if (!takevalues(values, 4, QStringLiteral("At least 4 values required")))
        return;
    TMSFMXHTMLText1->setmarkup(mannkendallmarkup(mannkendall(values, int(values.size()) - 1)));
    show();
}
