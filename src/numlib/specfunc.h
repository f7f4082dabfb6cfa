#pragma once
// Gamma and beta functions and the F quantile.
//
// A chi-square p is GAMMQ(df/2, chi2/2); a two-sided t p is
// betai(df/2, 1/2, df/(df + t^2)). There are two incomplete beta functions:
// betai (a short continued fraction, used by the tests) and incbetareg (series
// and two continued fractions, more accurate, used by incbetainv and
// fquantile).

double lngamma6(double x); // ln gamma(x), 6-term series, x > 0
double lngamma9(double x); // ln gamma(x), 9-term Lanczos series; -1e29 for x <= 0

// gamser := P(a, x) by its series; gln := ln gamma(a).
void GSER(double a, double x, double &gamser, double &gln);
// gammcf := Q(a, x) by its continued fraction; gln := ln gamma(a).
void gcf(double a, double x, double &gammcf, double &gln);
// Q(a, x), the upper regularised incomplete gamma function. Invalid
// arguments (x < 0 or a <= 0) give NaN.
double GAMMQ(double a, double x);
// P(a, x) = 1 - Q(a, x).
double gammp(double a, double x);

// ln P(a, x) and ln Q(a, x) to nearly full double precision, far into either
// tail (no underflow): the smaller of the two is summed directly and the
// other follows from it. For quantiles; a = 0 or x < 0 give NaN.
struct Gammatails {
    double lnlower, lnupper;
};
Gammatails gammatails(double a, double x);

// The continued fraction of the incomplete beta function.
double betacf(double a, double b, double x);
// I_x(a, b), the regularised incomplete beta function: 0 for x <= 0, 1 for x >= 1.
double betai(double a, double b, double x);

// I_x(a, b), the accurate implementation, and its parts.
double incbetareg(double a, double b, double x);
double incbetafrac1(double a, double b, double x); // continued fraction in x
double incbetafrac2(double a, double b, double x); // continued fraction in x / (1 - x)
double incbetapower(double a, double b, double x); // power series

// c[0] x^N + c[1] x^(N-1) + ... + c[N] (c from index 0).
double polyvalue(double x, const double c[], int N);
// x^N + c[0] x^(N-1) + ... + c[N-1] (c from index 0).
double polyvaluemonic(double x, const double c[], int N);

// The inverse of the standard normal distribution function (lower-tail p);
// -1e40 for p <= 0 and 1e40 for p >= 1.
double normalquantile(double p);
// x with I_x(a, b) = y.
double incbetainv(double a, double b, double y);
// The F value with df1 and df2 degrees of freedom whose upper-tail
// probability is p; 0 when df1 < 1, df2 < 1, p <= 0 or p > 1.
double fquantile(double df1, double df2, double p);
