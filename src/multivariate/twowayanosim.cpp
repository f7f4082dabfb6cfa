#include "multivariate/twowayanosim.h"

#include "multivariate/anosim.h"
#include "numlib/classictests.h"
#include "numlib/permutation.h"
#include "numlib/random.h"
#include "platform/backgroundtask.h"
#include "platform/entries.h"

#include <QString>

#include <algorithm>
#include <atomic>

namespace twowayanosimcalc {

using platform::BackgroundTask;

double pvalue(int64_t count, int permutations) { return (count + 1.0) / (permutations + 1.0); }

// Factor T tested within the levels 1..nc of C, both per row. A level of C
// whose rows are all at different levels of T has no pair within a level:
// it says nothing of T (its R would be above 1), and is left out of R and
// of every permuted R, which average over the levels kept.
bool crossedfactor(const TwowayAnosimInput &in, const std::vector<int> &tested, const std::vector<int> &cond, int nc,
                   const QString &singlerow, const QString &nopairs, TwowayFactor &out)
{
    const int P = in.permutations;
    // Ten million permutations' sums take 80 MB: cleared in pieces that a
    // close stops.
    platform::Store sums;
    if (!platform::fillstore(sums, size_t(P), &BackgroundTask::cancelled))
        return false;
    double Rsum = 0;
    for (int level = 1; level <= nc; ++level) {
        std::vector<int> rows, h;
        for (int row = 1; row <= in.d.n; ++row)
            if (cond[row - 1] == level) {
                rows.push_back(row);
                h.push_back(tested[row - 1]);
            }
        if (rows.size() == 1) {
            BackgroundTask::message(singlerow);
            return false;
        }
        RankedTriangle t;
        if (!rankeddistances(subsetdata(in.d, rows), t))
            return false;
        const AnosimStatistic s = anosimstatistic(t, h);
        if (s.nbetween == 0) {
            BackgroundTask::message(QStringLiteral("Insufficient group level combinations"));
            return false;
        }
        if (s.nwithin == 0) {
            out.leftout.push_back(level);
            continue;
        }
        Rsum += s.R;
        const int k = t.n, exchanges = in.d.n; // M exchanges of the level's k labels, as the test always made
        PermutationRounds how;
        how.advance = [k, exchanges](std::vector<int> &v) { exchangeshuffle(v.data(), k, exchanges); };
        how.evaluate = [&](int64_t round, const int *v) { sums[size_t(round)] += anosimR(s, k, anosimwithin(t, v)); };
        how.cost = double(t.doubled.size());
        how.between = [&](int64_t done) {
            BackgroundTask::progress(int(((level - 1.0) / nc + double(done) / (double(nc) * P)) * 100));
            return !BackgroundTask::cancelled();
        };
        if (!runpermutations(P, h, how))
            return false;
    }
    const int kept = nc - int(out.leftout.size());
    if (kept == 0) {
        BackgroundTask::message(nopairs);
        return false;
    }
    // R is capped at 1, as the test has always reported it.
    out.R = std::min(1.0, Rsum / kept);
    int64_t count = 0;
    for (double sum : sums)
        count += reachesobserved(std::min(1.0, sum / kept), out.R, 1);
    out.p = pvalue(count, P);
    return true;
}

// The blocks of the test without replication: block b (level b of C) holds
// the row of every level a of T in its row a.
struct NorepBlocks {
    int t = 0, c = 0, q = 0;
    std::vector<RankedTriangle> ranks; // per block, 0-based
};

std::vector<int> blockrows(const std::vector<int> &tested, const std::vector<int> &cond, int t, int block,
                           const std::vector<int> &pi)
{
    std::vector<int> rows(static_cast<size_t>(t), 0);
    for (size_t row = 0; row < tested.size(); ++row)
        if (cond[row] == block)
            rows[size_t(pi[size_t(tested[row] - 1)] - 1)] = int(row) + 1;
    return rows;
}

double meanrho(const std::vector<std::vector<int32_t>> &V, int q)
{
    const int c = int(V.size());
    double sum = 0;
    for (int b = 1; b < c; ++b)
        for (int b2 = 0; b2 < b; ++b2)
            sum += blockrho(V[size_t(b)].data(), V[size_t(b2)].data(), q);
    return sum / (c * (c - 1) / 2.0);
}

bool norepfactor(const TwowayAnosimInput &in, const std::vector<int> &tested, int t, const std::vector<int> &cond,
                 int c, TwowayFactor &out)
{
    const int q = t * (t - 1) / 2, P = in.permutations;
    std::vector<int> pi(static_cast<size_t>(t));
    for (int a = 1; a <= t; ++a)
        pi[size_t(a - 1)] = a;
    std::vector<RankedTriangle> blocks(static_cast<size_t>(c));
    std::vector<std::vector<int32_t>> V(static_cast<size_t>(c));
    for (int b = 1; b <= c; ++b) {
        if (!rankeddistances(subsetdata(in.d, blockrows(tested, cond, t, b, pi)), blocks[size_t(b - 1)]))
            return false;
        V[size_t(b - 1)] = blocks[size_t(b - 1)].doubled;
    }
    out.R = meanrho(V, q);
    // The measures whose distances do not follow the rows (random draws,
    // a matrix read by position) are rebuilt for every block as permuted.
    const bool rebuild = in.d.index == simindex::raupcrick || in.d.index == simindex::usersimilarity ||
                         in.d.index == simindex::userdistance;
    std::atomic<int64_t> count{0};
    if (rebuild) {
        // A round rebuilds c distance matrices (tens of milliseconds with
        // Raup-Crick): every round reports and looks at the flag.
        for (int j = 1; j <= P; ++j) {
            BackgroundTask::progress(int(double(j - 1) / P * 100));
            if (BackgroundTask::cancelled())
                return false;
            for (int b = 1; b <= c; ++b) {
                shuffleints(pi.data(), t);
                RankedTriangle r;
                if (!rankeddistances(subsetdata(in.d, blockrows(tested, cond, t, b, pi)), r))
                    return false;
                V[size_t(b - 1)] = r.doubled;
            }
            count += reachesobserved(meanrho(V, q), out.R, 1);
        }
    } else {
        // One round's vector: the permutation of each block, each drawn
        // uniformly and independently of the other blocks and rounds.
        std::vector<int> round(static_cast<size_t>(c) * t);
        for (int b = 0; b < c; ++b)
            std::copy(pi.begin(), pi.end(), round.begin() + b * t);
        PermutationRounds how;
        how.advance = [c, t](std::vector<int> &v) {
            for (int b = 0; b < c; ++b)
                shuffleints(v.data() + b * t, t);
        };
        how.evaluate = [&](int64_t, const int *v) {
            thread_local std::vector<std::vector<int32_t>> W;
            thread_local std::vector<int> inverse;
            W.resize(size_t(c));
            for (std::vector<int32_t> &column : W)
                column.resize(size_t(q));
            inverse.resize(size_t(t) + 1);
            for (int b = 0; b < c; ++b)
                reorderedranks(blocks[size_t(b)], v + b * t, inverse, W[size_t(b)]);
            count += reachesobserved(meanrho(W, q), out.R, 1);
        };
        how.cost = double(c) * c * q;
        how.between = [&](int64_t done) {
            BackgroundTask::progress(int(double(done) / P * 100));
            return !BackgroundTask::cancelled();
        };
        if (!runpermutations(P, round, how))
            return false;
    }
    out.p = pvalue(count, P);
    return true;
}

} // namespace twowayanosimcalc

using namespace twowayanosimcalc;

void reorderedranks(const RankedTriangle &r, const int *pi, std::vector<int> &inverse, std::vector<int32_t> &out)
{
    for (int a = 1; a <= r.n; ++a)
        inverse[size_t(pi[a - 1])] = a;
    size_t pos = 0;
    for (int x = 2; x <= r.n; ++x)
        for (int y = 1; y < x; ++y) {
            const int a = inverse[size_t(x)], a2 = inverse[size_t(y)];
            out[pos++] = a > a2 ? r.at(a, a2) : r.at(a2, a);
        }
}


double blockrho(const int32_t *u, const int32_t *v, int q)
{
    double sum = 0;
    for (int i = 0; i < q; ++i) {
        const double d = (u[i] - v[i]) / 2.0;
        sum += d * d;
    }
    return 1 - 6 * sum / (double(q) * (double(q) * q - 1));
}

TwowayAnosim twowayanosim(const TwowayAnosimInput &in)
{
    TwowayAnosim r;
    r.complete = crossedfactor(in, in.a, in.b, in.nB, QStringLiteral("Factor B contains level(s) with only one row"),
                               QStringLiteral("No level of factor B has two rows at one level of factor A"), r.A) &&
                 crossedfactor(in, in.b, in.a, in.nA, QStringLiteral("Factor A contains level(s) with only one row"),
                               QStringLiteral("No level of factor A has two rows at one level of factor B"), r.B);
    return r;
}

TwowayAnosim twowayanosimnorep(const TwowayAnosimInput &in)
{
    TwowayAnosim r;
    r.complete = norepfactor(in, in.a, in.nA, in.b, in.nB, r.A) && norepfactor(in, in.b, in.nB, in.a, in.nA, r.B);
    return r;
}
