/*
 * Computes the diversity indices of each sample and, for the bootstrap types, limits from random
 * replicates of it. computesamples checks the input and calls bootstrapone per sample, which
 * prepares the shared Draw, lets the permutation engine draw and evaluate the replicates, and
 * reduces every list of values to two ranked ones. From these, percentilelimits or centredlimits
 * fills the rows of r.boot. The Draw and the lists are overwritten by the next sample, so one
 * DiversityBootstrap must handle its samples one after another.
 */
#include "diversity/divbootstrap.h"

#include "numlib/descriptive.h"
#include "numlib/parallel.h"
#include "numlib/permutation.h"
#include "numlib/records.h"
#include "numlib/random.h"
#include "numlib/uniformbatch.h"
#include "numlib/specfunc.h"
#include "platform/entries.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>
#include <new>

namespace divbootstrap {

// Counts up to this size read p ln p and ln Gamma(k + 1) from tables.
constexpr int64_t TableLimit = 1 << 20;

} // namespace divbootstrap

using namespace divbootstrap;

// What every replicate of one sample shares.
struct DiversityBootstrap::Draw {
    // Filled by bootstrapone before the rounds start and only read while replicates are evaluated,
    // which lets the evaluations share it.
    int S = 0;
    int64_t n = 0;
    double N = 0, lnfactorialn = 0;
    DiversityOptions options;
    TarrayD q;                  // taxon i's probability given the taxa before it
    TarrayD plnp, lnfactorial;  // of the counts 0..min(n, TableLimit)

    // The table answers small counts without a logarithm; a larger count is computed directly by
    // the same formula. k must be above 0 on that path, and evaluate passes only positive counts.
    double plnpof(int64_t k) const
    {
        if (k < int64_t(plnp.size()))
            return plnp[size_t(k)];
        const double p = double(k) / N;
        return p * std::log(p);
    }
    double lnfactorialof(int64_t k) const
    {
        return k < int64_t(lnfactorial.size()) ? lnfactorial[size_t(k)] : lngamma9(double(k) + 1);
    }
};

// Defined here, where Draw is a complete type, because the unique_ptr member needs that to delete
// it.
DiversityBootstrap::~DiversityBootstrap() = default;

std::pair<int, int> bootranks(int B)
{
    // B = 1000 gives ranks 25 and 975. B = 10 gives int(0.25) = 0, raised to 1, and 9; B = 1 gives
    // 1 for both.
    const auto clamp = [B](int rank) { return std::clamp(rank, 1, B); };
    return {clamp(int(0.025 * B)), clamp(int(0.975 * B))};
}

// Each list has one slot more than B, because replicates are stored from index 1. The product is
// formed in double, so a very large B cannot overflow an integer.
double DiversityBootstrap::storebytes(int B) { return double(Lists) * (B + 1.0) * sizeof(double); }

DiversityBootstrap::DiversityBootstrap(int B) : B_(B), draw_(std::make_unique<Draw>()) {}

TarrayD conditionalprobabilities(const TarrayD &x, double N)
{
    TarrayD q(x.size(), 0);
    double cum = 0;
    for (size_t i = 1; i < x.size(); ++i) {
        const double p = x[i] / N;
        // Divides by the share not yet used up by earlier taxa. Counts 5, 3, 2 of 10 give 0.5,
        // 0.3/0.5 = 0.6 and 0.2/0.2 = 1 apart from rounding, so the last taxon takes all that is
        // left.
        q[i] = p / (1 - cum);
        cum += p;
    }
    return q;
}

void drawreplicate(const TarrayD &q, int n, std::vector<int> &k)
{
    // Holds the generator until the replicate is complete, as lockedmultinomial expects.
    UniformBatch batch;
    lockedmultinomial(q, n, k.data());
}

// Scores one replicate into slot b of every list. Evaluations may run at the same time, so each
// writes only its own slot and changes nothing else that is shared.
void DiversityBootstrap::evaluate(const Draw &draw, int b, const int *k)
{
    AbundanceSums s;
    s.N = draw.N;
    // A taxon that was not drawn must not be added, or it would count towards the replicate's
    // number of taxa.
    for (int i = 0; i < draw.S; ++i)
        if (k[i] > 0)
            addtaxon(s, k[i], draw.plnpof(k[i]), draw.lnfactorialof(k[i]));
    const SampleIndices e = sampleindices(s, draw.lnfactorialn, draw.options);
    const double N = draw.N;
    lists_[Taxa][b] = s.S;
    lists_[Dominance][b] = e.D;
    lists_[Simpson][b] = 1 - e.D;
    lists_[Shannon][b] = e.H;
    // With one taxon ln S is 0, so the value is set to 0 instead of dividing by it.
    lists_[Equitability][b] = s.S <= 1 ? 0 : e.Hplain / std::log(double(s.S));
    lists_[Berger][b] = double(s.nmax) / N;
    const double evenness = draw.options.aceforS ? e.ace : s.S;
    // The divisor is the ACE estimate or the number of taxa, as the options say; one that is not
    // positive gives 0.
    lists_[Evenness][b] = evenness <= 0 ? 0 : std::exp(e.Hplain) / evenness;
    lists_[Brillouin][b] = e.brillouin;
    lists_[Chao1][b] = e.chao1;
    lists_[iChao1][b] = e.ichao1;
    lists_[ACE][b] = e.ace;
}

namespace divbootstrap {

// Rows of the count tables per piece when they are filled on several cores.
constexpr size_t TablePiece = 4096;

} // namespace divbootstrap

bool DiversityBootstrap::bootstrapone(const TarrayD &x, DiversityResult &r, const DiversityOptions &options,
                                      DivCI type, bool (*cancelled)())
{
    Draw &draw = *draw_;
    draw.S = r.S;
    draw.n = r.n;
    draw.N = r.N;
    draw.lnfactorialn = lngamma9(double(r.n) + 1);
    draw.options = options;
    draw.q = conditionalprobabilities(x, r.N);
    // The tables keep their room from sample to sample.
    const size_t table = size_t(std::min(r.n, TableLimit)) + 1;
    draw.plnp.assign(table, 0);
    draw.lnfactorial.assign(table, 0);
    // Rounds up, so that a partial last piece is included: 10000 entries make pieces of 4096, 4096
    // and 1808.
    const size_t pieces = (table + TablePiece - 1) / TablePiece;
    parallelpieces(int(pieces), 60.0 * double(table), [&draw, table](int piece) {
        // Entry 0 is skipped because ln 0 is not finite; it keeps the 0 from assign, which is the
        // limit of p ln p and also ln 0!.
        const size_t first = std::max<size_t>(1, size_t(piece) * TablePiece);
        const size_t last = std::min(table, size_t(piece + 1) * TablePiece);
        for (size_t k = first; k < last; ++k) {
            const double p = double(k) / draw.N;
            draw.plnp[k] = p * std::log(p);
            draw.lnfactorial[k] = lngamma9(double(k) + 1);
        }
    });

    PermutationRounds rounds;
    // The conversion to int relies on n being at most INT_MAX, which computesamples checks
    // beforehand.
    rounds.advance = [&draw](std::vector<int> &k) { drawreplicate(draw.q, int(draw.n), k); };
    // Rounds count from 0 and list slots from 1.
    rounds.evaluate = [this, &draw](int64_t round, const int *k) { evaluate(draw, int(round) + 1, k); };
    rounds.cost = 30.0 * r.S;
    if (cancelled)
        rounds.between = [cancelled](int64_t) { return !cancelled(); };
    // The lists are made at the first sample, a piece at a time, so that a
    // close stops a large B while they fill.
    const auto stopped = [cancelled] { return cancelled && cancelled(); };
    for (platform::Store &list : lists_)
        if (!platform::fillstore(list, size_t(B_) + 1, stopped))
            return false;
    std::vector<int> k(size_t(r.S), 0);
    // Nothing has been written to r.boot up to here, so stopping leaves it unchanged.
    if (!runpermutations(B_, k, rounds))
        return false;

    const auto [lo, hi] = bootranks(B_);
    // In the order of the List names. The three zeros stand for Equitability, Berger and Evenness,
    // which are never skipped below; only the finiteness of the entries matters, not their size.
    const double estimates[Lists] = {double(r.S), r.D, r.H, 1 - r.D, 0, 0, 0, r.brillouin, r.chao1, r.ichao1, r.ace};
    for (int l = 0; l < Lists; ++l) {
        if (stopped())
            return false;
        // A list of an index that is undefined for the sample holds no values.
        if (std::isnan(estimates[l])) {
            // Reset, so that the values of the previous sample do not stay behind.
            ranked_[size_t(l)] = {};
            continue;
        }
        platform::Store &list = lists_[size_t(l)];
        ranked_[size_t(l)].lo = selectkth(lo, B_, list);
        ranked_[size_t(l)].hi = selectkth(hi, B_, list);
    }
    if (type == DivCI::Centered)
        centredlimits(r);
    else
        percentilelimits(r);
    r.bootbounded = boundlimits(r.boot, r.S);
    return true;
}

namespace divbootstrap {

// The rows whose limits come straight from a list of their own.
struct ListRow {
    // list indexes ranked_ and row indexes r.boot; the two orders differ.
    int list, row;
};

// A single individual would divide by ln 1 = 0, so it gives 0. For 11 taxa and 100 individuals the
// value is 10 / 4.605 = 2.17.
double margalefofS(double S, int64_t n) { return n <= 1 ? 0 : (S - 1) / std::log(double(n)); }

} // namespace divbootstrap

void DiversityBootstrap::percentilelimits(DiversityResult &r)
{
    const double Slo = std::trunc(ranked_[Taxa].lo), Shi = std::trunc(ranked_[Taxa].hi);
    const ListRow direct[] = {{Dominance, DominanceRow}, {Simpson, SimpsonRow},     {Shannon, ShannonRow},
                              {Evenness, EvennessRow},   {Brillouin, BrillouinRow}, {Equitability, EquitabilityRow},
                              {Berger, BergerRow},       {Chao1, Chao1Row},         {iChao1, iChao1Row},
                              {ACE, ACERow}};
    for (const ListRow &d : direct)
        r.boot[size_t(d.row)] = ranked_[size_t(d.list)];
    r.boot[TaxaRow] = {Slo, Shi};
    r.boot[IndividualsRow] = {double(r.n), double(r.n)};
    // Every replicate has the same n, so this index depends on the number of taxa alone and needs
    // no list: limits of 8 and 12 taxa among 100 individuals give 0.8 and 1.2. The Margalef and
    // Fisher rows are derived the same way.
    r.boot[MenhinickRow] = {Slo / std::sqrt(r.N), Shi / std::sqrt(r.N)};
    r.boot[MargalefRow] = {margalefofS(Slo, r.n), margalefofS(Shi, r.n)};
    r.boot[FisherRow] = {fisheralpha(double(r.n), int(Slo)), fisheralpha(double(r.n), int(Shi))};
}

void DiversityBootstrap::centredlimits(DiversityResult &r)
{
    const auto halfwidth = [this](List l) { return (ranked_[l].hi - ranked_[l].lo) / 2; };
    const auto around = [](double estimate, double w) { return DivInterval{estimate - w, estimate + w}; };
    const double Slo = std::trunc(ranked_[Taxa].lo), Shi = std::trunc(ranked_[Taxa].hi), n = double(r.n);
    r.boot[TaxaRow] = around(r.S, (Shi - Slo) / 2);
    r.boot[IndividualsRow] = {n, n};
    r.boot[DominanceRow] = around(r.D, halfwidth(Dominance));
    const double wsimpson = halfwidth(Simpson);
    // The interval of D is mirrored, so its upper end gives the lower limit: D = 0.2 with half
    // width 0.05 gives 0.75 to 0.85.
    r.boot[SimpsonRow] = {1 - (r.D + wsimpson), 1 - (r.D - wsimpson)};
    r.boot[ShannonRow] = around(r.H, halfwidth(Shannon));
    r.boot[BrillouinRow] = around(r.brillouin, halfwidth(Brillouin));
    r.boot[EvennessRow] = around(std::exp(r.Hplain) / r.S, halfwidth(Evenness));
    r.boot[EquitabilityRow] =
        r.S <= 1 ? DivInterval{0, 0} : around(r.Hplain / std::log(double(r.S)), halfwidth(Equitability));
    r.boot[BergerRow] = around(double(r.nmax) / n, halfwidth(Berger));
    r.boot[Chao1Row] = around(r.chao1, halfwidth(Chao1));
    r.boot[iChao1Row] = around(r.ichao1, halfwidth(iChao1));
    r.boot[ACERow] = around(r.ace, halfwidth(ACE));
    // Half the taxa interval divided by the square root of n: limits 8 and 12 with n = 100 give a
    // half width of 4 / 20 = 0.2.
    r.boot[MenhinickRow] = around(r.S / std::sqrt(n), (Shi - Slo) / (2 * std::sqrt(n)));
    r.boot[MargalefRow] =
        r.n <= 1 ? DivInterval{0, 0} : around(margalefofS(r.S, r.n), (Shi - Slo) / (2 * std::log(n)));
    const double alphalo = fisheralpha(n, int(Slo)), alphahi = fisheralpha(n, int(Shi));
    // Alpha is not linear in the number of taxa, so the width is taken between the alphas of both
    // limits instead of being scaled.
    r.boot[FisherRow] = around(r.alpha, (alphahi - alphalo) / 2);
}

DiversityRun computesamples(const std::vector<TarrayD> &samples, const DiversityOptions &options, DivCI type, int B,
                            void (*progress)(int), bool (*cancelled)())
{
    DiversityRun run;
    const bool bootstrap = isbootstrap(type);
    // A replicate draws whole individuals: decimal abundances have none to
    // draw (their integer parts would lose every taxon below 1).
    if (bootstrap && !std::all_of(samples.begin(), samples.end(), wholecounts)) {
        run.error = notwholecounts();
        return run;
    }
    std::unique_ptr<DiversityBootstrap> lists;
    if (bootstrap) {
        // Lists beyond the memory available are refused before they are made.
        if (platform::storefits(DiversityBootstrap::storebytes(B)))
            lists = std::make_unique<DiversityBootstrap>(B);
        // Still null only when the lists would not fit.
        if (!lists) {
            run.error = QStringLiteral("Not enough memory for %1 bootstrap replicates").arg(B);
            return run;
        }
    }
    const int ncols = int(samples.size());
    for (int c = 0; c < ncols; ++c) {
        if (progress)
            progress(c * 100 / ncols);
        // Results already gathered are dropped on a failure here or below, so a caller gets all
        // samples or none.
        if (!countsfit(samples[size_t(c)])) {
            run.results.clear();
            run.error = countstoolarge();
            return run;
        }
        DiversityResult r = computeone(samples[size_t(c)], options);
        // A replicate's counts are ints, so the limit applies to bootstrap runs only.
        if (bootstrap && r.n > INT_MAX) {
            run.results.clear();
            run.error = QStringLiteral("Too many individuals for the bootstrap (more than 2147483647 in a sample)");
            return run;
        }
        if (bootstrap && !lists->bootstrapone(samples[size_t(c)], r, sampleoptions(samples[size_t(c)], options), type,
                                              cancelled)) {
            // A stopped run returns with neither results nor an error text.
            run.results.clear();
            return run;
        }
        run.results.push_back(r);
    }
    return run;
}
