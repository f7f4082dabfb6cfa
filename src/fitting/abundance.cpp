/*
 * Fits one of four species abundance models (geometric, log series, broken stick, log-normal) and
 * tests it by chi-square. fitabundance() picks the model's function, which fills the shared
 * AbundanceFit with parameters and expected values and passes observed and expected classes to
 * classtest(), which leaves out thin classes and calls chsone(). A fit that cannot be made sets
 * the error text and returns early, leaving later fields unset. Arrays count from 1 with slot 0
 * unused, and the three rank models compare abundance[i] with the expected value of rank i, which
 * falls as i grows for the broken stick and log series.
 */
#include "fitting/abundance.h"

#include "numlib/descriptive.h"
#include "numlib/geometry.h"
#include "numlib/specfunc.h"

#include <array>
#include <cmath>

namespace abundancemodels {

// Row c stands for gamma = 0.049 + 0.001 * c, so the rows run from 0.050 to 0.859.
constexpr int thetarows = 810;

// gamma(xi) and theta(xi) of a normal truncated on the left at the
// standardised point xi; Q = phi/(1 - Phi) from logarithms, so that the
// far tail keeps its precision.
struct Truncation {
    double gamma, theta;
};
Truncation truncation(double xi)
{
    const double logphi = -0.5 * xi * xi - 0.5 * std::log(2 * M_PI);
    const double logupper = std::log(0.5 * std::erfc(xi / std::sqrt(2.0)));
    const double Q = std::exp(logphi - logupper);
    return {(1 + xi * Q - Q * Q) / ((Q - xi) * (Q - xi)), Q / (Q - xi)};
}

// The table's rounding: five decimals below gamma = 0.278, four
// significant digits from there on.
double roundtheta(double theta, int c)
{
    // Row 229 is gamma 0.278. A theta of 0 must take this way too, as its logarithm does not
    // exist.
    if (c < 229 || theta == 0)
        return std::round(theta * 1e5) / 1e5;
    // The scale moves the fourth significant digit to the units: 2.586 is scaled by 1000 and
    // 0.2678 by 10000.
    const double scale = std::pow(10.0, 3 - std::floor(std::log10(std::fabs(theta))));
    return std::round(theta * scale) / scale;
}

// Rows the table carries as published; the rule agrees with them to one in
// the last digit except at 0.859.
constexpr std::array<std::pair<int, double>, 14> publishedrows{{{1, 0.00000},
                                                                {51, 0.00090},
                                                                {151, 0.02236},
                                                                {229, 0.07507},
                                                                {251, 0.09815},
                                                                {351, 0.2678},
                                                                {441, 0.5555},
                                                                {451, 0.5989},
                                                                {551, 1.228},
                                                                {651, 2.477},
                                                                {657, 2.586},
                                                                {751, 5.330},
                                                                {801, 8.390},
                                                                {810, 9.180}}};

// Slots 0 and 811 stay 0. The published rows are written last so that they win over the computed
// ones.
std::array<double, thetarows + 2> maketable()
{
    std::array<double, thetarows + 2> t{};
    for (int c = 1; c <= thetarows; ++c)
        t[c] = roundtheta(cohentheta(0.049 + 0.001 * c), c);
    for (auto [c, theta] : publishedrows)
        t[c] = theta;
    return t;
}

// The log-series start values of x by the N/S they hold from.
constexpr std::array<std::pair<double, double>, 34> logseriesstart{
    {{1.443, 0.5},    {1.637, 0.6},     {1.938, 0.7},    {2.483, 0.8},    {2.987, 0.85},    {3.909, 0.9},
     {4.198, 0.91},   {4.551, 0.92},    {4.995, 0.93},   {5.567, 0.94},   {6.34, 0.95},     {7.458, 0.96},
     {9.214, 0.97},   {12.53, 0.98},    {15.63, 0.985},  {21.47, 0.99},   {23.38, 0.991},   {25.68, 0.992},
     {28.58, 0.993},  {32.38, 0.994},   {37.48, 0.995},  {45.11, 0.996},  {57.21, 0.997},   {80.33, 0.998},
     {144.6, 0.999},  {175.1, 0.9992},  {224.5, 0.9994}, {319.4, 0.9996}, {586.9, 0.9998},  {1086, 0.9999},
     {2020, 0.99995}, {8696, 0.99999},  {16390, 0.999995}, {71430, 0.999999}}};

// S/N of a log series with parameter x.
double speciesratio(double x) { return -(1 - x) * std::log(1 - x) / x; }

// Starts from a fresh result, so that no degrees of freedom or partial sum from a broken-off test
// are handed on.
ChiSquareTest notest(const QString &message)
{
    ChiSquareTest t;
    t.message = message;
    return t;
}

// Fits the line log10(abundance) = a + b * rank, so abundances must be above 0. Each rank holds
// 10^b times the one before, which gives k = 1 - 10^b: a slope of -0.30103 means k = 0.5.
void geometric(const TarrayD &abundance, int S, AbundanceFit &fit)
{
    TarrayD rank(S + 1), logs(S + 1);
    for (int i = 1; i <= S; ++i) {
        rank[i] = i;
        logs[i] = std::log10(abundance[i]);
    }
    // Without spread in both variables there is no usable line, so both are checked before the
    // regression.
    if (stdevvec(rank) == 0) {
        fit.error = QStringLiteral("Zero variance on X");
        return;
    }
    if (stdevvec(logs) == 0) {
        fit.error = QStringLiteral("Zero variance on Y");
        return;
    }
    double siga, sigb, chi2, q;
    bool err = false;
    linefit(rank, logs, S, TarrayD{}, 0, fit.a, fit.b, siga, sigb, chi2, q, false, err);
    if (err) {
        fit.error = QStringLiteral("Error in regression");
        return;
    }
    fit.k = 1 - std::pow(10.0, fit.b);
    fit.expected.assign(S + 1, 0.0);
    for (int i = 1; i <= S; ++i)
        fit.expected[i] = std::pow(10.0, fit.a + fit.b * i);
    fit.test = classtest(abundance, fit.expected, S, 2);
}

void brokenstick(const TarrayD &abundance, int S, AbundanceFit &fit)
{
    long long N = 0;
    for (int i = 1; i <= S; ++i)
        N += static_cast<long long>(abundance[i]);
    fit.expected.assign(S + 1, 0.0);
    double sum = 0;
    for (int i = 1; i <= S; ++i) {
        sum += 1.0 / (S - i + 1);
        fit.expected[S - i + 1] = double(N) / S * sum;
    }
    fit.test = classtest(abundance, fit.expected, S, 1);
}

// The abundance n at which alpha E1(n L) = i. alpha E1(n L) falls from
// infinity to 0 as n grows, so the root is bracketed by doubling and then
// bisected to full precision; false when expint failed, with failedat its
// argument.
bool logseriesrank(double alpha, double L, double N, int i, double &expected, double &failedat)
{
    // Sets d above 0 while n is below the root and below 0 beyond it; returns false when expint
    // failed.
    const auto excess = [&](double n, double &d) {
        const double e = expint(n * L);
        if (e == expintfailure) {
            failedat = n * L;
            return false;
        }
        d = alpha * e - i;
        return true;
    };
    // The lower end 0 is never evaluated, as E1 is infinite there.
    double lo = 0, hi = std::max(1.0, N / (i + 1)), d = 0;
    for (int doubling = 0;; ++doubling) {
        if (!excess(hi, d))
            return false;
        if (d <= 0 || doubling == 1000)
            break;
        // The old upper end is known to lie below the root, so it becomes the lower one. From 10
        // with the root at 35, the bracket ends as 20 to 40.
        lo = hi;
        hi *= 2;
    }
    // The tolerance is relative to hi, so small and large abundances get the same number of
    // digits.
    for (int halving = 0; halving < 200 && hi - lo > 1e-14 * hi; ++halving) {
        const double mid = (lo + hi) / 2;
        if (!excess(mid, d))
            return false;
        (d > 0 ? lo : hi) = mid;
    }
    expected = (lo + hi) / 2;
    return true;
}

void logseries(const TarrayD &abundance, int S, AbundanceFit &fit)
{
    double N = 0;
    for (int i = 1; i <= S; ++i)
        N += abundance[i];
    fit.x = logseriesx(N, S);
    fit.alpha = N * (1 - fit.x) / fit.x;
    // With this alpha, 1 + alpha / N equals 1 / x, so L is -ln(x).
    const double L = std::log(1 + fit.alpha / N);
    TarrayD expected(S + 1, 0.0);
    double sum = 0;
    for (int i = 1; i <= S; ++i) {
        double failedat;
        if (!logseriesrank(fit.alpha, L, N, i, expected[i], failedat)) {
            // expint uses its continued fraction above 1 and its series up to 1, so the argument
            // tells which of them failed.
            fit.error = failedat > 1 ? QStringLiteral("Continued fraction failed in expint")
                                     : QStringLiteral("Series failed in expint");
            return;
        }
        sum += expected[i];
    }
    // The rank abundances need not add up to the individuals observed, so they are scaled to the
    // total N.
    for (int i = 1; i <= S; ++i)
        expected[i] *= N / sum;
    fit.expected = std::move(expected);
    fit.test = classtest(abundance, fit.expected, S, 2);
}

void lognormal(const TarrayD &abundance, int S, AbundanceFit &fit)
{
    fit.octavecounts.assign(17, 0.0);
    double sy = 0, syy = 0, lowest = 0, highest = 0;
    int counted = 0;
    for (int i = 1; i <= S; ++i) {
        const double a = abundance[i];
        if (!(a >= 1 && a < 32768))
            continue;
        // Octave 1 holds abundance 1, octave 2 holds 2 and 3, octave 3 holds 4 to 7. The limit of
        // 32768 above makes 15 the highest octave counted, so class 16 stays at 0.
        fit.octavecounts[int(std::floor(std::log2(a))) + 1] += 1;
        const double y = std::log10(a);
        sy += y;
        syy += y * y;
        lowest = counted == 0 ? a : std::min(lowest, a);
        highest = counted == 0 ? a : std::max(highest, a);
        ++counted;
    }
    // A single value would divide by counted - 1 = 0, and equal values would have no variance to
    // fit.
    if (counted < 2 || lowest == highest) {
        fit.error = QStringLiteral("Log-normal model needs at least two different abundances between 1 and 32767");
        return;
    }
    const double mean = sy / counted, s2 = (syy - sy * sy / counted) / (counted - 1);
    const double x0 = std::log10(0.5);
    const double theta = THETA(s2 / ((mean - x0) * (mean - x0)));
    // The observed mean lies above the truncation point x0, as abundances below 0.5 cannot be
    // seen. Theta moves the mean down towards x0 and widens the variance; a theta of 0 leaves both
    // as observed.
    fit.mean = mean - theta * (mean - x0);
    fit.variance = s2 + theta * (mean - x0) * (mean - x0);
    const double sigma = std::sqrt(fit.variance);
    // Scales the species counted up to the whole curve, including the part hidden below x0: 40
    // counted with a fifth of the curve hidden give 50.
    const double Nstar = counted / (1 - PROB((x0 - fit.mean) / sigma));
    auto F = [&](double logu) { return Nstar * PROB((logu - fit.mean) / sigma); };
    const double F0 = F(-0.301031);
    TarrayD expected(17, 0.0);
    double below = F0;
    for (int l = 1; l <= 16; ++l) {
        // Octave l ends halfway to the next whole number, at 1.5, 3.5, 7.5 and so on. Each upper
        // bound serves as the next lower one, so the octaves leave no gap.
        const double upper = F(std::log10(l == 16 ? 65533.0 : std::pow(2.0, l) - 0.5));
        expected[l] = upper - below;
        below = upper;
    }
    fit.test = classtest(fit.octavecounts, expected, 16, 2);
    fit.curvex.assign(32, 0.0);
    fit.curvey.assign(32, 0.0);
    double previous = F0;
    // Samples the curve at octaves 1, 1.5, 2 up to 16. The first step covers a whole octave, from
    // 0.5 to 1.5; the others cover half of one and are doubled to the same scale.
    for (int p = 1; p <= 31; ++p) {
        fit.curvex[p] = (p + 1) / 2.0;
        const double C = F(std::log10(std::pow(2.0, fit.curvex[p]) - 0.5));
        fit.curvey[p] = (p == 1 ? 1 : 2) * (C - previous);
        previous = C;
    }
    fit.expected.assign(17, 0.0);
    // Point 2r - 1 of the curve lies at octave r, so octave 3 takes point 5. These are heights of
    // the curve, while the test above used the totals of whole octaves.
    for (int r = 1; r <= 16; ++r)
        fit.expected[r] = fit.curvey[2 * r - 1];
}

} // namespace abundancemodels

using namespace abundancemodels;

// Inverts gamma(xi) by bisection, which works because gamma rises with xi, and returns theta at
// the point found. The bracket of 80 shrinks below 1e-13 after about 50 halvings.
double cohentheta(double gamma)
{
    double lo = -40, hi = 40;
    for (int i = 0; i < 200 && hi - lo > 1e-13; ++i) {
        const double mid = 0.5 * (lo + hi);
        (truncation(mid).gamma < gamma ? lo : hi) = mid;
    }
    return truncation(0.5 * (lo + hi)).theta;
}

// The table is computed once, on the first call, as each row needs a bisection of its own. Rows
// outside 1 to 810 give 0.
double thetatable(int c)
{
    static const std::array<double, thetarows + 2> table = maketable();
    return c >= 1 && c <= thetarows ? table[c] : 0;
}

double THETA(double X)
{
    if (X < 0.05)
        return 0;
    // Subtracting slightly less than 0.049 keeps values on a row from falling to the row before by
    // rounding: 0.05 gives 1.00001 and so row 1.
    const double t = (X - 0.04899999) * 1000;
    const int c = int(std::trunc(t));
    if (c >= thetarows)
        return 0;
    // Interpolates linearly to the next row: X = 0.1005 lies halfway between rows 51 and 52. Row
    // 810 serves only as the upper neighbour of row 809.
    const double f = t - c;
    return thetatable(c) + (thetatable(c + 1) - thetatable(c)) * f;
}

// The share of a standard normal below X, by a polynomial approximation. P is the tail beyond |X|,
// so a positive X needs the complement; at 0 the polynomial gives about 0.5.
double PROB(double X)
{
    const double t = 1 / (1 + 0.2316419 * std::fabs(X));
    const double P = 0.3989423 * std::exp(-X * X / 2) * t *
                     ((((1.330274 * t - 1.821256) * t + 1.781478) * t - 0.3565638) * t + 0.3193815);
    return X > 0 ? 1 - P : P;
}

// The exponential integral E1. Callers must compare the result with expintfailure, which is
// returned when 100 terms do not settle it; arguments of 0 or less give 0.
double expint(double x)
{
    constexpr int maxit = 100;
    constexpr double eps = 1e-15, fpmin = 1e-30, euler = 0.5772156649015329;
    if (x <= 0)
        return 0;
    if (x > 1) { // modified Lentz
        // The huge start of c stands in for a division by zero in the first step. Each round
        // multiplies h by a correction, and the loop ends once that is 1 to within eps.
        double b = x + 1, c = 1 / fpmin, d = 1 / b, h = d;
        for (int i = 1; i <= maxit; ++i) {
            const double an = -double(i) * i;
            b += 2;
            d = 1 / (an * d + b);
            c = b + an / c;
            const double del = c * d;
            h *= del;
            if (std::fabs(del - 1) < eps)
                return h * std::exp(-x);
        }
        return expintfailure;
    }
    // The series is -ln(x) - euler + x - x^2/4 + x^3/18 and so on; fact carries (-x)^i / i! from
    // one term to the next.
    double ans = -std::log(x) - euler, fact = 1;
    for (int i = 1; i <= maxit; ++i) {
        fact *= -x / i;
        const double del = -fact / i;
        ans += del;
        if (std::fabs(del) < std::fabs(ans) * eps)
            return ans;
    }
    return expintfailure;
}

ChiSquareTest chsone(const TarrayD &bins, const TarrayD &ebins, int nbins, int knstrn)
{
    ChiSquareTest t;
    t.df = nbins - knstrn;
    if (t.df < 1)
        return notest(QStringLiteral("Error in chi-square - too few bins"));
    for (int j = 1; j <= nbins; ++j) {
        // The expected number is the divisor of the next step, so a class without one ends the
        // test. Otherwise 10 observed against 8 expected adds 4 / 8 = 0.5.
        if (ebins[j] <= 0)
            return notest(QStringLiteral("Error in CHSONE - bad expected number"));
        t.chsq += (bins[j] - ebins[j]) * (bins[j] - ebins[j]) / ebins[j];
    }
    t.prob = GAMMQ(t.df / 2, t.chsq / 2);
    t.made = true;
    return t;
}

// Classes with less than 2 expected are left out, not pooled with their neighbours, and the
// degrees of freedom follow from those kept: 6 kept with knstrn 2 leave 4. If too few remain,
// chsone() reports it.
ChiSquareTest classtest(const TarrayD &observed, const TarrayD &expected, int n, int knstrn)
{
    TarrayD bins(1, 0.0), ebins(1, 0.0);
    for (int i = 1; i <= n; ++i)
        if (expected[i] >= 2.0) {
            bins.push_back(observed[i]);
            ebins.push_back(expected[i]);
        }
    return chsone(bins, ebins, int(bins.size()) - 1, knstrn);
}

double logseriesx(double N, int S)
{
    const double ratio = N / S;
    double x = 0.999995;
    // Takes the x of the last row whose N/S does not exceed the ratio: 5 lies between 4.995 and
    // 5.567 and starts at 0.93. Ratios below the second row start at 0.5, those from 16390 on at
    // 0.999995.
    for (int j = 2; j <= int(logseriesstart.size()); ++j)
        if (logseriesstart[j - 1].first > ratio) {
            x = logseriesstart[j - 2].second;
            break;
        }
    if (S > 4000)
        return x;
    const double target = S / N;
    // speciesratio falls as x grows, so x climbs until the ratio drops below S/N. A start already
    // beyond that point is returned as it is: for N = S, 0.5 gives 0.693, below 1.
    while (!(target > speciesratio(x))) {
        const double next = x + (x > 0.985 ? 0.000001 : x > 0.95 ? 0.00001 : 0.0001);
        if (next < 1) {
            x = next;
            continue;
        }
        // The steps would reach 1: the root of S/N = speciesratio on [x, 1).
        double lo = x, hi = 1;
        for (int i = 0; i < 100 && hi - lo > 1e-12; ++i) {
            const double mid = 0.5 * (lo + hi);
            // Rounding could bring mid to 1, where the logarithm does not exist.
            if (mid >= 1)
                break;
            (speciesratio(mid) >= target ? lo : hi) = mid;
        }
        // Returns a value below 1 in either case, as hi may never have moved; x = 1 would make
        // alpha 0 in logseries().
        return hi < 1 ? hi : lo;
    }
    return x;
}

AbundanceFit fitabundance(AbundanceModel model, const TarrayD &abundance)
{
    AbundanceFit fit;
    // Slot 0 is not a species, so S is one less than the size.
    const int S = int(abundance.size()) - 1;
    switch (model) {
    case AbundanceModel::Geometric:
        geometric(abundance, S, fit);
        break;
    case AbundanceModel::LogSeries:
        logseries(abundance, S, fit);
        break;
    case AbundanceModel::BrokenStick:
        brokenstick(abundance, S, fit);
        break;
    case AbundanceModel::LogNormal:
        lognormal(abundance, S, fit);
        break;
    }
    return fit;
}
