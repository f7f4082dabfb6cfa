#pragma once
// The generalized linear model y = g^-1(b + a x) for one independent
// variable, fitted by iteratively reweighted least squares for four error
// distributions and four link functions.

#include "linear/leastsquares.h"

#include <QString>

enum class GlmFamily { Normal, Gamma, Binomial, Poisson };
enum class GlmLink { Identity, Reciprocal, Log, Logit };

// The family's variance, starting mean, deviance contribution and squared
// Pearson residual, with the guards that keep them finite at the bounds. The
// start is y, or (y + 0.5) / 2 for the binomial family and the logit link:
// a mean of 0 or 1 lies at the logit's infinite ends, from which a Poisson
// or normal fit of 0s and 1s did not come back.
double glmvariance(GlmFamily family, double mu);
double glminitial(GlmFamily family, GlmLink link, double y);
double glmdeviance(GlmFamily family, double mu, double y);
double glmsquaredresidual(GlmFamily family, double mu, double y);
// The link g, its inverse and its derivative.
double glmlink(GlmLink link, double mu);
double glmlinkinverse(GlmLink link, double eta);
double glmlinkderivative(GlmLink link, double mu);

struct GlmFit {
    QString error;   // the refusal; empty (with ok false) when the solver has shown its own message
    bool ok = false;
    GlmLink link = GlmLink::Identity; // the link fitted (logit for the binomial family)
    double intercept = 0, slope = 0, seIntercept = 0, seSlope = 0;
    double phi = 0, deviance = 0, nullDeviance = 0, G = 0, p = 1;
    double logLikelihood = 0; // the family's, not -D / 2
    // The resolution of the intercept, which moves with the dependent: the
    // standard deviation of the working response at the fit (y itself for
    // the identity link), or the intercept's standard error where smaller.
    double interceptspread = 0;
    // The standard deviation of the working response and the largest |x|:
    // the slope's digits.
    double responsespread = 0, xfar = 0;
    // An estimated phi is 0 for a curve through every point; the likelihood,
    // G and p are then notavailable.
    int iterations = 0;
};

// Fits the n pairs x[1..n], y[1..n]. The binomial family always takes the
// logit link.
GlmFit glmfit(const TarrayD &x, const TarrayD &y, int n, GlmFamily family, GlmLink link);

// The family's log likelihood of the fitted means mu[1..n]: the normal at
// its maximum-likelihood variance RSS / n, the gamma at the dispersion phi,
// the binomial with one trial per case (y may be a proportion), the Poisson
// with its log factorials.
double glmloglikelihood(GlmFamily family, const TarrayD &y, const TarrayD &mu, int n, double phi);

// The deviance of the intercept-only model.
double glmnulldeviance(const TarrayD &y, int n, GlmFamily family, GlmLink link);

// The fitted curve as a title: "y = 2x-3", "y = exp(2x+1)", ... with b to a
// thousandth of its spread and a with the digits that keep a x within its
// share of that wherever the data's x lie (linecoefficient), at least 5.
QString glmequation(const GlmFit &fit);
// The slope a as the title and the text print it.
QString glmslopetext(const GlmFit &fit);
