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
#include <vector>

namespace tiedtenths {

// A value on a grid of step: the whole number k of its steps, as k times
// step, v * 10 for the tenths themselves (step 0).
inline double ongrid(double k, double step) { return step == 0 ? k / 10 : k * step; }

// x as a spreadsheet or text file writes it, to 15 significant digits.
inline double writtento15digits(double x)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.15g", x);
    return std::strtod(text, nullptr);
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
