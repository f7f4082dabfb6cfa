// The nonlinear fit: fits against scipy's optimize.curve_fit(method="lm"),
// the recovery of each model's parameters from exact data, the refusals,
// the shown parameters, the titles and the bootstrap.
#include "fitting/nonlinear.h"

#include "../numlib/designfitcheck.h"

#include "numlib/descriptive.h"
#include "numlib/random.h"
#include "platform/cores.h"
#include "platform/numberformat.h"
#include "printedequation.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

#include <atomic>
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
// b is 33.6627155 e^(1950c) = 7.096877e87, and in u = x - centre 33.6627155
// e^(c (1950 - centre)). The same optimum is reached on years, on years
// since 1950 and with y in units 1e9 times larger.
TEST(NonlinearFit, LogisticIsTheSameFitInAnyUnits)
{
    const double growth[] = {1.992,  5.018,  6.332,  14.313, 18.737, 25.663, 38.485, 51.107,
                             63.110, 72.648, 84.025, 88.664, 91.482, 91.935, 98.756};
    struct Case {
        double origin, yscale;
    };
    const Case cases[] = {{0, 1}, {1950, 1}, {1950, 1e-9}};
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
        EXPECT_NEAR(f.b / (33.662715509913 * std::exp(0.101932393371 * (1950 - c.origin - f.centre))), 1, 1e-5)
            << c.origin << " " << c.yscale;
        EXPECT_NEAR(f.RSS / (c.yscale * c.yscale), 29.9070028036, 1e-6) << c.origin << " " << c.yscale;
        EXPECT_NEAR(f.R2, 0.998375114383, 1e-9) << c.origin << " " << c.yscale;
    }
}

// MASS::wtloss (Days, Weight): a man's weight on a diet, 52 days. scipy 1.10
// least_squares / curve_fit(method="lm") of a e^(bx) + c: a 102.684116,
// b -0.00488440134, c 81.3738163, RSS 39.2446986, R^2 0.998272022; the
// same R^2 with Weight moved up by 1e5, 1e6 or 2^40 (the constant takes the
// shift), and with the days reflected about 3.3e6 (b of the other sign) and
// Weight + 1e6. The start took a line through log(y): far above 0 that is a
// flat line, and the fit stopped near it (R^2 0.9862, 0.9708, 0.4863).
TEST(NonlinearFit, ExponentialWithABaselineAtAnyOriginOfY)
{
    const double days[] = {0,   4,   7,   7,   11,  18,  24,  30,  32,  43,  46,  60,  64,  70,  71,  71,  73, 74,
                           84,  88,  95,  102, 106, 109, 115, 122, 133, 137, 140, 143, 147, 148, 149, 150, 153, 156,
                           161, 164, 165, 165, 170, 176, 179, 198, 214, 218, 221, 225, 233, 238, 241, 246};
    const double weight[] = {184.35, 182.51, 180.45, 179.91, 177.91, 175.81, 173.11, 170.06, 169.31, 165.10, 163.11,
                             158.30, 155.80, 154.31, 153.86, 154.20, 152.20, 152.80, 150.30, 147.80, 146.10, 145.60,
                             142.50, 142.30, 139.40, 137.90, 133.70, 133.70, 133.30, 131.20, 133.00, 132.20, 130.80,
                             131.30, 129.00, 127.90, 126.90, 127.70, 129.50, 128.40, 125.40, 124.90, 124.90, 118.20,
                             118.20, 115.30, 115.70, 116.00, 115.50, 112.60, 114.00, 112.60};
    struct Twin {
        bool reflected;
        double yshift;
    };
    for (const Twin t : {Twin{false, 0}, Twin{false, 1e5}, Twin{false, 1e6}, Twin{false, std::ldexp(1.0, 40)},
                         Twin{true, 1e6}}) {
        SCOPED_TRACE(testing::Message() << "reflected " << t.reflected << ", y + " << t.yshift);
        Data d;
        for (int i = 0; i < 52; ++i) {
            d.x.push_back(t.reflected ? 6.6e6 - days[i] : days[i]);
            d.y.push_back(weight[i] + t.yshift);
        }
        const NonlinearFit f = fitof(d, curvemodel::Exponential);
        ASSERT_TRUE(f.ok) << f.message.toStdString();
        EXPECT_NEAR(f.R2, 0.998272022, 2e-7);
        // The value the fit gives at day 0, 122 and 246 (days reflected too).
        for (auto [day, fitted] : {std::pair{0.0, 184.0579320517}, {122.0, 137.9597523493}, {246.0, 112.2533834566}})
            EXPECT_NEAR(nonlinearfitvalue(f, t.reflected ? 6.6e6 - day : day) - t.yshift, fitted, 1e-3) << day;
        if (!t.reflected && t.yshift == 0) {
            EXPECT_NEAR(f.a, 102.684116, 1e-4);
            EXPECT_NEAR(f.b, -0.00488440134, 1e-9);
            EXPECT_NEAR(f.c, 81.3738163, 1e-4);
        }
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
    const Data onepositive = pairsof({{1, 0}, {2, 3}, {3, 0}, {4, -1}});
    const Case cases[] = {
        {Power, false, negativex, "Negative values not accepted for this equation"},
        {Power, true, negativey, "Negative values not accepted for this equation"},
        {Exponential, false, negativey, "Negative y values not accepted for this equation"},
        {Logistic, false, negativey, "Negative y values not accepted for this equation"},
        {Gompertz, false, negativey, "Negative y values not accepted for this equation"},
        {Michaelis, false, zerox, "Cannot fit x=0 values"},
        {Hill, true, zerox, "Negative or zero values not accepted for this equation"},
        {Gaussian, false, onepositive, failed},
        {Hill, false, pairsof({{1, 1}, {2, 3}, {3, 4}}), "At least 4 value pairs must be given for this model"},
    };
    for (const Case &c : cases) {
        const NonlinearFit f = fitof(c.data, c.model, c.zero);
        EXPECT_FALSE(f.ok);
        EXPECT_EQ(f.message, c.message) << "model " << c.model;
    }
    // A rise to a plateau over 25 hours, 7.3e9 below 0: the Michaelis-Menten
    // curve stopped farther from the data than their mean (R^2 -0.0036),
    // though b = 0 gives it the mean, is no fit.
    const double rise[] = {6.59,  8.06,  10.08, 11.02, 12.74, 13.56, 14.72, 15.71, 16.26, 17.41, 17.59, 18.63, 18.82,
                           19.45, 19.93, 20.05, 20.81, 20.63, 21.36, 21.26, 21.65, 21.88, 21.82, 22.37, 22.04};
    Data far;
    for (int h = 1; h <= 25; ++h) {
        far.x.push_back(h - 7.3e9);
        far.y.push_back(rise[h - 1]);
    }
    const NonlinearFit stopped = fitof(far, Michaelis);
    EXPECT_FALSE(stopped.ok) << stopped.R2;
    EXPECT_EQ(stopped.message, "The fit did not converge: the curve lies farther from the data than their mean");
    // A line through the origin may lie farther from the data than their
    // mean: 80/30 x on 10, 9, 8, 7 (R^2 1 - 80.67/5, by hand).
    const NonlinearFit origin = fitof(pairsof({{1, 10}, {2, 9}, {3, 8}, {4, 7}}), Linear, true);
    EXPECT_TRUE(origin.ok);
    EXPECT_NEAR(origin.R2, 1 - (242.0 / 3) / 5, 1e-9);
    // Michaelis-Menten (7x / (2.5 + x)) on three pairs: N - k - 1 = 0, so
    // its AICc is not available.
    const NonlinearFit three = fitof(pairsof({{1, 2}, {2, 14 / 4.5}, {3, 21 / 5.5}}), Michaelis);
    EXPECT_TRUE(three.ok) << three.message.toStdString();
    EXPECT_NEAR(three.a, 7, 1e-6);
    EXPECT_TRUE(std::isnan(three.aicc));
    // All y equal: R^2 is not available, for 0.1 as for 2 (six 0.1 summed
    // in order and divided by six give 0.09999999999999999, by hand).
    // Their line and quadratic are written in x, at the usual digits.
    for (const double level : {2.0, 0.1})
        for (const int model : {Linear, Quadratic}) {
            const NonlinearFit flat =
                fitof(pairsof({{1, level}, {2, level}, {3, level}, {4, level}, {5, level}, {6, level}}), model);
            EXPECT_TRUE(flat.ok);
            EXPECT_TRUE(std::isnan(flat.R2)) << level;
            EXPECT_FALSE(flat.centred());
            EXPECT_EQ(flat.extradigits, 0);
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

// Every model's title with parameters of either sign: no sign printed twice
// ("exp(--8.1E-05x)"), and read as a reader would it is the curve
// (the models' formulas by hand).
TEST(NonlinearFit, TitlesOfEitherSignReadAsTheCurve)
{
    using namespace curvemodel;
    for (int model = Linear; model < NonlinearCount; ++model)
        for (const bool zero : {false, true})
            for (int signs = 0; signs < 16; ++signs) {
                NonlinearFit f;
                f.model = model;
                f.zero = zero;
                f.a = signs & 1 ? -2.5 : 2.5;
                f.b = signs & 2 ? -1.25 : 1.25;
                f.c = signs & 4 ? -0.5 : 0.5;
                f.d = signs & 8 ? -0.75 : 0.75;
                if (model == Hill || model == Power)
                    f.b = std::fabs(f.b); // a power of b/x, of x: x > 0 only
                const QString title = nonlineartitle(f);
                SCOPED_TRACE(title.toStdString());
                for (const char *twice : {"--", "+-", "-+", "++", "+ -", "- -", "- +", "+ +"})
                    EXPECT_FALSE(title.contains(QLatin1String(twice))) << twice;
                for (const double x : {0.5, 1.5, 3.0}) {
                    const double curve = nonlinearvalue(model, zero, f.a, f.b, f.c, f.d, x);
                    EXPECT_NEAR(double(printedequation::evaluate(title, x)), curve, 1e-12 * std::max(1.0, std::fabs(curve)))
                        << x;
                }
            }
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

// A slow refit (a nonlinear model of thousands of points) must not run on
// for a whole batch of resamples after a cancel: every thread looks at the
// flag before each refit, so at most one refit a thread follows it.
TEST(NonlinearBootstrap, ACancelStopsTheRefitsInHand)
{
    const Data d = michaelisdata();
    std::atomic<int> fits{0};
    constexpr int cancelAt = 5;
    CurveBootstrapModel counted;
    counted.parameters = 1;
    counted.cost = 1e7; // spread over the threads
    counted.makefit = [&fits] {
        return [&fits](const TarrayD &, const TarrayD &, int, TarrayD &coef) {
            ++fits;
            coef[1] = 1;
            return true;
        };
    };
    counted.value = [](const TarrayD &coef, double) { return coef[1]; };
    RuntimeRandom g;
    g.seed(7);
    const CurveBootstrap boot =
        curvebootstrap(d.x, d.y, d.n(), 1, 6, counted, g, {}, [&fits] { return fits >= cancelAt; });
    EXPECT_TRUE(boot.cancelled);
    EXPECT_LE(fits, cancelAt + platform::usablecores()) << "refits after the cancel";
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

namespace {

// y at x = 1..25 of each model whose form lets x move, with the fit of
// scipy 1.10 curve_fit(method="lm", tolerances 1e-14) at x = 1..25: R^2
// and the fitted values at x = 1, 13 and 25.
struct OffsetCase {
    int model;
    std::vector<double> y;
    double R2, at1, at13, at25;
};

const std::vector<OffsetCase> &offsetcases()
{
    using namespace curvemodel;
    static const std::vector<OffsetCase> cases = {
        {Linear, {4.38, 4.91, 4.99, 5.67, 7.13, 8.4, 8.79, 8.9, 9.74, 11.25, 12.39, 12.66, 12.84, 13.84, 15.36, 16.36, 16.53,
                  16.81, 17.95, 19.46, 20.3, 20.41, 20.8, 22.07, 23.53},
         0.9944521616122126, 3.8536923127834313, 13.418800000692052, 22.983907688600674},
        {Quadratic, {2.77, 2.76, 2.63, 2.82, 3.4, 3.97, 4.25, 4.47, 5.06, 6.01, 6.86, 7.42, 8.01, 9.01, 10.3, 11.44, 12.3,
                     13.27, 14.67, 16.29, 17.7, 18.88, 20.24, 22.03, 23.97},
         0.9992701033895822, 2.596112814629649, 8.22899710308823, 23.787928194418583},
        {Exponential, {3.37, 3.48, 3.72, 4.22, 4.78, 5.2, 5.54, 6.09, 6.91, 7.79, 8.55, 9.32, 10.4, 11.78, 13.25, 14.67,
                       16.25, 18.24, 20.63, 23.19, 25.85, 28.88, 32.53, 36.73, 41.3},
         0.9999093307868802, 3.2687563984797254, 10.506385018729173, 41.23774055680319},
        {Bertalanffy, {4.62, 6.43, 8.28, 10.04, 11.47, 12.6, 13.68, 14.87, 15.99, 16.82, 17.43, 18.08, 18.88, 19.6, 20.05,
                       20.35, 20.76, 21.32, 21.78, 22.0, 22.12, 22.4, 22.81, 23.11, 23.16},
         0.9996413864870807, 4.601101093864879, 18.876800098863363, 23.164309582395934},
        {Logistic, {0.68, 0.99, 1.53, 2.06, 2.51, 3.14, 4.17, 5.51, 6.91, 8.31, 9.95, 11.91, 13.94, 15.73, 17.24, 18.66,
                    20.09, 21.32, 22.13, 22.65, 23.15, 23.74, 24.18, 24.33, 24.34},
         0.9998505897604959, 0.8134155489780388, 13.815467519478666, 24.455751568691024},
        {Gompertz, {0.06, 0.49, 1.08, 1.72, 2.62, 4.0, 5.77, 7.59, 9.27, 10.95, 12.78, 14.61, 16.14, 17.33, 18.39, 19.53,
                    20.59, 21.33, 21.8, 22.25, 22.83, 23.36, 23.63, 23.71, 23.87},
         0.9998429003335209, 0.18174371996563587, 16.014947256608128, 23.98731172294716},
        {Gaussian, {0.084, 0.129, 0.199, 0.371, 0.683, 1.111, 1.633, 2.264, 3.01, 3.787, 4.442, 4.849, 4.972, 4.828, 4.431,
                    3.802, 3.029, 2.26, 1.611, 1.104, 0.701, 0.388, 0.19, 0.108, 0.082},
         0.9998512710858939, 0.05554852641244374, 4.99993600343938, 0.05554787707110265},
    };
    return cases;
}

Data offsetdata(const std::vector<double> &y, double offset, double step = 1)
{
    Data d;
    for (size_t i = 0; i < y.size(); ++i) {
        d.x.push_back(offset + step * double(i + 1));
        d.y.push_back(y[i]);
    }
    return d;
}

} // namespace

// Every model whose form lets x move, on the same data far from x = 0: the
// same fit, moved. Its R^2 is that of the fit at x = 1..25, and its printed
// title, read as a reader would, gives the fitted values back to a
// thousandth of the spread of y. Evaluated in x, the quadratic's huge terms
// cancelled to a wrong curve and R^2 (far below 0 at x - 7.3e9), and b e^(cx)
// of the growth curves overflowed, so that the fit was refused.
TEST(NonlinearFit, EveryModelOnAnOffsetX)
{
    for (const OffsetCase &c : offsetcases())
        for (const double offset : {0.0, -5e9, -7.3e9, 4.4e11, -4.2e7, 2.2e5}) {
            SCOPED_TRACE(testing::Message() << "model " << c.model << " at x + " << offset);
            const Data d = offsetdata(c.y, offset);
            const NonlinearFit f = fitof(d, c.model);
            ASSERT_TRUE(f.ok) << f.message.toStdString();
            EXPECT_NEAR(f.R2, c.R2, 1e-6);
            const double spread = stdevvec(d.y, d.n());
            const QString title = nonlineartitle(f);
            SCOPED_TRACE(title.toStdString());
            for (auto [at, fitted] : {std::pair{1, c.at1}, {13, c.at13}, {25, c.at25}}) {
                EXPECT_NEAR(nonlinearfitvalue(f, d.x[at]), fitted, spread * 1e-5);
                EXPECT_NEAR(double(printedequation::evaluate(title, d.x[at])), fitted, spread / 1000);
            }
            // Written in x where that gives the fit back.
            EXPECT_EQ(f.centred(), title.contains(QStringLiteral(", u = x")));
            if (offset == 0)
                EXPECT_FALSE(f.centred());
        }
}

// Every model with an additive constant (the exponential's and power's c,
// the von Bertalanffy a, the Hill d) on the same data far above 0 in y: the
// least-squares curve moves with y, so its R^2 and its values less the
// offset are those at y itself (scipy as above; the power and the Hill
// curve on the rise to a plateau: R^2 0.99391317039, 0.99959707778). The
// models that move with x are moved in x too.
TEST(NonlinearFit, EveryModelWithAConstantOnAnOffsetY)
{
    const std::vector<double> &rise = offsetcases()[3].y;
    const OffsetCase cases[] = {
        offsetcases()[2],
        offsetcases()[3],
        {curvemodel::Power, rise, 0.9939131703909564, 3.715396417191487, 18.42964770253051, 23.875960693216328},
        {curvemodel::Hill, rise, 0.999597077775184, 4.645721351316118, 18.847335798638454, 23.277515539468773},
    };
    for (const OffsetCase &c : cases) {
        const bool movesx = c.model == curvemodel::Exponential || c.model == curvemodel::Bertalanffy;
        for (const double yoffset : {1e5, 1e6, std::ldexp(1.0, 40)})
            for (const double xoffset : movesx ? std::vector<double>{0, -7.3e9} : std::vector<double>{0}) {
                SCOPED_TRACE(testing::Message() << "model " << c.model << " at x + " << xoffset << ", y + " << yoffset);
                Data d = offsetdata(c.y, xoffset);
                for (int i = 1; i <= d.n(); ++i)
                    d.y[i] += yoffset;
                const NonlinearFit f = fitof(d, c.model);
                ASSERT_TRUE(f.ok) << f.message.toStdString();
                EXPECT_NEAR(f.R2, c.R2, 1e-6);
                const double spread = stdevvec(offsetdata(c.y, 0).y, d.n());
                const QString title = nonlineartitle(f);
                SCOPED_TRACE(title.toStdString());
                for (auto [at, fitted] : {std::pair{1, c.at1}, {13, c.at13}, {25, c.at25}}) {
                    EXPECT_NEAR(nonlinearfitvalue(f, d.x[at]) - yoffset, fitted, spread * 1e-4);
                    EXPECT_NEAR(double(printedequation::evaluate(title, d.x[at]) - yoffset), fitted, spread / 1000);
                }
            }
    }
}

// The quadratic in heliocentric Julian days by the hour: in x no number of
// digits of its coefficients gives the fit back. Reference: numpy polyfit
// of degree 2 on x less its mean, the same doubles.
TEST(NonlinearFit, QuadraticInJulianDaysByTheHour)
{
    const Data d = offsetdata(offsetcases()[1].y, 2460000.5, 1.0 / 24);
    const NonlinearFit f = fitof(d, curvemodel::Quadratic);
    ASSERT_TRUE(f.ok);
    EXPECT_NEAR(f.R2, 0.9992701033868591, 1e-9);
    const QString title = nonlineartitle(f);
    SCOPED_TRACE(title.toStdString());
    const double spread = 6.702910014811974;
    for (auto [at, fitted] : {std::pair{1, 2.596112820711678}, {13, 8.228997097921354}, {25, 23.787928200150834}}) {
        EXPECT_NEAR(nonlinearfitvalue(f, d.x[at]), fitted, spread * 1e-6);
        EXPECT_NEAR(double(printedequation::evaluate(title, d.x[at])), fitted, spread / 1000);
    }
}

// The models in x itself (a power of x, a ratio with x) cannot move with x:
// far from 0 they are fitted or refused, and a fit's printed title gives
// its own fitted values back.
TEST(NonlinearFit, ModelsInXItselfFarFromZeroPrintTheirFit)
{
    const std::vector<double> &y = offsetcases()[3].y; // a rise to a plateau
    for (const int model : {curvemodel::Power, curvemodel::Michaelis, curvemodel::Hill})
        for (const double offset : {2460000.5, 4.4e11}) {
            const Data d = offsetdata(y, offset);
            const NonlinearFit f = fitof(d, model);
            SCOPED_TRACE(testing::Message() << "model " << model << " at x + " << offset << ": "
                                            << nonlineartitle(f).toStdString() << f.message.toStdString());
            if (!f.ok) {
                EXPECT_FALSE(f.message.isEmpty());
                continue;
            }
            const double spread = stdevvec(d.y, d.n());
            for (int i = 1; i <= d.n(); i += 6)
                EXPECT_NEAR(double(printedequation::evaluate(nonlineartitle(f), d.x[i])), nonlinearfitvalue(f, d.x[i]),
                            spread / 1000);
        }
}

// The bootstrap far from 0 refits about the same centre: the band holds the
// fitted curve (scipy, as above) and the intervals print the digits of
// their width, not the 14 of the fit's slope at x - 7.3e9.
TEST(NonlinearBootstrap, FarFromZeroAboutTheFit)
{
    for (const int k : {0, 1}) {
        const OffsetCase &c = offsetcases()[size_t(k)];
        const Data d = offsetdata(c.y, -7.3e9);
        const NonlinearFit fit = fitof(d, c.model);
        ASSERT_TRUE(fit.ok);
        RuntimeRandom g;
        g.seed(99);
        const CurveBootstrap boot = nonlinearbootstrap(d.x, d.y, d.n(), fit, g);
        ASSERT_TRUE(boot.ok);
        // scipy's coefficients at x = 1..25, highest power first.
        const std::vector<double> coef = k == 0 ? std::vector<double>{0.7970923073257183, 3.056600005457713}
                                                : std::vector<double>{0.0344654402877492, -0.013109139990273695,
                                                                      2.574756514332173};
        const double mid = curveabscissa(100, d.x[1], d.x[25]), t = mid + 7.3e9;
        double fitted = 0;
        for (double a : coef)
            fitted = fitted * t + a;
        EXPECT_LT(boot.conflo[100], fitted);
        EXPECT_GT(boot.confhi[100], fitted);
        EXPECT_LT(boot.confhi[100] - boot.conflo[100], 0.2 * stdevvec(d.y, d.n()));
        for (int index = 1; index <= 2; ++index) {
            const QString interval = nonlinearinterval(fit, boot, index);
            SCOPED_TRACE(interval.toStdString());
            for (const QString &bound : interval.mid(1, interval.size() - 2).split(QStringLiteral(", ")))
                EXPECT_LE(bound.count(QRegularExpression(QStringLiteral("[0-9]"))), 8);
        }
    }
}

// x = 1..20 and 10^6: the quadratic's columns are nearly dependent but of
// full rank, and its fit is numpy's least squares (designfitpeer.py).
// Singular values dropped at 1e-5 of the largest gave chi^2 8.84 for 1.47.
TEST(NonlinearFit, QuadraticWithAFarPointIsLeastSquares)
{
    const designfitpeer::Case &c = designfitpeer::named("quadratic");
    Data d;
    d.x.insert(d.x.end(), c.x.begin(), c.x.end());
    d.y.insert(d.y.end(), c.y.begin(), c.y.end());
    const NonlinearFit f = fitof(d, curvemodel::Quadratic);
    ASSERT_TRUE(f.ok);
    designfitpeer::expectleastsquares(c, [&](double at) { return nonlinearfitvalue(f, at); }, f.RSS);
}

} // namespace nonlinear_test
