#pragma once
// Normal, t, chi-square, Kolmogorov, Bessel and Fresnel functions. Several
// normal distribution functions and quantiles exist side by side, each with
// its own accuracy and edge behaviour, because each group of analyses
// depends on the one it was built with.

// erfc(x); the two-sided normal p of z is erfcc(|z| / 1.4142136).
double erfcc(double x);
// Phi(x), the lower-tail normal probability (five-term polynomial).
double normalcdfpoly(double x);
// Phi^-1(p) by a rational approximation with one correction step.
double normalinvapprox(double p);
// Phi^-1(p) by rational approximations in two ranges; 0 for p <= 0 or p >= 1.
double normalinv(double p);
// The upper tail 1 - Phi(x) when upper is true, else the lower tail Phi(x).
double normaltail(double x, bool upper);
// ln(1 - Phi(x)) when upper is true, else ln Phi(x), to full precision on
// the whole line: ln of 1 - Phi(x) formed as a difference is -inf from x =
// 8.3 on (ln 1e-300 where guarded), and far tails below the doubles (x
// beyond 37) come from the asymptotic series. ln Phi(-x) and ln(1 - Phi(x))
// are the same computation.
double lognormaltail(double x, bool upper);
// z := Phi^-1(p); -2147483647 for p = 0; z untouched for p < 0 or p >= 1.
void normalinv2(double p, double &z);
// Phi^-1(p) to full precision, far tails included; NaN after its
// "Iter > ItMax" message for p outside (0, 1).
double GETZ(double p);
// The chi-square value with upper-tail probability p, to nearly full
// precision in either tail. For p outside (0, 1) or df <= 0 it shows its
// message, sets err := 1 (never back to 0) and returns NaN.
double GETCHI2(double df, double p, int &err);
// t := the Student t value with lower-tail probability p and df degrees of
// freedom; t untouched unless 0 < p < 1.
void tinv(double p, int df, double &t);
// P(T > t) for Student's t with df degrees of freedom, t >= 0, to the
// accuracy of the incomplete beta function.
double tupper(double t, double df);
// The Kolmogorov tail probability Q_KS(lambda).
double probks(double lambda);
double lnbesseli0(double x); // ln I0(x)
double lnbesseli1(double x); // ln I1(x), x > 0
// s := S(x), c := C(x), the Fresnel integrals of pi t^2 / 2; both untouched
// when the series or continued fraction does not converge.
void fresnel(double x, double &s, double &c);
