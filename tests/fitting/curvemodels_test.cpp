// The curve models and the minimiser call: each model's value (expected
// figures from Python's math module), the Gompertz caps, the flag, models
// without an entry, and the outcome codes the callers read.
#include "numlib/curvemodels.h"

#include <gtest/gtest.h>

#include <cmath>

namespace curvemodels_test {

namespace {

struct ModelCase {
    int model;
    bool flag;
    double par[4];
    double x, expected;
};

// One residual y - f(x) at y = 0.
double modelvalue(const ModelCase &c)
{
    const TarrayD x{0, c.x}, y{0, 0};
    double fvec = 12345;
    evaluateCurveModel(c.par, 1, &fvec, x, y, c.model, c.flag);
    return -fvec;
}

} // namespace

TEST(CurveModels, EachModelsValue)
{
    using namespace curvemodel;
    const ModelCase cases[] = {
        {Power, false, {2, 0.5, 3}, 1.5, 5.449489742783178},
        {Power, true, {2, 0.5, 3}, 1.5, 2.449489742783178},
        {Power, false, {1, 3, 0}, -2, -8}, // an integral exponent of a negative base
        {Exponential, false, {2, 0.3, 3}, 1.5, 6.136624370980337},
        {Bertalanffy, true, {5, 0.8, 0.4}, 1.5, 2.804753455623894},
        {Michaelis, false, {5, 2}, 1.5, 2.142857142857143},
        {Logistic, false, {5, 4, 0.7}, 1.5, 2.08354950468103},
        {Gompertz, false, {5, -2, 0.3}, 1.5, 0.217145757246417},
        {Gompertz, false, {2, 1e-30, 80}, 1, 24.744069681586044}, // c x = 80: b e^70
        {Gompertz, false, {2, 71, 0}, 1, 5.030877341838334e+30},  // exponent 71 capped at 70
        {Gaussian, false, {5, 1, 0.8}, 1.5, 4.112887811993323},
        {Hill, false, {5, 2, 3, 0.5}, 1.5, 1.8351648351648353},
        {Hill, true, {5, 2, 3, 0.5}, 1.5, 1.4835164835164838}, // d not read
        {Umap, false, {1.6, 0.9}, 1.5, 0.23150353426517226},
    };
    for (const ModelCase &c : cases)
        EXPECT_NEAR(modelvalue(c), c.expected, 1e-12 * std::max(1.0, std::fabs(c.expected)))
            << "model " << c.model << " flag " << c.flag;
    // A fractional power of a negative base is not a number.
    EXPECT_TRUE(std::isnan(modelvalue({Power, true, {1, 2.5}, -2, 0})));
}

TEST(CurveModels, IdsWithoutAModelLeaveTheResidualsAlone)
{
    const TarrayD x{0, 1, 2}, y{0, 3, 4};
    const double par[4] = {1, 1, 1, 1};
    for (int model : {0, 1, 10}) {
        double fvec[2] = {7, 8};
        evaluateCurveModel(par, 2, fvec, x, y, model, false);
        EXPECT_EQ(fvec[0], 7);
        EXPECT_EQ(fvec[1], 8);
    }
}

TEST(CurveModels, MinimiserOutcomes)
{
    // Exact Michaelis-Menten data: converged, parameters recovered.
    TarrayD x{0}, y{0};
    for (int i = 1; i <= 8; ++i) {
        x.push_back(i);
        y.push_back(7.0 * i / (2.5 + i));
    }
    double par[2] = {5, 1};
    const int info = lmmin(2, par, x, y, 8, curvemodel::Michaelis, false);
    EXPECT_GE(info, 1);
    EXPECT_LE(info, 4);
    EXPECT_NEAR(par[0], 7, 1e-8);
    EXPECT_NEAR(par[1], 2.5, 1e-8);

    // Four parameters and three points: improper input, start values kept.
    double hill[4] = {5, 2, 1, 0.5};
    EXPECT_EQ(lmmin(4, hill, x, y, 3, curvemodel::Hill, false), 0);
    EXPECT_EQ(hill[0], 5);
    EXPECT_EQ(hill[3], 0.5);

    // b + x = 0 at the start: a residual that is not finite stops the fit.
    double pole[2] = {5, -1};
    EXPECT_LT(lmmin(2, pole, x, y, 8, curvemodel::Michaelis, false), 0);
}

} // namespace curvemodels_test
