#include "distance/njrun.h"

#include "distance/cladeboot.h"
#include "distance/nexustree.h"
#include "numlib/distranks.h"
#include "numlib/random.h"
#include "platform/backgroundtask.h"

#include <cmath>
#include <limits>

namespace njrun {

int njleafrow(const Njnode &node) { return node.index; }

// False when the builder failed (it has reported why).
bool njdistances(const Njrequest &r, const TarrayDD &data, TarrayDD &dist)
{
    int err = 0;
    Tmixeddistrequest mixed = r.in.mixed;
    distancematrix(r.in.index, distancesource(r.in.index, data, r.in.n, r.in.m), dist, r.in.n, r.in.m, err, false,
                   &mixed);
    return err == 0;
}

// False when a branch length is not a number: the distances or their sums
// overflowed.
bool finitelengths(const Njnode &node)
{
    return node.isleaf() || (std::isfinite(node.lbranchlength) && std::isfinite(node.rbranchlength) &&
                             finitelengths(*node.left) && finitelengths(*node.right));
}

// The tree, or none when the distances failed or overflowed (the builder
// has reported a failure of its own) or the task was cancelled. Joins are
// tied within rounding, the rounding the values' digits leave in the
// distances: measured on the data when NaN and kept there, so that the
// bootstrap's replicates (the same values in other columns) reuse it.
Njtree njtree(const Njrequest &r, const TarrayDD &data, double &rounding)
{
    TarrayDD dist;
    if (!njdistances(r, data, dist))
        return nullptr;
    if (std::isnan(rounding))
        rounding = distancecarried(r.in.index, data, dist, r.in.n, r.in.m);
    Njtree root = neighjoin(njleaves(r.in.n, r.rownames, r.rowcolors), std::move(dist), r.outgroup, rounding);
    return root && finitelengths(*root) ? std::move(root) : nullptr;
}

// False when a replicate failed (reported once).
bool njbootstrap(const Njrequest &r, Njnode &root, double rounding, const std::function<bool()> &cancelled)
{
    Cladetable<Njnode> clades(root, njleafrow);
    const int n = r.in.n, m = r.in.m;
    TarrayDD rep(n + 1, m + 1);
    for (int b = 1; b <= r.bootn; ++b) {
        if (cancelled())
            return false;
        for (int v = 1; v <= m; ++v) {
            const int c = int(randomuniform() * m) + 1;
            for (int i = 1; i <= n; ++i)
                rep[i][v] = r.in.data[i][c];
        }
        const Njtree tree = njtree(r, rep, rounding);
        if (!tree && cancelled())
            return false;
        if (!tree) {
            platform::BackgroundTask::message(QStringLiteral("Ill conditioned replicate, cannot cluster"));
            return false;
        }
        clades.count(*tree, njleafrow);
    }
    return true;
}

int appendnjnode(const Njnode &node, double length, std::vector<Newicknode> &tree)
{
    const int k = int(tree.size());
    tree.push_back({node.isleaf() ? node.name : QString(), length});
    if (!node.isleaf()) {
        const int l = appendnjnode(*node.left, node.lbranchlength, tree);
        const int rr = appendnjnode(*node.right, node.rbranchlength, tree);
        tree[k].left = l;
        tree[k].right = rr;
    }
    return k;
}

} // namespace njrun

using namespace njrun;

Njresult njcompute(const Njrequest &r, const std::function<bool()> &cancelled)
{
    Njresult result;
    result.bootn = r.bootn;
    double rounding = std::numeric_limits<double>::quiet_NaN();
    Njtree root = njtree(r, r.in.data, rounding);
    if (!root && cancelled())
        return result;
    if (!root) {
        platform::BackgroundTask::message(QStringLiteral("Ill conditioned data, cannot cluster"));
        return result;
    }
    const bool ok = r.bootn <= 0 || njbootstrap(r, *root, rounding, cancelled);
    result.root = std::move(root);
    result.failed = !ok;
    return result;
}

std::vector<Newicknode> njnewick(const Njnode &root)
{
    std::vector<Newicknode> tree;
    appendnjnode(root, 0, tree);
    return tree;
}
