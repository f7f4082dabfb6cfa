// The thin-plate spline against an independent solve of its bordered system.
#include "graph/tpsspline.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <vector>

namespace tpsspline_test {

namespace {

struct Configuration {
    std::vector<double> from, to; // x1 y1 x2 y2 ...
    // numpy.linalg.solve of [[K, P], [P', 0]] [W; a] = [To; 0] with
    // K_ij = r_ij^2 ln r_ij and P = [1 x y]: rows 1..k the weights, then the
    // constant, x and y coefficients (columns: x and y image).
    std::vector<std::pair<double, double>> solution;
};

const Configuration configurations[] = {
    {{0.3, 1.2, 2.1, 0.4, 3.5, 2.2, 1.7, 3.9, 0.2, 2.8, 2.6, 1.9},
     {0.5, 1.0, 2.3, 0.7, 3.2, 2.5, 1.5, 3.6, 0.4, 3.1, 2.4, 2.3},
     {{-0.035695999501439736, -0.1247785891954224},
      {0.034880612382893902, 0.014419811761597016},
      {0.014656373116293319, -0.020168079336331437},
      {-0.0037638518415057565, -0.09490283470270143},
      {0.033849456301618203, 0.1446008871243358},
      {-0.043926590457859925, 0.080828804348522465},
      {0.30721464588113218, 0.52043816200247983},
      {0.86871806631890391, 0.049934357797245657},
      {-0.11539991869016919, 0.91010200227852622}}},
    // Nine landmarks drawn uniformly on -50..150, moved by normal noise (sd 8).
    {{75.019, 129.443, 105.137, -4.959, 10.033, 124.711, -48.947, 114.246, 109.414, 43.587, 10.606, 5.685, 0.974,
      39.015, 50.91, 60.699, 149.1, 108.532},
     {59.809, 119.127, 90.403, -6.84, -0.107, 126.881, -47.693, 112.751, 89.28, 39.277, 10.218, 6.591, -11.267,
      35.193, 43.082, 54.228, 157.587, 102.072},
     {{-0.0022772535089810226, -0.001401506260738999},
      {0.0001034654143393673, -0.00031024258047980898},
      {-6.5699681184118222e-05, 0.002080308363052401},
      {0.0010537577600796732, -0.00059632102342128349},
      {-0.0035379395513322207, 0.00041462713167739299},
      {0.0031623259393216904, 0.0011384766792105659},
      {-0.0046676865745527672, -0.0011884111387479069},
      {0.0036505235113240622, -0.00052786400602727759},
      {0.0025785066909853353, 0.00039093283547491601},
      {-121.7477318263218, -14.244752578093641},
      {1.0108809246834101, -0.0053978974414099958},
      {0.038913766531202841, 0.96205402453364508}}},
};

void split(const std::vector<double> &xy, TarrayD &x, TarrayD &y)
{
    const int k = static_cast<int>(xy.size()) / 2;
    x.assign(k + 1, 0);
    y.assign(k + 1, 0);
    for (int i = 1; i <= k; ++i) {
        x[i] = xy[2 * i - 2];
        y[i] = xy[2 * i - 1];
    }
}

} // namespace

TEST(TpsSpline, SolvesTheBorderedSystemAndInterpolates)
{
    for (const Configuration &c : configurations) {
        TarrayD fx, fy, tx, ty;
        split(c.from, fx, fy);
        split(c.to, tx, ty);
        const int k = static_cast<int>(fx.size()) - 1;
        TpsSpline s;
        ASSERT_TRUE(fitspline(fx, fy, tx, ty, k, s));
        for (int r = 1; r <= k + 3; ++r)
            for (int col = 1; col <= 2; ++col) {
                const double expected = col == 1 ? c.solution[r - 1].first : c.solution[r - 1].second;
                EXPECT_NEAR(s.W[r][col], expected, 1e-9 * std::max(1.0, std::fabs(expected))) << r << " " << col;
            }
        // The named terms: the y coefficient of the x image, the constant of y.
        EXPECT_NEAR(s.linear(1, 2), c.solution[k + 2].first, 1e-9);
        EXPECT_NEAR(s.constant(2), c.solution[k].second, 1e-9 * std::fabs(c.solution[k].second));
        // Each From landmark lands on its To landmark.
        for (int i = 1; i <= k; ++i) {
            double X, Y;
            s.map(fx[i], fy[i], X, Y);
            EXPECT_NEAR(X, tx[i], 1e-9);
            EXPECT_NEAR(Y, ty[i], 1e-9);
        }
    }
}

TEST(TpsSpline, JacobianMatchesTheMapping)
{
    // Central differences of the mapping away from the landmarks.
    const Configuration &c = configurations[0];
    TarrayD fx, fy, tx, ty;
    split(c.from, fx, fy);
    split(c.to, tx, ty);
    TpsSpline s;
    ASSERT_TRUE(fitspline(fx, fy, tx, ty, 6, s));
    const double h = 1e-6, px = 1.3, py = 2.05;
    double J[2][2], xp, yp, xm, ym;
    s.jacobian(px, py, J);
    s.map(px + h, py, xp, yp);
    s.map(px - h, py, xm, ym);
    EXPECT_NEAR(J[0][0], (xp - xm) / (2 * h), 1e-6);
    EXPECT_NEAR(J[1][0], (yp - ym) / (2 * h), 1e-6);
    s.map(px, py + h, xp, yp);
    s.map(px, py - h, xm, ym);
    EXPECT_NEAR(J[0][1], (xp - xm) / (2 * h), 1e-6);
    EXPECT_NEAR(J[1][1], (yp - ym) / (2 * h), 1e-6);
    EXPECT_NEAR(s.expansion(px, py), std::fabs(J[0][0] * J[1][1] - J[0][1] * J[1][0]), 1e-15);
}

} // namespace tpsspline_test
