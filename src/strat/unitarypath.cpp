// The longest path of the graph of cliques and the placement of the cliques
// off the path: merged into a path position, or left unmerged with the range
// of positions they may belong to.
#include "strat/unitarygraph.h"
#include "strat/unitaryrun.h"

namespace unitarypath {

// Path position (from 1) of every clique, 0 off the path.
std::vector<int> positions(const std::vector<int> &path, int M)
{
    std::vector<int> at(M + 1, 0);
    for (size_t k = 0; k < path.size(); ++k)
        at[path[k]] = static_cast<int>(k) + 1;
    return at;
}

int sharedtaxa(const levelT &a, const levelT &b)
{
    setofbyte16 both;
    intersectset16(both, a.taxa, b.taxa);
    return countset16(both);
}

// The size of the union, used as the divisor when the overlap is turned into a percentage.
int alltaxa(const levelT &a, const levelT &b)
{
    setofbyte16 either;
    unionset16(either, a.taxa, b.taxa);
    return countset16(either);
}

} // namespace unitarypath

using namespace unitarypath;

// Returns 1 when the graph has no arcs, leaving pathmax and BGH untouched, and 0 otherwise, even
// if some cliques stay unmerged. Each clique off the path is tried first by shared taxa, then by
// position, and gets a range only if both fail.
int UnitaryRun::maximumpath(int mergeThreshold)
{
    const int M = static_cast<int>(BGE.size());
    const GraphPath longest = longestpath(BGG, M, topologicalorder(BGG, M));
    if (longest.length == 0) {
        say(QStringLiteral("No superpositions between cliques - no stratigraphic information"));
        return 1;
    }
    pathmax = longest.vertices;
    const int L = static_cast<int>(pathmax.size());
    const std::vector<int> at = positions(pathmax, M);
    BGH = TarrayII(L + 1, N + 1, 0);
    for (int k = 1; k <= L; ++k)
        for (int t = 1; t <= N; ++t)
            if (inset16(t, BGE[pathmax[k - 1] - 1].taxa))
                BGH[k][t] = 1;

    bool unmerged = false;
    for (int v = 1; v <= M; ++v) {
        if (at[v] != 0)
            continue;
        levelT &clique = BGE[v - 1];
        setofbyte16 below, above;
        // Both sets also contain v itself, which does no harm because only path cliques are looked
        // up in them.
        findpredecessors(v, below, M, BGG);
        findsuccessors(v, above, M, BGG);
        bool pathBelow = false, pathAbove = false;
        for (int w : pathmax) {
            pathBelow = pathBelow || inset16(w, below);
            pathAbove = pathAbove || inset16(w, above);
        }
        clique.cherry = !pathBelow || !pathAbove;

        // By overlap with the path cliques it is not related to.
        int most = 0, all = 1, target = 0, lowest = 99999, highest = 0;
        for (int w = 1; w <= M; ++w) {
            if (at[w] == 0 || inset16(w, below) || inset16(w, above))
                continue;
            lowest = std::min(lowest, at[w]);
            highest = std::max(highest, at[w]);
            const int m = sharedtaxa(BGE[w - 1], clique);
            // The largest number of shared taxa decides, not the largest percentage; on a tie the
            // lowest clique number wins.
            if (m > most) {
                most = m;
                target = w;
                all = alltaxa(BGE[w - 1], clique);
            }
        }
        // 3 shared taxa out of 4 in all give 75, which passes a threshold of 70 but not one of 75.
        // With nothing shared, all is still 1 and the division gives 0.
        if (!(most * 100.0 / all > mergeThreshold)) {
            // By position: between the path cliques below and above one position.
            target = 0;
            // Position k fits when the path clique at k - 1 is below and the one at k + 1 is
            // above. The two ends of the path lack such a neighbour and are left out.
            for (int k = 2; k <= L - 1; ++k)
                if (inset16(pathmax[k - 2], below) && inset16(pathmax[k], above))
                    target = pathmax[k - 1];
        }
        if (target != 0) {
            // Only the BGH row takes the added taxa. BGE stays as it was, so later cliques are
            // compared with the path clique's own taxa.
            for (int t = 1; t <= N; ++t)
                if (inset16(t, clique.taxa))
                    BGH[at[target]][t] = 1;
            continue;
        }
        unmerged = true;
        clique.notmerged = true;
        if (!pathBelow) {
            // Nothing on the path is below, so the range runs from 1 to just under the first path
            // clique above. If that is at position 4, the range is 1 to 3; if there is none, it is
            // the whole path.
            int k = 2;
            while (k <= L && !inset16(pathmax[k - 1], above))
                ++k;
            clique.ua1 = 1;
            clique.ua2 = k - 1;
        } else if (!pathAbove) {
            // The mirror case: with L = 6 and the highest path clique below at position 3, the
            // range is 4 to 6.
            int k = L - 1;
            while (k >= 1 && !inset16(pathmax[k - 1], below))
                --k;
            clique.ua1 = k + 1;
            clique.ua2 = L;
        } else {
            // Related to the path on both sides, the clique may belong anywhere among the
            // positions it has no relation to.
            clique.ua1 = lowest;
            clique.ua2 = highest;
        }
    }
    if (unmerged)
        say(QStringLiteral("Some cliques left unconnected - compositing of sections recommended"));
    bghM = L;
    return 0;
}
