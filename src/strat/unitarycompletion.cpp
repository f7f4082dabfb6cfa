// From the longest path with its merged cliques to the unitary associations:
// continuous ranges, virtual edges where the sequence contradicts an observed
// superposition, and splits where a position keeps two superposed taxa.
#include "strat/unitarygraph.h"
#include "strat/unitaryrun.h"

#include <algorithm>

namespace unitarycompletion {

levelT copyposition(const levelT &from)
{
    levelT to;
    to.section = from.section;
    to.level = from.level;
    to.taxa = from.taxa;
    return to;
}

// First and last 1-based position of every taxon in the list (0 when absent).
struct TaxonRanges {
    std::vector<int> first, last;
    TaxonRanges(const std::vector<levelT> &list, int N) : first(N + 1, 0), last(N + 1, 0)
    {
        for (int p = 1; p <= static_cast<int>(list.size()); ++p)
            for (int t = 1; t <= N; ++t)
                if (inset16(t, list[p - 1].taxa)) {
                    if (first[t] == 0)
                        first[t] = p;
                    last[t] = p;
                }
    }
};

// The taxa of positions from..to (1-based) of the list.
setofbyte16 taxaover(const std::vector<levelT> &list, int from, int to)
{
    setofbyte16 all;
    for (int p = from; p <= to; ++p)
        unionset16(all, all, list[p - 1].taxa);
    return all;
}

void addover(std::vector<levelT> &list, int taxon, int from, int to)
{
    for (int p = from; p <= to; ++p)
        includeset16(list[p - 1].taxa, taxon);
}

} // namespace unitarycompletion

using namespace unitarycompletion;

void UnitaryRun::compactlist(std::vector<levelT> &list)
{
    markContained(list, 0, list.size());
    for (size_t i = 0; i < list.size();) {
        if (!list[i].notmax) {
            ++i;
            continue;
        }
        const int p = static_cast<int>(i) + 1;
        for (levelT &clique : BGE) {
            if (clique.ua1 > p)
                --clique.ua1;
            if (clique.ua2 >= p)
                --clique.ua2;
        }
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void UnitaryRun::continuity()
{
    BG1.clear();
    for (int k = 1; k <= bghM; ++k) {
        levelT position;
        position.level = k;
        for (int t = 1; t <= N; ++t)
            if (BGH[k][t] == 1)
                includeset16(position.taxa, t);
        BG1.push_back(std::move(position));
    }
    const TaxonRanges ranges(BG1, N);
    for (int t = 1; t <= N; ++t)
        if (ranges.first[t] != 0)
            addover(BG1, t, ranges.first[t], ranges.last[t]);
    compactlist(BG1);
}

// Where the sequence puts taxon i wholly below taxon k although k was found
// below i, one of the two ranges is stretched to meet the other, towards the
// side that contradicts fewer observations of the taxa in between.
int UnitaryRun::insertedge()
{
    BGM.clear();
    for (const levelT &position : BG1)
        BGM.push_back(copyposition(position));
    const TaxonRanges ranges(BG1, N);
    int edges = 0;
    for (int i = 1; i <= N; ++i)
        for (int k = 1; k <= N; ++k) {
            if (BGDOrig[k][i] <= 0)
                continue;
            const int hi = ranges.last[i], lo = ranges.first[k] == 0 ? 99999 : ranges.first[k];
            if (!(0 < hi && hi < lo && lo < 99999))
                continue;
            ++edges;
            setofbyte16 A, B;
            differenceset16(A, taxaover(BG1, hi + 1, lo), BG1[hi - 1].taxa);
            differenceset16(B, taxaover(BG1, hi, lo - 1), BG1[lo - 1].taxa);
            int a = 0, b = 0;
            for (int x = 1; x <= N; ++x) {
                a += inset16(x, A) && BGDOrig[i][x] > 0;
                b += inset16(x, B) && BGDOrig[x][k] > 0;
            }
            if (a > b) {
                addover(BGM, k, hi, lo - 1);
            } else if (a < b) {
                addover(BGM, i, hi + 1, lo);
            } else if (lo == hi + 1) {
                addover(BGM, k, hi, hi);
                addover(BGM, i, lo, lo);
            } else {
                const int mid = hi + (lo - hi) / 2;
                addover(BGM, i, hi + 1, mid);
                addover(BGM, k, mid, lo - 1);
            }
        }
    compactlist(BGM);
    return edges;
}

// A position where a taxon whose range ends there was found below one whose
// range begins there becomes two associations: the lower without the
// beginning taxon, the upper without the ending one (unless the two were
// found together elsewhere).
void UnitaryRun::residualarcs()
{
    BGI.clear();
    const int P = static_cast<int>(BGM.size());
    for (int p = 1; p <= P; ++p) {
        const setofbyte16 &here = BGM[p - 1].taxa;
        setofbyte16 F = here, E = here;
        if (p > 1)
            differenceset16(F, here, BGM[p - 2].taxa);
        if (p < P)
            differenceset16(E, here, BGM[p].taxa);
        std::vector<std::pair<int, int>> arcs; // (x ending, y beginning), x found below y
        eachelement(E, [&](int x) {
            eachelement(F, [&](int y) {
                if (BGD[x][y] > 0)
                    arcs.push_back({x, y});
            });
        });
        BGI.push_back(copyposition(BGM[p - 1]));
        if (arcs.empty())
            continue;
        // The cliques' ranges count positions of the associations, which
        // earlier splits have already moved up.
        const int split = static_cast<int>(BGI.size());
        BGI.push_back(copyposition(BGM[p - 1]));
        levelT &lower = BGI[BGI.size() - 2], &upper = BGI.back();
        for (levelT &clique : BGE) {
            if (clique.ua1 > split)
                ++clique.ua1;
            if (clique.ua2 > split)
                ++clique.ua2;
        }
        setofbyte16 outOfLower, outOfUpper;
        for (auto [x, y] : arcs) {
            includeset16(outOfUpper, x);
            includeset16(outOfLower, y);
        }
        differenceset16(upper.taxa, upper.taxa, outOfUpper);
        differenceset16(lower.taxa, lower.taxa, outOfLower);
        eachelement(outOfLower, [&](int y) {
            eachelement(outOfUpper, [&](int x) {
                if (BGD[y][x] == -1) {
                    includeset16(lower.taxa, y);
                    includeset16(upper.taxa, x);
                }
            });
        });
    }
    compactlist(BGI);
}
