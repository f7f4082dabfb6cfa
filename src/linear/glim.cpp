#include "linear/glim.h"

#include "linear/polynomial.h"
#include "numlib/descriptive.h"
#include "numlib/linsolve.h"
#include "numlib/rounding.h"
#include "numlib/specfunc.h"
#include "platform/resultnumber.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <numbers>

namespace {

constexpr double tiny = 1e-9, nearone = 0.999999999;
// The share r = (y - mu) / mu of a value below half its mean: its deviance
// term takes ln(y / mu) as it is, where 1 + r may round to 0 (a value far
// below its mean) and the terms are no longer alike.
constexpr double halfbelow = -0.5;
// The deviance's change that ends the iteration, as a share of itself: a
// change of 1e-6 left a gamma slope with a log link in its fifth digit,
// 1e-10 leaves the coefficients within about 1e-4 of their standard errors.
constexpr double tolerance = 1e-10;
constexpr int maxIterations = 100;
// The deviance before the first step: no first change is within the tolerance.
constexpr double unsettled = std::numeric_limits<double>::infinity();

double binomialmu(double mu) { return mu == 0 ? tiny : mu == 1 ? nearone : mu; }

// y ln(y / mu), 0 when y is 0.
double ylog(double y, double mu) { return y == 0 ? 0 : y * std::log(y / mu); }

QString refusal(GlmFamily family, GlmLink link, double y)
{
    if (family == GlmFamily::Gamma && y <= 0)
        return QStringLiteral("Gamma distribution requires positive, non-zero y values");
    if (family == GlmFamily::Binomial && (y < 0 || y > 1))
        return QStringLiteral("Binomial distribution requires values between 0 and 1 inclusive");
    if (family == GlmFamily::Poisson && y < 0)
        return QStringLiteral("Poisson distribution requires non-negative y values");
    if (link == GlmLink::Reciprocal && y == 0)
        return QStringLiteral("Reciprocal link requires non-zero values");
    // The logit's mean lies between 0 and 1: a value beyond drives the
    // coefficients without bound.
    if (link == GlmLink::Logit && (y < 0 || y > 1))
        return QStringLiteral("Logit link requires values between 0 and 1 inclusive");
    return {};
}

// The working weight of one observation and its working residual: the
// working response less the linear predictor.
void working(GlmFamily family, GlmLink link, double y, double mu, double &w, double &u)
{
    const double g = glmlinkderivative(link, mu);
    w = 1 / (g * g * glmvariance(family, mu));
    u = (y - mu) * g;
}

// The deviance of the means mu[1..n].
double deviancesum(GlmFamily family, const TarrayD &y, const TarrayD &mu, int n)
{
    double D = 0;
    for (int i = 1; i <= n; ++i)
        D += glmdeviance(family, mu[i], y[i]);
    return D;
}

// The deviance of the means mu[1..n] and the rounding it carries: the
// means' own, each a unit in the last place of the terms its linear
// predictor is formed from (size[i]) through the link's slope, and of
// itself (carriedrounding).
struct Deviance {
    double value, rounding;
};
Deviance devianceof(GlmFamily family, GlmLink link, const TarrayD &y, const TarrayD &mu, const TarrayD &size, int n)
{
    TarrayD rounding(n + 1);
    for (int i = 1; i <= n; ++i)
        rounding[i] = DBL_EPSILON * size[i] / std::fabs(glmlinkderivative(link, mu[i])) + storedrounding(mu[i]);
    const auto deviance = [&](const TarrayD &m) { return deviancesum(family, y, m, n); };
    return {deviance(mu), carriedrounding(mu, rounding, deviance)};
}

// The residuals of a fitted curve beside the values: whether it passes
// through them but for rounding (fittedexactly), the size of a point's terms
// being |y| and those of the linear predictor taken to the scale of mu.
struct CurveResiduals {
    double rss = 0, spread = 0, largest = 0;
    int n = 0;
    void add(double y, double mu, double ymean, double predictorsize, double linkderivative)
    {
        rss += (y - mu) * (y - mu);
        spread += (y - ymean) * (y - ymean);
        largest = std::max(largest, std::fabs(y) + predictorsize / std::fabs(linkderivative));
        ++n;
    }
    bool exact() const { return fittedexactly(rss, spread, n, largest); }
};

// Whether the iteration has settled: the deviance changed by at most the
// tolerance of itself or by no more than the rounding it carries, or the
// curve is within 1e-8 of the spread of the values at every point or passes
// through them but for rounding, where the change of the deviance is mostly
// its rounding. The deviance is in the data's unit (squared, for the normal
// family), so an absolute bound would stop a fit to millionths after its
// second step and never stop one to large values; and a response far from 0
// (a gamma mean of 1e7 + 20) holds its deviance (3.7e-11) to no more than
// the rounding of its means, which a share of the deviance may never reach.
bool settled(double previous, const Deviance &deviance, const CurveResiduals &r)
{
    return std::fabs(deviance.value - previous) <= tolerance * std::fabs(deviance.value) ||
           equalwithinrounding(deviance.value, previous, deviance.rounding) || negligible(r.rss, r.spread, 1e-16) ||
           r.exact();
}

// The linear predictor b + a xc and what the double it is stored as misses
// it by, exactly (Knuth's two-sum with the product's own rounding).
double predictor(double b, double a, double xc, double &missed)
{
    const double term = a * xc, eta = b + term;
    const double back = eta - b;
    missed = (b - (eta - back)) + (term - back) + std::fma(a, xc, -term);
    return eta;
}

// X'WX and X'Wz of the design (1, xc) at the means mu: z is the working
// response (the working residual plus eta) for the first step, and for each
// later one the working response less the predictor of the coefficients
// (the working residual less what eta misses that by, missed[i]): the step
// from those coefficients. Added to a predictor of 27.6 the working
// residuals were rounded to 4e-15, a thousandth of those of a gamma mean of
// 1e12 + 20; and a predictor rounded to 1e-7 near 1e9 would be fitted as if
// it were the data.
void weightedcrossproducts(GlmFamily family, GlmLink link, const TarrayD &y, const TarrayD &xc, const TarrayD &mu,
                           const TarrayD &eta, const TarrayD *missed, int n, TarrayDD &A, TarrayDD &c)
{
    A.fill(0);
    c.fill(0);
    for (int i = 1; i <= n; ++i) {
        double w, z;
        working(family, link, y[i], mu[i], w, z);
        z = missed ? z - (*missed)[i] : z + eta[i];
        A[1][1] += w;
        A[1][2] += w * xc[i];
        A[2][2] += w * xc[i] * xc[i];
        c[1][1] += w * z;
        c[2][1] += w * z * xc[i];
    }
    A[2][1] = A[1][2];
}

double meanof(const TarrayD &v, int n)
{
    double sum = 0;
    for (int i = 1; i <= n; ++i)
        sum += v[i];
    return sum / n;
}

} // namespace

double glmvariance(GlmFamily family, double mu)
{
    double v = 1;
    switch (family) {
    case GlmFamily::Normal: v = 1; break;
    case GlmFamily::Gamma: v = mu * mu; break;
    case GlmFamily::Binomial: v = mu * (1 - mu); break;
    case GlmFamily::Poisson: v = mu; break;
    }
    return v == 0 ? tiny : v;
}

double glminitial(GlmFamily family, GlmLink link, double y)
{
    return family == GlmFamily::Binomial || link == GlmLink::Logit ? (y + 0.5) / 2 : y;
}

double glmdeviance(GlmFamily family, double mu, double y)
{
    switch (family) {
    case GlmFamily::Normal:
        return (y - mu) * (y - mu);
    case GlmFamily::Gamma: {
        // (y - mu) / mu - ln(y / mu) in the share r = (y - mu) / mu: ln of
        // the rounded y / mu missed each term by a unit in its last place,
        // which near mu (r 1e-6, a term of 1e-12) was its fourth digit.
        mu = mu == 0 ? tiny : mu;
        const double r = (y - mu) / mu;
        return 2 * (r > halfbelow ? r - std::log1p(r) : r - std::log(y / mu));
    }
    case GlmFamily::Binomial:
        mu = binomialmu(mu);
        return 2 * (ylog(y, mu) + ylog(1 - y, 1 - mu));
    case GlmFamily::Poisson: {
        // y ln(y / mu) - (y - mu) as mu ((1 + r) ln(1 + r) - r), as above;
        // a count of 0 adds 2 mu.
        mu = mu <= 0 ? tiny : mu;
        if (y <= 0)
            return 2 * mu;
        const double r = (y - mu) / mu;
        return 2 * (r > halfbelow ? mu * ((1 + r) * std::log1p(r) - r) : ylog(y, mu) - (y - mu));
    }
    }
    return 0;
}

double glmsquaredresidual(GlmFamily family, double mu, double y)
{
    switch (family) {
    case GlmFamily::Normal:
        return (y - mu) * (y - mu);
    case GlmFamily::Gamma:
        mu = mu == 0 ? tiny : mu;
        return ((y - mu) / mu) * ((y - mu) / mu);
    case GlmFamily::Binomial:
        mu = binomialmu(mu);
        return (y - mu) * (y - mu) / (mu * (1 - mu));
    case GlmFamily::Poisson:
        mu = mu <= 0 ? tiny : mu;
        return (y - mu) * (y - mu) / mu;
    }
    return 0;
}

double glmlink(GlmLink link, double mu)
{
    switch (link) {
    case GlmLink::Identity: return mu;
    case GlmLink::Reciprocal: return 1 / mu;
    case GlmLink::Log: return std::log(mu == 0 ? tiny : mu);
    case GlmLink::Logit:
        mu = mu <= 0 ? tiny : mu >= 1 ? nearone : mu;
        return std::log(mu / (1 - mu));
    }
    return mu;
}

double glmlinkinverse(GlmLink link, double eta)
{
    switch (link) {
    case GlmLink::Identity: return eta;
    case GlmLink::Reciprocal: return 1 / eta;
    case GlmLink::Log: return std::exp(eta);
    case GlmLink::Logit: return eta > 1000 ? 1 : std::exp(eta) / (std::exp(eta) + 1);
    }
    return eta;
}

double glmlinkderivative(GlmLink link, double mu)
{
    mu = mu == 0 ? tiny : mu;
    switch (link) {
    case GlmLink::Identity: return 1;
    case GlmLink::Reciprocal: return -1 / (mu * mu);
    case GlmLink::Log: return 1 / mu;
    case GlmLink::Logit:
        mu = mu == 1 ? nearone : mu;
        return 1 / (mu * (1 - mu));
    }
    return 1;
}

double glmnulldeviance(const TarrayD &y, int n, GlmFamily family, GlmLink link)
{
    TarrayD mu(n + 1), eta(n + 1);
    for (int i = 1; i <= n; ++i) {
        mu[i] = glminitial(family, link, y[i]);
        eta[i] = glmlink(link, mu[i]);
    }
    const double ymean = meanof(y, n);
    TarrayD size(n + 1);
    double previous = unsettled;
    bool done = false;
    double beta = 0;
    for (int k = 0; !done && k < maxIterations; ++k) {
        // The first step from the start's predictor, each later one from beta.
        double sw = 0, swu = 0;
        for (int i = 1; i <= n; ++i) {
            double w, u;
            working(family, link, y[i], mu[i], w, u);
            sw += w;
            swu += w * (k == 0 ? u + eta[i] : u);
        }
        beta += swu / sw;
        CurveResiduals r;
        for (int i = 1; i <= n; ++i) {
            eta[i] = beta;
            mu[i] = glmlinkinverse(link, beta);
            size[i] = std::fabs(beta);
            r.add(y[i], mu[i], ymean, size[i], glmlinkderivative(link, mu[i]));
        }
        const Deviance D = devianceof(family, link, y, mu, size, n);
        done = settled(previous, D, r);
        previous = D.value;
    }
    return deviancesum(family, y, mu, n);
}

namespace {

// k ln k - k - ln Gamma(k), which for a large k (the gamma family's shape
// 1 / phi, 2e12 for a response of 1e7 + 20; a Poisson count) is
// ln(k / 2 pi) / 2 less Stirling's remainder, with no cancellation of terms
// of size k.
double gammaterm(double k)
{
    if (k < 10)
        return k * std::log(k) - k - std::lgamma(k);
    const double k2 = k * k;
    return 0.5 * std::log(k / (2 * std::numbers::pi)) - (1 / 12.0 - (1 / 360.0 - (1 / 1260.0 - 1 / (1680.0 * k2)) / k2) / k2) / k;
}

} // namespace

double glmloglikelihood(GlmFamily family, const TarrayD &y, const TarrayD &mu, int n, double phi)
{
    double ll = 0;
    if (family == GlmFamily::Normal) {
        double rss = 0;
        for (int i = 1; i <= n; ++i)
            rss += (y[i] - mu[i]) * (y[i] - mu[i]);
        return -0.5 * n * (std::log(2 * std::numbers::pi * rss / n) + 1);
    }
    for (int i = 1; i <= n; ++i) {
        const double m = family == GlmFamily::Binomial ? binomialmu(mu[i]) : mu[i];
        switch (family) {
        case GlmFamily::Gamma:
            ll += gammaterm(1 / phi) - glmdeviance(family, m, y[i]) / (2 * phi) - std::log(y[i]);
            break;
        case GlmFamily::Binomial:
            ll += -std::lgamma(y[i] + 1) - std::lgamma(2 - y[i]) + y[i] * std::log(m) + (1 - y[i]) * std::log(1 - m);
            break;
        default:
            // y ln mu - mu - ln y! as the saturated y ln y - y - ln y! less
            // half the deviance: far from 0 (y 1e10) its terms of 2e11 cancel.
            ll += y[i] == 0 ? -m : gammaterm(y[i]) - std::log(y[i]) - glmdeviance(family, m, y[i]) / 2;
            break;
        }
    }
    return ll;
}

GlmFit glmfit(const TarrayD &x, const TarrayD &y, int n, GlmFamily family, GlmLink link)
{
    GlmFit f;
    if (family == GlmFamily::Binomial)
        link = GlmLink::Logit;
    f.link = link;
    for (int i = 1; i <= n; ++i)
        if (f.error = refusal(family, link, y[i]); !f.error.isEmpty())
            return f;

    TarrayD mu(n + 1), eta(n + 1);
    for (int i = 1; i <= n; ++i) {
        mu[i] = glminitial(family, link, y[i]);
        eta[i] = glmlink(link, mu[i]);
    }
    // The slope is fitted on x about its mean: beside the constant, an offset
    // of 1e9 left the cross-products singular to working precision.
    const double xmean = meanof(x, n), ymean = meanof(y, n);
    TarrayD xc(n + 1);
    for (int i = 1; i <= n; ++i)
        xc[i] = x[i] - xmean;
    TarrayDD A(3, 3), c(3, 2);
    TarrayD size(n + 1), missed(n + 1);
    CurveResiduals r;
    double previous = unsettled;
    bool done = false;
    int k = 0;
    // The coefficients on the centred x: the first step from the start's
    // predictor, each later one from these.
    double centred = 0, slope = 0;
    while (!done && k < maxIterations) {
        weightedcrossproducts(family, link, y, xc, mu, eta, k == 0 ? nullptr : &missed, n, A, c);
        int err = 0;
        gaussjordan(A, 2, c, 1, err, false);
        if (err != 0)
            return f; // the solver has said why
        centred += c[1][1];
        slope += c[2][1];
        r = CurveResiduals();
        for (int i = 1; i <= n; ++i) {
            eta[i] = predictor(centred, slope, xc[i], missed[i]);
            mu[i] = glmlinkinverse(link, eta[i]);
            size[i] = std::fabs(centred) + std::fabs(slope * xc[i]);
            r.add(y[i], mu[i], ymean, std::fabs(centred) + std::fabs(slope * x[i]), glmlinkderivative(link, mu[i]));
        }
        const Deviance D = devianceof(family, link, y, mu, size, n);
        done = settled(previous, D, r);
        previous = D.value;
        ++k;
    }
    f.iterations = k;
    if (!done) {
        f.error = QStringLiteral("IRLS did not converge within maximum number of iterations");
        return f;
    }

    // The errors from the weights of the converged means: those the last
    // step started with are one step behind, which the tolerance on the
    // deviance lets differ in the fourth digit.
    TarrayDD finalc(3, 2);
    weightedcrossproducts(family, link, y, xc, mu, eta, &missed, n, A, finalc);
    TarrayD z(n + 1);
    for (int i = 1; i <= n; ++i) {
        double w;
        working(family, link, y[i], mu[i], w, z[i]);
        z[i] += eta[i];
    }
    f.interceptspread = f.responsespread = stdevvec(z, n);
    int singular = 0;
    gaussjordan(A, 2, finalc, 1, singular, false);
    if (singular != 0)
        return f;

    double pearson = 0;
    for (int i = 1; i <= n; ++i) {
        pearson += glmsquaredresidual(family, mu[i], y[i]);
        f.deviance += glmdeviance(family, mu[i], y[i]);
    }
    const bool estimated = family == GlmFamily::Normal || family == GlmFamily::Gamma;
    // A curve through every point (a constant response among them) leaves no
    // error to estimate the dispersion from: phi is 0, and the likelihood and
    // G, which divide by phi, do not exist. Decided on the residuals beside
    // the spread and the rounding of the values, so alike at any offset and
    // in any unit.
    const bool noerror = estimated && r.exact();
    f.phi = noerror ? 0 : estimated ? pearson / (n - 2) : 1;
    // Back from the centred x: b = g - a xmean, var b = var g + xmean^2 var a - 2 xmean cov(g, a).
    f.slope = slope;
    f.intercept = centred - f.slope * xmean;
    // Without a dispersion of its own such a curve keeps what the rounding
    // of the stored values leaves, a unit in the last place of a point's
    // largest term taken as each residual: far from x = 0 that fixes the
    // intercept only to many units. Where it stays below the digits a
    // coefficient prints (its term's share of a thousandth of the spread of
    // the response, and no finer than the rounding of the predictor's
    // terms) it is rounding, and the standard error 0.
    double errorphi = f.phi, predictorsize = 0;
    for (int i = 1; i <= n; ++i) {
        f.xfar = std::max(f.xfar, std::fabs(x[i]));
        predictorsize = std::max(predictorsize, std::fabs(f.intercept) + std::fabs(f.slope * x[i]));
    }
    if (noerror) {
        errorphi = 0;
        for (int i = 1; i <= n; ++i)
            errorphi += glmsquaredresidual(family, mu[i], mu[i] + DBL_EPSILON * r.largest);
        errorphi /= n;
    }
    f.seSlope = std::sqrt(A[2][2] * errorphi);
    f.seIntercept = std::sqrt((A[1][1] + xmean * xmean * A[2][2] - 2 * xmean * A[1][2]) * errorphi);
    if (noerror) {
        const double resolution = std::max(f.responsespread / 2000, 16 * DBL_EPSILON * predictorsize);
        if (f.seSlope * f.xfar <= resolution)
            f.seSlope = 0;
        if (f.seIntercept <= resolution)
            f.seIntercept = 0;
    }
    f.interceptspread = numfmt::estimatespread(f.interceptspread, f.seIntercept);
    f.nullDeviance = glmnulldeviance(y, n, family, link);
    if (noerror) {
        f.logLikelihood = f.G = f.p = notavailable;
    } else {
        f.logLikelihood = glmloglikelihood(family, y, mu, n, f.phi);
        f.G = std::max(0.0, -(f.deviance - f.nullDeviance) / f.phi);
        f.p = GAMMQ(0.5, f.G / 2);
    }
    const auto undefined = [](std::initializer_list<double> figures) {
        return std::any_of(figures.begin(), figures.end(), [](double v) { return !std::isfinite(v); });
    };
    if (undefined({f.intercept, f.slope, f.seSlope, f.seIntercept, f.phi}) ||
        (!noerror && undefined({f.logLikelihood, f.G, f.p}))) {
        f.error = QStringLiteral("Calculation failed - undefined value (division by zero or overflow)");
        return f;
    }
    f.ok = true;
    return f;
}

QString glmslopetext(const GlmFit &fit) { return linecoefficient(fit.slope, 1, fit.xfar, fit.responsespread); }

QString glmequation(const GlmFit &fit)
{
    QString predictor = glmslopetext(fit) + QStringLiteral("x");
    if (fit.intercept > 0)
        predictor += QStringLiteral("+");
    if (fit.intercept != 0)
        predictor += numfmt::spreadresult(fit.intercept, fit.interceptspread);
    switch (fit.link) {
    case GlmLink::Identity: return QStringLiteral("y = ") + predictor;
    case GlmLink::Reciprocal: return QStringLiteral("y = 1/(%1)").arg(predictor);
    case GlmLink::Log: return QStringLiteral("y = exp(%1)").arg(predictor);
    case GlmLink::Logit: return QStringLiteral("y = exp(%1) / (1+exp(%1))").arg(predictor);
    }
    return predictor;
}
