#pragma once
// The x-y intake of the model dialogs that fit a curve to two columns: the
// checks of the selection and the complete pairs in row order.

#include "numlib/records.h"

#include <utility>

struct XYPairs {
    TarrayD x, y;       // the complete pairs, 1..n
    int n = 0;
    double minx = 0, maxx = 0;
};

// Two columns of equal span with at least minpairs complete pairs and some
// spread in x; otherwise the reason is shown ("Two columns not selected",
// "Column counts must be equal", "At least 3 value pairs must be given",
// "All x values are identical") and the result is false.
bool takexypairs(const Tcolumns &columns, XYPairs &pairs, int minpairs = 3);

// The selection from the main window and its pairs (takexypairs); false
// when either was refused (the reason shown), columns and pairs untouched.
bool selectxypairs(TcolumnsP &columns, XYPairs &pairs, int minpairs = 3);

// A dialog's run on a new selection: the selection and its pairs are taken
// (selectxypairs), columns holds the new selection while fit(pairs) runs, and
// a refused fit (false) puts the previous selection back. False when the
// selection or the fit was refused.
template <class Fit> bool fitnewselection(TcolumnsP &columns, Fit fit)
{
    TcolumnsP fresh;
    XYPairs data;
    if (!selectxypairs(fresh, data))
        return false;
    std::swap(columns, fresh);
    if (fit(data))
        return true;
    std::swap(columns, fresh);
    return false;
}
