// The nonlinear fit: fits against scipy's optimize.curve_fit(method="lm"),
// the recovery of each model's parameters from exact data, the refusals,
// the shown parameters, the titles and the bootstrap.
#include "fitting/nonlinear.h"

#include "numlib/descriptive.h"
#include "numlib/random.h"
#include "platform/numberformat.h"

#include <gtest/gtest.h>

#include <cmath>

namespace nonlinear_test {

namespace {

struct Data {
    TarrayD x{0}, y{0};
    int n() const { return int(x.size()) - 1; }
};

Data pairsof(std::initializer_list<std::pair<double, double>> points)
{
    Data d;
    for (auto [x, y] : points) {
        d.x.push_back(x);
        d.y.push_back(y);
    }
    return d;
}

Data michaelisdata() { return pairsof({{1, 2.1}, {2, 3.4}, {3, 4.0}, {4, 4.6}, {5, 4.8}, {6, 5.1}}); }

NonlinearFit fitof(const Data &d, int model, bool zero = false) { return nonlinearfit(d.x, d.y, d.n(), model, zero); }

} // namespace

// scipy: curve_fit(f, x, y, method="lm", ftol=xtol=gtol=1e-14); R^2 and the
// AICc RSS + 2k + 2k(k+1)/(n-k-1) from its residuals.
TEST(NonlinearFit, AgreesWithScipy)
{
    const NonlinearFit mm = fitof(michaelisdata(), curvemodel::Michaelis);
    ASSERT_TRUE(mm.ok);
    EXPECT_NEAR(mm.a, 7.012333472600111, 1e-6);
    EXPECT_NEAR(mm.b, 2.2197309862052585, 1e-6);
    EXPECT_NEAR(mm.R2, 0.9960354461518175, 1e-9);
    EXPECT_NEAR(mm.aicc, 8.024500942781767, 1e-8);

    const Data logistic = pairsof({{1, 1.1}, {2, 1.9}, {3, 3.2}, {4, 5.4}, {5, 8.1}, {6, 11.8}, {7, 14.9},
                                   {8, 17.2}, {9, 18.8}, {10, 19.5}, {11, 20.1}, {12, 20.2}});
    const NonlinearFit lg = fitof(logistic, curvemodel::Logistic);
    ASSERT_TRUE(lg.ok);
    EXPECT_NEAR(lg.a, 20.60678132492567, 1e-5);
    EXPECT_NEAR(lg.b, 40.1978793979789, 1e-4);
    EXPECT_NEAR(lg.c, 0.6626611946528309, 1e-6);
    EXPECT_NEAR(lg.R2, 0.9997491136984231, 1e-9);
    EXPECT_NEAR(lg.aicc, 9.157453734006655, 1e-7);

    const Data hill = pairsof({{0.5, 0.3}, {1, 1.0}, {2, 2.6}, {3, 3.7}, {4, 4.3}, {6, 4.8}, {8, 5.1}, {10, 5.15}});
    const NonlinearFit h = fitof(hill, curvemodel::Hill);
    ASSERT_TRUE(h.ok);
    EXPECT_NEAR(h.a, 5.350340300494187, 1e-5);
    EXPECT_NEAR(h.b, 2.063385934825247, 1e-5);
    EXPECT_NEAR(h.c, 2.098855827970201, 1e-5);
    EXPECT_NEAR(h.d, 0.04371754655166104, 1e-5);
    EXPECT_NEAR(h.aicc, 21.33715797660455, 1e-6);
}

// Logistic growth 100/(1 + e^(-0.1(x - 1985))) plus N(0, 1.5) noise on the
// years 1950, 1955, .., 2020 (R 4.2: set.seed(1), rnorm, rounded to 3
// decimals). The optimum, from R's nls polished by optim(BFGS) on years since
// 1950: a 99.0582929, b 33.6627155, c 0.1019323934, SSE 29.9070028; in years
// b is 33.6627155 e^(1950c) = 7.096877e87. The same optimum is reached on
// years, on years since 1950 and with y in units 1e9 times larger.
TEST(NonlinearFit, LogisticIsTheSameFitInAnyUnits)
{
    const double growth[] = {1.992,  5.018,  6.332,  14.313, 18.737, 25.663, 38.485, 51.107,
                             63.110, 72.648, 84.025, 88.664, 91.482, 91.935, 98.756};
    struct Case {
        double origin, yscale, b;
    };
    const Case cases[] = {{0, 1, 7.09687710277e87}, {1950, 1, 33.662715509913}, {1950, 1e-9, 33.662715509913}};
    for (const Case &c : cases) {
        Data d;
        for (int i = 0; i < 15; ++i) {
            d.x.push_back(1950 + 5 * i - c.origin);
            d.y.push_back(growth[i] * c.yscale);
        }
        const NonlinearFit f = fitof(d, curvemodel::Logistic);
        ASSERT_TRUE(f.ok) << c.origin << " " << c.yscale << ": " << f.message.toStdString();
        EXPECT_FALSE(f.evaluationLimit) << c.origin << " " << c.yscale;
        EXPECT_NEAR(f.c, 0.101932393371, 1e-7) << c.origin << " " << c.yscale;
        EXPECT_NEAR(f.a / c.yscale, 99.058292918337, 1e-5) << c.origin << " " << c.yscale;
        EXPECT_NEAR(f.b / c.b, 1, 1e-5) << c.origin << " " << c.yscale;
        EXPECT_NEAR(f.RSS / (c.yscale * c.yscale), 29.9070028036, 1e-6) << c.origin << " " << c.yscale;
        EXPECT_NEAR(f.R2, 0.998375114383, 1e-9) << c.origin << " " << c.yscale;
    }
}

// Exact data of each model give back its parameters.
TEST(NonlinearFit, RecoversEachModel)
{
    using namespace curvemodel;
    struct Case {
        int model;
        bool zero;
        double a, b, c, d;
    };
    const Case cases[] = {
        {Linear, false, 1.5, -2, 0, 0},    {Linear, true, 1.5, 0, 0, 0},     {Quadratic, false, 0.5, -1, 2, 0},
        {Quadratic, true, 0.5, -1, 0, 0},  {Power, true, 2, 0.75, 0, 0},     {Power, false, 2, 0.75, 1, 0},
        {Exponential, true, 3, -0.4, 0, 0}, {Exponential, false, 3, 0.2, 1, 0}, {Bertalanffy, false, 10, 0.9, 0.3, 0},
        {Michaelis, false, 7, 2.5, 0, 0},  {Logistic, false, 20, 30, 0.8, 0}, {Gompertz, false, 10, -3, -0.5, 0},
        {Gaussian, false, 4, 5, 1.5, 0},   {Hill, false, 6, 3, 2, 1},        {Hill, true, 6, 3, 2, 0},
    };
    for (const Case &c : cases) {
        Data d;
        for (int i = 1; i <= 12; ++i) {
            const double x = 0.8 * i;
            d.x.push_back(x);
            d.y.push_back(nonlinearvalue(c.model, c.zero, c.a, c.b, c.c, c.d, x));
        }
        const NonlinearFit f = fitof(d, c.model, c.zero);
        ASSERT_TRUE(f.ok) << "model " << c.model << ": " << f.message.toStdString();
        const double tolerance = 1e-5;
        EXPECT_NEAR(f.a, c.a, tolerance * std::fabs(c.a)) << "model " << c.model;
        EXPECT_NEAR(f.b, c.b, tolerance * std::max(1.0, std::fabs(c.b))) << "model " << c.model;
        EXPECT_NEAR(f.c, c.c, tolerance * std::max(1.0, std::fabs(c.c))) << "model " << c.model;
        EXPECT_NEAR(f.d, c.d, tolerance * std::max(1.0, std::fabs(c.d))) << "model " << c.model;
        EXPECT_NEAR(f.R2, 1, 1e-9) << "model " << c.model;
    }
}

TEST(NonlinearFit, RefusesDataTheModelCannotTake)
{
    using namespace curvemodel;
    const QString failed = QStringLiteral("Calculation failed - undefined value (division by zero or overflow)");
    struct Case {
        int model;
        bool zero;
        Data data;
        QString message;
    };
    const Data negativex = pairsof({{-1, 1}, {2, 2}, {3, 3}, {4, 4}});
    const Data negativey = pairsof({{1, -1}, {2, 2}, {3, 3}, {4, 4}});
    const Data zerox = pairsof({{0, 1}, {2, 2}, {3, 3}, {4, 4}});
    const Data nonpositivey = pairsof({{1, -1}, {2, -2}, {3, 0}, {4, -4}});
    const Data onepositive = pairsof({{1, 0}, {2, 3}, {3, 0}, {4, -1}});
    const Case cases[] = {
        {Power, false, negativex, "Negative values not accepted for this equation"},
        {Power, true, negativey, "Negative values not accepted for this equation"},
        {Exponential, false, negativey, "Negative y values not accepted for this equation"},
        {Logistic, false, negativey, "Negative y values not accepted for this equation"},
        {Gompertz, false, negativey, "Negative y values not accepted for this equation"},
        {Michaelis, false, zerox, "Cannot fit x=0 values"},
        {Hill, true, zerox, "Negative or zero values not accepted for this equation"},
        {Bertalanffy, false, nonpositivey, failed}, // maxy = 0
        {Gaussian, false, onepositive, failed},
        {Hill, false, pairsof({{1, 1}, {2, 3}, {3, 4}}), "At least 4 value pairs must be given for this model"},
    };
    for (const Case &c : cases) {
        const NonlinearFit f = fitof(c.data, c.model, c.zero);
        EXPECT_FALSE(f.ok);
        EXPECT_EQ(f.message, c.message) << "model " << c.model;
    }
    // Michaelis-Menten (7x / (2.5 + x)) on three pairs: N - k - 1 = 0, so
    // its AICc is not available.
    const NonlinearFit three = fitof(pairsof({{1, 2}, {2, 14 / 4.5}, {3, 21 / 5.5}}), Michaelis);
    EXPECT_TRUE(three.ok) << three.message.toStdString();
    EXPECT_NEAR(three.a, 7, 1e-6);
    EXPECT_TRUE(std::isnan(three.aicc));
    // All y equal: R^2 is not available, for 0.1 as for 2 (six 0.1 summed
    // in order and divided by six give 0.09999999999999999, by hand).
    for (const double level : {2.0, 0.1}) {
        const NonlinearFit flat =
            fitof(pairsof({{1, level}, {2, level}, {3, level}, {4, level}, {5, level}, {6, level}}), Linear);
        EXPECT_TRUE(flat.ok);
        EXPECT_TRUE(std::isnan(flat.R2)) << level;
    }
}

TEST(NonlinearFit, ShownParameters)
{
    using namespace curvemodel;
    struct Case {
        int model;
        bool zero;
        bool b, c, d;
        int k;
    };
    const Case cases[] = {
        {Linear, false, true, false, false, 2},   {Linear, true, false, false, false, 1},
        {Quadratic, true, true, false, false, 2}, {Power, false, true, true, false, 3},
        {Michaelis, true, true, false, false, 2}, {Gaussian, true, true, true, false, 3},
        {Hill, false, true, true, true, 4},       {Hill, true, true, true, false, 3},
    };
    for (const Case &c : cases) {
        const ShownParameters s = shownparameters(c.model, c.zero);
        EXPECT_TRUE(s.a);
        EXPECT_EQ(s.b, c.b) << c.model;
        EXPECT_EQ(s.c, c.c) << c.model;
        EXPECT_EQ(s.d, c.d) << c.model;
        EXPECT_EQ(nonlinearparametercount(c.model, c.zero), c.k) << c.model;
    }
}

TEST(NonlinearFit, Titles)
{
    using namespace curvemodel;
    auto title = [](int model, bool zero, double a, double b, double c, double d) {
        NonlinearFit f;
        f.model = model;
        f.zero = zero;
        f.a = a;
        f.b = b;
        f.c = c;
        f.d = d;
        return nonlineartitle(f).toStdString();
    };
    EXPECT_EQ(title(Hill, false, 5, 2, -3, 1), "y = 1 + (5-1) / (1+(x/2)^3)");
    EXPECT_EQ(title(Hill, true, 5, 2, -3, 1), "y = 5 / (1+(x/2)^3)");
    EXPECT_EQ(title(Quadratic, false, 2, 0, 0, 0), "y = 2x^2 - 0");
    EXPECT_EQ(title(Quadratic, false, 2, -1.5, 3, 0), "y = 2x^2 - 1.5x + 3");
    EXPECT_EQ(title(Linear, false, 1.25, 0, 0, 0), "y = 1.25x");
    EXPECT_EQ(title(Linear, false, 1.25, -0.5, 0, 0), "y = 1.25x - 0.5");
    EXPECT_EQ(title(Power, false, 2, 0.5, 0, 0), "y = 2x^0.5 - 0");
    EXPECT_EQ(title(Bertalanffy, false, 10, -0.9, 0.3, 0), "y = 10*(1 + 0.9*exp(-0.3x))");
    EXPECT_EQ(title(Logistic, false, 20, 30, -0.8, 0), "y = 20 / (1 + 30*exp(+0.8x))");
    EXPECT_EQ(title(Gaussian, false, 4, -5, 1.5, 0), "y = 4*exp(-((x + 5)^2) / (2*2.25))");
    EXPECT_EQ(title(Michaelis, false, 7, 2.5, 0, 0), "y = 7x / (2.5 + x)");
}

namespace {

// The bootstrap drawn one resample after another with a fresh fit of each:
// the replicates the parallel run must reproduce.
void sequentialmichaelis(const Data &d, RuntimeRandom &generator, double &alo, double &ahi)
{
    TarrayD sa(1, 0.0);
    const int n = d.n();
    while (int(sa.size()) - 1 < bootstrapReplicates) {
        Data r;
        for (int k = 1; k <= n; ++k) {
            const int j = generator.integer(n) + 1;
            r.x.push_back(d.x[j]);
            r.y.push_back(d.y[j]);
        }
        const NonlinearFit f = fitof(r, curvemodel::Michaelis);
        if (f.ok)
            sa.push_back(f.a);
    }
    sortvec(bootstrapReplicates, sa);
    alo = sa[50];
    ahi = sa[1950];
}

} // namespace

TEST(NonlinearBootstrap, EqualsTheSequentialRunAndReflectsTheIntervals)
{
    const Data d = pairsof({{1, 2.1}, {2, 3.4}, {3, 4.0}, {4, 4.6}, {5, 4.8}, {6, 5.1}, {7, 5.5}, {8, 5.4},
                            {9, 5.8}, {10, 5.9}});
    const NonlinearFit fit = fitof(d, curvemodel::Michaelis);
    ASSERT_TRUE(fit.ok);
    RuntimeRandom g1, g2;
    g1.seed(1234);
    g2.seed(1234);
    const CurveBootstrap boot = nonlinearbootstrap(d.x, d.y, d.n(), fit, g1);
    ASSERT_TRUE(boot.ok);
    double alo, ahi;
    sequentialmichaelis(d, g2, alo, ahi);
    EXPECT_EQ(boot.lo[1], alo);
    EXPECT_EQ(boot.hi[1], ahi);
    EXPECT_EQ(g1.state(), g2.state());
    // The band is the percentile range of the curves: the fitted curve lies in it.
    for (int l = 1; l <= curvepoints; l += 33) {
        const double x = curveabscissa(l, 1, 10);
        const double y = nonlinearvalue(fit.model, false, fit.a, fit.b, 0, 0, x);
        EXPECT_LE(boot.conflo[l], y);
        EXPECT_GE(boot.confhi[l], y);
    }
    const QString expected = QStringLiteral("(%1, %2)")
                                 .arg(numfmt::gen(2 * fit.a - ahi, 4, 2), numfmt::gen(2 * fit.a - alo, 4, 2));
    EXPECT_EQ(nonlinearinterval(fit, boot, 1), expected);
}

TEST(NonlinearBootstrap, HillShowsTheIntervalOfMinusC)
{
    NonlinearFit fit;
    fit.model = curvemodel::Hill;
    fit.c = 2;
    CurveBootstrap boot;
    boot.lo.assign(5, 0.0);
    boot.hi.assign(5, 0.0);
    boot.lo[3] = 1.5;
    boot.hi[3] = 3;
    // c: (2*2 - 3, 2*2 - 1.5) = (1, 2.5); -c: (-2.5, -1).
    EXPECT_EQ(nonlinearinterval(fit, boot, 3).toStdString(), "(-2.5, -1)");
    fit.model = curvemodel::Gaussian;
    EXPECT_EQ(nonlinearinterval(fit, boot, 3).toStdString(), "(1, 2.5)");
}

TEST(NonlinearBootstrap, FailsAfter9999Draws)
{
    // Every resample rejected: the run stops after 9999 draws of n rows.
    const Data d = michaelisdata();
    CurveBootstrapModel never;
    never.parameters = 1;
    never.makefit = [] { return [](const TarrayD &, const TarrayD &, int, TarrayD &) { return false; }; };
    never.value = [](const TarrayD &, double) { return 0.0; };
    RuntimeRandom g, reference;
    g.seed(7);
    reference.seed(7);
    const CurveBootstrap boot = curvebootstrap(d.x, d.y, d.n(), 1, 6, never, g);
    EXPECT_FALSE(boot.ok);
    EXPECT_FALSE(boot.cancelled);
    for (int i = 0; i < bootstrapAttempts * d.n(); ++i)
        reference.integer(d.n());
    EXPECT_EQ(g.state(), reference.state());
}

} // namespace nonlinear_test
