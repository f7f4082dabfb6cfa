#pragma once
// The Plot menu's "XY graph": the selected columns in pairs, x then y, each
// pair a scatter of points with an optional line, silhouette, row labels,
// convex hulls, 95% ellipses, minimum spanning tree and group labels. The
// pairs are grouped by the selection's group column or, with "Group by
// columns", each pair is a group with its own colour, symbol and legend
// entry. "van Krevelen" draws three reference curves behind the data.

#include "plots/plotframe.h"

#include <vector>

// The numbers (from 1) of the column groups of `size` columns (pairs,
// quadruples) whose columns do not all span the same number of rows.
std::vector<int> unequalcolumngroups(const Tcolumns &columns, int size);

// The point symbol of pair k (from 1) when the pairs are grouped by columns.
QString pairsymbol(int k);

// One reference curve of the van Krevelen diagram with its label.
struct VanKrevelenCurve {
    TarrayD x, y;
    QString label;
    double labelx, labely;
    bool labelfirst; // the label is added before the curve
};
// The curves "III", "II" and "I" in the order they are drawn.
std::vector<VanKrevelenCurve> vankrevelencurves();

// What the XY graphs draw over their points.
struct XYoverlays {
    bool labels = false, hulls = false, ellipses = false, mst = false, grouplabels = false;
};
// The overlays of one set of points: row labels (always in the display list,
// shown with labels), hulls and ellipses of the groups (group numbers from
// 1, each group in the colour of its first row), the spanning tree, and the
// labels of the selection's first group column.
void plotxyoverlays(grcontextP grc, const TarrayD &x, const TarrayD &y, const Tcolumns &columns,
                    const XYoverlays &overlays, const TarrayI &groups, int groupcount, const TarrayCol &colours,
                    bool flip);

class TgraphxyForm : public TplotForm {
    Q_OBJECT
public:
    explicit TgraphxyForm(QWidget *owner = nullptr);

    void execute() override;
    void columnsplot() override;

    QLabel *Label1 = nullptr;
    QCheckBox *pointsCheck = nullptr;
    QCheckBox *lineCheck = nullptr;
    QCheckBox *silhouetteCheck = nullptr;
    QCheckBox *logCheck = nullptr;
    QCheckBox *avgCheck = nullptr;
    QCheckBox *ellipseCheck = nullptr;
    QCheckBox *convexCheck = nullptr;
    QCheckBox *mstCheck = nullptr;
    QCheckBox *labelsCheck = nullptr;
    QCheckBox *grouplabelsCheck = nullptr;
    QCheckBox *vankrevelenCheck = nullptr;
    QCheckBox *flipCheck = nullptr;
    QCheckBox *columnCheck = nullptr;

private:
    void plotvankrevelen();
    void plotpair(int k, TAlphaColor colour, bool bycolumns);

    int N2 = 0; // column pairs
};
