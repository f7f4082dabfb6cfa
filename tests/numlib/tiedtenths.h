#pragma once
// Tenths with many ties for the permutation tests, and where they are put:
// as they are, beside 1e9 and 3e9 (where each carries a rounding of 1e-7
// that must not break a tie) and in a unit of 1e-9, and as the same whole
// numbers of thirds or of steps of the square root of 2 (grids that no power
// of ten holds) beside 1e9, 3.3e9, -7.3e8 and 1e13; the p values are free of
// all of them.

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

namespace tiedtenths {

// A value on a grid of step: the whole number k of its steps, as k times
// step, v * 10 for the tenths themselves (step 0).
inline double ongrid(double k, double step) { return step == 0 ? k / 10 : k * step; }

// The double a table reads from the text "offset + units / 10^places"
// written out in full (10000000000002.1 for 1e13, 21, 1), offset whole.
inline double writtendecimal(long long offset, long long units, int places)
{
    long long scale = 1;
    for (int k = 0; k < places; ++k)
        scale *= 10;
    const __int128 total = __int128(offset) * scale + units;
    const unsigned __int128 size = total < 0 ? -total : total;
    char text[64];
    std::snprintf(text, sizeof text, "%s%lld.%0*lld", total < 0 ? "-" : "", (long long)(size / scale), places,
                  (long long)(size % scale));
    return std::strtod(text, nullptr);
}

// x as written to `digits` significant digits and read back: 17 for R's
// format(digits = 17) and Python's repr, 15 for a spreadsheet.
inline double writtento(double x, int digits)
{
    char text[40];
    std::snprintf(text, sizeof text, "%.*g", digits, x);
    return std::strtod(text, nullptr);
}

// x as a spreadsheet or text file writes it, to 15 significant digits.
inline double writtento15digits(double x) { return writtento(x, 15); }

// Four sets of twelve pairs of whole numbers of sevenths from 0 to 21 (of
// 60 sets drawn by std::mt19937(11), four whose tests beside 1e13 moved when
// a step was fitted to them), and k sevenths written to 2 decimals, in
// hundredths (14 for 1, 29 for 2).
inline constexpr int seventhsets[4][2][12] = {
    {{17, 12, 13, 7, 3, 9, 16, 1, 0, 16, 6, 15}, {10, 18, 1, 16, 5, 21, 14, 21, 7, 17, 4, 20}},
    {{12, 8, 20, 6, 20, 5, 9, 21, 13, 20, 11, 5}, {9, 16, 6, 5, 9, 4, 14, 10, 14, 3, 19, 1}},
    {{14, 5, 16, 19, 7, 6, 0, 9, 1, 12, 15, 12}, {20, 7, 4, 2, 6, 11, 15, 11, 14, 3, 1, 9}},
    {{17, 14, 13, 17, 6, 8, 13, 18, 7, 3, 5, 9}, {6, 7, 0, 10, 21, 15, 3, 19, 1, 13, 5, 18}}};
inline long long seventhsinhundredths(int k) { return (200LL * k + 7) / 14; }
// Pair `pair` (0 or 1) of element k of seventhsets[set] beside offset.
inline double writtenseventh(long long offset, int set, int pair, int k)
{
    return writtendecimal(offset, seventhsinhundredths(seventhsets[set][pair][k]), 2);
}

// A table's values (flattened) and their twins, each the same table as a
// user's file could hold it, for checks that a test's p is the same for
// all: whole numbers of units of 10^-places as decimal texts near 0 (the
// first), beside 3.3e9, -7.3e8 and 1e13 (15 digits for tenths, 16 for
// hundredths) and scaled by 0.3048 (the exact decimals); and values 10 +
// k step of a step no power of ten holds, as doubles (the first) and
// written to 17 digits beside 1e9 and -7.3e8, whose doubles hold them to
// 1.2e-7 and mostly read back as 17 digits. (Beside 3.3e9 a double holds a
// value to 4.8e-7 and often reads back as 16 digits: sevenths written to 17
// digits there are read as the 6 decimals of their doubles. Beside 1e13,
// held to 2e-3, figures of such steps the data tell apart lie closer than
// that.)
struct Twin {
    const char *name;
    std::vector<double> values;
};
inline std::vector<Twin> decimaltwins(const std::vector<long long> &units, int places)
{
    std::vector<Twin> twins = {{"as written", {}}, {"+3.3e9", {}}, {"-7.3e8", {}}, {"+1e13", {}}, {"x0.3048", {}}};
    for (const long long m : units) {
        twins[0].values.push_back(writtendecimal(0, m, places));
        twins[1].values.push_back(writtendecimal(3300000000LL, m, places));
        twins[2].values.push_back(writtendecimal(-730000000LL, m, places));
        twins[3].values.push_back(writtendecimal(10000000000000LL, m, places));
        twins[4].values.push_back(writtendecimal(0, m * 3048, places + 4));
    }
    return twins;
}
inline std::vector<Twin> seventeendigittwins(const std::vector<long long> &k, double step)
{
    std::vector<Twin> twins = {{"as stored", {}}, {"+1e9, 17 digits", {}}, {"-7.3e8, 17 digits", {}}};
    for (const long long m : k) {
        const double v = 10 + double(m) * step;
        twins[0].values.push_back(v);
        twins[1].values.push_back(writtento(1e9 + v, 17));
        twins[2].values.push_back(writtento(-7.3e8 + v, 17));
    }
    return twins;
}
// The twins of n whole numbers, most of them multiples of 10 up to 10 top
// and about one in six not (tenths among whole numbers, hundredths among
// tenths), as tenths and as hundredths (decimaltwins), and as twelfths,
// sevenths and tenths of pi (seventeendigittwins).
// units receives the whole numbers.
inline std::vector<std::vector<Twin>> alltwins(std::mt19937 &draw, size_t n, int top, std::vector<long long> &units)
{
    std::uniform_int_distribution<long long> whole(0, top), part(1, 9);
    std::bernoulli_distribution off(1.0 / 6);
    units.assign(n, 0);
    for (long long &m : units)
        m = 10 * whole(draw) + (off(draw) ? part(draw) : 0);
    return {decimaltwins(units, 1), decimaltwins(units, 2), seventeendigittwins(units, 1.0 / 12),
            seventeendigittwins(units, 1.0 / 7), seventeendigittwins(units, M_PI / 10)};
}

struct Placement {
    double offset, unit, step = 0;
    bool written = false; // to 15 significant digits
    double operator()(double v) const
    {
        const double x = (offset + ongrid(std::nearbyint(v * 10), step)) * unit;
        return written ? writtento15digits(x) : x;
    }
};
inline constexpr double third = 1.0 / 3, root2 = 1.4142135623730951;
inline constexpr Placement placements[] = {{0, 1},         {1e9, 1},           {3e9, 1},          {0, 1e-9},
                                           {1e9, 1, third}, {1e13, 1, third},   {3.3e9, 1, root2}, {-7.3e8, 1, root2},
                                           {1e13, 1, root2}};
// Thirds and steps of the root of 2 written to 15 digits (1000000000.33333,
// -729999999.666667), near 0 and beside offsets where that rounding is 5e-6
// to 5e-7, so that sums of them split as decimals.
inline constexpr Placement writtenplacements[] = {{0, 1, third, true},      {1e9, 1, third, true},
                                                  {3.3e9, 1, third, true},  {-7.3e8, 1, third, true},
                                                  {1e9, 1, root2, true}};

// x against y: 616 of the 720 orders of y have a cross product about the
// means at least as large as the observed one, 120 of them equal to it
// (enumeration over exact fractions, Python itertools).
inline constexpr double crossx[] = {0.1, 0.2, 0.3, 0.4, 0.5, 0.6}, crossy[] = {0.3, 0.1, 0.3, 0.2, 0.4, 0.2};
inline constexpr double crossexactp = 616.0 / 720;

// rows with offset added to every value.
inline std::vector<std::vector<double>> shifted(std::vector<std::vector<double>> rows, double offset)
{
    for (std::vector<double> &row : rows)
        for (double &v : row)
            v += offset;
    return rows;
}

// Four standard errors of a Monte Carlo p of rounds about p.
inline double montecarloband(double p, int rounds) { return 4 * std::sqrt(p * (1 - p) / rounds); }

} // namespace tiedtenths
