#include "univariate/twowaynorepUnit.h"

#include "platform/modal.h"
#include "platform/resultview.h"
#include "table/selection.h"
#include "univariate/twowaynorep.h"

TtwowaynorepForm::TtwowaynorepForm(QWidget *owner) : TtestForm(owner, QStringLiteral("twowaynorep.html"))
{
    setObjectName(QStringLiteral("twowaynorepForm"));
    setWindowTitle(QStringLiteral("Two-way ANOVA without replication"));
    anova_HTMLText = new platform::ResultText;
    anova_HTMLText->setObjectName(QStringLiteral("anova_HTMLText"));
    setview(anova_HTMLText);
    resize(541, 295);
}

void TtwowaynorepForm::execute()
{
    TmyarrayP arr;
    if (!getarray(arr, false))
        return;
    const TwowayNorep t = twowaynorep(arr->arr, arr->numrows, arr->numcolumns);
    arr.reset();
    if (!t.ok) {
        platform::showError(t.error);
        return;
    }
    anova_HTMLText->setmarkup(t.markup);
    show();
}
