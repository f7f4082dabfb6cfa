/*
 * Connects the intraclass computation to a text window by handing the base class a function that
 * returns a refusal and a result text.
 */
#include "association/intraclassUnit.h"

#include "association/intraclass.h"

namespace {

TableText intraclasstext(const Tmyarray &arr)
{
    const Intraclass t = intraclass(arr.arr, arr.numrows, arr.numcolumns);
    // On a refusal the markup is still empty.
    return {t.ok ? QString() : t.error, t.markup};
}

} // namespace

TintraclassForm::TintraclassForm(QWidget *owner)
    : TtabletextForm(owner, QStringLiteral("intraclass.html"), QStringLiteral("Intraclass correlation"), intraclasstext,
                     "anova_HTMLText")
{
    setObjectName(QStringLiteral("intraclassForm"));
    resize(541, 295);
}
