#include "numlib/rounding.h"
#include "numlib/descriptive.h"

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <vector>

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

namespace {

// One unit in the last place of x: the most by which a stored value misses
// the decimal it records (0 for 0).
double storedrounding(double x)
{
    if (x == 0 || !std::isfinite(x))
        return 0;
    const double a = std::fabs(x);
    return std::nextafter(a, INFINITY) - a;
}

// The lower median of the present values of v[1..]: a value the data hold
// in their middle (0 when none is present).
double heldcentre(const TarrayD &v)
{
    std::vector<double> present;
    present.reserve(v.size());
    for (size_t i = 1; i < v.size(); ++i)
        if (!ismissing(v[i]) && std::isfinite(v[i]))
            present.push_back(v[i]);
    if (present.empty())
        return 0;
    const auto middle = present.begin() + std::ptrdiff_t((present.size() - 1) / 2);
    std::nth_element(present.begin(), middle, present.end());
    return *middle;
}

bool gridvalue(double z) { return !ismissing(z) && std::isfinite(z); }

// z on the grid of 10^power, as the double nearest the decimal: powers of
// ten up to 1e22 are exact (ten is their magnitude, 10^|power|), so one
// rounded product or quotient gives it.
double ongrid(double z, int power, double ten)
{
    return power >= 0 ? std::nearbyint(z / ten) * ten : std::nearbyint(z * ten) / ten;
}

// Moves every present value of z[1..] onto the coarsest grid of a power of
// ten on which each lies within its bound[i], as long as that grid's step
// exceeds twice the largest bound; leaves z as it is when none does.
void ontorecordedgrid(TarrayD &z, const TarrayD &bound)
{
    double largest = 0, widest = 0;
    for (size_t i = 1; i < z.size(); ++i)
        if (gridvalue(z[i])) {
            largest = std::max(largest, std::fabs(z[i]));
            widest = std::max(widest, bound[i]);
        }
    if (largest == 0)
        return;
    constexpr int exactpowers = 22;
    for (int power = std::min(int(std::floor(std::log10(largest))), exactpowers); power >= -exactpowers; --power) {
        const double ten = std::pow(10.0, std::abs(power));
        if (!((power >= 0 ? ten : 1 / ten) > 2 * widest))
            return;
        bool fits = true;
        for (size_t i = 1; i < z.size() && fits; ++i)
            fits = !gridvalue(z[i]) || std::fabs(z[i] - ongrid(z[i], power, ten)) <= bound[i];
        if (fits) {
            for (size_t i = 1; i < z.size(); ++i)
                if (gridvalue(z[i]))
                    z[i] = ongrid(z[i], power, ten);
            return;
        }
    }
}

// a[i] - b(i) for the present pairs, on their grid: each stored value and
// the difference itself add a unit in their last place to its bound.
template <typename Second>
TarrayD recordeddifference(const TarrayD &a, Second b)
{
    TarrayD z(a.size(), 0.0), bound(a.size(), 0.0);
    for (size_t i = 1; i < a.size(); ++i) {
        const double second = b(i);
        if (ismissing(a[i]) || ismissing(second)) {
            z[i] = missingcode;
            continue;
        }
        z[i] = a[i] - second;
        bound[i] = storedrounding(a[i]) + storedrounding(second) + storedrounding(z[i]);
    }
    ontorecordedgrid(z, bound);
    return z;
}

} // namespace

TarrayD recordedvalues(const TarrayD &v)
{
    const TarrayD z = recordeddifferences(v, heldcentre(v));
    // Values so far apart that a difference passes the largest double
    // (near -1e308 and 1e308) are taken as they are.
    for (size_t i = 1; i < v.size(); ++i)
        if (std::isfinite(v[i]) && !std::isfinite(z[i]))
            return v;
    return z;
}

TarrayD recordeddifferences(const TarrayD &a, const TarrayD &b)
{
    return recordeddifference(a, [&b](size_t i) { return i < b.size() ? b[i] : missingcode; });
}

TarrayD recordeddifferences(const TarrayD &a, double b)
{
    return recordeddifference(a, [b](size_t) { return b; });
}

TarrayDD recordedcolumns(const TarrayDD &data, int rows, int cols)
{
    TarrayDD out = data;
    TarrayD column(size_t(rows) + 1, 0.0);
    for (int j = 1; j <= cols; ++j) {
        for (int i = 1; i <= rows; ++i)
            column[size_t(i)] = data[i][j];
        const TarrayD recorded = recordedvalues(column);
        for (int i = 1; i <= rows; ++i)
            out[i][j] = recorded[size_t(i)];
    }
    return out;
}

TarrayDD recordedtable(const TarrayDD &data, int rows, int cols)
{
    TarrayD cells(1, 0.0);
    for (int i = 1; i <= rows; ++i)
        for (int j = 1; j <= cols; ++j)
            cells.push_back(data[i][j]);
    cells = recordedvalues(cells);
    TarrayDD out = data;
    for (int i = 1; i <= rows; ++i)
        for (int j = 1; j <= cols; ++j)
            out[i][j] = cells[size_t(i - 1) * size_t(cols) + size_t(j)];
    return out;
}

std::vector<TarrayD> recordedsamples(const std::vector<TarrayD> &samples)
{
    const auto count = [](const TarrayD &x) { return x.empty() ? std::ptrdiff_t(0) : std::ptrdiff_t(x.size()) - 1; };
    TarrayD pool(1, 0.0);
    for (const TarrayD &x : samples)
        pool.insert(pool.end(), x.end() - count(x), x.end());
    pool = recordedvalues(pool);
    std::vector<TarrayD> out;
    auto next = pool.begin() + 1;
    for (const TarrayD &x : samples) {
        TarrayD r(x.size(), 0.0);
        std::copy(next, next + count(x), r.end() - count(x));
        next += count(x);
        out.push_back(std::move(r));
    }
    return out;
}

bool equalwithinrounding(double a, double b, double rounding)
{
    // An infinite figure is equal only to itself: within any share of it
    // every finite figure would tie.
    if (!std::isfinite(a) || !std::isfinite(b))
        return a == b;
    return std::fabs(a - b) <= std::max(rounding, tieshare * std::max(std::fabs(a), std::fabs(b)));
}
