#pragma once
// Point objects from data vectors: a point in the symbol named by a row
// attribute ("Dot", "Plus", ..., "Image 1" to "Image 8"), a scatter of x
// against y in each row's own symbol and colour or in plain dots, and a
// series of dots against their positions. Rows with a missing coordinate are
// skipped; swap (the dialogs' "Flip axes") exchanges x and y.

#include "graph/graphrecord.h"

#include <QString>
#include <QStringList>

// One point of the kind the symbol name selects (compared exactly); a name
// that is no symbol appends nothing.
void addsymbol(grcontextP grc, double x, double y, int layer, const QString &name, TAlphaColor colour);
// The shape kind of one of the sixteen symbol names; Dot for any other name.
otype symbolkindof(const QString &name);
// Row i in symbol names[i - 1] and colour colours[i]. From 1,000 rows on,
// a scatter (here and in plotxydots) is one Points object.
void plotpointsymbols(grcontextP grc, const TarrayD &x, const TarrayD &y, int layer, const QStringList &names,
                      const TarrayCol &colours, bool swap);
// A Dot on layer 2 per row.
void plotxydots(grcontextP grc, const TarrayD &x, const TarrayD &y, TAlphaColor colour, bool swap);
// A Dot on layer 2 per present value, value i at position offset + i - 1.
void plotseriesdots(grcontextP grc, const TarrayD &values, int offset, TAlphaColor colour, bool flip);
