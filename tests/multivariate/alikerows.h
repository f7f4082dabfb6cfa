#pragma once
// Rows that every measure of direction finds alike: one positive variable,
// 2 + z^2 written to one decimal (z standard normal, numpy's
// default_rng(6)). Under Cosine every distance is 1 - xy / (|x| |y|) = 0 (by
// hand); the arithmetic of 1 - r leaves 1.1E-16 or 2.2E-16 of 40 of the 276.

#include <vector>

namespace alikerows {

inline const std::vector<double> values = {3.1, 5.2, 8.5, 2.0, 3.0, 3.8, 2.4, 4.2, 2.1, 2.3, 2.0, 3.2,
                                           2.7, 2.1, 2.3, 3.6, 3.7, 5.2, 2.0, 3.9, 2.8, 2.7, 2.0, 2.1};

inline std::vector<std::vector<double>> rows()
{
    std::vector<std::vector<double>> r;
    for (double v : values)
        r.push_back({v});
    return r;
}

} // namespace alikerows
