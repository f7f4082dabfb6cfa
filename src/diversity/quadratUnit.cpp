/*
 * Hands quadrattext to the shared table-to-text form and sets the window's name and size.
 */
#include "diversity/quadratUnit.h"

#include "diversity/quadrat.h"

TquadratForm::TquadratForm(QWidget *owner)
    : TtabletextForm(owner, QStringLiteral("quadratrichness.html"), QStringLiteral("Quadrat richness"), quadrattext)
{
    setObjectName(QStringLiteral("quadratForm"));
    resize(430, 312);
}
