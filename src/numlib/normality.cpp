#include "numlib/normality.h"

#include "numlib/descriptive.h"
#include "numlib/distributions.h"
#include "numlib/parallel.h"
#include "numlib/powerscale.h"
#include "numlib/random.h"
#include "numlib/specfunc.h"
#include "platform/backgroundtask.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <future>
#include <limits>
#include <memory>
#include <vector>

namespace {

// Royston's p of W from w1 = 1 - W (AS R94), with ncens censored values.
double shapiroWilkP(double w1, int n, int ncens)
{
    static const double c3[] = {0.544, -0.39978, 0.025054, -0.0006714};
    static const double c4[] = {1.3822, -0.77857, 0.062767, -0.0020322};
    static const double c5[] = {-1.5861, -0.31082, -0.083751, 0.0038915};
    static const double c6[] = {-0.4803, -0.082676, 0.0030302};
    static const double c7[] = {0.164, 0.533};
    static const double c8[] = {0.1736, 0.315};
    static const double c9[] = {0.256, -0.00635};
    static const double g[] = {-2.273, 0.459};

    if (n == 3) {
        // The exact distribution for three values.
        const double pw = 1.909859 * (std::asin(std::sqrt(1 - w1)) - 1.047198);
        return pw < 0 ? 0 : pw;
    }
    double y = std::log(w1);
    const double lx = std::log(double(n));
    double mean, sd;
    if (n > 11) {
        mean = polyeval(c5, 4, lx);
        sd = std::exp(polyeval(c6, 3, lx));
    } else {
        const double gamma = polyeval(g, 2, n);
        if (gamma <= y)
            return 1e-19;
        y = -std::log(gamma - y);
        mean = polyeval(c3, 4, n);
        sd = std::exp(polyeval(c4, 4, n));
    }
    if (ncens > 0) {
        const double ld = -std::log(double(ncens) / n);
        const double bf = 1 + 0.8378 * lx;
        const double z90 = 1.2816 + bf * std::pow(polyeval(c7, 2, std::pow(0.556, lx)), ld);
        const double z95 = 1.6449 + bf * std::pow(polyeval(c8, 2, std::pow(0.622, lx)), ld);
        const double z99 = 2.3263 + bf * std::pow(polyeval(c9, 2, lx), ld);
        const double zfm = (z90 + z95 + z99) / 3;
        const double zsd = (1.2816 * (z90 - zfm) + 1.6449 * (z95 - zfm) + 2.3263 * (z99 - zfm)) / 0.56268;
        const double zbar = zfm - 1.7509 * zsd;
        mean += zbar * sd;
        sd *= zsd;
    }
    // The normal tail to full precision: the approximate one stops at 0 from
    // z = 18.66, which W = 0.5 of 5000 values passes.
    return std::exp(lognormaltail((y - mean) / sd, true));
}

// The coefficients a[1..n div 2] for a sample of n.
void shapiroWilkCoefficients(int n, int nh, TarrayD &a)
{
    static const double c1[] = {0, 0.221157, -0.147981, -2.07119, 4.434685, -2.706056};
    static const double c2[] = {0, 0.042981, -0.293762, -1.752461, 5.682633, -3.582633};
    if (n == 3) {
        a[1] = 0.70711;
        return;
    }
    double summ2 = 0;
    for (int i = 1; i <= nh; ++i) {
        a[i] = normalinv((i - 0.375) / (n + 0.25));
        summ2 += a[i] * a[i];
    }
    summ2 *= 2;
    const double ssumm2 = std::sqrt(summ2);
    const double rsn = 1 / std::sqrt(double(n));
    const double a1 = polyeval(c1, 6, rsn) - a[1] / ssumm2;
    double fac;
    int i1;
    if (n < 6) {
        fac = std::sqrt((summ2 - 2 * a[1] * a[1]) / (1 - 2 * a1 * a1));
        a[1] = a1;
        i1 = 2;
    } else {
        const double a2 = -a[2] / ssumm2 + polyeval(c2, 6, rsn);
        fac = std::sqrt((summ2 - 2 * a[1] * a[1] - 2 * a[2] * a[2]) / (1 - 2 * a1 * a1 - 2 * a2 * a2));
        a[1] = a1;
        a[2] = a2;
        i1 = 3;
    }
    for (int i = i1; i <= n / 2; ++i)
        a[i] = -a[i] / fac;
}

// 1 - W of the ascending x[1..nu]: one minus the squared correlation of the
// data with the antisymmetric coefficients; NaN when the values are all
// equal (in any unit: a spread of 1e-20 is a spread).
double shapiroWilkW1(const TarrayD &x, int n, int nu, const TarrayD &a)
{
    // Each value less the least (exact for values within a factor 2 of each
    // other): sums of values far from zero would hold their offset's rounding.
    const double range = x[nu] - x[1];
    if (!(range > 0))
        return NaN;
    const auto scaled = [&](int i) { return (x[i] - x[1]) / range; };
    const auto cf = [&](int i) {
        const int j = n + 1 - i;
        if (i == j)
            return 0.0;
        return i < j ? -a[i] : a[j];
    };
    double sx = 0, sa = 0;
    for (int i = 1; i <= nu; ++i) {
        sx += scaled(i);
        sa += cf(i);
    }
    sx /= nu;
    sa /= nu;
    double ssa = 0, ssx = 0, sax = 0;
    for (int i = 1; i <= nu; ++i) {
        const double asa = cf(i) - sa;
        const double xsx = scaled(i) - sx;
        ssa += asa * asa;
        ssx += xsx * xsx;
        sax += asa * xsx;
    }
    const double q = std::sqrt(ssa * ssx);
    return (q - sax) * (q + sax) / (ssa * ssx);
}

} // namespace

double polyeval(const double c[], int nord, double x)
{
    if (nord == 1)
        return c[0];
    double r = c[nord - 1] * x;
    for (int i = nord - 2; i >= 1; --i)
        r = (r + c[i]) * x;
    return c[0] + r;
}

void swilk(bool &init, const TarrayD &x, int n, int nu, int nh, TarrayD &a, double &w, double &pw)
{
    pw = 1;
    if (w >= 0)
        w = 1;
    if (nh < n / 2 || n < 3)
        return;
    if (!init) {
        shapiroWilkCoefficients(n, nh, a);
        init = true;
    }
    if (nu < 3)
        return;
    const int ncens = n - nu;
    if (ncens < 0 || (ncens > 0 && n < 20))
        return;
    if (double(ncens) / n > 0.8)
        return;

    double w1;
    if (w < 0) {
        w1 = 1 + w;
    } else {
        w1 = shapiroWilkW1(x, n, nu, a);
        if (std::isnan(w1))
            return;
    }
    w = 1 - w1;
    pw = shapiroWilkP(w1, n, ncens);
}

namespace {

// How far the mean of x[1..n] lies from x[1]. The deviations from the mean
// are then (x[i] - x[1]) - shift: summed from the values themselves far from
// zero (values near 4.4e11), a mean is off by more than the rounding of
// their spread.
double shiftedmean(const TarrayD &x, int n)
{
    double sum = 0;
    for (int i = 1; i <= n; ++i)
        sum += x[i] - x[1];
    return sum / n;
}

// Jarque-Bera's statistic of s[1..n]; NaN when the second moment is 0.
double jarqueBeraStatistic(const TarrayD &s, int n)
{
    if (allequal(&s[1], &s[n] + 1))
        return NaN;
    const double shift = shiftedmean(s, n);
    // The deviations divided (exactly) by a power of two at their largest:
    // their fourth powers would overflow in a unit of 1e150 and vanish in
    // one of 1e-150.
    double largest = 0;
    for (int i = 1; i <= n; ++i)
        largest = std::max(largest, std::fabs((s[i] - s[1]) - shift));
    const double unit = powerabove(largest);
    double m2 = 0, m3 = 0, m4 = 0;
    for (int i = 1; i <= n; ++i) {
        const double d = ((s[i] - s[1]) - shift) / unit;
        const double d2 = d * d;
        m2 += d2;
        m3 += d2 * d;
        m4 += d2 * d2;
    }
    m2 /= n;
    m3 /= n;
    m4 /= n;
    const double skew = m3 / std::pow(m2, 1.5);
    const double kurt = m4 / (m2 * m2) - 3;
    return n / 6.0 * (skew * skew + kurt * kurt / 4);
}

// The standardised values z[i] = (x[i] - mean) / sd of x[1..n] (sd with
// divisor n - 1), z may be x itself; false for a constant sample.
bool standardise(const TarrayD &x, int n, TarrayD &z)
{
    if (allequal(&x[1], &x[n] + 1))
        return false;
    const double first = x[1], shift = shiftedmean(x, n);
    double ss = 0;
    for (int i = 1; i <= n; ++i)
        ss += ((x[i] - first) - shift) * ((x[i] - first) - shift);
    const double s = std::sqrt(ss / (n - 1));
    for (int i = 1; i <= n; ++i)
        z[i] = ((x[i] - first) - shift) / s;
    return true;
}

// The largest distance between the empirical and the normal distribution
// function of the ascending standardised z[1..n].
double lillieforsDistance(const TarrayD &z, int n)
{
    double d = 0;
    for (int i = 1; i <= n; ++i) {
        const double f = normaltail(z[i], false);
        d = std::max({d, std::fabs((i - 1.0) / n - f), std::fabs(double(i) / n - f)});
    }
    return d;
}

// The published polynomial approximation of the Lilliefors p.
double lillieforsP(double l, int n)
{
    static const double coefficients[] = {-0.37782822932809, 1.67819837908004, -3.02959249450445, 2.80015798142101,
                                          -1.39874347510845, 0.40466213484419, -0.06353440854207, 0.00287462087623,
                                          0.0006965001311,   -0.00011872227037, 5.75586834e-6};
    const double b0 = 0.37872256037043, b1 = 1.3074818507879, b2 = 0.08861783849346;
    const double A = (std::sqrt((b1 + n) * (b1 + n) - 4 * b2 * (b0 - 1 / (l * l))) - (b1 + n)) / (2 * b2);
    double p = 0, power = 1;
    for (double c : coefficients) {
        p += c * power;
        power *= A;
    }
    // The polynomial rises steeply past 1 for a sample that fits well (small
    // l); a probability stops at 1.
    return p < 0 ? 0.0001 : std::min(p, 1.0);
}

// The Anderson-Darling statistic of the ascending standardised z[1..n],
// from the logarithms of both normal tails: 1 - Phi(z) as a difference
// vanishes from z = 8.3 on, so that a long right tail counted more than the
// same tail on the left (A2 89.75 for 88.74 reflected).
double andersonDarlingStatistic(const TarrayD &z, int n)
{
    double S = 0;
    for (int i = 1; i <= n; ++i)
        S += (2 * i - 1) * (lognormaltail(z[i], false) + lognormaltail(z[n + 1 - i], true));
    return -n - S / n;
}

// A2 adjusted for the sample size, on which the p approximation is fitted.
double adjustedA2(double a2, int n) { return a2 * (1 + 0.75 / n + 2.25 / (double(n) * n)); }

// The largest adjusted A2 the approximation is taken to.
constexpr double adjustedA2Limit = 100;

double andersonDarlingP(double a2, int n)
{
    const double a = std::min(adjustedA2(a2, n), adjustedA2Limit);
    double p;
    if (a >= 0.6)
        p = std::exp(1.2937 - 5.709 * a + 0.0186 * a * a);
    else if (a > 0.34)
        p = std::exp(0.9177 - 4.279 * a - 1.38 * a * a);
    else if (a > 0.2)
        p = 1 - std::exp(-8.318 + 42.796 * a - 59.938 * a * a);
    else
        p = 1 - std::exp(-13.436 + 101.14 * a - 223.73 * a * a);
    return std::clamp(p, 0.0, 1.0);
}

// About this many simulated values are held in one block of rounds.
constexpr int BlockValues = 1 << 20;

// The Monte Carlo p of a statistic: the share of nmc samples of n standard
// normal deviates whose statistic reaches the observed one. The samples are
// drawn block by block in the order of the rounds, so every round gets the
// deviates it would get drawn one by one. While the rounds of one block are
// evaluated in parallel, each in its own buffer (statistic may reorder it),
// the next block is drawn into a second set of buffers. A round's statistic
// works on a copy in its thread's own sample, so that a block is one
// allocation and not one per round. The blocks' buffers are the calling
// thread's own, kept from test to test (at most 2 BlockValues values): a
// fresh block of a megabyte or more per test, mapped, cleared and unmapped,
// costs more than the rounds of a small sample. cost is the caller's
// estimate of operations per value of one round. Every round polls the
// background task's cancel flag, on every thread; a cancelled run returns NaN.
template <class Statistic> double monteCarloP(int n, int nmc, double observed, double cost, Statistic statistic)
{
    using platform::BackgroundTask;
    // A run cancelled before this test begins does not begin it.
    if (BackgroundTask::cancelled())
        return NaN;
    const int perBlock = std::clamp(BlockValues / n, 1, std::max(nmc, 1));
    const int buffers = nmc > perBlock ? 2 : 1;
    thread_local std::vector<double> kept;
    kept.resize(std::max(kept.size(), size_t(buffers) * size_t(perBlock) * size_t(n)));
    // The counting thread reaches the buffers through this pointer, not its own thread's.
    double *const deviates = kept.data();
    const auto sample = [&](int block, int r) {
        return deviates + (size_t(block % buffers) * size_t(perBlock) + size_t(r)) * size_t(n);
    };
    const auto draw = [&](int block) {
        const int rounds = std::min(perBlock, nmc - block * perBlock);
        for (int r = 0; r < rounds && !BackgroundTask::cancelled(); ++r)
            randomnormals(sample(block, r), size_t(n));
    };
    const std::shared_ptr<BackgroundTask::State> task = BackgroundTask::here();
    const auto count = [&](int block) {
        // The counting thread works for the caller's task: it sees its cancel flag.
        const BackgroundTask::Joined joined(task);
        const int rounds = std::min(perBlock, nmc - block * perBlock);
        std::vector<char> reaches(static_cast<size_t>(rounds));
        parallelpieces(rounds, cost * n * rounds, [&](int r) {
            if (BackgroundTask::cancelled())
                return;
            thread_local TarrayD round;
            round.resize(size_t(n) + 1);
            std::copy_n(sample(block, r), n, round.begin() + 1);
            reaches[size_t(r)] = statistic(round) >= observed;
        });
        return int(std::count(reaches.begin(), reaches.end(), 1));
    };
    const int blocks = nmc / perBlock + (nmc % perBlock != 0); // nmc may be the largest int
    int reached = 0;
    if (blocks > 0)
        draw(0);
    for (int block = 0; block < blocks && !BackgroundTask::cancelled(); ++block) {
        if (block + 1 == blocks) {
            reached += count(block);
            break;
        }
        auto counting = std::async(std::launch::async, count, block);
        draw(block + 1);
        reached += counting.get();
    }
    return BackgroundTask::cancelled() ? NaN : (reached + 1.0) / (nmc + 1.0);
}

// Sorts the finite values x[1..n] ascending by their bits, eleven at a time
// (least significant first): linear time, several times faster than a
// comparison sort for the large samples of a simulation. Each pass walks all
// its buckets, which costs far more than a comparison sort of a small
// sample: those are sorted by comparison. The scratch space is the calling
// thread's own, kept from round to round.
void radixsort(TarrayD &x, int n)
{
    constexpr int Bits = 11, Buckets = 1 << Bits, Passes = (64 + Bits - 1) / Bits;
    constexpr int SmallSample = Buckets / 4;
    if (n < SmallSample) {
        std::sort(x.begin() + 1, x.begin() + 1 + n);
        return;
    }
    thread_local std::vector<uint64_t> keys, sorted;
    keys.resize(size_t(n));
    sorted.resize(size_t(n));
    // Keys that order as the values do: negative values have all bits
    // flipped, others only the sign bit.
    for (int i = 0; i < n; ++i) {
        uint64_t b;
        std::memcpy(&b, &x[i + 1], sizeof b);
        keys[size_t(i)] = b >> 63 ? ~b : b | (uint64_t(1) << 63);
    }
    for (int pass = 0; pass < Passes; ++pass) {
        const int shift = pass * Bits;
        std::array<int, Buckets + 1> start{};
        for (uint64_t k : keys)
            ++start[((k >> shift) & (Buckets - 1)) + 1];
        if (start[((keys[0] >> shift) & (Buckets - 1)) + 1] == n)
            continue; // every key has the same digit here
        for (int b = 1; b <= Buckets; ++b)
            start[size_t(b)] += start[size_t(b - 1)];
        for (uint64_t k : keys)
            sorted[size_t(start[(k >> shift) & (Buckets - 1)]++)] = k;
        keys.swap(sorted);
    }
    for (int i = 0; i < n; ++i) {
        const uint64_t k = keys[size_t(i)];
        const uint64_t b = k >> 63 ? k & ~(uint64_t(1) << 63) : ~k;
        std::memcpy(&x[i + 1], &b, sizeof b);
    }
}

// The Monte Carlo p of a statistic computed on sorted, standardised samples.
template <class Statistic> double sortedMonteCarloP(int n, int nmc, double observed, Statistic statistic)
{
    if (nmc <= 1)
        return 1;
    const double cost = 20 + 3 * std::log2(n + 1.0);
    return monteCarloP(n, nmc, observed, cost, [n, statistic](TarrayD &s) {
        radixsort(s, n);
        standardise(s, n, s);
        return statistic(s);
    });
}

// Sorts x[1..n] and standardises it into z. Without a sample to test it
// says false: a constant sample sets the statistic to missingcode, an empty
// one sets everything to NaN.
bool sortAndStandardise(TarrayD &x, int n, TarrayD &z, double &statistic, double &p, double &pmc)
{
    if (n < 1) {
        statistic = p = pmc = NaN;
        return false;
    }
    sortvec(n, x);
    z.assign(size_t(n + 1), 0);
    if (!standardise(x, n, z)) {
        statistic = missingcode;
        return false;
    }
    return true;
}

} // namespace

void jarquebera(const TarrayD &x, int n, int nmc, double &jb, double &p, double &pmc)
{
    if (n < 1) {
        jb = p = pmc = NaN;
        return;
    }
    jb = jarqueBeraStatistic(x, n);
    if (std::isnan(jb)) {
        jb = missingcode;
        return;
    }
    p = GAMMQ(1, jb / 2);
    pmc = monteCarloP(n, nmc, jb, 10, [n](const TarrayD &s) { return jarqueBeraStatistic(s, n); });
}

void lilliefors(TarrayD &x, int n, int nmc, double &l, double &p, double &pmc)
{
    TarrayD z;
    if (!sortAndStandardise(x, n, z, l, p, pmc))
        return;
    l = lillieforsDistance(z, n);
    p = lillieforsP(l, n);
    pmc = sortedMonteCarloP(n, nmc, l, [n](const TarrayD &sz) { return lillieforsDistance(sz, n); });
}

void andersondarling(TarrayD &x, int n, int nmc, double &a2, double &p, double &pmc)
{
    TarrayD z;
    if (!sortAndStandardise(x, n, z, a2, p, pmc))
        return;
    a2 = andersonDarlingStatistic(z, n);
    p = andersonDarlingP(a2, n);
    pmc = sortedMonteCarloP(n, nmc, a2, [n](const TarrayD &sz) { return andersonDarlingStatistic(sz, n); });
}

bool andersondarlingpbound(double a2, int n) { return adjustedA2(a2, n) > adjustedA2Limit; }
