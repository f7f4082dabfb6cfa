#pragma once
// One data series (values from 1, missing values skipped) as display-list
// objects: a line joining the values, a symbol per value, grouped bars, a
// step line, stems with dots, a polyline through x/y pairs and filled areas
// down to zero. Value i stands at offset + i - 1 (the steps cover offset +
// i - 1 to offset + i); flip (the dialogs' "Flip axes") exchanges x and y.

#include "graph/graphrecord.h"

#include <QStringList>

// A Line on layer 1 from each present value to the next present one.
void plotseriesline(grcontextP grc, const TarrayD &values, int offset, TAlphaColor colour, TStrokeDash dash,
                    bool flip);
// A point on layer 2 per present value in symbol names[i - 1].
void plotseriessymbols(grcontextP grc, const TarrayD &values, const QStringList &names, int offset,
                       TAlphaColor colour, bool flip);
// Bar k of m per position, standing on 0: the m bars of a position share a
// width of 0.5 centred on xoffset + i - 1; value i in colours[i].
void plotseriesbars(grcontextP grc, const TarrayD &values, double xoffset, int k, int m, const TarrayCol &colours,
                    bool flip);
// Per present value a tread and a riser to the next value (layer 1).
void plotseriessteps(grcontextP grc, const TarrayD &values, double xoffset, TAlphaColor colour, bool flip);
// Per present value a line from 0 and a dot (layer 1).
void plotseriesstems(grcontextP grc, const TarrayD &values, double xoffset, TAlphaColor colour, bool flip);
// One Polyline through the rows with x and y present (also when none is).
void addpolyline(grcontextP grc, const TarrayD &x, const TarrayD &y, int layer, TAlphaColor colour,
                 TStrokeDash dash, bool swap);
// The area between the curve through the present rows and zero, filled at
// 25 % in colour without an outline; nothing without a present row.
void addpolygon(grcontextP grc, const TarrayD &x, const TarrayD &y, int layer, TAlphaColor colour, bool swap);
// The same for a series against its row numbers.
void addsilhouette(grcontextP grc, const TarrayD &values, int layer, TAlphaColor colour, bool flip);

// A Polygon object with the given corners (from 0), its other fields cleared.
grobject &addpolygonobject(grcontextP grc, std::vector<double> xs, std::vector<double> ys, int layer,
                           TAlphaColor colour);
