#include "../numlib/numlibtesthelpers.h"
#include "farfromzero.h"
#include "glmpeers.h"
#include "linear/glim.h"
#include "numlib/rounding.h"
#include "printedequation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace glim_test {

namespace {

const TarrayD x = numtest::vec({1, 2, 3, 4, 5, 6, 7, 8});
const TarrayD counts = numtest::vec({1, 3, 2, 5, 6, 9, 8, 13});
const TarrayD proportions = numtest::vec({0, 0.2, 0.1, 0.5, 0.4, 0.8, 0.7, 1});

struct GlmCase {
    GlmFamily family;
    GlmLink link;
    const TarrayD *y;
    double intercept, slope, seIntercept, seSlope, phi, deviance, nullDeviance, logLikelihood;
};

} // namespace

// Reference: R, glm(y ~ x, family = f(link)): coef, the standard errors and
// dispersion of summary(), deviance and null.deviance. The log likelihood:
// statsmodels 0.13 GLM(...).fit().llf, except the normal with log link,
// whose is R's logLik (the variance at RSS / n, as for the identity link;
// statsmodels takes the Pearson dispersion there).
TEST(Glm, AgreesWithRGlm)
{
    const GlmCase cases[] = {
        {GlmFamily::Normal, GlmLink::Identity, &counts, -1.142857143, 1.55952381, 1.041819717, 0.2063110465,
         1.787698413, 10.72619048, 112.875, -12.524495933978134},
        {GlmFamily::Normal, GlmLink::Log, &counts, 0.3770770863, 0.2704244132, 0.2735918357, 0.03968137367,
         1.477350737, 8.864368525, 112.875, -11.761900917567251},
        {GlmFamily::Gamma, GlmLink::Reciprocal, &counts, 0.4657558992, -0.0501463078, 0.08813357879, 0.01225711327,
         0.1573723539, 1.1521251, 4.262152306, -15.754853656773797},
        {GlmFamily::Gamma, GlmLink::Log, &counts, 0.112821332, 0.3174010513, 0.23937947, 0.04740419882, 0.09438063875,
         0.5888723477, 4.262152306, -13.126970097861062},
        {GlmFamily::Gamma, GlmLink::Identity, &counts, -0.3446403714, 1.35250364, 0.3538339897, 0.1768403588,
         0.06483437663, 0.4710640677, 4.262152306, -12.118444515625335},
        {GlmFamily::Binomial, GlmLink::Identity, &proportions, -3.70337698, 0.7669203452, 2.60282641, 0.5143992325, 1,
         0.7611710652, 4.439490666, -2.6039721976194397},
        {GlmFamily::Poisson, GlmLink::Log, &counts, 0.2626718277, 0.2885664895, 0.4498044886, 0.07219620619, 1,
         1.912558593, 20.02317592, -14.531750356006322},
        {GlmFamily::Poisson, GlmLink::Identity, &counts, -0.5321569478, 1.423812655, 1.029966755, 0.3085815024, 1,
         1.976931862, 20.02317592, -14.563936990380558},
    };
    for (const GlmCase &c : cases) {
        SCOPED_TRACE(testing::Message() << "family " << int(c.family) << " link " << int(c.link));
        const GlmFit f = glmfit(x, *c.y, 8, c.family, c.link);
        ASSERT_TRUE(f.ok) << f.error.toStdString();
        const auto near = [](double a, double b) { EXPECT_NEAR(a, b, 1e-4 * std::max(1.0, std::fabs(b))); };
        near(f.intercept, c.intercept);
        near(f.slope, c.slope);
        EXPECT_NEAR(f.seIntercept / c.seIntercept, 1, 1e-4);
        EXPECT_NEAR(f.seSlope / c.seSlope, 1, 1e-4);
        near(f.phi, c.phi);
        near(f.deviance, c.deviance);
        near(f.nullDeviance, c.nullDeviance);
        near(f.logLikelihood, c.logLikelihood);
        near(f.G, (c.nullDeviance - c.deviance) / c.phi);
    }
}

// The standard errors are those of the weights at the converged means, not
// of the weights the last step started with, which differ in the fourth
// digit. R: coef(summary(glm(case ~ spontaneous, binomial, data = infert)))
// and, with MASS, glm(incidents ~ service, poisson, data = ships).
TEST(Glm, StandardErrorsAtTheConvergedFit)
{
    // infert: cases and controls by the number of spontaneous abortions,
    // table(infert$spontaneous, infert$case).
    const int controls[] = {113, 40, 12}, cases[] = {28, 31, 24};
    TarrayD spontaneous(1), casestatus(1);
    for (int s = 0; s < 3; ++s)
        for (int k = 0; k < controls[s] + cases[s]; ++k) {
            spontaneous.push_back(s);
            casestatus.push_back(k < cases[s] ? 1 : 0);
        }
    const GlmFit infert = glmfit(spontaneous, casestatus, 248, GlmFamily::Binomial, GlmLink::Logit);
    ASSERT_TRUE(infert.ok);
    EXPECT_NEAR(infert.intercept, -1.373926187, 1e-5);
    EXPECT_NEAR(infert.seIntercept, 0.1979629463, 2e-6);
    EXPECT_NEAR(infert.seSlope, 0.1963839111, 2e-6);

    const TarrayD service = numtest::vec({127,   63,    1095,  1095, 1512, 3353, 0,    2244, 44882, 17176,
                                          28609, 20370, 7064,  13099, 0,   7117, 1179, 552,  781,   676,
                                          783,   1948,  0,     274,  251,  105,  288,  192,  349,   1208,
                                          0,     2051,  45,    0,    789,  437,  1157, 2161, 0,     542});
    const TarrayD incidents = numtest::vec({0, 0, 3, 4, 6, 18, 0, 11, 39, 29, 58, 53, 12, 44, 0, 18, 1, 1, 0, 1,
                                            6, 2, 0, 1, 0, 0,  0, 0,  2,  11, 0, 4, 0,  0,  7, 7,  5, 12, 0, 1});
    const GlmFit ships = glmfit(service, incidents, 40, GlmFamily::Poisson, GlmLink::Log);
    ASSERT_TRUE(ships.ok);
    EXPECT_NEAR(ships.seIntercept, 0.07150117563, 1e-6);
    EXPECT_NEAR(ships.seSlope / 2.870252952e-06, 1, 1e-5);
}

TEST(Glm, BinomialTakesTheLogitLink)
{
    const GlmFit f = glmfit(x, proportions, 8, GlmFamily::Binomial, GlmLink::Log);
    EXPECT_EQ(f.link, GlmLink::Logit);
}

// Normal with identity is least squares: G is the drop in the residual sum of
// squares over phi, and its p the chi-square tail (R: pchisq(G, 1, lower = FALSE)).
TEST(Glm, NormalIdentityTest)
{
    const GlmFit f = glmfit(x, counts, 8, GlmFamily::Normal, GlmLink::Identity);
    EXPECT_NEAR(f.G, (112.875 - 10.72619048) / 1.787698413, 1e-6);
    EXPECT_NEAR(f.p / 4.05898375631e-14, 1, 1e-4); // pchisq(G, 1, lower.tail = FALSE)
}

TEST(Glm, Refusals)
{
    struct Refusal {
        GlmFamily family;
        GlmLink link;
        double y;
        const char *message;
    };
    const Refusal cases[] = {
        {GlmFamily::Gamma, GlmLink::Log, 0, "Gamma distribution requires positive, non-zero y values"},
        {GlmFamily::Binomial, GlmLink::Logit, 1.2, "Binomial distribution requires values between 0 and 1 inclusive"},
        {GlmFamily::Poisson, GlmLink::Log, -1, "Poisson distribution requires non-negative y values"},
        {GlmFamily::Normal, GlmLink::Reciprocal, 0, "Reciprocal link requires non-zero values"},
        // R's glm offers the logit link to the binomial family only.
        {GlmFamily::Poisson, GlmLink::Logit, 2, "Logit link requires values between 0 and 1 inclusive"},
        {GlmFamily::Normal, GlmLink::Logit, -0.5, "Logit link requires values between 0 and 1 inclusive"},
    };
    for (const Refusal &c : cases) {
        TarrayD y = counts;
        y[4] = c.y;
        const GlmFit f = glmfit(x, y, 8, c.family, c.link);
        EXPECT_FALSE(f.ok);
        EXPECT_EQ(f.error, c.message);
    }
}

// A fit no better than the mean gives G = 0 and p = 1.
TEST(Glm, NoSlope)
{
    const TarrayD flat = numtest::vec({2, 5, 5, 2, 2, 5, 5, 2});
    const GlmFit f = glmfit(x, flat, 8, GlmFamily::Poisson, GlmLink::Log);
    ASSERT_TRUE(f.ok);
    EXPECT_NEAR(f.G, 0, 1e-6);
    EXPECT_NEAR(f.p, 1, 1e-3);
}

// A curve through every point leaves no error to estimate phi from, in any
// unit: a constant response of 7, 0.7 or 7e-6 (x in the same unit), and an
// exact line. Reference: R, glm(y ~ x, family) on the same data: the
// intercept g(7 s), slope and residual deviance 0, and a dispersion of 0 but
// for rounding (R shows 5.9e-30 for whole numbers, 6.5e-42 for millionths,
// and t and p of that rounding); so the standard errors are 0, and neither
// the likelihood nor G exists.
TEST(Glm, ExactFitHasNoDispersionInAnyUnit)
{
    const double xs[] = {0, 57, 22, 79, 40, 5, 62, 27, 80, 45};
    struct ExactCase {
        GlmFamily family;
        GlmLink link;
        double intercept, slope; // for y = 7 in whole numbers; (3, 0.5) an exact line
    };
    const ExactCase cases[] = {
        {GlmFamily::Normal, GlmLink::Identity, 7, 0}, {GlmFamily::Normal, GlmLink::Log, 7, 0},
        {GlmFamily::Gamma, GlmLink::Log, 7, 0},       {GlmFamily::Gamma, GlmLink::Identity, 7, 0},
        {GlmFamily::Gamma, GlmLink::Reciprocal, 7, 0}, {GlmFamily::Normal, GlmLink::Identity, 3, 0.5},
    };
    for (const ExactCase &c : cases)
        for (const double unit : {1.0, 0.1, 1e-6}) {
            SCOPED_TRACE(testing::Message() << "family " << int(c.family) << " link " << int(c.link) << " unit "
                                            << unit << " slope " << c.slope);
            TarrayD x(11), y(11);
            for (int i = 1; i <= 10; ++i) {
                x[i] = xs[i - 1] * unit;
                y[i] = (c.intercept + c.slope * xs[i - 1]) * unit;
            }
            const GlmFit f = glmfit(x, y, 10, c.family, c.link);
            ASSERT_TRUE(f.ok) << f.error.toStdString();
            const double mu0 = c.intercept * unit;
            EXPECT_NEAR(glmlinkinverse(c.link, f.intercept), mu0, 1e-9 * mu0);
            EXPECT_NEAR(f.slope * 80 * unit, c.slope * 80 * unit, 1e-9 * std::fabs(f.intercept));
            EXPECT_EQ(f.phi, 0);
            EXPECT_EQ(f.seIntercept, 0);
            EXPECT_EQ(f.seSlope, 0);
            EXPECT_TRUE(std::isnan(f.logLikelihood));
            EXPECT_TRUE(std::isnan(f.G));
            EXPECT_TRUE(std::isnan(f.p));
        }
}

// The exact lines 1e9 from x = 0 of farfromzero::exactlines: the normal
// identity curve has no dispersion, but its standard errors are what
// rounding leaves, not 0.
TEST(Glm, ExactLineFarFromZeroKeepsWhatRoundingLeaves)
{
    for (const farfromzero::ExactLine &c : farfromzero::exactlines) {
        SCOPED_TRACE(testing::Message() << "step " << c.step);
        TarrayD x, y;
        c.points(x, y);
        const GlmFit f = glmfit(x, y, 10, GlmFamily::Normal, GlmLink::Identity);
        ASSERT_TRUE(f.ok) << f.error.toStdString();
        EXPECT_EQ(f.phi, 0);
        c.expectroundingleft(f);
    }
}

// The iteration stops alike in any unit: the normal family's deviance is in
// the data's unit squared, and y in millionths once stopped after two steps,
// three digits short. Reference: R, glm(y ~ x, gaussian(link = "log"),
// control = glm.control(epsilon = 1e-12)) on the counts times 1: intercept
// 0.377073982248 (plus log of the unit), slope 0.270424875544, deviance
// 8.864368525212 (times the unit squared).
TEST(Glm, ConvergesAlikeInAnyUnit)
{
    for (const double unit : {1e-6, 1.0, 1e6}) {
        SCOPED_TRACE(unit);
        TarrayD y = counts;
        for (int i = 1; i <= 8; ++i)
            y[i] *= unit;
        const GlmFit f = glmfit(x, y, 8, GlmFamily::Normal, GlmLink::Log);
        ASSERT_TRUE(f.ok) << f.error.toStdString();
        EXPECT_NEAR(f.intercept - std::log(unit), 0.377073982248, 1e-5);
        EXPECT_NEAR(f.slope, 0.270424875544, 1e-5);
        EXPECT_NEAR(f.deviance / (unit * unit), 8.864368525212, 1e-6);
    }
}

// The normal family with the identity link is least squares at any offset
// and in any unit: the counts and x moved by 1e6 and 1e9 or in units of 1e6
// and 1e9. Reference: R 4.2.2, summary(glm(y ~ x)) on the counts: slope
// 1.55952380952 (standard error 0.206311046533), intercept -1.14285714286,
// which becomes -1.14285714286 unit + offset (1 - slope) unit, dispersion
// 1.7876984127 unit^2, G 57.1398446171. Uncentred, + 1e9 was refused as
// ill conditioned and + 1e6 drifted in the 4th digit.
TEST(Glm, NormalIdentityFreeOfOffsetAndUnit)
{
    const struct {
        double offset, unit;
    } cases[] = {{0, 1}, {1e6, 1}, {1e9, 1}, {0, 1e6}, {0, 1e9}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "offset " << c.offset << " unit " << c.unit);
        TarrayD xs(9), ys(9);
        for (int i = 1; i <= 8; ++i) {
            xs[i] = (x[i] + c.offset) * c.unit;
            ys[i] = (counts[i] + c.offset) * c.unit;
        }
        const GlmFit f = glmfit(xs, ys, 8, GlmFamily::Normal, GlmLink::Identity);
        ASSERT_TRUE(f.ok) << f.error.toStdString();
        EXPECT_NEAR(f.slope / 1.55952380952, 1, 1e-9);
        EXPECT_NEAR(f.seSlope / 0.206311046533, 1, 1e-9);
        EXPECT_NEAR(f.intercept / ((-1.14285714286 + c.offset * (1 - 1.55952380952)) * c.unit), 1, 1e-9);
        EXPECT_NEAR(f.phi / (1.7876984127 * c.unit * c.unit), 1, 1e-9);
        EXPECT_NEAR(f.G / 57.1398446171, 1, 1e-9);
    }
}

// The title of the normal model with the identity link, read as a reader
// would, gives the least-squares line back at x far from 0 to a thousandth
// of the spread of y (sd 4.0156): with a slope of 5 digits it missed by
// many units. Reference: numpy polyfit on the centred x, 0.41667, 5.0952
// and 11.333 at x = 1, 4 and 8 plus the offset.
TEST(Glm, TitleGivesTheLineBackFarFromZero)
{
    for (const double offset : {2.2e5, -4.2e7, 1.23e11}) {
        TarrayD xs(9);
        for (int i = 1; i <= 8; ++i)
            xs[i] = x[i] + offset;
        const GlmFit f = glmfit(xs, counts, 8, GlmFamily::Normal, GlmLink::Identity);
        ASSERT_TRUE(f.ok) << f.error.toStdString();
        const QString title = glmequation(f);
        SCOPED_TRACE(title.toStdString());
        for (auto [i, fitted] : {std::pair{1, 0.41666666666666696}, {4, 5.095238095238096}, {8, 11.333333333333336}})
            EXPECT_NEAR(double(printedequation::evaluate(title, xs[i])), fitted, 4.0155946010522525 / 1000);
    }
}

// Eclipse times on their cycle numbers (farfromzero.h), as they are and less
// 2455000: scatter of 1e-4 days leaves a dispersion. Reference: R 4.2.2,
// summary(glm(y ~ E)) and logLik on the values less 2455000: phi
// 1.20037526843e-08, slope 0.845322203005 with standard error
// 4.24861811843e-06, log likelihood 155.055299616. Judged against the sum
// of y^2 the fit was exact, with phi 0.
TEST(Glm, ScatterFarFromZeroIsNotAnExactFit)
{
    TarrayD E(21), y(21);
    for (const double offset : {0.0, -2455000.0}) {
        for (int i = 1; i <= 20; ++i) {
            E[i] = i - 1;
            y[i] = farfromzero::minima[size_t(i - 1)] + offset;
        }
        const GlmFit f = glmfit(E, y, 20, GlmFamily::Normal, GlmLink::Identity);
        ASSERT_TRUE(f.ok) << f.error.toStdString();
        EXPECT_NEAR(f.phi / 1.20037526843e-08, 1, 1e-5) << offset;
        EXPECT_NEAR(f.slope, 0.845322203005, 1e-10) << offset;
        EXPECT_NEAR(f.seSlope / 4.24861811843e-06, 1, 1e-5) << offset;
        EXPECT_NEAR(f.logLikelihood, 155.055299616, 1e-4) << offset;
    }
}

// Models of every family and link on data far from 0 (glmpeers.py): each
// converges, whatever the shift of its response or x, with the figures of an
// IRLS in 60-digit decimals of the values as held, which R's glm gives on
// the values as written (to its doubles): MASS's GAGurine (every 4th row) as
// it is, with GAG + 1e7, + 1e10 and + 1e12 and with Age + 5.5e10, and seeded
// random models. Judged against a share of itself alone, the deviance's
// change never settled at GAG + 1e12 (the working response rounded to a
// thousandth of its residuals), nor with the reciprocal link at + 1e10; the
// gamma deviance at + 1e7 (3.7e-11) had each term rounded to 1e-16, and the
// likelihoods, sums of terms of the size of y or of 1 / phi, lost their
// digits. A change of 1e-10 of the deviance leaves the coefficients within
// 1e-4 of their standard errors, and the weights, so the standard errors and
// phi, within 2e-5 of themselves; near 1e12 the doubles hold each mean (exp
// of 27.6) to 1e-3, 1e-4 of the residuals.
TEST(Glm, AgreesWithPeersAtAnyShift)
{
    for (const std::vector<glmpeers::Case> *set : {&glmpeers::gagurine, &glmpeers::random})
        for (const glmpeers::Case &c : *set) {
            SCOPED_TRACE(c.what);
            const int n = int(c.x.size());
            TarrayD xs(1, 0.0), ys(1, 0.0);
            xs.insert(xs.end(), c.x.begin(), c.x.end());
            ys.insert(ys.end(), c.y.begin(), c.y.end());
            const GlmFit f = glmfit(xs, ys, n, c.family, c.link);
            if (!f.ok) {
                ADD_FAILURE() << f.error.toStdString();
                continue;
            }
            const double rounding = largestmagnitude(ys) >= 1e11 ? 1e-4 : 1e-7;
            const auto near = [](double ours, double peer, double tolerance, const char *what) {
                EXPECT_NEAR(ours, peer, tolerance) << what;
            };
            near(f.intercept, c.intercept, rounding * std::fabs(c.intercept) + 1e-4 * c.seIntercept, "intercept");
            near(f.slope, c.slope, rounding * std::fabs(c.slope) + 1e-4 * c.seSlope, "slope");
            const double weights = std::max(rounding, 2e-5);
            near(f.seIntercept, c.seIntercept, weights * c.seIntercept, "se intercept");
            near(f.seSlope, c.seSlope, weights * c.seSlope, "se slope");
            near(f.phi, c.phi, weights * c.phi, "phi");
            near(f.deviance, c.deviance, rounding * c.deviance, "deviance");
            near(f.nullDeviance, c.nullDeviance, rounding * c.nullDeviance, "null deviance");
            near(f.G, (c.nullDeviance - c.deviance) / c.phi, weights * c.nullDeviance / c.phi, "G");
            near(f.logLikelihood, c.logLikelihood, rounding * std::fabs(c.logLikelihood), "log likelihood");
        }
}

// A count of 0 adds 2 mu to the Poisson deviance whatever its mean, and a
// gamma value far below its mean adds 2 ((y - mu) / mu - ln(y / mu)): beside
// means of 1e7 and more the share (y - mu) / mu is -1 to the doubles, whose
// logarithm is infinite. R: glm(y ~ x, poisson) of y = 0, 2e7, 3e7, 2.5e7,
// 4e7, 3.5e7, 0, 5e7 at x = 1..8: coef 16.3744012624188, 0.135982808399293,
// deviance 113631423.009166, null deviance 132481616.314207, logLik
// -56815768.8507737.
TEST(Glm, ZeroCountsBesideLargeMeans)
{
    EXPECT_NEAR(glmdeviance(GlmFamily::Poisson, 3e7, 0), 6e7, 1e-8);
    EXPECT_NEAR(glmdeviance(GlmFamily::Gamma, 1e17, 1), 2 * (-1 + 1e-17 + 17 * std::log(10.0)), 1e-12);
    const TarrayD y = numtest::vec({0, 2e7, 3e7, 2.5e7, 4e7, 3.5e7, 0, 5e7});
    const GlmFit f = glmfit(x, y, 8, GlmFamily::Poisson, GlmLink::Log);
    ASSERT_TRUE(f.ok) << f.error.toStdString();
    // Within a thousandth of the coefficients' standard errors (1.8e-4, 3.2e-5).
    EXPECT_NEAR(f.intercept, 16.3744012624188, 1e-7);
    EXPECT_NEAR(f.slope, 0.135982808399293, 1e-8);
    EXPECT_NEAR(f.deviance, 113631423.009166, 1e-9 * 113631423.009166);
    EXPECT_NEAR(f.nullDeviance, 132481616.314207, 1e-9 * 132481616.314207);
    EXPECT_NEAR(f.logLikelihood, -56815768.8507737, 1e-9 * 56815768.8507737);
}

TEST(Glm, LinkGuardsAndEquation)
{
    EXPECT_EQ(glmlinkinverse(GlmLink::Logit, 1001), 1);
    EXPECT_NEAR(glmlinkinverse(GlmLink::Logit, 0), 0.5, 1e-15);
    EXPECT_TRUE(std::isfinite(glmlink(GlmLink::Logit, 1)));
    EXPECT_TRUE(std::isfinite(glmlinkderivative(GlmLink::Log, 0)));
    const auto equation = [](double slope, double intercept, GlmLink link) {
        GlmFit f;
        f.slope = slope;
        f.intercept = intercept;
        f.link = link;
        return glmequation(f);
    };
    EXPECT_EQ(equation(2, -3, GlmLink::Identity), "y = 2x-3");
    EXPECT_EQ(equation(2, 0, GlmLink::Identity), "y = 2x");
    EXPECT_EQ(equation(2, 1.5, GlmLink::Reciprocal), "y = 1/(2x+1.5)");
    EXPECT_EQ(equation(0.5, 1, GlmLink::Logit), "y = exp(0.5x+1) / (1+exp(0.5x+1))");
}

} // namespace glim_test
