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
        const auto expected = [&c](int row, int col) {
            return col == 1 ? c.solution[size_t(row - 1)].first : c.solution[size_t(row - 1)].second;
        };
        for (int col = 1; col <= 2; ++col) {
            for (int r = 1; r <= k; ++r)
                EXPECT_NEAR(s.weight(r, col), expected(r, col), 1e-9 * std::max(1.0, std::fabs(expected(r, col))))
                    << r << " " << col;
            EXPECT_NEAR(s.constant(col), expected(k + 1, col), 1e-9 * std::max(1.0, std::fabs(expected(k + 1, col))));
            for (int p = 1; p <= 2; ++p)
                EXPECT_NEAR(s.linear(col, p), expected(k + 1 + p, col), 1e-9) << col << " " << p;
        }
        // Each From landmark lands on its To landmark.
        for (int i = 1; i <= k; ++i) {
            double X, Y;
            s.map(fx[i], fy[i], X, Y);
            EXPECT_NEAR(X, tx[i], 1e-9);
            EXPECT_NEAR(Y, ty[i], 1e-9);
        }
    }
}

// The nine landmarks of the second configuration with From and To moved
// far from 0 or given in large and small units: the same spline, its image
// offset + unit times and its expansion factors unchanged, solved directly
// and through the reference's factor. numpy: the spline of the solution
// above at (40, 60) and (100, 20), |det J| from its derivatives.
TEST(TpsSpline, AnyOffsetAndUnitGivesTheSameSpline)
{
    const Configuration &c = configurations[1];
    struct Point {
        double x, y, X, Y, expansion;
    };
    const Point points[] = {{40, 60, 31.775718162755098, 54.12075921430117, 1.0716388095932492},
                            {100, 20, 82.1593478336894, 16.72220845968293, 0.8090410570932032}};
    struct Case {
        double offset, unit, tolerance;
    };
    // The tolerance in the units of the table above: an offset of 1e9 keeps
    // the coordinates to 1e-7.
    const Case cases[] = {{0, 1, 1e-9},   {0, 1e6, 1e-9}, {0, 1e9, 1e-9}, {0, 1e-9, 1e-9},
                          {1e6, 1, 1e-9}, {1e9, 1, 1e-6}, {1e9, 1e3, 1e-9}};
    for (const Case &u : cases) {
        SCOPED_TRACE(testing::Message() << u.offset << " + " << u.unit << " x");
        TarrayD fx, fy, tx, ty;
        split(c.from, fx, fy);
        split(c.to, tx, ty);
        for (TarrayD *v : {&fx, &fy, &tx, &ty})
            for (size_t i = 1; i < v->size(); ++i)
                (*v)[i] = u.offset + u.unit * (*v)[i];
        TpsSpline direct, factored;
        ASSERT_TRUE(fitspline(fx, fy, tx, ty, 9, direct));
        TpsFactor f;
        ASSERT_TRUE(factorspline(fx, fy, 9, f));
        splinefromfactor(f, tx, ty, factored);
        for (const TpsSpline *s : {&direct, &factored}) {
            // Weights in data units are 1 / unit times, the affine part's
            // slopes as they were.
            EXPECT_NEAR(s->weight(1, 1) * u.unit, c.solution[0].first, 1e-3 * u.tolerance);
            EXPECT_NEAR(s->linear(2, 2), c.solution[11].second, u.tolerance);
            for (const Point &p : points) {
                double X, Y;
                s->map(u.offset + u.unit * p.x, u.offset + u.unit * p.y, X, Y);
                EXPECT_NEAR((X - u.offset) / u.unit, p.X, u.tolerance);
                EXPECT_NEAR((Y - u.offset) / u.unit, p.Y, u.tolerance);
                EXPECT_NEAR(s->expansion(u.offset + u.unit * p.x, u.offset + u.unit * p.y), p.expansion,
                            u.tolerance);
            }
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
