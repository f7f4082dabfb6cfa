/*
 * Supplies the window for the two-way ANOVA without replication: the constructor passes
 * twowaynoreptext to the base form, and that function turns a block into an error text, empty on
 * success, and the markup.
 */
#include "univariate/twowaynorepUnit.h"

#include "univariate/twowaynorep.h"

namespace {

TableText twowaynoreptext(const Tmyarray &arr)
{
    const TwowayNorep t = twowaynorep(arr.arr, arr.numrows, arr.numcolumns);
    return {t.ok ? QString() : t.error, t.markup};
}

} // namespace

TtwowaynorepForm::TtwowaynorepForm(QWidget *owner)
    : TtabletextForm(owner, QStringLiteral("twowaynorep.html"), QStringLiteral("Two-way ANOVA without replication"),
                     twowaynoreptext, "anova_HTMLText")
{
    setObjectName(QStringLiteral("twowaynorepForm"));
    resize(541, 295);
}
