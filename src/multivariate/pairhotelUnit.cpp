/*
 * Passes pairhoteltext to the base dialog as its text source, with page name, caption and size.
 */
#include "multivariate/pairhotelUnit.h"

#include "multivariate/pairhotel.h"

TpairhotelForm::TpairhotelForm(QWidget *owner)
    : TtabletextForm(owner, QStringLiteral("pairhotel.html"), QStringLiteral("Paired Hotelling's test"), pairhoteltext)
{
    setObjectName(QStringLiteral("pairhotelForm"));
    resize(377, 277);
}
