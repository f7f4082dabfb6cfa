#pragma once
// Tables whose spread is small beside their values, for the regressions'
// tests at an offset and in a large unit.

#include "numlib/arrays.h"

#include <gtest/gtest.h>

#include <array>

namespace farfromzero {

// Body measurements of 30 rows, i = 1..30, each to 3 decimals: hgt = 170 +
// 10 sin i, wt = 70 + 8 cos 1.7i, wid = 30 + 3 sin 2.3i and len = 5 + 0.2
// hgt + 0.1 wt + 0.5 wid + 2 sin 3.1i (of the rounded hgt, wt and wid).
// Columns len, wid, hgt, wt.
inline constexpr int bodyrows = 30;
inline constexpr double body[bodyrows][4] = {
    {63.782, 32.237, 178.415, 68.969},
    {60.389, 27.019, 179.093, 62.266},
    {62.701, 31.735, 171.411, 73.024},
    {60.185, 30.669, 162.432, 76.955},
    {57.701, 27.374, 160.411, 65.184},
    {60.791, 32.831, 167.206, 64.286},
    {62.944, 28.854, 176.570, 76.289},
    {62.083, 28.696, 179.894, 74.094},
    {63.263, 32.883, 174.121, 62.657},
    {57.614, 27.461, 164.560, 67.799},
    {60.924, 30.499, 160.000, 77.911},
    {59.922, 31.873, 164.634, 70.163},
    {60.577, 27.005, 174.202, 62.047},
    {63.130, 32.119, 179.906, 71.887},
    {64.302, 30.172, 176.503, 77.467},
    {57.634, 27.652, 167.121, 66.189},
    {61.206, 32.957, 160.386, 63.515},
    {57.889, 28.408, 162.490, 75.482},
    {62.810, 29.164, 171.499, 75.072},
    {62.021, 32.705, 179.129, 63.211},
    {62.490, 27.231, 178.367, 66.677},
    {60.654, 30.985, 169.911, 77.645},
    {61.806, 31.457, 161.538, 71.353},
    {55.245, 27.074, 160.944, 62.007},
    {63.752, 32.443, 168.676, 70.707},
    {61.377, 29.671, 177.626, 77.811},
    {63.441, 27.995, 179.564, 67.280},
    {60.494, 33.000, 172.709, 62.890},
    {61.000, 28.007, 163.364, 74.552},
    {57.549, 29.656, 160.120, 75.937},
};

// The table moved by offset and multiplied by unit in every cell, as
// data[1..30][1..4].
inline TarrayDD bodytable(double offset, double unit)
{
    TarrayDD data(bodyrows + 1, 5);
    for (int i = 1; i <= bodyrows; ++i)
        for (int c = 1; c <= 4; ++c)
            data[i][c] = (body[i - 1][c - 1] + offset) * unit;
    return data;
}

// Times of minimum (heliocentric Julian dates) of two eclipsing stars:
// 2455000.1234 + 0.8453217 E at E = 0..19, and 2455000.5678 + 0.8453217 E at
// E = 6000..6019, each + N(0, 1e-4) to 5 decimals (R 4.2.2, set.seed(117),
// the first series' rnorm(20, 0, 1e-4) before the second's). Residuals of
// 1e-4 days beside values of 2.5e6: small beside the values, not beside
// their spread.
inline constexpr std::array<double, 20> minima = {
    2455000.12346, 2455000.96873, 2455001.81411, 2455002.65906, 2455003.50467,
    2455004.34987, 2455005.19534, 2455006.04063, 2455006.88604, 2455007.73142,
    2455008.57668, 2455009.42180, 2455010.26723, 2455011.11262, 2455011.95790,
    2455012.80316, 2455013.64873, 2455014.49380, 2455015.33909, 2455016.18447,
};
inline constexpr std::array<double, 20> laterminima = {
    2460072.49800, 2460073.34352, 2460074.18866, 2460075.03393, 2460075.87939,
    2460076.72462, 2460077.57012, 2460078.41535, 2460079.26051, 2460080.10586,
    2460080.95116, 2460081.79654, 2460082.64192, 2460083.48705, 2460084.33257,
    2460085.17771, 2460086.02326, 2460086.86852, 2460087.71380, 2460088.55916,
};

// Eclipse minima in heliocentric Julian days: primary and secondary minimum
// (columns 1, 2) at 16 cycle numbers (column 3), each 2456000.12345 (or
// .56172) + 0.8765432 cycle + N(0, 1e-4), rounded to 5 decimals (R 4.2,
// set.seed(7), rnorm). Both lie on their lines but for 1e-14 of their
// spread (1 - R^2 = 4.5e-14), and their residuals are independent.
// Wilks' lambda of cbind(y1, y2) ~ cycle, exact in fractions from these
// decimals (python fractions): 1.111544112999e-14, F 5.847721133136e14 on
// 2 and 13 df. (R's anova gives 1.1203e-14, its determinant of T rounded.)
inline constexpr int eclipserows = 16;
inline constexpr double eclipses[eclipserows][3] = {
    {2456000.12368, 2456000.56163, 0},
    {2456084.27148, 2456084.70984, 96},
    {2456217.50609, 2456217.94443, 248},
    {2456329.70365, 2456330.14206, 376},
    {2456406.83940, 2456407.27785, 464},
    {2456533.06162, 2456533.50006, 608},
    {2456631.23463, 2456631.67295, 720},
    {2456792.51849, 2456792.95663, 904},
    {2456904.71605, 2456905.15443, 1032},
    {2456995.87674, 2456996.31481, 1136},
    {2457122.09878, 2457122.53709, 1280},
    {2457241.30889, 2457241.74695, 1416},
    {2457367.53107, 2457367.96901, 1560},
    {2457458.69137, 2457459.12958, 1664},
    {2457584.91375, 2457585.35174, 1808},
    {2457690.09879, 2457690.53708, 1928}};
inline constexpr double eclipselambda = 1.111544112999e-14, eclipseF = 5.847721133136e14;

// Lines through every point 1e9 from x = 0: x = 1e9 + step i and y = rise i
// + 3, i = 1..10. Exact rational least squares on the stored doubles
// (Python fractions) gives the slopes 2 and 2.000000057798419 and the
// intercepts -1999999997 and -2000000054.798419: storing the tenths moved
// the second line 58 units from 3 - 2e9. Moving each x by half a unit in its
// last place moves these exact fits by up to slopemove and interceptmove (the
// same fractions): a fit's standard errors are of that size, not 0.
struct ExactLine {
    double step, rise, slope, intercept, slopemove, interceptmove;
    void points(TarrayD &x, TarrayD &y) const
    {
        x.assign(11, 0.0);
        y.assign(11, 0.0);
        for (int i = 1; i <= 10; ++i) {
            x[i] = 1e9 + step * i;
            y[i] = rise * i + 3;
        }
    }
    // The fit's line and standard errors against the exact ones.
    template <class Fit> void expectroundingleft(const Fit &f) const
    {
        EXPECT_NEAR(f.slope, slope, slopemove / 100);
        EXPECT_NEAR(f.intercept, intercept, interceptmove / 100);
        EXPECT_GT(f.seSlope, slopemove / 4);
        EXPECT_LT(f.seSlope, slopemove * 4);
        EXPECT_GT(f.seIntercept, interceptmove / 4);
        EXPECT_LT(f.seIntercept, interceptmove * 4);
    }
};
inline constexpr ExactLine exactlines[] = {
    {1, 2, 2, -1999999997, 3.612402713660038e-08, 36.12402733528253},
    {0.1, 0.2, 2.000000057798419, -2000000054.798419, 3.6124030268468427e-07, 361.24030288336644}};

} // namespace farfromzero
