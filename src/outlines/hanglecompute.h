#pragma once
// The Hangle Fourier computation of a selection: the entry checks of its
// rows, then every row's coefficients with the starting-point treatment.

#include "numlib/records.h"
#include "outlines/hanglematch.h"

#include <QStringList>

// The starting-point treatments, in the order of the dialog's list.
enum class Hanglestart { None, Second, Third, Fourth, Matchincremental, Matchtree };

// The outlines of a selection: per row its present values and its name.
struct Hanglerows {
    std::vector<std::vector<double>> values;
    QStringList names;
};

// The rows of the selection, or the message that refuses it (too few
// columns, a row with too few or an odd number of values, a point with only
// one of x and y, or fewer than 3 distinct points).
QString takehanglerows(const Tmyarray &a, Hanglerows &rows);

struct Hangleresult {
    std::vector<Hanglecoeffs> coeffs; // per row
    Hanglelog log;
};

// smoothing: the requested passes. Stops early (result incomplete) once
// cancelled returns true.
Hangleresult hanglecompute(const Hanglerows &rows, Hanglestart start, int smoothing,
                           const std::function<bool()> &cancelled = {});
