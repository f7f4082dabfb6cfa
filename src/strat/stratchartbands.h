#pragma once
// The panel kinds that show several data columns together: stacked
// percentage bands and spindle (kite) diagrams. Both take the panel's
// levels sorted ascending (depths, 1..n) with the row of each sorted level
// (order[i] is the selection row of depths[i]), and read the panel's columns
// from "Data start" to "Data end" in the selection; a "String" column has
// no values.

#include "numlib/arrays.h"
#include "strat/stratchartdraw.h"

#include <array>

// The band colours, one per column by its position in the panel: gray,
// blue, orange, light green, pink, brown, purple, yellow, red, then again.
extern const std::array<TAlphaColor, 9> stackcolours;

// C[r][i] (r = 1..n, i = 0..k): the percentage of columns 1..i of the
// panel in the total of its columns at sorted level r (C[r][0] = 0). Missing
// values and "String" columns add nothing; a zero total counts as 1, so all
// of that level's percentages are 0. A level mixing positive and negative
// values, whose shares lie outside 0 to 100, has no percentages: all
// missing.
TarrayDD stackpercentages(const Tcolumns &columns, const StratPanel &panel, const TarrayD &order);
// The names of the selection's rows whose values in the panel's columns mix
// positive and negative values: the stacked panel leaves their levels out.
QStringList mixedlevels(const Tcolumns &columns, const StratPanel &panel);
// The names of the selection's rows with a negative value in the panel's
// columns: the spindle panel draws no bar for it.
QStringList negativelevels(const Tcolumns &columns, const StratPanel &panel);

// Each column's band between its cumulative percentage and the one before,
// filled opaque in its colour, over the levels not left out; points outside
// the shown ranges are left out.
void drawstack(ChartOutput &out, const CurvePanel &p, const Tcolumns &columns, const TarrayD &depths,
               const TarrayD &order);

// Each numeric column in a slot as wide as its largest value's share of the
// panel; from each sample to the next one a black bar centred in the slot,
// as wide as the sample's value on the same scale (plus the 20 pixel gaps).
// No bar where a value is missing or not positive, or touches a missing
// level; a "String" column takes no slot.
void drawspindle(ChartOutput &out, const CurvePanel &p, const Tcolumns &columns, const TarrayD &depths,
                 const TarrayD &order);
