/*
 * Finds the largest magnitude in a 1-based vector or matrix and turns it into a power of two for
 * rescaling.
 */
#include "numlib/powerscale.h"

#include <algorithm>
#include <cmath>
#include <limits>

double powerabove(double largest)
{
    if (!(largest > 0) || !std::isfinite(largest))
        return 1;
    // frexp splits off a fraction in [0.5, 1), so 5 has exponent 3 and yields 8, and an exact 4
    // also yields 8.
    int exponent = 0;
    std::frexp(largest, &exponent);
    // 2^1024 is beyond the doubles: values above 2^1023 keep magnitudes below 2.
    return std::ldexp(1.0, std::min(exponent, std::numeric_limits<double>::max_exponent - 1));
}

double powerscale(const TarrayD &v, int n)
{
    double largest = 0;
    for (int i = 1; i <= n; ++i)
        largest = std::max(largest, std::fabs(v[i]));
    return powerabove(largest);
}

double powerscale(const TarrayDD &a, int rows, int cols)
{
    double largest = 0;
    for (int i = 1; i <= rows; ++i)
        for (int j = 1; j <= cols; ++j)
            largest = std::max(largest, std::fabs(a[i][j]));
    return powerabove(largest);
}
