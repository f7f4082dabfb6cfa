#pragma once
// Outlines for the Hangle tests: points of closed curves as a row's values.

#include "outlines/hanglecompute.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace hangletest {

constexpr double twopi = 2 * std::numbers::pi;

// n points (a cos t, b sin t + c sin 2t) at t = 2 pi (j + start) / n,
// counter-clockwise from the positive x axis for start 0.
inline std::vector<double> ovalrow(int n, double a, double b, double c = 0, double start = 0)
{
    std::vector<double> v;
    for (int j = 0; j < n; ++j) {
        const double t = twopi * (j + start) / n;
        v.push_back(a * std::cos(t));
        v.push_back(b * std::sin(t) + c * std::sin(2 * t));
    }
    return v;
}

// Every point turned by angle, scaled and moved.
inline std::vector<double> moved(std::vector<double> v, double angle, double scale, double dx, double dy)
{
    for (size_t i = 0; i + 1 < v.size(); i += 2) {
        const double x = v[i], y = v[i + 1];
        v[i] = scale * (x * std::cos(angle) - y * std::sin(angle)) + dx;
        v[i + 1] = scale * (x * std::sin(angle) + y * std::cos(angle)) + dy;
    }
    return v;
}

inline Hanglerows rowsof(const std::vector<std::vector<double>> &values)
{
    Hanglerows r;
    r.values = values;
    for (size_t i = 0; i < values.size(); ++i)
        r.names.append(QStringLiteral("r%1").arg(i + 1));
    return r;
}

} // namespace hangletest
