#pragma once
// What the correspondence analysis windows share on their scatter tab: the
// check boxes of rows, columns, labels and the row groups, and the drawing
// of rows (their symbols and black names) and columns (blue dots and names)
// on common axes. A point whose x or y is missingcode is not drawn.

#include "graph/graphrecord.h"
#include "numlib/records.h"

#include <functional>

class QCheckBox;
class TgraphPanel;

namespace caplot {

struct Tplotchecks {
    QCheckBox *rowsCheck = nullptr, *columnsCheck = nullptr, *labelsCheck = nullptr, *grouplabelsCheck = nullptr,
              *convexCheck = nullptr, *ellipseCheck = nullptr;
};

// The six check boxes in the panel's option column ("Plot rows", "Plot
// columns" and "Labels" ticked), each calling replot when toggled.
Tplotchecks addplotchecks(TgraphPanel *panel, const std::function<void()> &replot);

// The rows of data at (x[i], y[i]): symbols on layer 1 and their names in
// black, shown when labels is ticked.
void plotrows(grcontextP grc, const TarrayD &x, const TarrayD &y, const Tmyarray &data, const Tplotchecks &c);
// The first group column's convex hulls, ellipses and labels as ticked.
void plotrowgroups(grcontextP grc, const TarrayD &x, const TarrayD &y, const Tmyarray &data, const Tplotchecks &c);
// The columns at (x[j], y[j]) as blue dots with their names.
void plotcolumns(grcontextP grc, const TarrayD &x, const TarrayD &y, const QStringList &names, const Tplotchecks &c);

} // namespace caplot
