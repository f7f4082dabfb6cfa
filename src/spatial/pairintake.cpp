/*
 * Turns a two-column selection into arrays of complete pairs, counting them first so that the
 * arrays are sized once; pairs is written only after the checks have passed.
 */
#include "spatial/pairintake.h"

bool takecolumnpairs(const Tcolumns &columns, ColumnPairs &pairs, QString &message)
{
    if (columns.columnlist.size() != 2) {
        message = QStringLiteral("Two columns must be selected");
        return false;
    }
    const Tcolumn &a = columns.columnlist[0], &b = columns.columnlist[1];
    if (a.nall != b.nall) {
        message = QStringLiteral("Equal number of values in the two columns required");
        return false;
    }
    int n = 0;
    for (int i = 1; i <= a.nall; ++i)
        n += ismissing(a.vec[i]) || ismissing(b.vec[i]) ? 0 : 1;
    if (n <= 1) {
        message = QStringLiteral("More than one value pair must be given");
        return false;
    }
    pairs.n = n;
    pairs.x = TarrayD(n + 1);
    pairs.y = TarrayD(n + 1);
    pairs.rows = TarrayI(n + 1);
    int k = 0;
    for (int i = 1; i <= a.nall; ++i)
        if (!ismissing(a.vec[i]) && !ismissing(b.vec[i])) {
            ++k;
            pairs.x[k] = a.vec[i];
            pairs.y[k] = b.vec[i];
            // Keeps the link to the source row across gaps: with row 2 of 4 incomplete, rows holds
            // 1, 3, 4.
            pairs.rows[k] = i;
        }
    return true;
}
