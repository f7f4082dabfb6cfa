/*
 * Sets up a table window that is given riskoddstext as its text function.
 */
#include "association/riskoddsUnit.h"

#include "association/twobytwo.h"

TriskoddsForm::TriskoddsForm(QWidget *owner)
    : TtabletextForm(owner, QStringLiteral("riskodds.html"), QStringLiteral("Risk/odds"), riskoddstext)
{
    setObjectName(QStringLiteral("riskoddsForm"));
    resize(380, 420);
}
