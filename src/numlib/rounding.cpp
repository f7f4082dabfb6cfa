#include "numlib/rounding.h"
#include "numlib/descriptive.h"

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>

double movedbyrounding(double x, unsigned pattern)
{
    const uint64_t bits = std::bit_cast<uint64_t>(x) ^ (uint64_t(pattern) * 0xD6E8FEB86659FD93ull);
    const double sign = (bits * 0x9E3779B97F4A7C15ull) >> 63 ? 1.0 : -1.0;
    return x * (1 + 8 * DBL_EPSILON * sign);
}

double valuerounding(double largest) { return 8 * DBL_EPSILON * std::fabs(largest); }

double largestmagnitude(const TarrayD &v)
{
    double largest = 0;
    for (size_t i = 1; i < v.size(); ++i)
        if (!ismissing(v[i]) && std::isfinite(v[i]))
            largest = std::max(largest, std::fabs(v[i]));
    return largest;
}

double movedrounding(double at, const std::function<double(unsigned pattern)> &moved)
{
    if (!std::isfinite(at))
        return 0;
    double rounding = 0;
    for (unsigned pattern = 0; pattern < roundingpatterns; ++pattern) {
        const double change = std::fabs(moved(pattern) - at);
        if (std::isfinite(change))
            rounding = std::max(rounding, change);
    }
    return rounding;
}

TarrayD movedvalues(const TarrayD &data, unsigned pattern)
{
    TarrayD moved = data;
    for (size_t i = 1; i < moved.size(); ++i)
        if (!ismissing(moved[i]))
            moved[i] = movedbyrounding(moved[i], pattern);
    return moved;
}

TarrayDD movedvalues(const TarrayDD &data, unsigned pattern)
{
    TarrayDD moved = data;
    double *v = moved.data();
    for (size_t i = 0; i < size_t(moved.rows()) * size_t(moved.cols()); ++i)
        if (!ismissing(v[i]))
            v[i] = movedbyrounding(v[i], pattern);
    return moved;
}

double statisticrounding(const TarrayD &values, const std::function<double(const TarrayD &)> &statistic)
{
    return movedrounding(statistic(values), [&](unsigned pattern) { return statistic(movedvalues(values, pattern)); });
}

bool equalwithinrounding(double a, double b, double rounding)
{
    // An infinite figure is equal only to itself: within any share of it
    // every finite figure would tie.
    if (!std::isfinite(a) || !std::isfinite(b))
        return a == b;
    return std::fabs(a - b) <= std::max(rounding, tieshare * std::max(std::fabs(a), std::fabs(b)));
}
