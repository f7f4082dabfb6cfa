/*
 * Appends to all four lists together, so that their entries stay matched.
 */
#include "spatial/xyzintake.h"

XyzRows completexyzrows(const Tmyarray &selection)
{
    XyzRows r;
    for (int i = 1; i <= selection.numrows; i++) {
        const double *row = &selection.arr[i][0];
        if (ismissing(row[1]) || ismissing(row[2]) || ismissing(row[3]))
            continue;
        r.x.push_back(row[1]);
        r.y.push_back(row[2]);
        r.z.push_back(row[3]);
        r.names.append(selection.rownames.value(i - 1));
    }
    // Element 0 is a placeholder, so the count is one less than the size.
    r.n = int(r.x.size()) - 1;
    return r;
}
