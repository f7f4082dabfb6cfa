#pragma once
// Tenths with many ties for the permutation tests, and where they are put:
// as they are, beside 1e9 and 3e9 (where each carries a rounding of 1e-7
// that must not break a tie) and in a unit of 1e-9; the p values are free of
// both.

#include <cmath>
#include <vector>

namespace tiedtenths {

struct Placement {
    double offset, unit;
    double operator()(double v) const { return (offset + v) * unit; }
};
inline constexpr Placement placements[] = {{0, 1}, {1e9, 1}, {3e9, 1}, {0, 1e-9}};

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
