#pragma once
// A running smallest and largest, for ranges of values of any size.

#include "numlib/arrays.h"

#include <algorithm>
#include <limits>

// The smallest and largest of the values added. It starts empty, at
// +-infinity, so no value of any size is taken for the start (the missing
// code is a value like any other to this search: skip it before adding).
struct RunningRange {
    double lo = std::numeric_limits<double>::infinity();
    double hi = -std::numeric_limits<double>::infinity();
    void add(double v)
    {
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    void addpresent(double v)
    {
        if (!ismissing(v))
            add(v);
    }
    bool empty() const { return !(lo <= hi); }
};
