// Least squares of a design: what it drops (only directions the design's
// rounding cannot tell from none) and what it fits. Expected figures by
// hand: the least-squares line from its sums about the means.
#include "numlib/designfit.h"
#include "numlibtesthelpers.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <functional>

namespace designfit_test {

namespace {

struct Line {
    double intercept, slope, rss;
};

// The least-squares line of y on x from the sums about the means.
Line lineof(const TarrayD &x, const TarrayD &y, int n)
{
    double mx = 0, my = 0;
    for (int i = 1; i <= n; ++i) {
        mx += x[i] / n;
        my += y[i] / n;
    }
    double sxx = 0, sxy = 0;
    for (int i = 1; i <= n; ++i) {
        sxx += (x[i] - mx) * (x[i] - mx);
        sxy += (x[i] - mx) * (y[i] - my);
    }
    Line l{0, sxy / sxx, 0};
    l.intercept = my - l.slope * mx;
    for (int i = 1; i <= n; ++i)
        l.rss += std::pow(y[i] - l.intercept - l.slope * x[i], 2);
    return l;
}

// The design's rows from the columns' functions of x.
TarrayDD designof(const TarrayD &x, int n, const std::vector<std::function<double(double)>> &columns)
{
    TarrayDD X(n + 1, int(columns.size()) + 1);
    for (int i = 1; i <= n; ++i)
        for (size_t j = 0; j < columns.size(); ++j)
            X[i][int(j) + 1] = columns[j](x[i]);
    return X;
}

const auto one = [](double) { return 1.0; };
const auto same = [](double v) { return v; };

} // namespace

// Columns dependent but for nothing (x and 2x + 3 beside the constant), a
// column of zeros and a second constant: one direction each that the data
// cannot tell apart, dropped, and the fit is the line.
TEST(DesignFit, DependentColumnsLeaveTheLine)
{
    const TarrayD x = numtest::vec({1, 2, 3, 4, 5}), y = numtest::vec({1.2, 1.9, 3.2, 3.8, 5.1});
    const Line line = lineof(x, y, 5);
    struct Case {
        const char *name;
        std::vector<std::function<double(double)>> columns;
    };
    const Case cases[] = {
        {"x, 2x + 3", {one, same, [](double v) { return 2 * v + 3; }}},
        {"zeros, constant twice", {[](double) { return 0.0; }, one, same, one}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const int k = int(c.columns.size());
        const TarrayDD X = designof(x, 5, c.columns);
        const DesignFit fit = designfit(X, 5, k, y);
        ASSERT_TRUE(fit.converged);
        EXPECT_EQ(fit.rank, 2);
        EXPECT_NEAR(fit.rss, line.rss, 1e-14);
        for (int i = 1; i <= 5; ++i) {
            double fitted = 0;
            for (int j = 1; j <= k; ++j)
                fitted += fit.coef[j] * X[i][j];
            EXPECT_NEAR(fitted, line.intercept + line.slope * x[i], 1e-14);
            EXPECT_NEAR(fit.residual[i], y[i] - fitted, 1e-14);
        }
    }
}

// Beside the constant a column that moves only by the rounding of its
// values (1 and its neighbouring doubles) says nothing and gets 0; one that
// moves by 1e-12 of its size is a column like any other, fitted.
TEST(DesignFit, OnlyAColumnWithinItsRoundingIsDropped)
{
    const TarrayD y = numtest::vec({3.1, 2.7, 3.6, 2.9, 3.3});
    const TarrayD rounding = numtest::vec({1, 1 + DBL_EPSILON, 1, 1 - DBL_EPSILON / 2, 1 + DBL_EPSILON});
    const DesignFit flat = designfit(designof(rounding, 5, {one, same}), 5, 2, y);
    EXPECT_EQ(flat.rank, 1);
    EXPECT_EQ(flat.coef[2], 0);
    EXPECT_NEAR(flat.coef[1], 3.12, 1e-15);

    // The column 1 + k 1e-12: the line on k, its slope over 1e-12.
    const TarrayD k = numtest::vec({0, 1, 2, 3, 4});
    TarrayD tiny(6);
    for (int i = 1; i <= 5; ++i)
        tiny[i] = 1 + k[i] * 1e-12;
    const DesignFit kept = designfit(designof(tiny, 5, {one, same}), 5, 2, y);
    const Line line = lineof(k, y, 5);
    EXPECT_EQ(kept.rank, 2);
    EXPECT_NEAR(kept.coef[2] * 1e-12 / line.slope, 1, 1e-3); // the column's values carry 1e-4 of its spread
    EXPECT_NEAR(kept.rss, line.rss, 1e-3 * line.rss);

    // x = 987654321 + 1..5 and x^2: the doubles near 10^18 are 128 apart,
    // so x^2 holds nothing of the squares 1..25 of x's last digits, only x
    // itself and its rounding. That direction is dropped and the fit is the
    // line.
    TarrayD far(6);
    for (int i = 1; i <= 5; ++i)
        far[i] = 987654321 + i;
    const DesignFit squares = designfit(designof(far, 5, {one, same, [](double v) { return v * v; }}), 5, 3, y);
    EXPECT_EQ(squares.rank, 2);
    const Line farline = lineof(k, y, 5);
    EXPECT_NEAR(squares.rss, farline.rss, 1e-9 * farline.rss);
}

// Fewer points than columns: the points themselves; no constant (a line
// through the origin): sum xy / sum x^2.
TEST(DesignFit, FewPointsAndNoConstant)
{
    const TarrayD x = numtest::vec({1, 2}), y = numtest::vec({3, 5});
    const DesignFit through = designfit(designof(x, 2, {one, same, [](double v) { return v * v; }}), 2, 3, y);
    EXPECT_EQ(through.rank, 2);
    EXPECT_NEAR(through.rss, 0, 1e-28);

    const TarrayD xs = numtest::vec({1, 2, 3, 4}), ys = numtest::vec({2.1, 3.9, 6.2, 7.8});
    const DesignFit origin = designfit(designof(xs, 4, {same}), 4, 1, ys);
    EXPECT_EQ(origin.rank, 1);
    EXPECT_NEAR(origin.coef[1], 59.7 / 30, 1e-15);
}

} // namespace designfit_test
