/*
 * Turns the counts of one sample into diversity indices, their analytic limits and the values
 * shown in grid and plot. computeone needs two passes: the first completes s.N, because p = x / N
 * must use the finished total, and the second feeds addtaxon and the Moments sums. addtaxon leaves
 * s.N alone, so a caller sets it before sampleindices. The chaocase that richness stores later
 * selects the variance formula and the kind of interval in analyticlimits. Undefined values travel
 * as NaN, which boundlimits leaves untouched because comparisons with NaN are false.
 */
#include "diversity/alphadiversity.h"

#include "numlib/minimise.h"
#include "numlib/specfunc.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace alphadiversity {

constexpr double z95 = 1.96;

// What the analytic limits need beyond the counting pass.
struct Moments {
    double sumcubes = 0;  // sum of x^3
    double plog2p = 0;    // sum of p (ln p)^2
    double expk = 0;      // sum of e^-k over the integer parts k >= 1
    double exp2k = 0;     // sum of e^-2k over them
    double kexpk = 0;     // sum of k e^-k over them
};

// The log-normal interval of an estimate above S with variance V; NaN when
// the estimate equals S.
DivInterval lognormal(double estimate, double V, int S)
{
    const double T = estimate - S;
    if (T == 0)
        return {};
    // The interval is symmetric in the logarithm of T, so its lower end stays above S when T > 0.
    // With S = 10, estimate 14 and V = 16, T is 4 and K = exp(1.96 sqrt(ln 2)), about 5.11, which
    // gives 10.78 to 30.45.
    const double K = std::exp(z95 * std::sqrt(std::log(1 + V / (T * T))));
    return {S + T / K, S + T * K};
}

// The classic variance of Chao-1 in case 1.
double classicchaovariance(const AbundanceSums &s)
{
    const double A = (s.N - 1) / s.N, r = double(s.F1) / s.F2;
    return s.F2 * (A * r * r / 2 + A * A * r * r * r + A * A * r * r * r * r / 4);
}

// Only case 1 depends on unbiased, just as richness gives the two options different Chao-1 values
// only there. Case 1 guarantees F2 > 0 for the division in the classic form.
double chaovariance(const AbundanceSums &s, const SampleIndices &e, const Moments &m, bool unbiased)
{
    const double A = (s.N - 1) / s.N, F1 = s.F1, F2 = s.F2;
    switch (e.chaocase) {
    case 1:
        if (!unbiased)
            return classicchaovariance(s);
        return A * F1 * (F1 - 1) / (2 * (F2 + 1)) + A * A * F1 * (2 * F1 - 1) * (2 * F1 - 1) / (4 * (F2 + 1) * (F2 + 1)) +
               A * A * F1 * F1 * F2 * (F1 - 1) * (F1 - 1) / (4 * std::pow(F2 + 1, 4));
    case 2:
        return A * F1 * (F1 - 1) / 2 + A * A * F1 * (2 * F1 - 1) * (2 * F1 - 1) / 4 -
               A * A * std::pow(F1, 4) / (4 * e.chao1);
    default:
        // Summing e^-k over taxa equals summing it over abundance classes weighted by their number
        // of taxa, so no table of frequencies is needed.
        return m.expk - m.exp2k - m.kexpk * m.kexpk / s.N;
    }
}

// Case 3: the interval of S / (1 - P), its lower end not below S.
DivInterval chaocase3interval(const AbundanceSums &s, double V, const Moments &m)
{
    // P is the mean of e^-k over the taxa. Each term is at most e^-1, so the divisor stays above
    // 0.63. Two taxa of 5 give P = 0.0067 and a centre of 2.014.
    const double oneminusP = 1 - m.expk / s.S, centre = s.S / oneminusP, half = z95 * std::sqrt(V) / oneminusP;
    return {std::max(centre - half, double(s.S)), centre + half};
}

DivInterval fisherinterval(double alpha, double N, int S)
{
    // fisheralpha returns infinity when there are no more individuals than taxa; the formula would
    // then subtract infinity from infinity.
    if (!std::isfinite(alpha))
        return {};
    const double a = alpha, denominator = S * N + S * a - N * a;
    const double V = a * a * a * ((N + a) * (N + a) * std::log((2 * N + a) / (N + a)) - N * a) / (denominator * denominator);
    return {a - z95 * std::sqrt(V), a + z95 * std::sqrt(V)};
}

DivInterval symmetric(double estimate, double V) { return {estimate - z95 * std::sqrt(V), estimate + z95 * std::sqrt(V)}; }

void analyticlimits(DiversityResult &r, const AbundanceSums &s, const SampleIndices &e, const Moments &m,
                    const DiversityOptions &options)
{
    const double V = chaovariance(s, e, m, options.unbiased);
    r.analytic[Chao1Row] = e.chaocase == 3 ? chaocase3interval(s, V, m) : lognormal(e.chao1, V, s.S);
    // ichaobase is the classic Chao-1 in case 1 whatever the options, so its variance must be the
    // classic one too.
    r.analytic[iChao1Row] = lognormal(e.ichao1, e.chaocase == 1 ? classicchaovariance(s) : V, s.S);
    const double N = s.N;
    r.analytic[DominanceRow] = symmetric(e.D, simpsonvariance(s.sumsq / (N * N), m.sumcubes / (N * N * N), N));
    // Taking 1 - D swaps the ends: limits 0.2 and 0.3 for D become 0.7 and 0.8.
    r.analytic[SimpsonRow] = {1 - r.analytic[DominanceRow].hi, 1 - r.analytic[DominanceRow].lo};
    r.analytic[ShannonRow] = symmetric(e.H, shannonvariance(s.plogp, m.plog2p, s.S, N));
    r.analytic[FisherRow] = fisherinterval(r.alpha, N, s.S);
    r.analyticbounded = boundlimits(r.analytic, s.S);
}

// ACE from the rare taxa; Chao-1 where the coverage leaves no estimate.
double aceestimate(const AbundanceSums &s, double chao1)
{
    // Nrare adds integer parts, so it is also 0 when every rare count is below 1; C would then be
    // 0 / 0.
    if (s.Nrare == 0)
        return s.S;
    const double C = 1 - double(s.F1) / double(s.Nrare);
    // Coverage is 0 when all rare individuals are singletons, and the formulas below divide by it.
    if (C == 0)
        return chao1;
    if (s.F1 == 0)
        return s.Sabund + s.Srare / C;
    if (s.Nrare == 1)
        return chao1;
    const double Nrare = double(s.Nrare);
    // Counts 1, 1, 2, 3, 5 and 20 give Srare = 5, Nrare = 12, C = 10 / 12 and sigma10 = 28, so
    // gamma2 = 140 / 110 - 1 = 0.27 and ACE = 1 + 6 + 0.65 = 7.65.
    const double gamma2 = std::max(0.0, s.Srare * s.sigma10 / (C * Nrare * (Nrare - 1)) - 1);
    return s.Sabund + s.Srare / C + s.F1 * gamma2 / C;
}

// With S = 10, N = 50, F1 = 4 and F2 = 2, A is 0.98: the classic value is 10 + 0.98 * 16 / 4 =
// 13.92, the unbiased one 10 + 0.98 * 12 / 6 = 11.96. A lone singleton without doubletons falls to
// case 3, as F1 (F1 - 1) would add nothing.
void richness(const AbundanceSums &s, bool unbiased, SampleIndices &e)
{
    const double A = (s.N - 1) / s.N, F1 = s.F1, F2 = s.F2, N = s.N;
    if (s.F1 > 0 && s.F2 > 0) {
        e.chaocase = 1;
        e.ichaobase = s.S + A * F1 * F1 / (2 * F2);
        e.chao1 = unbiased ? s.S + A * F1 * (F1 - 1) / (2 * (F2 + 1)) : e.ichaobase;
    } else if (s.F1 > 1) {
        e.chaocase = 2;
        e.chao1 = e.ichaobase = s.S + A * F1 * (F1 - 1) / 2;
    } else {
        e.chaocase = 3;
        e.chao1 = e.ichaobase = s.S;
    }
    if (N < 2) {
        e.ichao1 = NaN;
    } else {
        // F4 = 0 is replaced by 1 because it divides below.
        const double F4 = s.F4 == 0 ? 1 : s.F4;
        const double d = F1 - ((N - 3) / (N - 1)) * F2 * s.F3 / (2 * F4);
        // A d at or below 0 adds nothing, so the correction cannot lower the base. Continuing the
        // example with F3 = 2 and F4 = 1, d = 2.08 and the estimate rises from 13.92 to 14.90.
        e.ichao1 = d > 0 ? e.ichaobase + ((N - 3) / N) * (s.F3 / (4 * F4)) * d : e.ichaobase;
    }
    e.ace = aceestimate(s, e.chao1);
}

} // namespace alphadiversity

using namespace alphadiversity;

void addtaxon(AbundanceSums &s, double x, double plnp, double lnfactorial)
{
    const auto k = int64_t(x);
    ++s.S;
    s.n += k;
    s.nmax = std::max(s.nmax, k);
    s.F1 += x == 1;
    s.F2 += x == 2;
    s.F3 += x == 3;
    s.F4 += x == 4;
    if (x <= 10) {
        ++s.Srare;
        s.Nrare += k;
    } else {
        ++s.Sabund;
    }
    if (k >= 1 && k <= 10)
        s.sigma10 += double(k * (k - 1));
    s.sumsq += x * x;
    s.sumpairs += x * (x - 1);
    s.plogp += plnp;
    s.lnfactorials += lnfactorial;
}

SampleIndices sampleindices(const AbundanceSums &s, double lnfactorialn, const DiversityOptions &options)
{
    SampleIndices e;
    const double N = s.N;
    // Must come first: the correction of H below may read e.ace.
    richness(s, options.unbiased, e);
    // Counts 3 and 1 give 6 / 12 = 0.5 unbiased, but 10 / 16 = 0.625 in the plain form.
    if (options.unbiased)
        e.D = N < 2 ? NaN : s.sumpairs / (N * (N - 1));
    else
        e.D = s.sumsq / (N * N);
    e.Hplain = e.H = -s.plogp;
    if (options.unbiased)
        e.H += ((options.aceforS ? e.ace : s.S) - 1) / (2 * N);
    e.brillouin = (lnfactorialn - s.lnfactorials) / N;
    return e;
}

bool countsfit(const TarrayD &x)
{
    // The sum is kept in a double, so an oversized sample is detected instead of overflowing an
    // integer counter.
    double N = 0;
    for (size_t i = 1; i < x.size(); ++i)
        N += x[i];
    return N <= MaxIndividuals;
}

QString countstoolarge()
{
    return QStringLiteral("Counts too large: a sample may hold at most %1 individuals").arg(int64_t(MaxIndividuals));
}

bool wholecounts(const TarrayD &x)
{
    return std::all_of(x.begin() + 1, x.end(), [](double v) { return v == std::trunc(v); });
}

DiversityOptions sampleoptions(const TarrayD &x, const DiversityOptions &options)
{
    DiversityOptions o = options;
    // Four covers of 0.5 would give an unbiased D of 4 * 0.5 * (-0.5) / (2 * 1) = -0.5. Only this
    // option is changed; aceforS passes through.
    o.unbiased = o.unbiased && wholecounts(x);
    return o;
}

DiversityResult computeone(const TarrayD &x, const DiversityOptions &asked)
{
    const DiversityOptions options = sampleoptions(x, asked);
    const bool whole = wholecounts(x);
    AbundanceSums s;
    Moments m;
    const int S = int(x.size()) - 1;
    for (int i = 1; i <= S; ++i)
        s.N += x[i];
    for (int i = 1; i <= S; ++i) {
        // A count of 0 would make p ln p NaN (0 times minus infinity) and spoil H, hence the
        // demand for positive counts.
        const double p = x[i] / s.N, lnp = std::log(p);
        addtaxon(s, x[i], p * lnp, lngamma9(x[i] + 1));
        m.sumcubes += x[i] * x[i] * x[i];
        m.plog2p += p * lnp * lnp;
        // An integer part of 0 is skipped, as it would add e^0 = 1 to expk and exp2k.
        if (const auto k = double(int64_t(x[i])); k >= 1) {
            m.expk += std::exp(-k);
            m.exp2k += std::exp(-2 * k);
            m.kexpk += k * std::exp(-k);
        }
    }
    // Whole counts sum to n; with others the factorial of the sum N keeps
    // Brillouin's index at or above 0 (ln Gamma(x + 1) is convex and 0 at 0).
    const SampleIndices e = sampleindices(s, lngamma9((whole ? double(s.n) : s.N) + 1), options);
    DiversityResult r;
    r.S = s.S;
    r.n = s.n;
    r.N = s.N;
    r.nmax = s.nmax;
    r.D = e.D;
    r.H = e.H;
    r.Hplain = e.Hplain;
    r.brillouin = e.brillouin;
    r.chao1 = e.chao1;
    r.ichao1 = e.ichao1;
    r.ace = e.ace;
    r.alpha = fisheralpha(s.N, s.S);
    // Comes after r.alpha is set, because Fisher's interval reads it from r.
    analyticlimits(r, s, e, m, options);
    return r;
}

// log1p: beside a large alpha, N / alpha + 1 would round to 1.
double fx(double alpha, double N, int S) { return alpha * std::log1p(N / alpha) - S; }

double rtbis(double x1, double x2, double xacc, double N, int S)
{
    return bisectroot([N, S](double alpha) { return fx(alpha, N, S); }, x1, x2, xacc, false);
}

double fisheralpha(double N, int S)
{
    // Written as a negation so that a NaN total also ends here.
    if (!(S < N))
        return std::numeric_limits<double>::infinity();
    // fx rises towards N - S > 0, so some doubling brackets the root.
    double upper = 1000;
    // For N = 100 and S = 99, fx is still negative at 1000, 2000 and 4000, and the search stops at
    // 8000.
    while (fx(upper, N, S) <= 0) {
        upper *= 2;
        if (upper > 1e300)
            return std::numeric_limits<double>::infinity();
    }
    return rtbis(0.0001, upper, 0.00005, N, S);
}

double shannonvariance(double plogp, double plog2p, int S, double N)
{
    // For perfectly even counts the first term vanishes: S = 4 and N = 20 leave 3 / 800 = 0.00375.
    return (plog2p - plogp * plogp) / N + (S - 1) / (2 * N * N);
}

double simpsonvariance(double sump2, double sump3, double N)
{
    if (N < 2)
        return NaN;
    const double pairs = N * (N - 1);
    // Two equal taxa with N = 10 give (720 + 90 - 765) / 8100 = 0.0056.
    return (4 * pairs * (N - 2) * sump3 + 2 * pairs * sump2 - 2 * pairs * (2 * N - 3) * sump2 * sump2) / (pairs * pairs);
}

bool hasanalyticlimits(int row)
{
    // These must stay the rows that analyticlimits fills.
    return row == DominanceRow || row == SimpsonRow || row == ShannonRow || row == FisherRow || row == Chao1Row ||
           row == iChao1Row;
}

// Margalef's index, 0 when n <= 1.
static double margalefof(const DiversityResult &r) { return r.n <= 1 ? 0 : (r.S - 1) / std::log(double(r.n)); }

double gridvalue(const DiversityResult &r, int row, bool aceforS)
{
    switch (row) {
    case TaxaRow: return r.S;
    case IndividualsRow: return double(r.n);
    case DominanceRow: return r.D;
    case SimpsonRow: return 1 - r.D;
    case ShannonRow: return r.H;
    case EvennessRow: return std::exp(r.Hplain) / (aceforS ? r.ace : r.S);
    case BrillouinRow: return r.brillouin;
    case MenhinickRow: return r.S / std::sqrt(r.N);
    case MargalefRow: return margalefof(r);
    case EquitabilityRow: return r.S <= 1 ? NaN : r.Hplain / std::log(double(r.S));
    case FisherRow: return r.alpha;
    case BergerRow: return double(r.nmax) / r.N;
    case Chao1Row: return r.chao1;
    case iChao1Row: return r.ichao1;
    case ACERow: return r.ace;
    default: return NaN;
    }
}

// The two totals differ only when counts are not whole: 2.5 and 1.5 have N = 4 but n = 3 and nmax
// = 2, so Berger-Parker is 0.5 in the grid and 0.67 here.
double plotvalue(const DiversityResult &r, int row)
{
    switch (row) {
    case EvennessRow: return std::exp(r.Hplain) / r.S;
    case MenhinickRow: return r.S / std::sqrt(double(r.n));
    case EquitabilityRow: return r.S <= 1 ? 0 : r.Hplain / std::log(double(r.S));
    case BergerRow: return double(r.nmax) / double(r.n);
    default: return gridvalue(r, row, false);
    }
}

bool boundlimits(DivLimits &limits, int S)
{
    constexpr double unbounded = std::numeric_limits<double>::infinity();
    // Rows missing from this table are never cut. It also lists rows without analytic limits, such
    // as evenness, so that bootstrap limits can be passed in.
    const struct {
        int row;
        double lowest, highest;
    } ranges[] = {{DominanceRow, 0, 1},        {SimpsonRow, 0, 1},         {EvennessRow, 0, 1},
                  {EquitabilityRow, 0, 1},     {BergerRow, 0, 1},          {ShannonRow, 0, unbounded},
                  {BrillouinRow, 0, unbounded}, {FisherRow, 0, unbounded},  {Chao1Row, double(S), unbounded},
                  {iChao1Row, double(S), unbounded}, {ACERow, double(S), unbounded}};
    bool cut = false;
    for (const auto &r : ranges)
        for (double *limit : {&limits[size_t(r.row)].lo, &limits[size_t(r.row)].hi})
            if (*limit < r.lowest || *limit > r.highest) {
                *limit = std::clamp(*limit, r.lowest, r.highest);
                cut = true;
            }
    return cut;
}
