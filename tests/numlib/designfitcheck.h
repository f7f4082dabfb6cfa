#pragma once
// The check that a fit of one of designfitpeer.h's cases is its least
// squares: the fitted values within the rounding a design of the case's
// conditioning keeps ((100 + cond) machine epsilons of the largest |y| or
// of the largest term, coefficient times column, they are summed from) and
// the residual sum within what that rounding of the fitted values moves it
// by.

#include "designfitpeer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <functional>

namespace designfitpeer {

inline void expectleastsquares(const Case &c, const std::function<double(double x)> &fitted, double rss)
{
    SCOPED_TRACE(c.name);
    double largest = c.terms;
    for (const double v : c.y)
        largest = std::max(largest, std::fabs(v));
    const double rounding = (100 + c.cond) * DBL_EPSILON * largest;
    const double n = double(c.x.size());
    for (size_t i = 0; i < c.x.size(); ++i)
        EXPECT_NEAR(fitted(c.x[i]), c.fitted[i], rounding) << "at " << c.x[i];
    EXPECT_NEAR(rss, c.rss, 2 * std::sqrt(n * c.rss) * rounding + n * rounding * rounding);
}

} // namespace designfitpeer
