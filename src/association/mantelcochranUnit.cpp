/*
 * Sets up a window that hands mantelhaenszeltext to TtabletextForm as its computation and adds
 * only name and size.
 */
#include "association/mantelcochranUnit.h"

#include "association/twobytwo.h"

TmantelcochranForm::TmantelcochranForm(QWidget *owner)
    : TtabletextForm(owner, QStringLiteral("mantelcochran.html"), QStringLiteral("Mantel-Cochran-Haenszel test"),
                     mantelhaenszeltext)
{
    setObjectName(QStringLiteral("mantelcochranForm"));
    resize(380, 200);
}
