#include "association/intraclassUnit.h"

#include "association/intraclass.h"
#include "platform/modal.h"
#include "platform/resultview.h"
#include "table/selection.h"

TintraclassForm::TintraclassForm(QWidget *owner) : TtestForm(owner, QStringLiteral("intraclass.html"))
{
    setObjectName(QStringLiteral("intraclassForm"));
    setWindowTitle(QStringLiteral("Intraclass correlation"));
    anova_HTMLText = new platform::ResultText;
    anova_HTMLText->setObjectName(QStringLiteral("anova_HTMLText"));
    setview(anova_HTMLText);
    resize(541, 295);
}

void TintraclassForm::execute()
{
    TmyarrayP arr;
    if (!getarray(arr, false))
        return;
    const Intraclass t = intraclass(arr->arr, arr->numrows, arr->numcolumns);
    arr.reset();
    if (!t.ok) {
        platform::showError(t.error);
        return;
    }
    anova_HTMLText->setmarkup(t.markup);
    show();
}
