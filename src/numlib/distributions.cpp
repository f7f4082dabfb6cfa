#include "numlib/distributions.h"

#include "numlib/arrays.h"
#include "numlib/numericmessage.h"
#include "numlib/specfunc.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <limits>
#include <numbers>

namespace {

constexpr double Pi = 3.141592653589793;

} // namespace

double erfcc(double x)
{
    const double z = std::fabs(x);
    const double t = 1 / (1 + 0.5 * z);
    const double ans =
        t * std::exp(-z * z - 1.26551223 +
                     t * (1.00002368 +
                          t * (0.37409196 +
                               t * (0.09678418 +
                                    t * (-0.18628806 +
                                         t * (0.27886807 +
                                              t * (-1.13520398 +
                                                   t * (1.48851587 + t * (-0.82215223 + 0.17087277 * t)))))))));
    return x >= 0 ? ans : 2 - ans;
}

double normalcdfpoly(double x)
{
    const double z = std::fabs(x);
    const double t = 1 / (1 + 0.2316419 * z);
    const double t2 = t * t, t3 = t2 * t, t4 = t3 * t, t5 = t4 * t;
    const double c = 1 - (0.31938153 * t - 0.356563782 * t2 + 1.781477937 * t3 - 1.821255978 * t4 +
                          1.330274429 * t5) *
                             std::exp(-z * z / 2) / std::sqrt(6.283185308);
    return x < 0 ? 1 - c : c;
}

double normalinvapprox(double p)
{
    const auto approximation = [](double q) {
        const double b = q > 0.5 ? 1 - q : q;
        const double t = std::sqrt(std::log(1 / (b * b)));
        const double numerator = 2.515517 + 0.802853 * t + 0.010328 * t * t;
        const double denominator = 1 + 1.432788 * t + 0.189269 * t * t + 0.001308 * t * t * t;
        const double g = t - numerator / denominator;
        return q > 0.5 ? g : -g;
    };
    return approximation(2 * p - normalcdfpoly(approximation(p)));
}

double normalinv(double p)
{
    const double q = p - 0.5;
    if (std::fabs(q) <= 0.42) {
        const double r = q * q;
        return q * (((-25.44106049637 * r + 41.39119773534) * r - 18.61500062529) * r + 2.50662823884) /
               ((((3.13082909833 * r - 21.06224101826) * r + 23.08336743743) * r - 8.4735109309) * r + 1);
    }
    double r = q > 0 ? 1 - p : p;
    if (r <= 0)
        return 0;
    r = std::sqrt(-std::log(r));
    const double v = (((2.32121276858 * r + 4.85014127135) * r - 2.29796479134) * r - 2.78718931138) /
                     ((1.63706781897 * r + 3.54388924762) * r + 1);
    return q < 0 ? -v : v;
}

double normaltail(double x, bool upper)
{
    bool up = upper;
    double z = x;
    if (z < 0) {
        up = !up;
        z = -z;
    }
    double a = 0;
    if (z <= 7 || (up && z <= 18.66)) {
        const double y = z * z / 2;
        if (z > 1.28) {
            // The continued fraction of the tail, from the innermost term out.
            double d = z + 3.99019417011;
            d = z + 0.742380924027 + 30.789933034 / d;
            d = z + 4.8385912808 - 15.1508972451 / d;
            d = z - 0.151679116635 + 5.29330324926 / d;
            d = z + 0.000398064794 + 1.98615381364 / d;
            d = z - 3.8052e-8 + 1.00000615302 / d;
            a = 0.398942280385 * std::exp(-y) / d;
        } else {
            double d = y + 5.92885724438;
            d = y + 2.62433121679 + 48.6959930692 / d;
            d = y + 5.75885480458 - 29.8213557807 / d;
            a = 0.5 - z * (0.398942280444 - 0.39990348504 * y / d);
        }
    }
    return up ? a : 1 - a;
}

double lognormaltail(double x, bool upper)
{
    const double t = upper ? x : -x; // ln Phi(x) = ln(1 - Phi(-x))
    if (t <= -1)
        return std::log1p(-0.5 * std::erfc(-t / std::numbers::sqrt2));
    if (t < 37)
        return std::log(0.5 * std::erfc(t / std::numbers::sqrt2));
    // Beyond, erfc leaves the normal doubles: ln(phi(t) / t) and the series
    // of the Mills ratio, 1 - 1/t^2 + 3/t^4 - ..., good to 1e-15 from 37.
    const double s = 1 / (t * t);
    const double series = 1 - s * (1 - s * (3 - s * (15 - s * (105 - s * 945))));
    return -0.5 * t * t - std::log(t) - 0.5 * std::log(2 * std::numbers::pi) + std::log(series);
}

void normalinv2(double p, double &z)
{
    if (p < 0 || p >= 1)
        return;
    if (p == 0) {
        z = -2147483647.0;
        return;
    }
    if (p == 0.5) {
        z = 0;
        return;
    }
    const double a = p > 0.5 ? 1 - p : p;
    double b = std::sqrt(-2 * std::log(a));
    b += ((((-4.53642210148e-5 * b - 0.0204231210245) * b - 0.342242088547) * b - 1) * b - 0.322232431088) /
         ((((0.0038560700634 * b + 0.10353775285) * b + 0.531103462366) * b + 0.588581570495) * b + 0.099348462606);
    z = p < 0.5 ? -b : b;
}

// The inversions below work on the smaller tail (1 - p is exact for p above
// one half), so that a quantile far out is as accurate as its probability.

double GETZ(double p)
{
    if (!(p > 0 && p < 1)) {
        shownumericerror(QStringLiteral("A normal quantile could not be found: no convergence"));
        return NaN;
    }
    const double q = std::min(p, 1 - p);
    double x = -normalquantile(q);
    // Newton steps on the upper tail polish the rational approximation.
    for (int step = 0; step < 2; ++step)
        x += (0.5 * std::erfc(x / std::numbers::sqrt2) - q) / (std::exp(-x * x / 2) / std::sqrt(2 * Pi));
    return p < 0.5 ? -x : x;
}

namespace {

// The chi-square value whose upper tail (upper) or lower tail is e^lntarget:
// Newton steps on the log of the tail, kept inside a bracket that bisection
// falls back on. The log of a tail is nearly linear far out, so few steps
// are needed and none underflows.
double chisquaretailinverse(double df, double lntarget, bool upper, double start)
{
    const double a = df / 2;
    // Positive below the quantile, negative above it.
    auto excess = [&](double x, double &lntail) {
        const Gammatails t = gammatails(a, x / 2);
        lntail = upper ? t.lnupper : t.lnlower;
        return upper ? lntail - lntarget : lntarget - lntail;
    };
    double lo = 0, hi = std::max(start, 1.0), lntail = 0;
    // A point below the least double (a tiny df and a lower tail not far below 1).
    if (excess(std::numeric_limits<double>::min(), lntail) < 0)
        return 0;
    while (excess(hi, lntail) > 0 && hi < 1e300)
        hi *= 2;
    double x = start > lo && start < hi ? start : (lo + hi) / 2;
    for (int step = 0; step < 400; ++step) {
        const double e = excess(x, lntail);
        if (e == 0)
            return x;
        (e > 0 ? lo : hi) = x;
        // The step is taken in ln x, so that a point near 0 is reached as
        // quickly as a large one: d(ln tail)/d(ln x) is x times the density
        // over the tail, with the sign of the excess's slope.
        const double slope = -std::exp(a * std::log(x / 2) - x / 2 - std::lgamma(a) - lntail);
        double next = x * std::exp(-e / slope);
        if (!(next > lo && next < hi))
            next = lo > 0 ? std::sqrt(lo) * std::sqrt(hi) : hi / 2;
        if (std::fabs(next - x) <= 4 * std::numeric_limits<double>::epsilon() * x)
            return next;
        x = next;
    }
    return x;
}

} // namespace

double GETCHI2(double df, double p, int &err)
{
    if (!(df > 0) || !(p > 0 && p < 1)) {
        shownumericerror(QStringLiteral("A chi-squared quantile could not be found: no convergence"));
        err = 1;
        return NaN;
    }
    // The Wilson-Hilferty cube starts the search.
    const double f = 0.2222222222222222 / df;
    const double cube = 1 - f - GETZ(p) * std::sqrt(f);
    const double start = cube > 0 ? df * cube * cube * cube : 0;
    return p <= 0.5 ? chisquaretailinverse(df, std::log(p), true, start)
                    : chisquaretailinverse(df, std::log(1 - p), false, start);
}

double tupper(double t, double df)
{
    if (std::isinf(t))
        return 0;
    return 0.5 * incbetareg(df / 2, 0.5, df / (df + t * t));
}

namespace {

double tdensity(double t, double df)
{
    return std::exp(std::lgamma((df + 1) / 2) - std::lgamma(df / 2) - 0.5 * std::log(df * Pi) -
                    (df + 1) / 2 * std::log1p(t * t / df));
}

// t > 0 with upper tail q <= 0.5, from the start value: Newton steps on the
// log of the tail, which is close to linear far out, so the quantile is as
// accurate as the distribution function.
double tupperinv(double q, double df, double start)
{
    double t = start > 0 ? start : 1;
    for (int step = 0; step < 60; ++step) {
        const double tail = tupper(t, df);
        const double density = tdensity(t, df);
        if (!(tail > 0) || !(density > 0))
            break;
        const double change = (std::log(tail) - std::log(q)) * tail / density;
        const double next = t + change > 0 ? t + change : t / 2;
        if (std::fabs(next - t) <= 1e-14 * t)
            return next;
        t = next;
    }
    return t;
}

} // namespace

void tinv(double p, int df, double &t)
{
    if (!(p > 0 && p < 1))
        return;
    if (df == 1) {
        t = -std::cos(Pi * p) / std::sin(Pi * p);
        return;
    }
    if (df < 3) { // closed form for 2 degrees of freedom
        t = (2 * p - 1) / std::sqrt(2 * p * (1 - p));
        return;
    }
    if (p == 0.5) {
        t = 0;
        return;
    }
    double z = 0;
    normalinv2(p, z);
    const double v = df;
    const double z2 = z * z, z3 = z2 * z, z5 = z3 * z2, z7 = z5 * z2, z9 = z7 * z2;
    const double g = z + 0.25 * (z3 + z) / v + 0.01041666666667 * (5 * z5 + 16 * z3 + 3 * z) / (v * v) +
                     0.00260416666667 * (3 * z7 + 19 * z5 + 17 * z3 - 15 * z) / (v * v * v) +
                     1.085069444e-5 * (79 * z9 + 776 * z7 + 1482 * z5 - 1920 * z3 - 945 * z) / (v * v * v * v);
    const double magnitude = tupperinv(p < 0.5 ? p : 1 - p, v, std::fabs(g));
    t = p < 0.5 ? -magnitude : magnitude;
}

double probks(double lambda)
{
    if (lambda <= 0.22)
        return 1;
    const double a2 = -2 * lambda * lambda;
    double fac = 2, sum = 0, termbf = 0;
    for (int j = 1; j <= 100; ++j) {
        const double term = fac * std::exp(a2 * j * j);
        sum += term;
        if (std::fabs(term) <= 0.001 * termbf || std::fabs(term) <= 1e-8 * sum)
            return sum;
        fac = -fac;
        termbf = std::fabs(term);
    }
    return sum;
}

// The handbook's polynomial approximations of I0 and I1 (Abramowitz and
// Stegun 9.8.1 to 9.8.4); coefficients highest power first.
double lnbesseli0(double x)
{
    static const double small[] = {0.0045813, 0.0360768, 0.2659732, 1.2067492, 3.0899424, 3.5156229, 1};
    static const double large[] = {0.00392377, -0.01647633, 0.02635537, -0.02057706, 0.00916281,
                                   -0.00157565, 0.00225319,  0.01328592,  0.39894228};
    const double ax = std::fabs(x);
    if (ax < 3.75) {
        const double t = (x / 3.75) * (x / 3.75);
        return std::log(polyvalue(t, small, 6));
    }
    return ax - 0.5 * std::log(ax) + std::log(polyvalue(3.75 / ax, large, 8));
}

double lnbesseli1(double x)
{
    static const double small[] = {0.00032411, 0.00301532, 0.02658733, 0.15084934, 0.51498869, 0.87890594, 0.5};
    static const double large[] = {-0.00420059, 0.01787654, -0.02895312, 0.02282967, -0.01031555,
                                   0.00163801,  -0.00362018, -0.03988024, 0.39894228};
    const double ax = std::fabs(x);
    if (ax < 3.75) {
        const double t = (x / 3.75) * (x / 3.75);
        return std::log(x * polyvalue(t, small, 6));
    }
    return ax - 0.5 * std::log(ax) + std::log(polyvalue(3.75 / ax, large, 8));
}

namespace {

// The Fresnel integrals of a >= 0 by their power series (a <= 1.5).
bool fresnelSeries(double a, double &s, double &c)
{
    double sum = 0, sums = 0, sumc = a, sign = 1;
    const double fact = 1.5707963267948966 * a * a;
    bool odd = true;
    double term = a;
    double n = 3;
    for (int k = 1; k <= 100; ++k) {
        term *= fact / k;
        sum += sign * term / n;
        const double test = std::fabs(sum) * 6e-8;
        if (odd) {
            sign = -sign;
            sums = sum;
            sum = sumc;
        } else {
            sumc = sum;
            sum = sums;
        }
        if (term < test) {
            s = sums;
            c = sumc;
            return true;
        }
        odd = !odd;
        n += 2;
    }
    return false;
}

// The Fresnel integrals of a > 1.5 by the complex continued fraction.
bool fresnelFraction(double a, double &s, double &c)
{
    using complex = std::complex<double>;
    const double pix2 = 3.141592653589793 * a * a;
    complex b(1, -pix2);
    complex cc(1e30, 0);
    complex d = 1.0 / b;
    complex h = d;
    double n = -1;
    bool converged = false;
    for (int k = 2; k <= 100 && !converged; ++k) {
        n += 2;
        const double q = -n * (n + 1);
        b += 4.0;
        d = 1.0 / (q * d + b);
        cc = b + q / cc;
        const complex del = cc * d;
        h *= del;
        converged = std::fabs(del.real() - 1) + std::fabs(del.imag()) < 6e-8;
    }
    if (!converged)
        return false;
    h = complex(a, -a) * h;
    const complex w = 1.0 - complex(std::cos(pix2 / 2), std::sin(pix2 / 2)) * h;
    c = 0.5 * (w.real() - w.imag());
    s = 0.5 * (w.real() + w.imag());
    return true;
}

} // namespace

void fresnel(double x, double &s, double &c)
{
    const double a = std::fabs(x);
    if (a < std::sqrt(1e-30)) {
        s = 0;
        c = a;
    } else if (!(a <= 1.5 ? fresnelSeries(a, s, c) : fresnelFraction(a, s, c))) {
        return;
    }
    if (x < 0) {
        s = -s;
        c = -c;
    }
}
