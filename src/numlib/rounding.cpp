#include "numlib/rounding.h"
#include "numlib/descriptive.h"
#include "numlib/parallel.h"
#include "platform/backgroundtask.h"

#include <algorithm>
#include <bit>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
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

// One unit in the last place of x (0 for 0).
double storedrounding(double x)
{
    if (x == 0 || !std::isfinite(x))
        return 0;
    const double a = std::fabs(x);
    return std::nextafter(a, INFINITY) - a;
}

// 10 to the power k as std::pow gives it, from a table where it may be
// asked: the grid search of a column asks for a few hundred.
double tenpower(int k)
{
    constexpr int reach = 340;
    static const std::vector<double> table = [] {
        std::vector<double> t;
        for (int power = -reach; power <= reach; ++power)
            t.push_back(std::pow(10.0, double(power)));
        return t;
    }();
    return std::abs(k) <= reach ? table[size_t(k + reach)] : std::pow(10.0, double(k));
}

// Half a unit in the 15th significant digit of x when x reads back from
// its first 15 significant digits (spreadsheets and text files keep 15, and
// x may have been rounded there when written), -1 when it needs more.
double writtenrounding(double x)
{
    if (x == 0)
        return 0;
    if (!std::isfinite(x))
        return -1;
    char text[40];
    const auto [end, error] = std::to_chars(text, text + sizeof text - 1, x, std::chars_format::scientific, 14);
    double back = 0;
    if (error != std::errc() || std::from_chars(text, end, back).ptr != end || back != x)
        return -1;
    const char *exponent = std::find(text, end, 'e') + 1;
    int power = 0;
    std::from_chars(exponent + (*exponent == '+'), end, power);
    return tenpower(power - 14) / 2;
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

// The small parts of a power of ten tried as steps (a third, a 64th).
constexpr int smallparts[] = {2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 16, 32, 64, 128};

bool gridvalue(double z) { return !ismissing(z) && std::isfinite(z); }

// The multiples of a step that the values z[i] (present where gridvalue)
// lie on, each within bound[i], the steps that put every one of them there
// (from low to high), whether any multiple is not 0, and the largest share
// of its bound by which a value misses the middle of those steps.
struct GridFit {
    // reach[i]: how far the steps still open when value i was read moved its
    // multiple's point (the room a value on no grid had to land on one).
    std::vector<double> multiple, reach;
    double low = 0, high = 0, miss = 0;
    bool spread = false;
    double step() const { return (low + high) / 2; }
};

// Whether the values, taken from the smallest magnitude up, lie on whole
// multiples of a step within slack of guess: each value's multiple is read
// with the middle of the steps that fit the values before it, and narrows
// them to those putting it within its bound.
bool fitsgrid(const TarrayD &z, const TarrayD &bound, const std::vector<size_t> &order, double guess, double slack,
              GridFit &fit)
{
    // The multiples' store is kept from one step tried to the next, and only
    // the values in order are written and read: a table's columns try a few
    // hundred steps each, most of which the first value refuses.
    fit.multiple.resize(z.size());
    fit.reach.resize(z.size());
    fit.miss = 0;
    fit.spread = false;
    fit.low = guess - slack;
    fit.high = guess + slack;
    for (const size_t i : order) {
        const double k = std::nearbyint(z[i] / fit.step());
        fit.multiple[i] = fit.reach[i] = 0;
        if (k == 0) {
            if (std::fabs(z[i]) > bound[i])
                return false;
            continue;
        }
        const double a = (z[i] - bound[i]) / k, b = (z[i] + bound[i]) / k;
        fit.reach[i] = std::fabs(k) * (fit.high - fit.low);
        fit.low = std::max(fit.low, std::min(a, b));
        fit.high = std::min(fit.high, std::max(a, b));
        if (!(fit.low <= fit.high))
            return false;
        fit.multiple[i] = k;
        fit.spread = true;
    }
    // The miss beyond the rounding of the multiple itself, which makes no
    // difference between grids that hold the values alike.
    const double step = fit.step();
    for (const size_t i : order)
        if (bound[i] > 0) {
            const double onstep = fit.multiple[i] * step;
            const double beyond = std::fabs(z[i] - onstep) - 2 * storedrounding(onstep);
            fit.miss = std::max(fit.miss, beyond / bound[i]);
        }
    return true;
}

// The fraction with the least denominator (up to 1e6) in [low, high], 0 <
// low <= high, by the continued fractions of the interval's ends: false
// when it needs a larger one.
bool simplestfraction(double low, double high, double &numerator, double &denominator, int depth = 0)
{
    const double whole = std::floor(low);
    if (low == whole || whole + 1 <= high) {
        numerator = std::ceil(low);
        denominator = 1;
        return true;
    }
    double p = 0, q = 0;
    if (depth > 40 || !simplestfraction(1 / (high - whole), 1 / (low - whole), p, q, depth + 1))
        return false;
    // whole + q / p
    numerator = whole * p + q;
    denominator = p;
    return denominator <= 1e6;
}

// The rounding the values z[i] carry, within bound[i] of what they record:
// shared is the part of every bound that a value they were all taken from
// (a centre) adds alike; whether they were written to 15 digits.
struct Band {
    TarrayD bound;
    double shared = 0;
    bool written = false;
};

// Whether values on no grid would lie on the fitted one by chance less than
// once in a hundred sets, over all steps tried (far less, as simulated):
// each distinct multiple lands within its own rounding of its point,
// anywhere in the reach of the steps still open, with a chance of that room
// over the step; the multiples fitted are not counted (that of a step taken
// from a gap, and a written shared rounding's).
bool beyondchance(const GridFit &fit, const Band &band, const std::vector<size_t> &order, double slack, size_t tried)
{
    std::vector<std::pair<double, double>> multiples; // multiple, chance
    for (const size_t i : order)
        if (fit.multiple[i] != 0)
            multiples.emplace_back(fit.multiple[i],
                                   std::min(1.0, (fit.reach[i] + 2 * (band.bound[i] - band.shared)) / fit.step()));
    std::stable_sort(multiples.begin(), multiples.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    multiples.erase(std::unique(multiples.begin(), multiples.end(),
                                [](const auto &a, const auto &b) { return a.first == b.first; }),
                    multiples.end());
    const size_t fitted = (slack > 0 ? 1 : 0) + (band.written && band.shared > 0 ? 1 : 0);
    if (multiples.size() <= fitted)
        return false;
    std::sort(multiples.begin(), multiples.end(), [](const auto &a, const auto &b) { return a.second < b.second; });
    double chance = double(tried);
    for (size_t k = 0; k + fitted < multiples.size(); ++k)
        chance *= multiples[k].second;
    return chance <= 1e-2;
}

// Whether one step among those fitted and one shift of all values within
// the shared rounding put each within its own of its point: the gap between
// the shifts each value allows, a convex function of the step, is searched
// for its least.
bool sharedshift(const GridFit &fit, const TarrayD &z, const Band &band, const std::vector<size_t> &order)
{
    const auto apart = [&](double step) {
        double low = -band.shared, high = band.shared;
        for (const size_t i : order) {
            const double own = band.bound[i] - band.shared, away = fit.multiple[i] * step - z[i];
            low = std::max(low, away - own);
            high = std::min(high, away + own);
        }
        return low - high;
    };
    double low = fit.low, high = fit.high;
    for (int k = 0; k < 100 && low < high; ++k) {
        const double a = low + (high - low) / 3, b = high - (high - low) / 3;
        if (apart(a) < apart(b))
            high = b;
        else
            low = a;
    }
    return apart((low + high) / 2) <= 0;
}

// Moves every present value of z[1..] onto the grid that holds them best: of
// the grids on which each lies within its bound[i] and whose step exceeds
// four times the largest bound (each value is then within its bound of one
// point and three times that from any other), the one they miss by the least
// share of their bounds, the coarsest of those alike (a grid of half the step
// holds them as well). The grids tried are those of the powers of ten, of
// small parts of them (a third, a 64th) and those whose step divides the
// smallest gap between values told apart into at most gapdivisions parts;
// beside a power of ten that holds the values, the others only if they hold
// them beyond chance (a few tenths beside 1e13 lie on some 123rd as well):
// thirds, multiples of a root, 64ths beside 1e13 (held exactly, and within
// the rounding of hundredths too) are held by no power of ten the doubles
// tell apart. On a grid whose step is a whole multiple of a power of ten the
// values become the doubles nearest the decimals; whole differences stay as
// they are. False, with z as it is, when no grid holds the values.
//
// Bounds of the rounding of values written to 15 digits (written) are as
// wide as the step of many a grid, which every value holds within them: the
// coarsest grid beyond chance is taken, whose step exceeds twice the largest
// bound (one point within it), as the simplest fraction it allows.
bool ontorecordedgrid(TarrayD &z, const Band &band)
{
    const TarrayD &bound = band.bound;
    const bool written = band.written;
    constexpr int exactpowers = 22, gapdivisions = 128;
    constexpr double alike = 1e-3;
    std::vector<size_t> order;
    double largest = 0, widest = 0;
    for (size_t i = 1; i < z.size(); ++i)
        if (gridvalue(z[i])) {
            order.push_back(i);
            largest = std::max(largest, std::fabs(z[i]));
            widest = std::max(widest, bound[i]);
        }
    if (largest == 0)
        return true;
    // Whole differences are exact: a grid finer than their rounding could
    // only move them.
    if (std::all_of(order.begin(), order.end(), [&z](size_t i) { return z[i] == std::nearbyint(z[i]); }))
        return true;
    // The values sorted, and in order of magnitude from the same sort: the
    // negative ones read backwards, merged with the others.
    std::vector<std::pair<double, size_t>> byvalue;
    byvalue.reserve(order.size());
    for (const size_t i : order)
        byvalue.emplace_back(z[i], i);
    std::sort(byvalue.begin(), byvalue.end());
    std::vector<double> sorted;
    sorted.reserve(byvalue.size());
    for (const auto &[value, i] : byvalue)
        sorted.push_back(value);
    order.clear();
    size_t below = size_t(std::lower_bound(sorted.begin(), sorted.end(), 0.0) - sorted.begin()), above = below;
    while (below > 0 || above < sorted.size())
        if (above == sorted.size() || (below > 0 && -sorted[below - 1] <= sorted[above]))
            order.push_back(byvalue[--below].second);
        else
            order.push_back(byvalue[above++].second);
    const double apart = written ? 2 : 4;
    const auto toldapart = [widest, apart](double step) { return step > apart * widest; };

    // Each step tried with the slack of its own rounding: none for a power of
    // ten or a small part of one (a third, a 32nd), that of the gap over its
    // parts for a part of the gap. Values hold too little of their rounding
    // for a step fitted to them to tell beyond chance: a third or a 64th is
    // tried as it is.
    struct Step {
        double guess, slack;
        bool decimal;
    };
    std::vector<Step> steps;
    // Parts of powers above the values count while they are no coarser than
    // the power just above them: a 64th of 1 holds 64ths up to 3/64.
    const int top = std::min(int(std::floor(std::log10(largest))), exactpowers);
    const double coarsest = tenpower(top + 1);
    for (int power = std::min(top + 3, exactpowers); power >= -exactpowers; --power) {
        const double ten = tenpower(std::abs(power)), step = power >= 0 ? ten : 1 / ten;
        if (!toldapart(step))
            break;
        if (power <= top)
            steps.push_back({step, 0, true});
        for (const int parts : smallparts)
            if (toldapart(step / parts) && step / parts <= coarsest)
                steps.push_back({step / parts, 0, false});
    }
    double gap = INFINITY;
    for (size_t i = 1; i < sorted.size(); ++i)
        if (sorted[i] - sorted[i - 1] > 2 * widest)
            gap = std::min(gap, sorted[i] - sorted[i - 1]);
    for (int k = 1; k <= gapdivisions && std::isfinite(gap) && toldapart(gap / k); ++k)
        steps.push_back({gap / k, 2 * widest / k, false});
    std::stable_sort(steps.begin(), steps.end(), [](const Step &a, const Step &b) { return a.guess > b.guess; });

    GridFit best, fit;
    // A step fitted holds the values when, where the centre's rounding is
    // shared, one shift within it leaves each within its own: values apart
    // by more than two of their own roundings from their points' spacing
    // are held by no such shift.
    const auto shifted = [&] { return band.shared == 0 || sharedshift(fit, z, band, order); };
    // Beside a power of ten that holds the values, any other step must hold
    // them beyond chance, as must any step within written rounding.
    const bool decimal = std::any_of(steps.begin(), steps.end(), [&](const Step &step) {
        return step.decimal && fitsgrid(z, bound, order, step.guess, 0, fit) && shifted();
    });
    bool found = false;
    for (const auto &[guess, slack, ten] : steps) {
        if (!fitsgrid(z, bound, order, guess, slack, fit))
            continue;
        if (!written && found && fit.miss >= best.miss - alike)
            continue;
        if ((written || (!ten && decimal)) && !beyondchance(fit, band, order, slack, steps.size()))
            continue;
        if (!shifted())
            continue;
        best = fit;
        found = true;
        if (written)
            break;
    }
    if (!found)
        return false;
    if (!best.spread) { // every value within its rounding of the centre
        for (const size_t i : order)
            z[i] = 0;
        return true;
    }
    const double step = best.step();
    if (!toldapart(step))
        return false;
    // A step that is a simple fraction (a third) as the doubles nearest its
    // multiples, the same for every variable and offset that holds it.
    double numerator = 0, denominator = 0;
    const auto simple = [&] { return best.low > 0 && simplestfraction(best.low, best.high, numerator, denominator); };
    if (written && simple()) {
        for (const size_t i : order)
            z[i] = best.multiple[i] * numerator / denominator;
        return true;
    }
    // A step that is whole units of a power of ten, else of a small part of
    // one (3/64 as 3 of 1/64: beside 1e13 the steps held span a few
    // hundredths of it, and the simplest fraction among them is 2/43), as
    // the doubles nearest its multiples.
    const auto onunits = [&](int parts) {
        for (int power = int(std::floor(std::log10(best.high * parts))); power >= -exactpowers; --power) {
            const double ten = tenpower(std::abs(power)), unit = (power >= 0 ? ten : 1 / ten) / parts;
            if (power > exactpowers)
                continue;
            if (!toldapart(unit))
                break;
            const double units = std::nearbyint(step / unit);
            if (units >= 1 && units * unit >= best.low && units * unit <= best.high) {
                for (const size_t i : order)
                    z[i] = power >= 0 ? best.multiple[i] * units * ten / parts
                                      : best.multiple[i] * units / (ten * parts);
                return true;
            }
        }
        return false;
    };
    if (onunits(1))
        return true;
    if (!written)
        for (const int parts : smallparts)
            if (onunits(parts))
                return true;
    if (!written && simple()) {
        for (const size_t i : order)
            z[i] = best.multiple[i] * numerator / denominator;
        return true;
    }
    for (const size_t i : order)
        z[i] = best.multiple[i] * step;
    return true;
}

// a[i] - b(i) for the present pairs, on their grid: each stored value adds
// half a unit in its last place to its bound (the most by which the nearest
// double misses what was recorded), the difference a unit in its own (its
// rounding, and that of values formed before they were stored).
template <typename Second>
TarrayD recordeddifference(const TarrayD &a, Second b, bool common, bool *ongrid = nullptr)
{
    TarrayD z(a.size(), 0.0);
    Band stored{TarrayD(a.size(), 0.0)}, written{TarrayD(a.size(), 0.0), 0, true};
    double lastsecond = NAN, lastother = -1;
    for (size_t i = 1; i < a.size(); ++i) {
        const double second = b(i);
        if (ismissing(a[i]) || ismissing(second)) {
            z[i] = missingcode;
            continue;
        }
        z[i] = a[i] - second;
        // Once a value needs more than 15 digits the written band is not used;
        // a centre, the same for every value, is read once.
        const double first = written.written ? writtenrounding(a[i]) : -1;
        if (written.written && !(second == lastsecond)) {
            lastsecond = second;
            lastother = writtenrounding(second);
        }
        const double other = written.written ? lastother : -1;
        written.written = written.written && first >= 0 && other >= 0;
        stored.bound[i] = (storedrounding(a[i]) + storedrounding(second)) / 2 + storedrounding(z[i]);
        written.bound[i] = std::max(first + other + storedrounding(z[i]), stored.bound[i]);
        if (common) {
            stored.shared = storedrounding(second) / 2;
            written.shared = std::max(other, stored.shared);
        }
    }
    const bool held = (written.written && ontorecordedgrid(z, written)) || ontorecordedgrid(z, stored);
    if (ongrid)
        *ongrid = held;
    return z;
}

} // namespace

TarrayD recordedvalues(const TarrayD &v, bool *ongrid)
{
    const double centre = heldcentre(v);
    const TarrayD z = recordeddifference(v, [centre](size_t) { return centre; }, true, ongrid);
    // Values so far apart that a difference passes the largest double
    // (near -1e308 and 1e308) are taken as they are.
    for (size_t i = 1; i < v.size(); ++i)
        if (std::isfinite(v[i]) && !std::isfinite(z[i])) {
            if (ongrid)
                *ongrid = false;
            return v;
        }
    return z;
}

double recordedlocation(const TarrayD &v, double (*location)(const TarrayD &))
{
    const TarrayD z = recordedvalues(v);
    // Values too far apart to be recorded about a centre are taken as they are.
    if (z == v)
        return location(v);
    // The grid's origin: the centre, itself a reading, moved by the mean miss
    // of the readings from their recorded values (the centre's rounding, which
    // they all share, and their own, which averages out).
    const double centre = heldcentre(v);
    double miss = 0;
    int present = 0;
    for (size_t i = 1; i < v.size(); ++i)
        if (!ismissing(v[i]) && std::isfinite(v[i])) {
            miss += (v[i] - centre) - z[i];
            ++present;
        }
    return centre + miss / std::max(present, 1) + location(z);
}

TarrayD recordeddifferences(const TarrayD &a, const TarrayD &b)
{
    const auto second = [&b](size_t i) { return i < b.size() ? b[i] : missingcode; };
    // The readings of both sides recorded together first, on one grid about
    // one centre: a grid the readings hold shows in their many multiples
    // (thirds written to one decimal beside 1e13), less in the differences,
    // each carrying the rounding of two readings. The differences of the
    // recorded readings are then put on their grid as they stand.
    if (a.size() <= 1)
        return recordeddifference(a, second, false);
    const size_t n = a.size() - 1;
    TarrayD pool(2 * n + 1, 0.0);
    for (size_t i = 1; i <= n; ++i) {
        pool[i] = a[i];
        pool[n + i] = second(i);
    }
    bool held = false;
    const TarrayD recorded = recordedvalues(pool, &held);
    if (!held)
        return recordeddifference(a, second, false);
    const TarrayD first(recorded.begin(), recorded.begin() + std::ptrdiff_t(n) + 1);
    return recordeddifference(first, [&recorded, n](size_t i) { return recorded[n + i]; }, false);
}

TarrayD recordeddifferences(const TarrayD &a, double b)
{
    return recordeddifference(a, [b](size_t) { return b; }, true);
}

TarrayDD recordedcolumns(const TarrayDD &data, int rows, int cols, bool *ongrid)
{
    // Each column on its own, spread over the cores (each writes only its
    // own column): a column tries a few hundred steps, and a correlation
    // table records every column.
    TarrayDD out = data;
    std::vector<char> held(size_t(cols + 1), 1);
    parallelpieces(cols, 500.0 * rows * cols, [&](int piece) {
        // On a cancelled task the columns not begun stay as they are: its
        // result is dropped, and a wide table would keep it going after a
        // close.
        if (platform::BackgroundTask::cancelled())
            return;
        const int j = piece + 1;
        TarrayD column(size_t(rows) + 1, 0.0);
        for (int i = 1; i <= rows; ++i)
            column[size_t(i)] = data[i][j];
        bool onitsgrid = true;
        const TarrayD recorded = recordedvalues(column, &onitsgrid);
        held[size_t(j)] = onitsgrid;
        for (int i = 1; i <= rows; ++i)
            out[i][j] = recorded[size_t(i)];
    });
    if (ongrid)
        *ongrid = std::all_of(held.begin(), held.end(), [](char h) { return h != 0; });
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
