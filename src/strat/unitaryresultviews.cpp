#include "strat/unitaryresultviews.h"

#include "strat/unitarygraph.h"

#include <algorithm>
#include <cmath>
#include <numbers>

CumulativePoints cumulativepoints(const std::vector<levelT> &BGI, int N)
{
    const int M = static_cast<int>(BGI.size());
    CumulativePoints points{TarrayD(M + 1, 0.0), TarrayD(M + 1, 0.0)};
    setofbyte16 taxa, fresh;
    for (int t = 1; t <= N; ++t)
        includeset16(taxa, t);
    const auto counted = [&](const setofbyte16 &s) {
        intersectset16(fresh, s, taxa);
        return countset16(fresh);
    };
    int F = 0, L = 0;
    for (int j = 1; j <= M; ++j) {
        const setofbyte16 &ua = BGI[size_t(j - 1)].taxa;
        setofbyte16 first = ua, last = ua;
        if (j > 1)
            differenceset16(first, ua, BGI[size_t(j - 2)].taxa);
        if (j < M)
            differenceset16(last, ua, BGI[size_t(j)].taxa);
        F += counted(first);
        L += counted(last);
        points.X[j] = F;
        points.Y[j] = L;
    }
    return points;
}

std::vector<int> realarcs(const std::vector<levelT> &BGI, const TarrayII &BGD, int N)
{
    const int M = static_cast<int>(BGI.size());
    std::vector<int> frequency(size_t(std::max(M, 1)), 0);
    for (int i = 1; i < M; ++i) {
        setofbyte16 ending, beginning;
        differenceset16(ending, BGI[size_t(i - 1)].taxa, BGI[size_t(i)].taxa);
        differenceset16(beginning, BGI[size_t(i)].taxa, BGI[size_t(i - 1)].taxa);
        eachelement(ending, [&](int a) {
            eachelement(beginning, [&](int b) {
                if (a <= N && b <= N && BGD[a][b] > 0)
                    ++frequency[size_t(i)];
            });
        });
    }
    return frequency;
}

namespace {

// The first and last appearance of a taxon in one section: the ranges of
// UAs of its lowest and of its highest level.
struct UnitarySectionRange {
    UaRange fad, lad;
};

// The extremes over the sections, each with its tie rule.
bool unitarylower(const UaRange &r, const UaRange &best)
{
    return r.lo < best.lo || (r.lo == best.lo && r.hi < best.hi);
}
bool unitaryhigher(const UaRange &r, const UaRange &best)
{
    return r.hi > best.hi || (r.hi == best.hi && r.lo > best.lo);
}

// Per section of the levels (consecutive in the list), the taxon's range,
// for the sections that hold it.
std::vector<UnitarySectionRange> unitarysectionranges(const std::vector<levelT> &BGA, int t)
{
    std::vector<UnitarySectionRange> ranges;
    const levelT *highest = nullptr, *lowest = nullptr;
    const auto close = [&] {
        if (highest)
            ranges.push_back({{lowest->ua1, lowest->ua2, lowest->section},
                              {highest->ua1, highest->ua2, highest->section}});
        highest = lowest = nullptr;
    };
    for (size_t k = 0; k < BGA.size(); ++k) {
        const levelT &level = BGA[k];
        if (k > 0 && level.section != BGA[k - 1].section)
            close();
        if (!inset16(t, level.taxa))
            continue;
        if (!highest || level.level < highest->level)
            highest = &level;
        if (!lowest || level.level > lowest->level)
            lowest = &level;
    }
    close();
    return ranges;
}

} // namespace

namespace {

// A level that lies in no UA has the range (2147483647, 0).
bool unitarycorrelated(const UaRange &r) { return r.lo >= 1 && r.lo <= r.hi; }

// One side's extremes over the sections, from the ranges that lie in UAs.
void unitaryextremes(const UaRange &r, bool &found, UaRange &lowest, UaRange &highest)
{
    if (!unitarycorrelated(r))
        return;
    found = true;
    if (unitarylower(r, lowest))
        lowest = r;
    if (unitaryhigher(r, highest))
        highest = r;
}

} // namespace

// Every section is compared with the same tie rules, the last one included,
// so that the extremes do not depend on the order of the sections. A
// section's first or last appearance in a level that lies in no UA says
// nothing about the UAs and is left out.
std::vector<Diachronism> diachronism(const std::vector<levelT> &BGA, int N)
{
    constexpr int none = 99999;
    std::vector<Diachronism> rows(size_t(N) + 1);
    for (int t = 1; t <= N; ++t) {
        Diachronism &d = rows[size_t(t)];
        d.fadmin = {none, none, 0};
        d.ladmin = {none, 0, 0};
        for (const UnitarySectionRange &r : unitarysectionranges(BGA, t)) {
            unitaryextremes(r.fad, d.fadfound, d.fadmin, d.fadmax);
            unitaryextremes(r.lad, d.ladfound, d.ladmin, d.ladmax);
        }
        if (d.fadfound)
            d.Da = std::max(0, d.fadmax.lo - d.fadmin.hi);
        if (d.ladfound)
            d.Dd = std::max(0, d.ladmax.lo - d.ladmin.hi);
        d.Dt = d.Da + d.Dd;
    }
    return rows;
}

ReproGraph reprograph(const TarrayII &Bp, bool superpositions, bool merges)
{
    const int M = Bp.rows() - 1;
    ReproGraph g{TarrayD(std::max(M, 0) + 1, 0.0), TarrayD(std::max(M, 0) + 1, 0.0), {}};
    for (int i = 1; i <= M; ++i) {
        const double angle = (2.0 * i - 2.0) * std::numbers::pi / M;
        g.x[i] = std::cos(angle);
        g.y[i] = std::sin(angle);
    }
    for (int i = 1; i <= M; ++i)
        for (int k = 1; k <= M; ++k) {
            if (k == i)
                continue;
            const int p = Bp[i][k];
            if ((p == 1 || p == 11) && superpositions) {
                const double mx = (g.x[i] + g.x[k]) / 2, my = (g.y[i] + g.y[k]) / 2;
                g.lines.push_back({i, g.x[i], g.y[i], mx, my, 0xFF0000FFu, TStrokeDash::Dot});
                g.lines.push_back({i, mx, my, g.x[k], g.y[k], 0xFF0000FFu, TStrokeDash::Dash});
            }
            if (p > 9 && merges)
                g.lines.push_back({i, g.x[i], g.y[i], g.x[k], g.y[k], 0xFFFF0000u, TStrokeDash::Solid});
        }
    return g;
}

std::vector<CliqueStatistics> cliquestatistics(const std::vector<levelT> &BGE, const std::vector<levelT> &BGI,
                                               const std::vector<levelT> &BGA, const TarrayII &BGDOrig,
                                               const TarrayBB &revers, const std::vector<contraT> &contralist,
                                               const std::vector<std::int64_t> &z4pertaxon, int N)
{
    // Discontinuities: the taxa of a UA that no level identified with it
    // alone holds (the levels' taxa after range-through filling).
    const int M = static_cast<int>(BGI.size());
    std::vector<setofbyte16> firm(size_t(M) + 1);
    for (const levelT &level : BGA)
        if (level.ua1 == level.ua2 && level.ua1 >= 1 && level.ua1 <= M)
            unionset16(firm[size_t(level.ua1)], firm[size_t(level.ua1)], level.taxa);
    std::vector<int> D(size_t(N) + 1, 0), V(size_t(N) + 1, 0);
    for (int u = 1; u <= M; ++u) {
        setofbyte16 unseen;
        differenceset16(unseen, BGI[size_t(u - 1)].taxa, firm[size_t(u)]);
        eachelement(unseen, [&](int t) {
            if (t >= 1 && t <= N)
                ++D[size_t(t)];
        });
    }
    // Pairs found in both orders.
    for (int s = 1; s <= N; ++s)
        for (int p = 1; p < s; ++p)
            if (BGDOrig[s][p] > 0 && revers[s][p]) {
                ++V[size_t(s)];
                ++V[size_t(p)];
            }
    const int K = static_cast<int>(BGE.size());
    std::vector<double> C(size_t(K) + 1, 0.0);
    for (const contraT &c : contralist) {
        const double lo = std::min(c.ibelowj, c.jbelowi), hi = std::max(c.ibelowj, c.jbelowi);
        const double share = hi > 0 ? lo / hi * lo : 0;
        for (int k : {c.cliq1, c.cliq2})
            if (k >= 1 && k <= K)
                C[size_t(k)] += share;
    }
    std::vector<CliqueStatistics> rows(static_cast<size_t>(K));
    for (int k = 1; k <= K; ++k) {
        CliqueStatistics &row = rows[size_t(k - 1)];
        const levelT &clique = BGE[size_t(k - 1)];
        row.label = clique.levelabel;
        row.C = C[size_t(k)];
        eachelement(clique.taxa, [&](int t) {
            if (t < 1 || t > N)
                return;
            ++row.n;
            row.Z += t < std::ssize(z4pertaxon) ? z4pertaxon[size_t(t)] : 0;
            row.D += D[size_t(t)];
            row.V += V[size_t(t)];
        });
    }
    return rows;
}
