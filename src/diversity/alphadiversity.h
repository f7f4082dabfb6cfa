#pragma once
// The alpha diversity of one sample: the counts of its taxa (elements 1..S,
// every count positive) give the fifteen indices of the "Diversity indices"
// window with their analytic 95% limits (computeone) and, on request,
// bootstrap limits (bootstrapone, divbootstrap.h). Natural logarithms
// throughout; the "log2" option only changes how Shannon's H is shown.
//
// The indices are numbered by the rows of the result grid (DivRow). A value
// that is undefined for a sample (the unbiased D, iChao-1 and the variance of
// D of fewer than two individuals; a log-normal limit of an estimate equal to
// S) is NaN; Fisher's alpha of a sample with no more individuals than taxa is
// unbounded (infinity). Evenness and equitability take Shannon's H without
// the bias correction, so that they stay within 0 and 1.
//
// Fisher's alpha (fx, rtbis) and the variances of Shannon's H and Simpson's D
// are shared with the other diversity tests.

#include "numlib/arrays.h"

#include <QString>
#include <array>
#include <cstdint>

// The rows of the indices grid, one per index.
enum DivRow {
    TaxaRow = 1,
    IndividualsRow,
    DominanceRow,
    SimpsonRow,
    ShannonRow,
    EvennessRow,
    BrillouinRow,
    MenhinickRow,
    MargalefRow,
    EquitabilityRow,
    FisherRow,
    BergerRow,
    Chao1Row,
    iChao1Row,
    ACERow,
};
constexpr int DivRowCount = 15;

struct DiversityOptions {
    bool unbiased = true; // "Unbiased versions"
    bool aceforS = false; // "Use ACE for S"
};

// True when every count x[1..S] is a whole number.
bool wholecounts(const TarrayD &x);
// The options the counts x[1..S] allow: the unbiased versions assume whole
// counts (on cover values D would fall below 0), so a sample with a count
// that is not a whole number takes the plain ones.
DiversityOptions sampleoptions(const TarrayD &x, const DiversityOptions &options);

struct DivInterval {
    double lo = NaN, hi = NaN;
};
// Limits of every index, by row (element 0 unused); NaN where there are none.
using DivLimits = std::array<DivInterval, DivRowCount + 1>;

// What one pass over the counts of a sample, or of one of its bootstrap
// replicates, gathers for the indices.
struct AbundanceSums {
    int S = 0;                       // taxa present
    double N = 0;                    // sum of the sample's counts
    int64_t n = 0;                   // sum of the integer parts of the sample's counts
    int64_t nmax = 0;                // integer part of the largest count
    int F1 = 0, F2 = 0, F3 = 0, F4 = 0; // taxa with a count of exactly 1, 2, 3, 4
    int Srare = 0, Sabund = 0;       // taxa with counts up to 10, above 10
    int64_t Nrare = 0;               // integer parts of the rare counts
    double sigma10 = 0;              // sum of k(k - 1) over the integer parts k in 1..10
    double sumsq = 0;                // sum of x^2
    double sumpairs = 0;             // sum of x(x - 1)
    double plogp = 0;                // sum of p ln p, p = x / N
    double lnfactorials = 0;         // sum of ln Gamma(x + 1)
};

// One taxon with count x > 0 (the sample's counts fit, countsfit) into the sums; the caller gives p ln p and
// ln Gamma(x + 1) of that count.
void addtaxon(AbundanceSums &s, double x, double plnp, double lnfactorial);

// The estimators that the counting pass determines. chaocase is the case of
// Chao-1 (1: singletons and doubletons, 2: singletons but no doubletons,
// 3: otherwise); ichaobase is the Chao-1 that iChao-1 builds on (the
// classic value in case 1).
struct SampleIndices {
    double D = NaN, H = NaN, brillouin = NaN;
    double Hplain = NaN; // H without the bias correction
    double chao1 = NaN, ichaobase = NaN, ichao1 = NaN, ace = NaN;
    int chaocase = 3;
};
// lnfactorialn is ln Gamma(n + 1).
SampleIndices sampleindices(const AbundanceSums &s, double lnfactorialn, const DiversityOptions &options);

// The largest sum of counts a sample may have (2^53): up to it every whole
// count and the total are exact in a double and fit the integer counters.
constexpr double MaxIndividuals = 9007199254740992.0;
// True when the counts x[1..S] sum to at most MaxIndividuals.
bool countsfit(const TarrayD &x);
// The refusal of a sample with more individuals.
QString countstoolarge();

// One sample's indices and limits.
struct DiversityResult {
    int S = 0;
    int64_t n = 0, nmax = 0;
    double N = 0;
    double D = NaN, H = NaN, brillouin = NaN, chao1 = NaN, ichao1 = NaN, ace = NaN, alpha = NaN;
    double Hplain = NaN; // H without the bias correction
    DivLimits analytic; // D, 1 - D, H, Fisher's alpha, Chao-1, iChao-1
    DivLimits boot;     // every index but "Individuals", after a bootstrap
    // Whether a limit reached past its index's range and was cut at it.
    bool analyticbounded = false, bootbounded = false;
};

// Cuts every limit to its index's range, where a symmetric interval around
// an estimate near a bound (or a replicate poorer than the sample) can reach
// past it: the proportions (dominance, Simpson, evenness, equitability,
// Berger-Parker) at 0 and 1, Shannon's H, Brillouin and Fisher's alpha at 0,
// and the estimates of total richness (Chao-1, iChao-1, ACE) at the S taxa
// observed. True when a limit was cut.
bool boundlimits(DivLimits &limits, int S);

// The indices and analytic limits of the sample x[1..S], under the options
// its counts allow (sampleoptions). Brillouin's index takes ln Gamma(N + 1)
// of the sum of the counts, or of n for whole counts (the same then).
DiversityResult computeone(const TarrayD &x, const DiversityOptions &options);

// alpha ln(N / alpha + 1) - S: zero at Fisher's alpha.
double fx(double alpha, double N, int S);
// Bisection for the root of fx in alpha between x1 and x2, to within xacc:
// the last point where fx was negative; 0 when the interval brackets none.
double rtbis(double x1, double x2, double xacc, double N, int S);
// Fisher's alpha of S taxa in N individuals: the root of fx, searched
// between 0.0001 and 1000 and, when it lies above, in an interval doubled
// until it holds it. Infinity when S >= N (every taxon a singleton), where
// alpha ln(1 + N / alpha), which rises towards N, never reaches S.
double fisheralpha(double N, int S);

// The variance of Shannon's H from sum p ln p, sum p (ln p)^2, S and N.
double shannonvariance(double plogp, double plog2p, int S, double N);
// The variance of Simpson's D from sum p^2, sum p^3 and N; NaN below two
// individuals.
double simpsonvariance(double sump2, double sump3, double N);

// Which rows have analytic limits.
bool hasanalyticlimits(int row);

// The value of row in the grid: e^H / ACE for the evenness under "Use ACE
// for S", Margalef 0 when n <= 1, J NaN when S <= 1 (evenness and J from
// the plain H).
double gridvalue(const DiversityResult &r, int row, bool aceforS);
// The value of row in the index plot, where Menhinick and Berger-Parker
// divide by the integer total n, the evenness is always e^H / S and J is 0
// when S <= 1.
double plotvalue(const DiversityResult &r, int row);
