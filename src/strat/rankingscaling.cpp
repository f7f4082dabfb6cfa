/*
 * Finds an optimum sequence of events from their levels in wells, spaces the events along it and
 * fits each well's levels to the result. run drives the steps: pairwise counts go into s, presort
 * and haymethod turn them into an order in rank, and scale turns them into z values, distances in
 * qdar and a final order in ircode. The numbering changes on the way, from kept events to
 * positions, which fixes the order of the steps. The free functions at the end read a finished
 * run. Arrays count from 1, and slot 0 is filler.
 */
#include "strat/rankingscaling.h"

#include "numlib/descriptive.h"
#include "numlib/designfit.h"
#include "numlib/distributions.h"
#include "numlib/geometry.h"
#include "platform/entries.h"
#include "platform/numberformat.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>
#include <utility>

namespace rasc {

namespace {

// A threshold typed as a whole number; text that is none counts as -1.
int rascthreshold(const QString &text, const char *what, const std::function<void(const QString &)> &message)
{
    int n = -1;
    // n is set to -1 again after a failed read, so the outcome does not depend on what toInteger
    // left in it. 0 is accepted; -2 and abc both lead to the message and 1.
    if (!platform::toInteger(text, n))
        n = -1;
    if (n < 0) {
        message(QStringLiteral("Invalid %1, using 1").arg(QLatin1String(what)));
        n = 1;
    }
    return n;
}

// The 9 that compute_z writes for a pair without data falls outside, and so does a value that is
// not a number.
bool rascinrange(double a, double b) { return a >= -3 && a <= 3 && b >= -3 && b <= 3; }

constexpr double rascTwoPi = 6.283185308;
constexpr int rascHistory = 10; // placement history of Hay's method
constexpr int rascPatience = 100; // exchanges at one position before looking for a cycle

} // namespace

RankingThresholds readthresholds(const QString &well, const QString &tolerance, const QString &pair,
                                 const QString &scaling, const std::function<void(const QString &)> &message)
{
    RankingThresholds t;
    t.kc = rascthreshold(well, "well threshold", message);
    t.mc1 = rascthreshold(pair, "pair threshold", message);
    t.mc2 = rascthreshold(scaling, "scaling pair threshold", message);
    // The negated comparison also turns away a tolerance that is not a number, for which >= is
    // false.
    if (!numfmt::parse(tolerance.trimmed(), t.tol) || !(t.tol >= 0)) {
        message(QStringLiteral("Invalid tolerance value, using 0"));
        t.tol = 0;
    }
    return t;
}

double ZTOF(double Z) { return normalcdfpoly(Z); }

// ---- Ranking ----

void RankingScaling::run(const Tmyarray &arr, const RankingThresholds &t)
{
    // compute_s_again has to follow haymethod because it counts in the order of rank: from then on
    // s[p][q] speaks of positions p and q, no longer of kept events. computeranges reads s2 and so
    // needs the finished exchanges.
    thresholds = t;
    filterevents(arr);
    compute_s();
    presort();
    haymethod();
    computeranges();
    compute_s_again();
    scale();
    temporder = {};
}

void RankingScaling::filterevents(const Tmyarray &arr)
{
    M = arr.numrows;
    // Slot 0 is a filler, so eventindices[t] is the table column of kept event t. If columns 1 and
    // 3 of three reach the threshold, it holds 0, 1, 3 and N is 2.
    eventindices.assign(1, 0);
    for (int c = 1; c <= arr.numcolumns; ++c) {
        int wells = 0;
        for (int w = 1; w <= M; ++w)
            wells += observed(arr.arr[w][c]) ? 1 : 0;
        if (wells >= thresholds.kc)
            eventindices.push_back(c);
    }
    N = static_cast<int>(eventindices.size()) - 1;
    events = TarrayDD(M + 1, N + 1, 0);
    for (int w = 1; w <= M; ++w)
        for (int t = 1; t <= N; ++t) {
            const double v = arr.arr[w][eventindices[t]];
            // From here on 0 means absent, and frequencies tests for nothing else.
            events[w][t] = observed(v) ? v : 0;
        }
    irange = TarrayII(N + 1, 3, 0);
}

// freq[p][q]: wells in which events order[p] and order[q] both occur and
// order[p] lies lower, plus one half per well where they are coeval; pairs
// seen together in fewer than threshold wells are cleared.
void RankingScaling::frequencies(TarrayDD &freq, const TarrayI &order, int threshold) const
{
    freq = TarrayDD(N + 1, N + 1, 0);
    std::vector<int> present;
    present.reserve(size_t(N));
    for (int w = 1; w <= M; ++w) {
        present.clear();
        for (int p = 1; p <= N; ++p)
            if (events[w][order[p]] != 0)
                present.push_back(p);
        // Each pair is met twice, once in either role, so its two cells together grow by 1 per
        // well. Two wells with p at the smaller value and one coeval give 2.5 and 0.5; their sum,
        // 3, is the number of shared wells that the threshold is compared with.
        for (const int p : present) {
            const double vp = events[w][order[p]];
            double *row = freq[p];
            for (const int q : present) {
                const double vq = events[w][order[q]];
                if (q != p)
                    row[q] += vp < vq ? 1 : vp == vq ? 0.5 : 0;
            }
        }
    }
    for (int p = 1; p <= N; ++p)
        for (int q = p + 1; q <= N; ++q)
            if (freq[p][q] + freq[q][p] < threshold)
                freq[p][q] = freq[q][p] = 0;
}

void RankingScaling::compute_s()
{
    TarrayI identity(size_t(N) + 1);
    for (int p = 0; p <= N; ++p)
        identity[size_t(p)] = p;
    frequencies(s, identity, thresholds.mc1);
}

void RankingScaling::presort()
{
    Ai.assign(size_t(N) + 1, 0);
    for (int i = 1; i <= N; ++i) {
        int u = 0;
        double votes = 0;
        for (int j = 1; j <= N; ++j) {
            if (j == i || (s[i][j] == 0 && s[j][i] == 0))
                continue;
            ++u;
            const double f = s[i][j] / (s[i][j] + s[j][i]);
            votes += f > 0.5 ? 1 : f == 0.5 ? 0.5 : 0;
        }
        // The votes are stretched to N - 1 partners, so that events seen with few others compare
        // with the rest. With N = 5, two partners, one majority and one tie, votes is 1.5 and the
        // score 1.5 * 4 / 2 = 3.
        Ai[size_t(i)] = u == 0 ? 0 : votes * (N - 1) / u;
    }
    rank.assign(size_t(N) + 1, 0);
    for (int p = 1; p <= N; ++p)
        rank[size_t(p)] = p;
    // Largest score first; rank moves along with its score.
    for (int p = 1; p < N; ++p)
        for (int q = p + 1; q <= N; ++q)
            if (Ai[size_t(q)] > Ai[size_t(p)]) {
                std::swap(rank[size_t(p)], rank[size_t(q)]);
                std::swap(Ai[size_t(p)], Ai[size_t(q)]);
            }
    // s2 is s seen through rank: s2[p][q] compares the events now at positions p and q, while s
    // keeps the numbering of kept events.
    s2 = TarrayDD(N + 1, N + 1, 0);
    for (int p = 1; p <= N; ++p)
        for (int q = 1; q <= N; ++q)
            s2[p][q] = s[rank[size_t(p)]][rank[size_t(q)]];
}

// Rows and then columns j and k of s2 change places, in place.
void RankingScaling::exchangepositions(int j, int k)
{
    // The swaps of rows, columns and rank belong together; without one of them s2[p][q] would no
    // longer speak of rank[p] and rank[q]. j and k must differ, since swap_ranges does not take
    // overlapping ranges.
    std::swap_ranges(s2[j] + 1, s2[j] + N + 1, s2[k] + 1);
    for (int r = 1; r <= N; ++r)
        std::swap(s2[r][j], s2[r][k]);
    std::swap(rank[size_t(j)], rank[size_t(k)]);
}

int RankingScaling::positionof(int event) const
{
    for (int p = 1; p <= N; ++p)
        if (rank[size_t(p)] == event)
            return p;
    return 0;
}

void RankingScaling::haymethod()
{
    const auto tell = [this](const QString &text) {
        if (hooks_.message)
            hooks_.message(text);
    };
    int T = 0;
    std::vector<RemovedPair> removed;
    // Starts at 1 and grows by 2 with each removed pair: three pairs give 7, and cycles below gets
    // back (7 - 1) / 2 = 3.
    const auto IA = [&removed] { return 2 * static_cast<int>(removed.size()) + 1; };
    haystopped = false;
    std::vector<int> history(rascHistory + 1);
    for (int j = 1; j <= N; ++j) {
        bool positionstart = true;
        int atposition = 0;
        while (true) {
            if (positionstart) {
                // Tested when a position is begun, and again after each removed pair, which begins
                // the position anew. Both early returns set haystopped and leave out what follows
                // the loop, including the hook.
                if (IA() > limits_.maxIA) {
                    tell(QStringLiteral("NUMBER OF CYCLES HAS EXCEEDED THE ALLOWED MAXIMUM"));
                    haystopped = true;
                    return;
                }
                std::fill(history.begin(), history.end(), 0);
                atposition = 0;
                positionstart = false;
            }
            // Looks for the first later event that is ahead of the one at j by more than the
            // tolerance. With s2[j][k] = 2 and s2[k][j] = 3 a tolerance of 0 exchanges them, while
            // 1 does not, as 2 < 2 fails. After an exchange the search starts over; when it finds
            // none, j is settled.
            int k = j + 1;
            while (k <= N && !(s2[j][k] < s2[k][j] - thresholds.tol))
                ++k;
            if (k > N)
                break;
            exchangepositions(j, k);
            // The history shifts down and the event just placed at j takes the last slot, so slot
            // 1 is the oldest of ten. 0 marks a slot not yet filled.
            std::copy(history.begin() + 2, history.end(), history.begin() + 1);
            history[rascHistory] = rank[size_t(j)];
            if (++T >= limits_.maxExchanges) {
                tell(QStringLiteral("NUMBER OF ALLOWED MATRIX TRANSFORMATIONS EXCEEDED"));
                haystopped = true;
                return;
            }
            if (++atposition <= rascPatience || history[1] == 0)
                continue;
            // The oldest event coming back in slot f means that f - 1 events replace each other in
            // turn: 7 3 5 7 3 5 gives f = 4 and a cycle of three. The search starts at 4 because
            // two events cannot each be ahead of the other.
            for (int f = 4; f <= rascHistory; ++f)
                if (history[size_t(f)] == history[1]) {
                    CYCLE(0, f - 1, history, removed);
                    positionstart = true;
                    break;
                }
        }
    }
    // The pairs taken out to break cycles go back before computeranges reads s2.
    CYCLE(1, 0, history, removed);
    exchanges = T;
    cycles = (IA() - 1) / 2;
    if (hooks_.rankingDone)
        hooks_.rankingDone();
}

// ICORT 0: removes the weakest link of the cycle formed by the events
// WVEC[1..ICYC] and keeps it in the store; ICORT 1: puts every stored pair
// back at its events' current positions.
void RankingScaling::CYCLE(int ICORT, int ICYC, const std::vector<int> &WVEC, std::vector<RemovedPair> &removed)
{
    if (ICORT == 1) {
        // Pairs are stored by event and looked up again here, because later exchanges may have
        // moved them.
        for (const RemovedPair &r : removed) {
            const int pa = positionof(r.A), pb = positionof(r.B);
            s2[pa][pb] = r.CCab;
            s2[pb][pa] = r.CCba;
        }
        return;
    }
    std::vector<int> P(size_t(ICYC) + 1);
    for (int c = 1; c <= ICYC; ++c)
        P[size_t(c)] = positionof(WVEC[size_t(c)]);
    int o = 0;
    double weakest = std::numeric_limits<double>::infinity();
    // Links run from each event to the next and from the last to the first. Differences of 2, 0.5
    // and 1 in a cycle of three pick the second link, between events 2 and 3; of equal differences
    // the first is taken.
    for (int c = 1; c <= ICYC; ++c) {
        const int a = P[size_t(c)], b = P[size_t(c == ICYC ? 1 : c + 1)];
        const double D = std::fabs(s2[a][b] - s2[b][a]);
        if (D < weakest) {
            weakest = D;
            o = c;
        }
    }
    const int h = o == ICYC ? 1 : o + 1;
    const int po = P[size_t(o)], ph = P[size_t(h)];
    removed.push_back({WVEC[size_t(o)], WVEC[size_t(h)], s2[po][ph], s2[ph][po]});
    // With both cells 0 neither event is ahead, so haymethod no longer exchanges the two.
    s2[po][ph] = 0;
    s2[ph][po] = 0;
}

void RankingScaling::computeranges()
{
    for (int i = 1; i <= N; ++i) {
        int lower = 0, upper = N + 1;
        // Walks outwards from i to the nearest event that most of the shared wells put on this
        // side; ties and pairs without data are passed over.
        for (int p = i - 1; p >= 1 && lower == 0; --p)
            if (s2[p][i] > s2[i][p])
                lower = p;
        for (int q = i + 1; q <= N && upper == N + 1; ++q)
            if (s2[i][q] > s2[q][i])
                upper = q;
        irange[i][1] = lower;
        irange[i][2] = upper;
    }
}

// ---- Scaling ----

void RankingScaling::compute_s_again() { frequencies(s, rank, thresholds.mc2); }

void RankingScaling::compute_z()
{
    // z comes in as counts. On return the cells above the diagonal hold z values and those below
    // still carry a count, from which zweight and REORD recover the number of wells. Counts of 3
    // against 1 give the fraction 0.75, about 0.674 above and the 1 kept below.
    const double lo = ZTOF(-AAA), hi = ZTOF(AAA);
    for (int p = 1; p <= N; ++p)
        for (int q = p + 1; q <= N; ++q) {
            const double n = z[p][q] + z[q][p];
            if (n == 0) {
                z[p][q] = 9;
                continue;
            }
            const double f = z[p][q] / n;
            if (f > 0 && f < 1) {
                z[p][q] = normalinvapprox(f);
            } else if (f == 1) {
                z[p][q] = AAA;
                // The count here is 0, from which n could not be recovered. The share of n that
                // the normal curve leaves beyond AAA is stored instead, and dividing by lo gives n
                // back.
                z[q][p] = lo * n;
            } else {
                z[p][q] = -AAA;
                z[q][p] = hi * n;
            }
        }
}

// The unweighted step of each interval: the mean of the z-value differences
// that bear on it. A run of saturated comparisons (both AAA) adds nothing and
// leaves the count unless a comparison that is not saturated follows; five in
// a row end the side.
void RankingScaling::dist(TarrayD &QDAR, TarrayI &MPAIR) const
{
    QDAR[1] = 0;
    for (int i = 1; i < N; ++i) {
        int c = 0;
        double sum = 0;
        const auto side = [&](int from, int to, int step, auto pairof) {
            int run = 0;
            for (int l = from; step < 0 ? l >= to : l <= to; l += step) {
                const auto [a, b, d] = pairof(l);
                if (!rascinrange(a, b))
                    continue;
                ++c;
                // run is the current streak of saturated pairs, which c has already counted; c -=
                // 5 and c -= run take back a streak that no other pair ended. Their difference is
                // 0, so sum needs no correction.
                run = a == AAA && b == AAA ? run + 1 : 0;
                if (run == 5) {
                    c -= 5;
                    return;
                }
                sum += d;
            }
            c -= run;
        };
        // An earlier position l tells how much farther i + 1 lies from it than i does; later
        // positions tell the same from the other side. With 0.5 and 0.9 from one earlier position,
        // 0.2 directly, and 1.1 and 0.5 from one later position, the step is (0.4 + 0.2 + 0.6) / 3
        // = 0.4.
        side(i - 1, 1, -1, [&](int l) {
            const double a = z[l][i], b = z[l][i + 1];
            return std::tuple{a, b, b - a};
        });
        const double f = z[i][i + 1];
        if (f >= -AAA && f <= AAA) {
            sum += f;
            ++c;
        }
        side(i + 2, N, 1, [&](int o) {
            const double a = z[i][o], b = z[i + 1][o];
            return std::tuple{a, b, a - b};
        });
        QDAR[size_t(i) + 1] = QDAR[size_t(i)] + (c == 0 ? 0 : sum / c);
        MPAIR[size_t(i)] = c;
    }
}

void RankingScaling::sortpass(TarrayD &QDAR)
{
    bool exchanged = true;
    while (exchanged) {
        exchanged = false;
        for (int p = 1; p < N; ++p)
            if (QDAR[size_t(p)] > QDAR[size_t(p) + 1]) {
                // Distance, event and former position move together. Equal distances are not
                // exchanged, without which the loop would not end.
                std::swap(QDAR[size_t(p)], QDAR[size_t(p) + 1]);
                std::swap(ircode[size_t(p)], ircode[size_t(p) + 1]);
                std::swap(temporder[size_t(p)], temporder[size_t(p) + 1]);
                exchanged = true;
            }
    }
}

void RankingScaling::ORDER(TarrayD &QDAR)
{
    // After the sort temporder tells which position each event came from. Distances 0, 0.5 and 0.3
    // become 0, 0.3 and 0.5 with temporder 1, 3, 2.
    for (int p = 1; p <= N; ++p)
        temporder[size_t(p)] = p;
    QDAR[1] = 0;
    sortpass(QDAR);
}

// The weight of z value a of positions p < q, the inverse of its approximate
// variance. With correct set a saturated value (AAA) is replaced by the
// quantile of (n - 0.5) / n, and a keeps the corrected value.
double RankingScaling::zweight(double &a, int p, int q, bool correct) const
{
    const double c = z[q][p];
    double P = ZTOF(a);
    // c is n * (1 - P), so this recovers the number of wells: c = 1 with P = 0.75 gives 4.
    double n = c / (1 - P);
    if (correct && a == AAA) {
        n = c / ZTOF(-AAA);
        // With n = 4 the unanimous fraction 1 is replaced by 3.5 / 4 = 0.875, which has a finite
        // quantile.
        P = (n - 0.5) / n;
        a = normalinvapprox(P);
    }
    return n * std::exp(-a * a) / (rascTwoPi * P * (1 - P));
}

void RankingScaling::wdist()
{
    // z is indexed in the order of jircod, while ORDER may have rearranged ircode. The reset lets
    // the next ORDER sort events and distances from the same start.
    ircode = jircod;
    qdar[1] = 0;
    // The weighted differences of an interval, kept for the spread about
    // their mean: a sum of squares less the squared mean cancels to below 0
    // when they are nearly equal.
    std::vector<std::pair<double, double>> terms;
    terms.reserve(size_t(N) + 1);
    for (int m = 1; m < N; ++m) {
        double R = 0, TW = 0;
        terms.clear();
        // One comparison: z values a of (pa, qa) and b of (pb, qb); d is b - a
        // on the earlier side and a - b on the later.
        const auto compare = [&](int pa, int qa, int pb, int qb, bool earlier, int &run) {
            // Copies, because zweight may correct them: z keeps its saturated values, and ua and
            // ub serve the saturation tests below.
            double a = z[pa][qa], b = z[pb][qb];
            if (!rascinrange(a, b))
                return true;
            const double ua = a, ub = b;
            // Equal values stay uncorrected, so two saturated ones keep the difference 0 even when
            // their well counts differ.
            const bool correct = a != b;
            const double wa = zweight(a, pa, qa, correct), wb = zweight(b, pb, qb, correct);
            // The variances of two independent values add up in their difference, so the weight is
            // 1 / (1 / wa + 1 / wb): 2 and 2 give 1.
            const double w = wa * wb / (wa + wb);
            run = ua == AAA && ub == AAA ? run + 1 : 0;
            if (run == 5)
                return false;
            const double d = earlier ? b - a : a - b;
            // A saturated pair without a difference would add weight and pull the mean towards 0.
            if (d * w == 0 && ua == AAA)
                return true;
            R += d * w;
            TW += w;
            terms.push_back({d, w});
            return true;
        };
        int run = 0;
        // The work is done by compare in the condition; it returns false at the fifth saturated
        // pair in a row and so ends the side.
        for (int l = m - 1; l >= 1 && compare(l, m, l, m + 1, true, run); --l) {
        }
        double v = z[m][m + 1];
        if (v >= -AAA && v <= AAA) {
            const double w = zweight(v, m, m + 1, true);
            TW += w;
            R += w * v;
            terms.push_back({v, w});
        }
        run = 0;
        for (int j = m + 2; j <= N && compare(m, j, m + 1, j, false, run); ++j) {
        }
        const double mean = terms.empty() ? 0 : R / TW;
        double SS = 0;
        for (const auto &[d, w] : terms)
            SS += w * (d - mean) * (d - mean);
        // One comparison or none leaves no spread to estimate, and 999.9999 stands in its place.
        // Otherwise st is the standard error of the weighted mean: differences 0.2 and 0.4 with
        // weights 1 and 3 give the mean 0.35, SS = 0.03 and, for mpair = 2, the root of 0.03 / 4,
        // about 0.087.
        if (terms.empty() || mpair[size_t(m)] <= 1)
            st[size_t(m)] = 999.9999;
        else
            st[size_t(m)] = std::sqrt(SS / ((mpair[size_t(m)] - 1) * TW));
        qdar[size_t(m) + 1] = qdar[size_t(m)] + mean;
        wgt[size_t(m)] = TW;
        ssize[size_t(m)] = mpair[size_t(m)];
    }
}

void RankingScaling::REORD()
{
    const double lo = ZTOF(-AAA), hi = ZTOF(AAA);
    for (int p = 1; p <= N; ++p)
        for (int q = p + 1; q <= N; ++q) {
            const double v = z[p][q];
            // Turns the marker 9 back into two empty counts. AAA has to lie below 3, or its own
            // branch would not be reached.
            if (v >= 3) {
                z[p][q] = z[q][p] = 0;
            } else if (v == AAA) {
                // The other cell becomes an exact 0, so compute_z finds the fraction 1 or 0 again,
                // not one that rounding has moved off it.
                z[p][q] = z[q][p] / lo;
                z[q][p] = 0;
            } else if (v == -AAA) {
                z[q][p] = z[q][p] / hi;
                z[p][q] = 0;
            } else {
                const double P = ZTOF(v);
                // z[q][p] is n * (1 - P), so this is n * P: 1 * 0.75 / 0.25 = 3.
                z[p][q] = z[q][p] * P / (1 - P);
            }
        }
    // The cells are moved from a copy, since moving them in place would overwrite some still to be
    // read.
    const TarrayDD old = z;
    for (int p = 1; p <= N; ++p)
        for (int q = 1; q <= N; ++q)
            z[p][q] = old[temporder[size_t(p)]][temporder[size_t(q)]];
}

void RankingScaling::scale()
{
    qdar.assign(size_t(N) + 2, 0);
    mpair.assign(size_t(N) + 1, 0);
    ssize.assign(size_t(N) + 1, 0);
    st.assign(size_t(N) + 1, 0);
    wgt.assign(size_t(N) + 1, 0);
    temporder.assign(size_t(N) + 1, 0);
    // ircode is the order after the latest sort, jircod the order by which z is indexed.
    ircode = rank;
    jircod = ircode;
    scalingiterations = 0;
    if (N == 0)
        return;
    z = s;
    compute_z();
    // The second ORDER leaves temporder relative to the order of z, which is what REORD needs.
    const auto pass = [this] {
        dist(qdar, mpair);
        ORDER(qdar);
        wdist();
        ORDER(qdar);
    };
    pass();
    for (int k = 1; k <= 5; ++k) {
        // When the sort changed nothing, or in the fifth round, z stays as it is and one last pass
        // ends the loop. Otherwise z is first rebuilt in the new order. scalingiterations thus
        // lies between 1 and 5.
        const bool same = k == 5 || jircod == ircode;
        if (!same) {
            REORD();
            jircod = ircode;
            compute_z();
        }
        pass();
        if (same) {
            scalingiterations = k;
            break;
        }
    }
}

// ---- Line of correlation ----

void wellpoints(const Tmyarray &arr, const RankingScaling &r, int w, bool scaled, bool ranked, WellPoints &p)
{
    // Sized for all kept events and cut to the n found below, so that one p can serve well after
    // well.
    p.x.resize(size_t(r.N) + 1);
    p.y.resize(size_t(r.N) + 1);
    p.level.resize(size_t(r.N) + 1);
    p.col.resize(size_t(r.N) + 1);
    p.levels.clear();
    int n = 0;
    for (int pos = 1; pos <= r.N; ++pos) {
        const int c = r.eventindices[size_t(r.ircode[size_t(pos)])];
        const double v = arr.arr[w][c];
        if (!observed(v))
            continue;
        ++n;
        p.x[size_t(n)] = scaled ? r.qdar[size_t(pos)] : pos;
        p.level[size_t(n)] = p.y[size_t(n)] = v;
        p.col[size_t(n)] = c;
        p.levels.push_back(v);
    }
    p.n = n;
    p.x.resize(size_t(n) + 1);
    p.y.resize(size_t(n) + 1);
    p.level.resize(size_t(n) + 1);
    p.col.resize(size_t(n) + 1);
    if (!ranked)
        return;
    // Equal levels share a rank and no rank is left out: 30, 10, 30, 20 reduce to 10, 20, 30 and y
    // becomes 3, 1, 3, 2. level keeps the values themselves.
    std::sort(p.levels.begin(), p.levels.end());
    p.levels.erase(std::unique(p.levels.begin(), p.levels.end()), p.levels.end());
    for (int i = 1; i <= n; ++i)
        p.y[size_t(i)] = double(std::lower_bound(p.levels.begin(), p.levels.end(), p.level[size_t(i)]) -
                                p.levels.begin() + 1);
}

void func(double x, TarrayE &p)
{
    p[1] = 1;
    p[2] = x;
    p[3] = x * x;
}

SvdFit svdfit(const TarrayE &x, const TarrayE &y, int ndata, int ma)
{
    TarrayDD design(ndata + 1, ma + 1, 0);
    // func fills slots 1 to 3, so ma may be at most 3.
    TarrayE basis(4, 0);
    for (int i = 1; i <= ndata; ++i) {
        func(x[size_t(i)], basis);
        for (int j = 1; j <= ma; ++j)
            design[i][j] = basis[size_t(j)];
    }
    const DesignFit ls = designfit(design, ndata, ma, y, false);
    SvdFit fit;
    fit.a = ls.coef;
    double my = 0;
    for (int i = 1; i <= ndata; ++i)
        my += y[size_t(i)] / ndata;
    double sst = 0;
    for (int i = 1; i <= ndata; ++i)
        sst += (y[size_t(i)] - my) * (y[size_t(i)] - my);
    const double sse = ls.rss;
    fit.chisq = sse;
    // Equal y (ten of 0.1 too, whose sst is rounding) explain nothing, and a
    // fit whose sse is rounding beside sst is exact: both as with whole numbers.
    const bool flat = allequal(y.data() + 1, y.data() + ndata + 1);
    fit.r2 = flat ? 0 : 1 - sse / sst;
    const bool exact = flat || negligible(sse, sst, ndata * DBL_EPSILON);
    // F is 0 where it is undefined or the fit is exact. With sst = 10, sse = 2, 8 points and 3
    // coefficients, r2 is 0.8 and F is (8 / 2) / (2 / 5) = 10.
    fit.F = ndata > ma && !exact ? ((sst - sse) / (ma - 1)) / (sse / (ndata - ma)) : 0;
    return fit;
}

bool fitquad(const TarrayD &x, const TarrayD &y, int n, TarrayE &a)
{
    if (n < 3)
        return false;
    // x must be in rising order, as wellpoints delivers it, for these to be the extremes. If they
    // all coincide, sx would be 0 in the division below.
    const double xmin = x[1], xmax = x[size_t(n)];
    if (std::all_of(x.begin() + 1, x.begin() + n + 1, [&](double v) { return v == xmin; }))
        return false;
    const TarrayD xs(x.begin(), x.begin() + n + 1), ys(y.begin(), y.begin() + n + 1);
    const double mx = meanvec(xs), my = meanvec(ys), sx = stdevvec(xs);
    TarrayE u(size_t(n) + 1, 0), v(size_t(n) + 1, 0);
    for (int i = 1; i <= n; ++i) {
        // Fitting in standardised x and centred y keeps the columns 1, x and x * x of similar
        // size.
        u[size_t(i)] = (xs[size_t(i)] - mx) / sx;
        v[size_t(i)] = ys[size_t(i)] - my;
    }
    const SvdFit fit = svdfit(u, v, n, 3);
    a.assign(4, 0);
    // Goes back to the units of x and y. The order counts: a[1] takes a[2] before the quadratic
    // part is taken off it. With mx = 2, sx = 1, my = 5 and fitted 0, 3, 1 the result is 3, -1, 1,
    // which at x = 2 gives 5 again.
    a[2] = fit.a[2] / sx;
    a[1] = fit.a[1] - a[2] * mx;
    a[3] = fit.a[3] / (sx * sx);
    a[1] = a[1] + a[3] * mx * mx;
    a[2] = a[2] - 2 * a[3] * mx;
    a[1] = a[1] + my;
    // A parabola that turns between the first and last point would run back on itself there, so a
    // straight line takes its place. 3, -1, 1 turns at 0.5 and is kept for x from 1 to 3. A zero
    // a[3] gives no finite turn and keeps the fit.
    const double turn = -a[2] / (2 * a[3]);
    if (turn > xmin && turn < xmax) {
        double intercept = 0, slope = 0, seintercept, seslope, chi2, q;
        bool failed = false;
        linefit(xs, ys, n, {}, 0, intercept, slope, seintercept, seslope, chi2, q, false, failed);
        a[1] = intercept;
        a[2] = slope;
        a[3] = 0;
    }
    return true;
}

TarrayD evdistribcounts(const Tmyarray &arr)
{
    TarrayD counts(size_t(arr.numrows) + 1, 0);
    for (int w = 1; w <= arr.numrows; ++w)
        for (int c = 1; c <= arr.numcolumns; ++c)
            counts[size_t(w)] += observed(arr.arr[w][c]) ? 1 : 0;
    // Slot 0 stays out of the sort. Counts 4, 9, 6 become 9, 6, 4.
    std::sort(counts.begin() + 1, counts.end(), std::greater<double>());
    return counts;
}

TarrayD variancedeviations(const Tmyarray &arr, const RankingScaling &r, int c, bool scaled, bool ranked)
{
    // Wells that lack the event, or have too few points for a line, keep missingcode.
    TarrayD deviations(size_t(arr.numrows) + 1, missingcode);
    WellPoints p;
    TarrayE a;
    for (int w = 1; w <= arr.numrows; ++w) {
        wellpoints(arr, r, w, scaled, ranked, p);
        int k = p.n;
        while (k >= 1 && p.col[size_t(k)] != c)
            --k;
        if (k >= 1 && fitquad(p.x, p.y, p.n, a))
            deviations[size_t(w)] = p.y[size_t(k)] - quadat(a, p.x[size_t(k)]);
    }
    return deviations;
}

// ---- Dendrogram ----

std::vector<DendroJoin> dendrojoins(const TarrayD &qdar, int N)
{
    std::vector<DendroJoin> joins;
    // joined[l + 1] marks the gap between l and l + 1 as used. Each round takes the smallest gap
    // left, the lowest of equal ones. With qdar 0, 0.3, 0.4, 0.9 the joins are 3 to 2 at 0.1, 2 to
    // 1 at 0.3 and 4 to 1 at 0.5.
    std::vector<char> joined(size_t(N) + 1, 0);
    for (int open = N - 1; open > 0; --open) {
        double e = std::numeric_limits<double>::infinity();
        int top = 0, bottom = 0;
        for (int l = 1; l < N; ++l) {
            const double gap = qdar[size_t(l) + 1] - qdar[size_t(l)];
            if (!joined[size_t(l) + 1] && gap < e) {
                e = gap;
                top = l + 1;
                bottom = l;
                // Goes down to the lowest position of the group that l belongs to. It stops at 1
                // at the latest, because top is at least 2 and joined[1] stays 0.
                while (joined[size_t(bottom)])
                    --bottom;
            }
        }
        if (top == 0) // gaps that are not numbers are never joined
            break;
        joined[size_t(top)] = 1;
        joins.push_back({top, bottom, e});
    }
    return joins;
}

} // namespace rasc
