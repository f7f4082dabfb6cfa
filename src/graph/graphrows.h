#pragma once
// Reading the data vectors that the plotting routines take: rows from 1, the
// number of rows from the first vector, and the other vectors, name lists
// and colour arrays read safely where a caller hands a shorter one (a row
// beyond them counts as missing, unnamed or black).

#include "numlib/arrays.h"

#include <QString>
#include <QStringList>
#include <algorithm>
#include <vector>

namespace graphrows {

// The rows of a 1-based vector: its length minus 1.
template <class V> int rows(const V &v) { return std::max(0, static_cast<int>(v.size()) - 1); }

inline double value(const TarrayD &v, int i) { return i >= 1 && i < static_cast<int>(v.size()) ? v[i] : missingcode; }

// Both coordinates of row i present.
inline bool present(const TarrayD &x, const TarrayD &y, int i)
{
    return !ismissing(value(x, i)) && !ismissing(value(y, i));
}

// Entry i of a 0-based name list, empty beyond it.
inline QString name(const QStringList &names, int i) { return i >= 0 && i < names.size() ? names[i] : QString(); }

inline TAlphaColor colour(const TarrayCol &colours, int i)
{
    return i >= 1 && i < static_cast<int>(colours.size()) ? colours[i] : colors::Black;
}

inline int group(const TarrayI &groups, int i) { return i >= 1 && i < static_cast<int>(groups.size()) ? groups[i] : 0; }

// A point (a, b), or (b, a) when swap is set.
inline void place(double a, double b, bool swap, double &x, double &y)
{
    x = swap ? b : a;
    y = swap ? a : b;
}

// Calls f(i, u, v) for each row i of x with both coordinates present, in
// row order, with (u, v) = (x[i], y[i]) or (y[i], x[i]) when swap is set.
template <class F> void eachpoint(const TarrayD &x, const TarrayD &y, bool swap, F f)
{
    const int n = rows(x);
    for (int i = 1; i <= n; ++i)
        if (present(x, y, i)) {
            double u, v;
            place(x[i], y[i], swap, u, v);
            f(i, u, v);
        }
}

} // namespace graphrows
