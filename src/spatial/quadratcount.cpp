#include "spatial/quadratcount.h"

#include "numlib/classictests.h"
#include "numlib/distributions.h"
#include "numlib/parallel.h"
#include "numlib/random.h"
#include "numlib/specfunc.h"
#include "platform/backgroundtask.h"
#include "platform/numberformat.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <vector>

namespace quadratcount {

constexpr int QuadratRounds = 9999;
constexpr double LargeDf = 99999;

double standardized(double Id, double Mu, double Mc, int n)
{
    if (Id > Mc && Mc > 1)
        return 0.5 + 0.5 * (Id - Mc) / (n - Mc);
    if (Mc > Id && Id >= 1)
        return 0.5 * (Id - 1) / (Mc - 1);
    if (1 > Id && Id > Mu)
        return -0.5 * (Id - 1) / (Mu - 1);
    if (1 > Mu && Mu > Id)
        return -0.5 + 0.5 * (Id - Mu) / Mu;
    return 0;
}

// Draws between two looks at the cancel flag: a few milliseconds.
constexpr int64_t DrawsPerPoll = int64_t(1) << 20;

// Draws taken side by side: lane i takes the draws i, i + Lanes, ... of a
// round from a sequence stepping Lanes draws at a time, into counts of its
// own, so that neither the generator's step nor the counting waits for the
// draw before.
constexpr int Lanes = 4;

// One round from the generator state at its start: the individuals dropped
// one by one into the quadrats, counts[lane * n + quadrat]; false when the
// task was cancelled.
bool dropindividuals(uint32_t start, int64_t individuals, int n, std::vector<int64_t> &counts)
{
    std::fill(counts.begin(), counts.end(), 0);
    uint32_t lane[Lanes];
    for (int i = 0; i < Lanes; ++i)
        lane[i] = RuntimeSequence::advanced(start, uint64_t(i) + 1);
    // Lanes steps as one affine map: its factor and increment.
    const uint32_t c = RuntimeSequence::advanced(0, Lanes), a = RuntimeSequence::advanced(1, Lanes) - c;
    int64_t done = 0;
    while (individuals - done >= Lanes) {
        if (platform::BackgroundTask::cancelled())
            return false;
        const int64_t block = std::min((individuals - done) / Lanes, DrawsPerPoll / Lanes);
        for (int64_t k = 0; k < block; ++k)
            for (int i = 0; i < Lanes; ++i) {
                ++counts[size_t(i * n + RuntimeSequence::inrange(lane[i], n))];
                lane[i] = a * lane[i] + c;
            }
        done += block * Lanes;
    }
    for (int i = 0; done < individuals; ++i, ++done)
        ++counts[size_t(RuntimeSequence::inrange(lane[i], n))];
    return true;
}

// Beyond this many individuals a quadrat, dropping them one by one costs
// more than drawing each quadrat's count at once.
constexpr int64_t DropsPerQuadrat = 64;

// The counts of individuals dropped into the quadrats counts[from .. to - 1]
// at random, drawn at once: their multinomial, as one half of the quadrats
// receiving a binomial share and each half split again, so that no share is
// below a third however many quadrats there are. False when the task was
// cancelled (looked at for every 4096 quadrats).
bool splitindividuals(int64_t individuals, int from, int to, RuntimeSequence &sequence, std::vector<int64_t> &counts)
{
    const int quadrats = to - from;
    if (quadrats == 1) {
        counts[size_t(from)] = individuals;
        return true;
    }
    if (quadrats >= 4096 && platform::BackgroundTask::cancelled())
        return false;
    const int half = quadrats / 2;
    const int64_t left = randombinomial(individuals, double(half) / quadrats, sequence);
    return splitindividuals(left, from, from + half, sequence, counts) &&
           splitindividuals(individuals - left, from + half, to, sequence, counts);
}

// Individuals dropped into quadrats chosen at random; the share of rounds
// whose index lies at least as far from 1 as the observed one. Counts are
// whole, so many rounds give the observed index exactly (with 2 individuals
// in 10 quadrats one round in ten does): they count, or the p would fall
// far below its level. Round r takes the
// generator's draws from r S1 on, in order, so the rounds run on all cores
// and give the p of one sequential loop; the generator is left at S1 draws
// a round after the start (draws that other code takes from it meanwhile are
// not seen by the rounds). Up to DropsPerQuadrat individuals a quadrat,
// each round drops them one by one, its S1 draws a quadrat each; beyond, it
// draws the counts from their multinomial distribution, which is the same,
// with a few draws a quadrat, so that counts of millions take no longer
// than small ones.
double permutationp(int n, double S1, double Id, RuntimeRandom &generator)
{
    const int64_t individuals = S1 > 0 ? int64_t(S1) : 0; // at most 2^53, as the intake refuses more
    const uint32_t start = generator.state();
    std::atomic<int> further{0}, finished{0};
    const double draws = double(std::min(individuals, DropsPerQuadrat * n));
    parallelpieces(QuadratRounds, double(QuadratRounds) * (draws + n), [&](int round) {
        // A stopped run's rounds end before their counts are made.
        if (platform::BackgroundTask::cancelled())
            return;
        const uint32_t from = RuntimeSequence::advanced(start, uint64_t(round) * uint64_t(individuals));
        double s1 = 0, s2 = 0;
        if (individuals > DropsPerQuadrat * n) {
            std::vector<int64_t> counts(static_cast<size_t>(n));
            RuntimeSequence sequence(from);
            if (!splitindividuals(individuals, 0, n, sequence, counts))
                return;
            for (const int64_t c : counts) {
                s1 += double(c);
                s2 += double(c) * double(c);
            }
        } else {
            std::vector<int64_t> counts(size_t(Lanes) * size_t(n));
            if (!dropindividuals(from, individuals, n, counts))
                return;
            for (int quadrat = 0; quadrat < n; ++quadrat) {
                int64_t c = 0;
                for (int i = 0; i < Lanes; ++i)
                    c += counts[size_t(i * n + quadrat)];
                s1 += double(c);
                s2 += double(c) * double(c);
            }
        }
        if (reachesobserved(std::abs(morisitaindex(n, s1, s2) - 1), std::abs(Id - 1)))
            ++further;
        const int done = ++finished;
        if (100 * done / QuadratRounds != 100 * (done - 1) / QuadratRounds)
            platform::BackgroundTask::progress(100 * done / QuadratRounds);
    });
    generator.seed(RuntimeSequence::advanced(start, uint64_t(QuadratRounds) * uint64_t(individuals)));
    return (further + 1) / double(QuadratRounds + 1);
}

QString quadratline(const char *label, double v, const char *end = "<br>")
{
    return QString::fromUtf8(label) + QStringLiteral("<ind x=\"150\">") + numfmt::gen(v, 6) + QString::fromUtf8(end);
}

} // namespace quadratcount

using namespace quadratcount;

double morisitaindex(double n, double S1, double S2) { return n * (S2 - S1) / (S1 * S1 - S1); }

// F is the index of dispersion X^2 = n S2 / S1 - S1 over n - 1; whole counts
// move S2 in steps of 2 (it keeps the parity of S1), so F moves in steps of
// 2n / (S1 (n - 1)). Each tail is taken half a step beyond the observed F,
// so that it holds the observed counts themselves: taken at F, counts as
// even as can be (F = 0) had p = 0, and 12 individuals dropped at random
// into 3 quadrats were rejected at 1 % in 6.7 % of drops.
double quadratrandomp(int n, double S1, double F)
{
    const double df = n - 1, halfstep = n / (S1 * df);
    const double upper = betai(LargeDf / 2, df / 2, LargeDf / (LargeDf + df * std::max(F - halfstep, 0.0)));
    const double lower = betai(df / 2, LargeDf / 2, df / (df + LargeDf / (F + halfstep)));
    return std::min(1.0, 2 * std::min(upper, lower));
}

QuadratCounts quadratcounts(const TarrayD &counts, int n, RuntimeRandom &generator)
{
    QuadratCounts q;
    q.n = n;
    for (int i = 1; i <= n; ++i) {
        q.S1 += counts[i];
        q.S2 += counts[i] * counts[i];
    }
    q.Id = morisitaindex(n, q.S1, q.S2);
    q.F = (q.Id * (q.S1 - 1) + n - q.S1) / (n - 1);
    q.p = quadratrandomp(n, q.S1, q.F);
    int err = 0;
    q.Mu = (GETCHI2(n - 1, 0.975, err) - n + q.S1) / (q.S1 - 1);
    q.Mc = (GETCHI2(n - 1, 0.025, err) - n + q.S1) / (q.S1 - 1);
    q.Ip = standardized(q.Id, q.Mu, q.Mc, n);
    q.ppermut = permutationp(n, q.S1, q.Id, generator);
    return q;
}

namespace quadratcount {

// The valid counts of the one selected column, [1..n].
TarrayD validcounts(const Tmyarray &selection)
{
    TarrayD counts(1);
    for (int i = 1; i <= selection.numrows; ++i)
        if (!ismissing(selection.arr[i][1]))
            counts.push_back(selection.arr[i][1]);
    return counts;
}

} // namespace quadratcount

QString quadratcountrefusal(const Tmyarray &selection)
{
    if (selection.numcolumns != 1)
        return QStringLiteral("One column must be selected");
    const TarrayD counts = validcounts(selection);
    const int n = int(counts.size()) - 1;
    if (n < 3)
        return QStringLiteral("At least 3 values required");
    if (const QString negative = negativecountsrefusal(selection); !negative.isEmpty())
        return negative;
    double total = 0;
    for (int i = 1; i <= n; ++i) {
        // The permutation rounds drop whole individuals.
        if (counts[i] != std::floor(counts[i]))
            return notwholecounts();
        total += counts[i];
    }
    if (total < 2)
        return QStringLiteral("At least 2 individuals required");
    // Beyond 2^53 individuals the counts are no longer whole numbers in a
    // double, and the rounds, which drop them one by one, would never end.
    if (!(total <= 9007199254740992.0))
        return QStringLiteral("Counts too large: the quadrats may hold at most 9007199254740992 individuals");
    return {};
}

TableText quadratcounttext(const Tmyarray &selection)
{
    const QString refusal = quadratcountrefusal(selection);
    if (!refusal.isEmpty())
        return {refusal, {}};
    const TarrayD counts = validcounts(selection);
    const QuadratCounts q = quadratcounts(counts, int(counts.size()) - 1, runtimegenerator());
    return {{},
            quadratline("<b>Morisita index:</b>", q.Id) + quadratline("<b><i>F</i>:</b>", q.F) +
                quadratline("<b><i>p</i> (random):</b>", q.p) +
                quadratline("<b><i>p</i> (permut):</b>", q.ppermut, "<br><br>") +
                quadratline("<b>Uniform index:</b>", q.Mu) + quadratline("<b>Clumped index:</b>", q.Mc) +
                quadratline("<b>Standardized Morisita:</b>", q.Ip)};
}
