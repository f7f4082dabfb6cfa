#include "numlib/rounding.h"
#include "numlib/parallel.h"
#include "numlib/powerscale.h"
#include "platform/backgroundtask.h"

#include <algorithm>
#include <bit>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

double storedrounding(double x)
{
    if (x == 0 || !std::isfinite(x))
        return 0;
    const double a = std::fabs(x);
    return std::nextafter(a, INFINITY) - a;
}

double movedby(double x, double rounding, unsigned pattern)
{
    const uint64_t bits = std::bit_cast<uint64_t>(x) ^ (uint64_t(pattern) * 0xD6E8FEB86659FD93ull);
    const double sign = (bits * 0x9E3779B97F4A7C15ull) >> 63 ? 1.0 : -1.0;
    return x + sign * rounding;
}

TarrayD movedby(const TarrayD &values, const TarrayD &rounding, unsigned pattern)
{
    TarrayD moved = values;
    for (size_t i = 1; i < values.size() && i < rounding.size(); ++i)
        if (!ismissing(values[i]))
            moved[i] = movedby(values[i], rounding[i], pattern);
    return moved;
}

TarrayDD movedby(const TarrayDD &values, const TarrayDD &rounding, unsigned pattern)
{
    TarrayDD moved = values;
    for (int i = 1; i < values.rows() && i < rounding.rows(); ++i)
        for (int j = 1; j < values.cols() && j < rounding.cols(); ++j)
            if (!ismissing(values[i][j]))
                moved[i][j] = movedby(values[i][j], rounding[i][j], pattern);
    return moved;
}

size_t roundedcount(const TarrayD &rounding)
{
    return size_t(std::count_if(rounding.begin() + (rounding.empty() ? 0 : 1), rounding.end(),
                                [](double r) { return r > 0; }));
}

size_t roundedcount(const TarrayDD &rounding)
{
    size_t count = 0;
    for (int i = 1; i < rounding.rows(); ++i)
        for (int j = 1; j < rounding.cols(); ++j)
            count += rounding[i][j] > 0;
    return count;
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

bool roundingcancelled() { return platform::BackgroundTask::cancelled(); }

namespace {

bool present(double x) { return !ismissing(x) && std::isfinite(x); }

// A decimal units * 10^exponent, exact.
struct Decimal {
    __int128 units = 0;
    int exponent = 0;
};

// 10^k for 0 <= k <= 38 in 128 bits.
__int128 tenpower128(int k)
{
    __int128 p = 1;
    while (k-- > 0)
        p *= 10;
    return p;
}

// The shortest decimal that reads back to x, and whether the doubles hold
// it with room to spare: its last place at least four of their spacings at
// x. A text with as many digits as the doubles hold there (a third written
// to 17 digits) was not written as a decimal of its own, and its shortest
// text comes out that coarse only by a chance of a quarter.
// The powers of ten that doubles hold exactly.
constexpr double exacttens[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr int exactten = 22;

// shortestdecimal of a value that is m / 10^k for a whole m below 2^49 and
// k <= 15, found without a text: the fewest places that read back to x.
// There the places are at least eight spacings of the doubles apart, so
// that no other decimal of as many places reads back to x, none of fewer
// does unless found first, and the last place has room to spare. False for
// any other value.
bool placeddecimal(double x, Decimal &d)
{
    constexpr double below = 0x1p49;
    if (!(std::fabs(x) < below))
        return false;
    for (int k = 0; k <= 15; ++k) {
        // x 10^k is within an eighth of m: the nearest whole number is m.
        const double m = std::nearbyint(x * exacttens[k]);
        if (std::fabs(m) >= below)
            return false;
        if (m / exacttens[k] != x) // one rounding: the double nearest m / 10^k
            continue;
        auto units = static_cast<int64_t>(m);
        int exponent = -k;
        while (k == 0 && units != 0 && units % 10 == 0) {
            units /= 10;
            ++exponent;
        }
        d = {units, exponent};
        return true;
    }
    return false;
}

Decimal shortestdecimal(double x, bool &isshort)
{
    Decimal d;
    if (placeddecimal(x, d)) {
        isshort = true;
        return d;
    }
    char text[40];
    const auto [end, error] = std::to_chars(text, text + sizeof text, x, std::chars_format::scientific);
    isshort = false;
    if (error != std::errc())
        return d;
    const char *c = text;
    const bool negative = *c == '-';
    c += negative;
    int digits = 0;
    for (; c < end && *c != 'e'; ++c)
        if (*c >= '0' && *c <= '9') {
            d.units = d.units * 10 + (*c - '0');
            ++digits;
        }
    int power = 0;
    if (c < end) {
        ++c;
        c += *c == '+';
        std::from_chars(c, end, power);
    }
    d.exponent = power - (digits - 1);
    if (negative)
        d.units = -d.units;
    isshort = x == 0 || std::pow(10.0, d.exponent) >= 4 * storedrounding(x);
    return d;
}

// The double nearest a - b, computed exactly; false when their places are
// too far apart for 128 bits.
bool exactdifference(const Decimal &a, const Decimal &b, double &out)
{
    const int exponent = std::min(a.exponent, b.exponent);
    const int ka = a.exponent - exponent, kb = b.exponent - exponent;
    if (ka > 20 || kb > 20)
        return false;
    __int128 units = a.units * tenpower128(ka) - b.units * tenpower128(kb);
    // Units the doubles hold, and a power of ten they hold: one rounding.
    if (units > -(__int128(1) << 53) && units < (__int128(1) << 53) && std::abs(exponent) <= exactten) {
        const auto whole = double(static_cast<int64_t>(units));
        out = exponent < 0 ? whole / exacttens[-exponent] : whole * exacttens[exponent];
        return true;
    }
    char text[64], *p = text + 40;
    const bool negative = units < 0;
    if (negative)
        units = -units;
    do {
        *--p = char('0' + int(units % 10));
        units /= 10;
    } while (units != 0);
    if (negative)
        *--p = '-';
    char *end = text + 40;
    *end++ = 'e';
    end = std::to_chars(end, text + sizeof text, exponent).ptr;
    const auto result = std::from_chars(p, end, out);
    return result.ec == std::errc() && result.ptr == end;
}

// The lower median of the present values of v[1..], when every present
// value has its sign and at least half its size (centring on it then loses
// nothing); 0 otherwise.
double keptcentre(const TarrayD &v)
{
    std::vector<double> values;
    values.reserve(v.size());
    for (size_t i = 1; i < v.size(); ++i)
        if (present(v[i]))
            values.push_back(v[i]);
    if (values.empty())
        return 0;
    const auto middle = values.begin() + std::ptrdiff_t((values.size() - 1) / 2);
    std::nth_element(values.begin(), middle, values.end());
    const double centre = *middle;
    const bool keeps = std::all_of(values.begin(), values.end(), [centre](double x) {
        return (x > 0) == (centre > 0) && x != 0 && std::fabs(x) >= std::fabs(centre) / 2;
    });
    return keeps ? centre : 0;
}

// Whether x's lowest binary digit lies at least two places above the
// doubles' spacing at x: a binary step the doubles hold exactly (64ths
// beside 1e13, 1024ths beside 2^40), as no rounded value would be but by
// chance of a quarter.
bool binaryheld(double x)
{
    if (x == 0 || !std::isfinite(x))
        return true;
    int exponent = 0;
    const double mantissa = std::frexp(std::fabs(x), &exponent);
    const auto bits = uint64_t(std::ldexp(mantissa, DBL_MANT_DIG));
    return std::countr_zero(bits) >= 2;
}

// Whether a - b is exact in doubles (one of them 0, or of one sign within a
// factor 2 of each other).
bool exactsubtraction(double a, double b)
{
    if (a == 0 || b == 0)
        return true;
    return (a > 0) == (b > 0) && std::fabs(b) / 2 <= std::fabs(a) && std::fabs(a) <= 2 * std::fabs(b);
}

// a[i] - second(i) for every i. When every value reads as its own decimal,
// from their decimals; else in doubles, carrying half a unit in the last
// place of each stored value (of the second too unless it is a centre the
// values are read from, whose rounding every reading shares) unless every
// value is a binary step the doubles hold exactly; and the subtraction's own
// rounding where it is not exact.
template <typename Second> Readings differencereadings(const TarrayD &a, Second second, bool centre)
{
    Readings r{TarrayD(a.size(), 0.0), TarrayD(a.size(), 0.0), true};
    std::vector<Decimal> first(a.size()), other(a.size());
    bool binary = true;
    // The last second value's decimal: a centre is the same for every value.
    double lastb = 0;
    bool shortlast = false;
    Decimal lastdecimal = shortestdecimal(lastb, shortlast);
    for (size_t i = 1; i < a.size(); ++i) {
        const double b = second(i);
        if (ismissing(a[i]) || ismissing(b))
            continue;
        bool shorta = false;
        first[i] = shortestdecimal(a[i], shorta);
        if (b != lastb || std::signbit(b) != std::signbit(lastb)) {
            lastb = b;
            lastdecimal = shortestdecimal(b, shortlast);
        }
        other[i] = lastdecimal;
        const bool shortb = shortlast;
        r.exact = r.exact && (shorta || !std::isfinite(a[i])) && (shortb || !std::isfinite(b));
        binary = binary && binaryheld(a[i]) && (centre || binaryheld(b));
    }
    // Decimals first: a few distinct decimals (thirds written to 6 places
    // beside 7.3e8) may all lie on a coarse binary step by chance.
    const bool decimals = r.exact;
    r.exact = r.exact || binary;
    for (size_t i = 1; i < a.size(); ++i) {
        const double b = second(i);
        if (ismissing(a[i]) || ismissing(b)) {
            r.value[i] = missingcode;
            continue;
        }
        double z = a[i] - b;
        const bool decimal = decimals && present(a[i]) && present(b) && exactdifference(first[i], other[i], z);
        r.value[i] = z;
        if (decimal)
            r.rounding[i] = storedrounding(z) / 2;
        else {
            const double own = exactsubtraction(a[i], b) ? 0 : storedrounding(z) / 2;
            const double stored = binary ? 0 : (storedrounding(a[i]) + (centre ? 0 : storedrounding(b))) / 2;
            r.rounding[i] = own + stored;
        }
    }
    return r;
}

} // namespace

Readings readings(const TarrayD &v)
{
    const double centre = keptcentre(v);
    return differencereadings(v, [centre](size_t) { return centre; }, true);
}

TarrayD recordedvalues(const TarrayD &v, bool *exact)
{
    Readings r = readings(v);
    if (exact)
        *exact = r.exact;
    return std::move(r.value);
}

double recordedlocation(const TarrayD &v, double (*location)(const TarrayD &))
{
    return keptcentre(v) + location(recordedvalues(v));
}

TarrayD recordeddifferences(const TarrayD &a, const TarrayD &b, TarrayD *rounding)
{
    Readings r = differencereadings(a, [&b](size_t i) { return i < b.size() ? b[i] : missingcode; }, false);
    if (rounding)
        *rounding = std::move(r.rounding);
    return std::move(r.value);
}

TarrayD recordeddifferences(const TarrayD &a, double b, TarrayD *rounding)
{
    Readings r = differencereadings(a, [b](size_t) { return b; }, false);
    if (rounding)
        *rounding = std::move(r.rounding);
    return std::move(r.value);
}

TarrayDD recordedcolumns(const TarrayDD &data, int rows, int cols, bool *allexact, TarrayDD *rounding)
{
    // Each column on its own, spread over the cores (each writes only its
    // own column): a correlation table reads every column.
    TarrayDD out = data;
    if (rounding)
        *rounding = TarrayDD(rows + 1, cols + 1, 0.0);
    std::vector<char> exact(size_t(cols + 1), 1);
    // A reading costs a few hundred operations (its shortest decimal, read
    // back, and a difference in 128-bit integers).
    parallelpieces(cols, 300.0 * rows * cols, [&](int piece) {
        // On a cancelled task the columns not begun stay as they are: its
        // result is dropped.
        if (platform::BackgroundTask::cancelled())
            return;
        const int j = piece + 1;
        TarrayD column(size_t(rows) + 1, 0.0);
        for (int i = 1; i <= rows; ++i)
            column[size_t(i)] = data[i][j];
        const Readings r = readings(column);
        exact[size_t(j)] = r.exact;
        for (int i = 1; i <= rows; ++i) {
            out[i][j] = r.value[size_t(i)];
            if (rounding)
                (*rounding)[i][j] = r.rounding[size_t(i)];
        }
    });
    if (allexact)
        *allexact = std::all_of(exact.begin(), exact.end(), [](char e) { return e != 0; });
    return out;
}

TarrayDD recordedtable(const TarrayDD &data, int rows, int cols, TarrayDD *rounding)
{
    TarrayD cells(1, 0.0);
    for (int i = 1; i <= rows; ++i)
        for (int j = 1; j <= cols; ++j)
            cells.push_back(data[i][j]);
    const Readings r = readings(cells);
    TarrayDD out = data;
    if (rounding)
        *rounding = TarrayDD(rows + 1, cols + 1, 0.0);
    for (int i = 1; i <= rows; ++i)
        for (int j = 1; j <= cols; ++j) {
            const size_t cell = size_t(i - 1) * size_t(cols) + size_t(j);
            out[i][j] = r.value[cell];
            if (rounding)
                (*rounding)[i][j] = r.rounding[cell];
        }
    return out;
}

std::vector<TarrayD> recordedsamples(const std::vector<TarrayD> &samples, std::vector<TarrayD> *rounding)
{
    const auto count = [](const TarrayD &x) { return x.empty() ? std::ptrdiff_t(0) : std::ptrdiff_t(x.size()) - 1; };
    TarrayD pool(1, 0.0);
    for (const TarrayD &x : samples)
        pool.insert(pool.end(), x.end() - count(x), x.end());
    const Readings r = readings(pool);
    const auto split = [&](const TarrayD &values) {
        std::vector<TarrayD> out;
        auto next = values.begin() + 1;
        for (const TarrayD &x : samples) {
            TarrayD part(x.size(), 0.0);
            std::copy(next, next + count(x), part.end() - count(x));
            next += count(x);
            out.push_back(std::move(part));
        }
        return out;
    };
    if (rounding)
        *rounding = split(r.rounding);
    return split(r.value);
}

bool equalwithinrounding(double a, double b, double rounding)
{
    // An infinite figure is equal only to itself: within any share of it
    // every finite figure would tie.
    if (!std::isfinite(a) || !std::isfinite(b))
        return a == b;
    return std::fabs(a - b) <= rounding + arithmeticshare * std::max(std::fabs(a), std::fabs(b));
}

bool residualswithinrounding(const std::vector<double> &residuals, const std::vector<double> &bounds)
{
    double largest = 0;
    for (double e : residuals)
        largest = std::max(largest, std::fabs(e));
    for (double b : bounds)
        largest = std::max(largest, b);
    const double unit = powerabove(largest);
    double squares = 0, allowed = 0;
    for (double e : residuals)
        squares += (e / unit) * (e / unit);
    for (double b : bounds)
        allowed += (b / unit) * (b / unit);
    return squares <= allowed;
}

double residualarithmetic(double largest, double deviation)
{
    return valuerounding(largest) + arithmeticshare * deviation;
}
