// The unitary associations against the sections: the range of UAs of every
// level, the reproducibility of each UA in each section, and the merges
// suggested for the UAs off the longest chain of observed superpositions.
#include "numlib/descriptive.h"
#include "strat/unitarygraph.h"
#include "strat/unitaryrun.h"

#include <algorithm>
#include <climits>

void UnitaryRun::correlate()
{
    const int M = static_cast<int>(BGI.size());
    for (levelT &level : BGA) {
        level.ua1 = INT_MAX;
        level.ua2 = 0;
        if (emptyset16(level.taxa))
            continue;
        for (int j = 1; j <= M; ++j)
            if (subsetset16(level.taxa, BGI[j - 1].taxa)) {
                level.ua1 = std::min(level.ua1, j);
                level.ua2 = std::max(level.ua2, j);
            }
    }
}

// Per section, the levels from the narrowest range up: a single UA is
// accepted firmly (2); a wider range is accepted (1) unless it holds an end
// of a range accepted before it.
void UnitaryRun::reproducibility()
{
    const int M = static_cast<int>(BGI.size());
    BGL = TarrayII(M + 1, numsections + 1, 0);
    for (int s = 1; s <= numsections; ++s) {
        std::vector<const levelT *> levels;
        for (const levelT &level : BGA)
            if (level.section == s)
                levels.push_back(&level);
        const int n = static_cast<int>(levels.size());
        TarrayD width(n + 1, 0.0), order(n + 1, 0.0);
        for (int k = 1; k <= n; ++k) {
            width[k] = double(levels[k - 1]->ua2) - double(levels[k - 1]->ua1);
            order[k] = k;
        }
        if (n > 1)
            sortvec2(n, width, order);
        std::vector<int> flag(n + 1, 0);
        std::vector<int> accepted;
        for (int v = 1; v <= n; ++v) {
            const int k = static_cast<int>(order[v]);
            const int lo = levels[k - 1]->ua1, hi = levels[k - 1]->ua2;
            if (width[v] == 0) {
                flag[k] = 2;
            } else {
                flag[k] = 1;
                for (int o : accepted) {
                    const int olo = levels[o - 1]->ua1, ohi = levels[o - 1]->ua2;
                    if ((lo <= olo && olo <= hi) || (lo <= ohi && ohi <= hi))
                        flag[k] = 0;
                }
            }
            if (flag[k] > 0)
                accepted.push_back(k);
        }
        for (int k = 1; k <= n; ++k)
            if (flag[k] > 0)
                for (int u = levels[k - 1]->ua1; u <= levels[k - 1]->ua2; ++u)
                    BGL[u][s] = flag[k];
    }
}

// Two UAs both firm in one section are observed in superposition.
void UnitaryRun::computeBp()
{
    const int M = static_cast<int>(BGI.size());
    Bp = TarrayII(M + 1, M + 1, 0);
    for (int i = 1; i <= M; ++i)
        for (int j = 1; j <= M; ++j) {
            if (i == j)
                continue;
            for (int l = 1; l <= numsections; ++l)
                if (BGL[i][l] == 2 && BGL[j][l] == 2) {
                    Bp[i][j] = i < j ? 1 : -1;
                    break;
                }
        }
}

// The longest chain of observed superpositions is the reproducible
// sequence; every other UA is marked for a merge with the chain UA that
// shares most of its taxa. Without any observed superposition between two
// UAs there is no chain and nothing is marked.
void UnitaryRun::reducebiozones()
{
    const int M = static_cast<int>(BGI.size());
    if (M <= 1)
        return;
    const GraphPath chain = longestpath(Bp, M, topologicalorder(Bp, M));
    setofbyte16 inchain;
    for (int v : chain.vertices)
        includeset16(inchain, v);
    if (chain.length == 0)
        return;
    for (int p = 1; p <= M; ++p) {
        if (inset16(p, inchain))
            continue;
        int best = 0, target = 0;
        for (int j : chain.vertices) {
            setofbyte16 shared;
            intersectset16(shared, BGI[j - 1].taxa, BGI[p - 1].taxa);
            const int m = countset16(shared);
            if (m > best) {
                best = m;
                target = j;
            }
        }
        if (best < 1)
            continue;
        for (int *entry : {&Bp[p][target], &Bp[target][p]})
            *entry = *entry == 0 ? 10 : *entry > 0 ? 11 : -11;
    }
}
