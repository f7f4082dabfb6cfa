/*
 * Computes the gamma function's logarithm, the incomplete gamma and beta functions, and the
 * normal, beta and F quantiles. The incomplete functions pick a series or a continued fraction by
 * where x lies, and subtract from 1 when the method gives the other tail. GSER, gcf and betacf
 * stop at a relative change of 3e-7 and report a failure through shownumericerror; gammatails and
 * incbetareg go on to near the doubles' precision and report nothing. Quantiles run the other way:
 * fquantile calls incbetainv, which searches on incbetareg, starting from normalquantile when both
 * parameters exceed 1.
 */
#include "numlib/specfunc.h"

#include "numlib/arrays.h"
#include "numlib/numericmessage.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <numbers>
#include <utility>

namespace {

constexpr double MACHEP = 1.1102230246251565e-16; // 2^-53
// The gamma function overflows a double above this argument, so incbetareg and incbetapower turn
// to logarithms once a + b reaches it.
constexpr double MAXGAM = 171.6243769563027;
// MAXLOG and MINLOG are the logarithms of the largest double and of the smallest normal one, the
// limits within which exp keeps its full digits.
constexpr double MAXLOG = 709.782712893384;
constexpr double MINLOG = -708.3964185322641;
constexpr double Big = 4503599627370496.0; // 2^52
// 2^-52, the exact inverse of Big: scaling by either moves exponents only and costs no digits.
constexpr double BigInverse = 2.220446049250313e-16;
constexpr int IterationLimit = 1000;
constexpr double GammaEps = 3e-7;

// Gamma(a + b) / (Gamma(a) Gamma(b)) and its logarithm, to full precision
// (the six-term series would limit the incomplete beta to about 1e-10).
double lnGammaRatio(double a, double b) { return std::lgamma(a + b) - std::lgamma(a) - std::lgamma(b); }

double gammaRatio(double a, double b) { return std::exp(lnGammaRatio(a, b)); }

// ln gamma(x) less Stirling's (x - 1/2) ln x - x + ln sqrt(2 pi), for x >= 10,
// where its series to x^-9 is exact to 1e-13.
double stirlingrest(double x)
{
    // Nested in powers of 1 / x^2, smallest term innermost. At x = 10 the terms 0.00833333 -
    // 0.00000278 + ... give 0.00833056.
    const double r = 1 / (x * x);
    return (1.0 / 12 - r * (1.0 / 360 - r * (1.0 / 1260 - r * (1.0 / 1680 - r / 1188)))) / x;
}

// x^a (1 - x)^b / B(a, b), the factor before betai's continued fraction.
double betaprefactor(double a, double b, double x)
{
    if (x <= 0 || x >= 1)
        return 0;
    if (a + b < 1e6)
        return std::exp(lngamma6(a + b) - lngamma6(a) - lngamma6(b) + a * std::log(x) + b * std::log(1 - x));
    // From a million on, the logarithms of the gamma functions (1e7 and up)
    // would lose in their difference the digits the result needs (at N of
    // 2e9 the fifth of a p value): the factor is formed without them.
    const double p = std::min(a, b), q = std::max(a, b);
    // Both parameters, and so their sum, are then in the range where stirlingrest holds.
    if (p >= 10) {
        // Around the mean a / (a + b), with lambda = (a + b) x - a and
        // r(t) = t - ln(1 + t), small terms only:
        // sqrt(ab / (2 pi (a + b))) exp(-a r(lambda / a) - b r(-lambda / b))
        // times the Stirling corrections.
        const double lambda = (a + b) * x - a;
        // Writing x as (a + lambda) / (a + b) and 1 - x as (b - lambda) / (a + b), the linear
        // parts of the two logarithms, lambda and -lambda, cancel; r keeps only what is left of
        // each.
        const auto r = [](double t) { return t - std::log1p(t); };
        return std::sqrt(a * b / (2 * std::numbers::pi * (a + b))) *
               std::exp(stirlingrest(a + b) - stirlingrest(a) - stirlingrest(b) - a * r(lambda / a) - b * r(-lambda / b));
    }
    // One small parameter p: ln B(p, q) with the large gamma functions'
    // ratio by Stirling.
    const double lnbeta = std::lgamma(p) + stirlingrest(q) - stirlingrest(p + q) + p - p * std::log(p + q) +
                          (q - 0.5) * std::log1p(-p / (p + q));
    // Here q is nearly a million or more, so stirlingrest was applied only to q and p + q, while
    // the small p went through lgamma.
    return std::exp(a * std::log(x) + b * std::log1p(-x) - lnbeta);
}

} // namespace

double lngamma6(double x)
{
    static const double coefficients[] = {76.18009173, -86.50532033, 24.01409822, -1.231739516, 0.00120858003,
                                          -5.36382e-6};
    // y is raised before each division, so the six terms divide by x, x + 1, ... x + 5. x must be
    // above 0.
    double y = x - 1;
    double t = y + 5.5;
    t = (y + 0.5) * std::log(t) - t;
    double s = 1;
    for (double c : coefficients) {
        y += 1;
        s += c / y;
    }
    return t + std::log(2.50662827465 * s);
}

double lngamma9(double x)
{
    // An argument out of range yields this large negative number, not an infinity or a NaN, so a
    // caller cannot detect it with isfinite.
    if (x <= 0)
        return -1e29;
    double s = 1.659470187408462e-7 / (x + 7) + 9.934937113930748e-6 / (x + 6) - 0.1385710331296526 / (x + 5) +
               12.50734324009056 / (x + 4) - 176.6150291498386 / (x + 3) + 771.3234287757674 / (x + 2) -
               1259.139216722289 / (x + 1) + 676.5203681218835 / x;
    s += 0.9999999999995183;
    // The last constant is ln sqrt(2 pi) - 6.5, that is 0.918938533 - 6.5: the 6.5 belongs to the
    // -(x + 6.5) of the approximation, of which only -x is written out.
    return std::log(s) - x + (x - 0.5) * std::log(x + 6.5) - 5.581061466795328;
}

void GSER(double a, double x, double &gamser, double &gln)
{
    // Set before the early return, so gln is valid for x <= 0 as well.
    gln = lngamma6(a);
    if (x <= 0) {
        if (x < 0)
            shownumericerror(QStringLiteral("A probability could not be computed: a negative argument"));
        gamser = 0;
        return;
    }
    // Each term is the last times x / (a + n), starting from 1 / a. For a = 1, x = 1 the sum 1 +
    // 1/2 + 1/6 + ... tends to e - 1, and the factor exp(-1) makes it 0.632, which is 1 - 1/e.
    double ap = a;
    double sum = 1 / a;
    double del = sum;
    bool converged = false;
    for (int n = 1; n <= IterationLimit && !converged; ++n) {
        ap += 1;
        del *= x / ap;
        sum += del;
        converged = std::fabs(del) < std::fabs(sum) * GammaEps;
    }
    // After the message the partial sum is still returned; the caller gets no other sign of the
    // failure.
    if (!converged)
        shownumericerror(QStringLiteral("A probability could not be computed: its series did not converge"));
    gamser = sum * std::exp(a * std::log(x) - x - gln);
}

void gcf(double a, double x, double &gammcf, double &gln)
{
    gln = lngamma6(a);
    double gold = 0, g = 0;
    // The fraction's numerators (a0, a1) and denominators (b0, b1) are rescaled by fac = 1 / a1 on
    // each pass. Only their ratio matters, and without the scaling both would grow until they
    // overflow.
    double a0 = 1, a1 = x, b0 = 0, b1 = 1, fac = 1;
    bool converged = false;
    for (int n = 1; n <= IterationLimit && !converged; ++n) {
        a0 = (a1 + a0 * (n - a)) * fac;
        b0 = (b1 + b0 * (n - a)) * fac;
        a1 = x * a0 + n * fac * a1;
        b1 = x * b0 + n * fac * b1;
        // With a1 at 0 there is no ratio to test; the pass keeps the old fac and goes on.
        if (a1 != 0) {
            fac = 1 / a1;
            g = b1 * fac;
            converged = std::fabs((g - gold) / g) < GammaEps;
            if (!converged)
                gold = g;
        }
    }
    if (!converged)
        g = gold;
    gammcf = std::exp(a * std::log(x) - x - gln) * g;
}

// Arguments outside the function's domain come from a caller's degenerate
// input (a chi-square with no degrees of freedom, a negative statistic): the
// probability is then undefined and shown as "NA", not made up.
double GAMMQ(double a, double x)
{
    double value, gln;
    if (x < 0 || a <= 0) {
        std::puts("pause in GAMMQ - invalid arguments");
        return std::numeric_limits<double>::quiet_NaN();
    }
    // Below a + 1 the series converges quickly but gives the lower tail, hence the complement.
    // Above it gcf gives the upper tail directly, so a tiny probability is not lost in a
    // subtraction from 1.
    if (x < a + 1) {
        GSER(a, x, value, gln);
        return 1 - value;
    }
    gcf(a, x, value, gln);
    return value;
}

double gammp(double a, double x)
{
    // The mirror of GAMMQ, without its check of the arguments: for a > 0 a negative x goes to
    // GSER, which reports it and gives 0.
    double value, gln;
    if (x < a + 1) {
        GSER(a, x, value, gln);
        return value;
    }
    gcf(a, x, value, gln);
    return 1 - value;
}

namespace {

// ln P(a, x) by its series, for x < a + 1.
double lngammaseries(double a, double x)
{
    // The leading 1 / a is taken into lgamma(a + 1). As x < a + 1, every factor x / (a + n) is
    // below 1, so the terms fall from the first on.
    double term = 1, sum = 1;
    for (int n = 1; n <= 100000 && term > sum * MACHEP; ++n) {
        term *= x / (a + n);
        sum += term;
    }
    return a * std::log(x) - x - std::lgamma(a + 1) + std::log(sum);
}

// ln Q(a, x) by its continued fraction (modified Lentz), for x >= a + 1.
double lngammafraction(double a, double x)
{
    constexpr double tiny = 1e-300;
    // x >= a + 1 makes b at least 2, so the first division is sound. c starts huge in place of the
    // infinity that an empty numerator would give.
    double b = x + 1 - a, c = 1 / tiny, d = 1 / b, h = d;
    for (int i = 1; i <= 100000; ++i) {
        const double an = -i * (i - a);
        b += 2;
        d = an * d + b;
        // A zero here would be divided by in the next lines; tiny stands in for it, and the
        // following factor makes up for the shift.
        if (std::fabs(d) < tiny)
            d = tiny;
        c = b + an / c;
        if (std::fabs(c) < tiny)
            c = tiny;
        d = 1 / d;
        const double step = d * c;
        h *= step;
        if (std::fabs(step - 1) <= MACHEP)
            break;
    }
    return a * std::log(x) - x - std::lgamma(a) + std::log(h);
}

// ln(1 - e^l) for l <= 0.
double lnonefewer(double l) { return l > -0.693 ? std::log(-std::expm1(l)) : std::log1p(-std::exp(l)); }

} // namespace

Gammatails gammatails(double a, double x)
{
    // Written as negated comparisons so that a NaN in either argument also ends here.
    if (!(a > 0) || !(x >= 0))
        return {NaN, NaN};
    // The lower tail is 0 and the upper 1, so their logarithms are -infinity and 0; the general
    // path would take ln 0.
    if (x == 0)
        return {-std::numeric_limits<double>::infinity(), 0};
    if (x < a + 1) {
        // The tail computed directly stays in logarithms throughout, so it may lie far below the
        // smallest double. The other is derived from it by lnonefewer, which switches formula near
        // -ln 2 to avoid cancellation.
        const double lower = lngammaseries(a, x);
        return {lower, lnonefewer(lower)};
    }
    const double upper = lngammafraction(a, x);
    return {lnonefewer(upper), upper};
}

double betacf(double a, double b, double x)
{
    const double qab = a + b, qap = a + 1, qam = a - 1;
    double am = 1, bm = 1, az = 1;
    double bz = 1 - qab * x / qap;
    // Near the mean the fraction takes about the square root of the smaller
    // parameter in steps (hundreds for the F test of two samples of a
    // million); 100 steps are enough below.
    const double steps = std::max(100.0, 10 * std::sqrt(std::min(a, b)));
    // Each pass applies two terms of the fraction, the even one (ap, bp) and then the odd one
    // (app, bpp). With min(a, b) = 1e6 up to 10000 passes are allowed, with 100 or less just 100.
    for (int m = 1; m <= steps; ++m) {
        const double tem = 2.0 * m;
        double d = m * (b - m) * x / ((qam + tem) * (a + tem));
        const double ap = az + d * am;
        const double bp = bz + d * bm;
        d = -(a + m) * (qab + m) * x / ((a + tem) * (qap + tem));
        const double app = ap + d * az;
        const double bpp = bp + d * bz;
        const double aold = az;
        am = ap / bpp;
        bm = bp / bpp;
        az = app / bpp;
        // Everything has just been divided by bpp, so the new denominator is 1 and az is itself
        // the current value of the fraction.
        bz = 1;
        if (std::fabs(az - aold) < 3e-7 * std::fabs(az))
            return az;
    }
    shownumericerror(QStringLiteral("A probability could not be computed: its series did not converge"));
    return az;
}

double betai(double a, double b, double x)
{
    // A statistic that is not a number (the t of values beyond the doubles)
    // has no probability: no series is run on it.
    if (std::isnan(a) || std::isnan(b) || std::isnan(x))
        return NaN;
    const double bt = betaprefactor(a, b, x);
    // The fraction converges quickly only on this side; beyond it the identity I(a, b, x) = 1 -
    // I(b, a, 1 - x) is used. bt is unchanged by that swap, so one value serves both branches.
    if (x < (a + 1) / (a + b + 2))
        return bt * betacf(a, b, x) / a;
    return 1 - bt * betacf(b, a, 1 - x) / b;
}

double incbetareg(double a, double b, double x)
{
    if (a <= 0 || b <= 0)
        return 0;
    if (x <= 0 || x >= 1)
        return x == 1 ? 1 : 0;
    // With b x <= 1 and x <= 0.95 the power series' terms shrink steadily, and no complement is
    // needed.
    if (b * x <= 1 && x <= 0.95)
        return incbetapower(a, b, x);

    double w = 1 - x;
    double xc;
    bool flag = false;
    // Above the mean the problem is mirrored. For a = 2, b = 3, x = 0.7 it becomes a = 3, b = 2, x
    // = 0.3; the series gives 0.0837 and the result is 0.9163.
    if (x > a / (a + b)) {
        flag = true;
        std::swap(a, b);
        xc = x;
        x = w;
    } else {
        xc = w;
    }

    double t;
    if (flag && b * x <= 1 && x <= 0.95) {
        t = incbetapower(a, b, x);
    } else {
        // For a + b > 2 this compares x with (a - 1) / (a + b - 2), which decides the form that
        // converges faster. The second form works in x / (1 - x) and needs the extra division by
        // xc.
        if (x * (a + b - 2) - (a - 1) < 0)
            w = incbetafrac1(a, b, x);
        else
            w = incbetafrac2(a, b, x) / xc;
        double y = a * std::log(x);
        t = b * std::log(xc);
        // The direct product is used only while no factor can overflow or underflow; otherwise the
        // logarithms are added, and a sum below MINLOG becomes 0.
        if (a + b < MAXGAM && std::fabs(y) < MAXLOG && std::fabs(t) < MAXLOG) {
            t = std::pow(xc, b) * std::pow(x, a) / a * w * gammaRatio(a, b);
        } else {
            y += t + lnGammaRatio(a, b) + std::log(w / a);
            t = y < MINLOG ? 0 : std::exp(y);
        }
    }
    // A mirrored result is held at 1 - MACHEP at most, so only x = 1 itself returns exactly 1.
    if (flag)
        return t <= MACHEP ? 1 - MACHEP : 1 - t;
    return t;
}

namespace {

// The continued fraction of both incbetafrac forms: k[0..7] are the
// coefficients k1..k8 at the start and step[0..7] their steps per pass.
double incbetaFraction(double u, double k[8], const double step[8])
{
    // pk / qk are the convergents; each needs the two before it. k is advanced in place, so a
    // caller must pass a fresh array, not a shared one.
    double pkm2 = 0, qkm2 = 1, pkm1 = 1, qkm1 = 1;
    double ans = 1, r = 1;
    for (int pass = 0; pass <= 300; ++pass) {
        double xk = -(u * k[0] * k[1]) / (k[2] * k[3]);
        double pk = pkm1 + pkm2 * xk;
        double qk = qkm1 + qkm2 * xk;
        pkm2 = pkm1;
        pkm1 = pk;
        qkm2 = qkm1;
        qkm1 = qk;
        xk = (u * k[4] * k[5]) / (k[6] * k[7]);
        pk = pkm1 + pkm2 * xk;
        qk = qkm1 + qkm2 * xk;
        pkm2 = pkm1;
        pkm1 = pk;
        qkm2 = qkm1;
        qkm1 = qk;
        // A zero denominator leaves r at the previous convergent.
        if (qk != 0)
            r = pk / qk;
        double t = 1;
        if (r != 0) {
            t = std::fabs((ans - r) / r);
            ans = r;
        }
        if (t < 3 * MACHEP)
            break;
        for (int i = 0; i < 8; ++i)
            k[i] += step[i];
        // All four carried values are scaled together, which leaves pk / qk as it was and keeps
        // the recurrence from overflowing here and from underflowing below.
        if (std::fabs(qk) + std::fabs(pk) > Big) {
            pkm2 *= BigInverse;
            pkm1 *= BigInverse;
            qkm2 *= BigInverse;
            qkm1 *= BigInverse;
        }
        if (std::fabs(qk) < BigInverse || std::fabs(pk) < BigInverse) {
            pkm2 *= Big;
            pkm1 *= Big;
            qkm2 *= Big;
            qkm1 *= Big;
        }
    }
    return ans;
}

} // namespace

double incbetafrac1(double a, double b, double x)
{
    double k[8] = {a, a + b, a, a + 1, 1, b - 1, a + 1, a + 2};
    static const double step[8] = {1, 1, 2, 2, 1, -1, 2, 2};
    return incbetaFraction(x, k, step);
}

double incbetafrac2(double a, double b, double x)
{
    // Against incbetafrac1, a + b and b - 1 change places along with their steps, to suit the
    // variable x / (1 - x), so x must be below 1.
    double k[8] = {a, b - 1, a, a + 1, 1, a + b, a + 1, a + 2};
    static const double step[8] = {1, -1, 2, 2, 1, 1, 2, 2};
    return incbetaFraction(x / (1 - x), k, step);
}

double incbetapower(double a, double b, double x)
{
    const double ai = 1 / a;
    // t runs through (1 - b)(2 - b)...(n - b) x^n / n!, and each term is t / (a + n). For a whole
    // b the factor n - b reaches 0 and ends the sum; for b = 1 only 1 / a is left and the result
    // is x^a.
    double u = (1 - b) * x;
    double v = u / (a + 1);
    const double t1 = v;
    double t = u;
    double n = 2;
    double s = 0;
    const double z = MACHEP * ai;
    while (std::fabs(v) > z) {
        u = (n - b) * x / n;
        t *= u;
        v = t / (a + n);
        s += v;
        n += 1;
    }
    // The two leading terms are added last, so that the small ones are summed before they meet the
    // large.
    s += t1 + ai;
    u = a * std::log(x);
    if (a + b < MAXGAM && std::fabs(u) < MAXLOG)
        return s * gammaRatio(a, b) * std::pow(x, a);
    t = lnGammaRatio(a, b) + u + std::log(s);
    return t < MINLOG ? 0 : std::exp(t);
}

double polyvalue(double x, const double c[], int N)
{
    // Coefficients run from the highest power down, and c holds N + 1 of them.
    double ans = c[0];
    for (int i = 1; i <= N; ++i)
        ans = ans * x + c[i];
    return ans;
}

double polyvaluemonic(double x, const double c[], int N)
{
    // The leading coefficient 1 is implied, so c holds only N entries: x = 2 with {3, 4} and N = 2
    // gives (2 + 3) * 2 + 4 = 14.
    double ans = x + c[0];
    for (int i = 1; i <= N - 1; ++i)
        ans = ans * x + c[i];
    return ans;
}

double normalquantile(double p)
{
    static const double P0[] = {-59.96335010141079, 98.00107541859997, -56.67628574690703, 13.931260938727968,
                                -1.2391658386738125};
    static const double Q0[] = {1.9544885833814176, 4.676279128988815,   86.36024213908905,
                                -225.46268785411937, 200.26021238006066, -82.03722561683334,
                                15.90562251262117,  -1.1833162112133};
    static const double P1[] = {4.0554489230596245,   31.525109459989388,   57.16281922464213,
                                44.08050738932008,    14.684956192885803,   2.1866330685079025,
                                -0.1402560791713545,  -0.03504246268278482, -0.0008574567851546854};
    static const double Q1[] = {15.779988325646675,   45.39076351288792,    41.3172038254672,
                                15.04253856929075,    2.504649462083094,    -0.14218292285478779,
                                -0.03808064076915783, -0.0009332594808954574};
    static const double P2[] = {3.2377489177694603,    6.915228890689842,      3.9388102529247444,
                                1.3330346081580755,    0.20148538954917908,    0.012371663481782003,
                                0.00030158155350823543, 2.6580697468673755e-6, 6.239745391849833e-9};
    static const double Q2[] = {6.02427039364742,       3.6798356385616087,    1.3770209948908132,
                                0.21623699359449663,    0.013420400608854318,  0.00032801446468212774,
                                2.8924786474538068e-6, 6.790194080099813e-9};
    if (p <= 0)
        return -1e40;
    if (p >= 1)
        return 1e40;
    // The bound is 1 - e^-2. A flipped p is then below e^-2 and always takes the tail branch,
    // which is why the central return can ignore flipped.
    const bool flipped = p > 0.8646647167633873;
    if (flipped)
        p = 1 - p;
    if (p > 0.1353352832366127) {
        const double y = p - 0.5;
        const double y2 = y * y;
        return (y + y * (y2 * polyvalue(y2, P0, 4) / polyvaluemonic(y2, Q0, 8))) * 2.5066282746310007;
    }
    // p is at most e^-2 here, so x is at least 2 and both logarithm and division are well defined.
    // The change at x = 8 corresponds to p = e^-32.
    double x = std::sqrt(-2 * std::log(p));
    const double x0 = x - std::log(x) / x;
    const double z = 1 / x;
    const double x1 = x < 8 ? z * polyvalue(z, P1, 8) / polyvaluemonic(z, Q1, 8)
                            : z * polyvalue(z, P2, 8) / polyvaluemonic(z, Q2, 8);
    x = x0 - x1;
    return flipped ? x : -x;
}

namespace {

// The search state of incbetainv: the bracket [x0, x1] with the function
// values yl, yh, and the problem (a, b, y0), mirrored when rflg is set.
struct InverseBeta {
    // incbetainv fills these first six fields by position, so their order must not change.
    double aa, bb, yy0; // the caller's problem
    double a, b, y0;
    bool rflg = false;
    double x0 = 0, yl = 0, x1 = 1, yh = 1;
    double x = 0, yv = 0;
    double dithresh = 0;

    void setMirrored(bool mirrored)
    {
        // Always formed from the caller's aa, bb and yy0, so repeated mirroring adds no error. x,
        // yv and the bracket are left alone: whoever switches must convert them.
        rflg = mirrored;
        a = mirrored ? bb : aa;
        b = mirrored ? aa : bb;
        y0 = mirrored ? 1 - yy0 : yy0;
    }

    enum class Next { Newton, Done };
    Next halve();
    bool newton(); // true when converged
    double result() const
    {
        if (rflg)
            return x <= MACHEP ? 1 - MACHEP : 1 - x;
        return x;
    }
};

// Interval halving from the current x (whose yv is known); ends with x set,
// either to go on with Newton steps or as the final answer.
InverseBeta::Next InverseBeta::halve()
{
restart:
    // dir counts the moves made in one direction, negative for downward, and di is the share of
    // the bracket at which the next x is placed.
    int dir = 0;
    double di = 0.5;
    for (int i = 0; i < 100; ++i) {
        if (i != 0) {
            x = x0 + di * (x1 - x0);
            if (x == 1)
                x = 1 - MACHEP;
            // The trial point underflowed: the middle of the bracket is tried, and if that is 0
            // too, 0 is the answer.
            if (x == 0) {
                di = 0.5;
                x = x0 + di * (x1 - x0);
                if (x == 0)
                    return Next::Done;
            }
            yv = incbetareg(a, b, x);
            if (std::fabs((x1 - x0) / (x1 + x0)) < dithresh || std::fabs((yv - y0) / y0) < dithresh)
                return Next::Newton;
        }
        if (yv < y0) {
            x0 = x;
            yl = yv;
            if (dir < 0) {
                dir = 0;
                di = 0.5;
            } else if (dir > 3) {
                // After repeated moves upward the steps get bolder: 0.5 becomes 0.75 and then
                // 0.9375, to drag the lower end along faster.
                di = 1 - (1 - di) * (1 - di);
            } else if (dir > 1) {
                di = 0.5 * di + 0.5;
            } else {
                // yl has just become yv, so this is the linear interpolation of y0 between the
                // bracket's ends.
                di = (y0 - yv) / (yh - yl);
            }
            ++dir;
            // A root near 1 is sought as 1 - x near 0, where doubles are finer. The bracket
            // belongs to the old orientation and must be reset, and yv formed again, before
            // restarting.
            if (x0 > 0.75) {
                setMirrored(!rflg);
                x = 1 - x;
                yv = incbetareg(a, b, x);
                x0 = 0;
                yl = 0;
                x1 = 1;
                yh = 1;
                goto restart;
            }
        } else {
            x1 = x;
            // In the mirrored problem this is a root at 1 to within rounding; result() turns the 0
            // into 1 - MACHEP.
            if (rflg && x1 < MACHEP) {
                x = 0;
                return Next::Done;
            }
            yh = yv;
            if (dir > 0) {
                dir = 0;
                di = 0.5;
            } else if (dir < -3) {
                di = di * di;
            } else if (dir < -1) {
                di = 0.5 * di;
            } else {
                di = (yv - y0) / (yh - yl);
            }
            --dir;
        }
    }
    if (x0 >= 1) {
        x = 1 - MACHEP;
        return Next::Done;
    }
    if (x <= 0) {
        x = 0;
        return Next::Done;
    }
    return Next::Newton;
}

bool InverseBeta::newton()
{
    const double lgm = lnGammaRatio(a, b);
    for (int i = 0; i < 8; ++i) {
        if (i != 0)
            yv = incbetareg(a, b, x);
        // A value outside [yl, yh] means x is worse than an end of the bracket, so that end is
        // taken; otherwise x tightens the bracket.
        if (yv < yl) {
            x = x0;
            yv = yl;
        } else if (yv > yh) {
            x = x1;
            yv = yh;
        } else if (yv < y0) {
            x0 = x;
            yl = yv;
        } else {
            x1 = x;
            yh = yv;
        }
        if (x == 1 || x == 0)
            break;
        // The logarithm of the function's slope at x. When it is too small for exp, no step can be
        // formed and x is accepted; when too large, the round fails.
        double d = (a - 1) * std::log(x) + (b - 1) * std::log(1 - x) + lgm;
        if (d < MINLOG)
            return true;
        if (d > MAXLOG)
            break;
        d = (yv - y0) / std::exp(d);
        double xt = x - d;
        // A step out of the bracket is replaced by a point inside it, near the end it crossed:
        // with [0.2, 0.6] and x = 0.4, t is 0.5 and xt becomes 0.25.
        if (xt <= x0) {
            const double t = (x - x0) / (x1 - x0);
            xt = x0 + 0.5 * t * (x - x0);
            if (xt <= 0)
                break;
        }
        if (xt >= x1) {
            const double t = (x1 - x) / (x1 - x0);
            xt = x1 - 0.5 * t * (x1 - x);
            if (xt >= 1)
                break;
        }
        x = xt;
        if (std::fabs(d / x) < 128 * MACHEP)
            return true;
    }
    return false;
}

} // namespace

double incbetainv(double a, double b, double y)
{
    if (y <= 0)
        return 0;
    if (y >= 1)
        return 1;
    InverseBeta s{a, b, y, a, b, y};
    bool halveFirst = true;
    if (a <= 1 || b <= 1) {
        s.dithresh = 1e-6;
        s.x = a / (a + b);
        s.yv = incbetareg(a, b, s.x);
    } else {
        // Initial guess from the normal approximation.
        s.dithresh = 1e-4;
        // The sign is turned again for a mirrored problem, so yp is not negative in either case.
        double yp = -normalquantile(y);
        s.setMirrored(y > 0.5);
        if (s.rflg)
            yp = -yp;
        const double lgm = (yp * yp - 3) / 6;
        const double ra = 1 / (2 * s.a - 1), rb = 1 / (2 * s.b - 1);
        double x = 2 / (ra + rb);
        const double d = 2 * (yp * std::sqrt(x + lgm) / x - (rb - ra) * (lgm + 0.8333333333333334 - 2 / (3 * x)));
        if (d < MINLOG) {
            s.x = 0;
            return s.result();
        }
        s.x = s.a / (s.a + s.b * std::exp(d));
        s.yv = incbetareg(s.a, s.b, s.x);
        // A guess within 20 % of y0 goes straight to Newton steps: 0.045 for a target of 0.05
        // misses by 10 %.
        halveFirst = std::fabs((s.yv - s.y0) / s.y0) >= 0.2;
    }

    // Halving, then at most two rounds of Newton steps; a second halving
    // with a tight threshold follows when the first Newton round fails.
    bool newtonDone = false;
    for (;;) {
        if (halveFirst && s.halve() == InverseBeta::Next::Done)
            break;
        halveFirst = true;
        // Once a Newton round has failed, newtonDone ends the loop before newton() is called
        // again, so the x of the second, tighter halving is the answer.
        if (newtonDone || s.newton())
            break;
        newtonDone = true;
        s.dithresh = 256 * MACHEP;
    }
    return s.result();
}

double fquantile(double df1, double df2, double p)
{
    if (df1 < 1 || df2 < 1 || p <= 0 || p > 1)
        return 0;
    // p is the upper tail. The function's value at 0.5 tells on which side the root lies, so that
    // the smaller of w and 1 - w is solved for; a p below 0.001 stays here because 1 - p would
    // lose its digits.
    double w = incbetareg(0.5 * df2, 0.5 * df1, 0.5);
    if (w > p || p < 0.001) {
        w = incbetainv(0.5 * df2, 0.5 * df1, p);
        // With df1 = df2 = 2 and p = 0.05, w is 0.05 and the quantile (2 - 0.1) / 0.1 = 19.
        return (df2 - df2 * w) / (df1 * w);
    }
    w = incbetainv(0.5 * df1, 0.5 * df2, 1 - p);
    return df2 * w / (df1 * (1 - w));
}
