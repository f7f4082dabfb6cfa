#include "spatial/mstUnit.h"

// The graph's y axis reads "f(d)" beside the table's "m(d)", as it always has.
TmstForm::TmstForm(QWidget *owner)
    : TcsrcurveForm(owner, {"mstForm", "Minimal Spanning Tree analysis", "minspan.html", CsrCurveKind::SpanningTree,
                            10, "f(d)", "m(d)"})
{
}
