/*
 * Sets up a text dialog around quadratcounttext() and hands its base class quadratcountrefusal()
 * for the background run.
 */
#include "spatial/quadratcountUnit.h"

#include "spatial/quadratcount.h"

TquadratcountForm::TquadratcountForm(QWidget *owner)
    : TtabletextForm(owner, QStringLiteral("quadracount.html"), QStringLiteral("Quadrat counts"), quadratcounttext,
                     "quadcount_HTMLText")
{
    setObjectName(QStringLiteral("quadratcountForm"));
    computeinbackground(quadratcountrefusal);
}
