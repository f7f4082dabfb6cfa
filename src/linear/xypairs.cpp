/*
 * Turns a two-column selection into the complete pairs that a curve fit needs, or shows why it
 * can't; results are built in locals and handed over only after the last check.
 */
#include "linear/xypairs.h"

#include "numlib/descriptive.h"
#include "platform/modal.h"
#include "table/selection.h"

#include <algorithm>

bool takexypairs(const Tcolumns &columns, XYPairs &pairs, int minpairs)
{
    if (columns.numcolumns != 2) {
        platform::showError(QStringLiteral("Two columns not selected"));
        return false;
    }
    const Tcolumn &cx = columns.columnlist[0], &cy = columns.columnlist[1];
    if (cx.nall != cy.nall) {
        platform::showError(QStringLiteral("Column counts must be equal"));
        return false;
    }
    XYPairs p;
    // Slot 0 is a placeholder that makes the pairs 1-based, so n is the size less 1.
    p.x.assign(1, 0.0);
    p.y.assign(1, 0.0);
    for (int i = 1; i <= cx.nall; ++i)
        if (!ismissing(cx.vec[i]) && !ismissing(cy.vec[i])) {
            p.x.push_back(cx.vec[i]);
            p.y.push_back(cy.vec[i]);
        }
    p.n = int(p.x.size()) - 1;
    if (p.n < minpairs) {
        platform::showError(QStringLiteral("At least %1 value pairs must be given").arg(minpairs));
        return false;
    }
    // Tested on the complete pairs: x = 2, 2, 2, 5 is refused when the 5 has no y.
    if (stdevvec(p.x) == 0) {
        platform::showError(QStringLiteral("All x values are identical"));
        return false;
    }
    // Skips the placeholder, whose 0 would become the minimum of positive x.
    const auto [lo, hi] = std::minmax_element(p.x.begin() + 1, p.x.end());
    p.minx = *lo;
    p.maxx = *hi;
    pairs = std::move(p);
    return true;
}

bool selectxypairs(TcolumnsP &columns, XYPairs &pairs, int minpairs)
{
    TcolumnsP fresh;
    XYPairs data;
    if (!getcolumns(fresh) || !takexypairs(*fresh, data, minpairs))
        return false;
    columns = std::move(fresh);
    pairs = std::move(data);
    return true;
}
