/*
 * Sets up the shared curve window for pair distances, with 100 default bins.
 */
#include "spatial/corrlengthUnit.h"

TcorrlengthForm::TcorrlengthForm(QWidget *owner)
    : TcsrcurveForm(owner, {"corrlengthForm", "Correlation length analysis", "corrlength.html",
                            CsrCurveKind::PairDistances, 100, "f(d)", "f(d)"})
{
}
