/*
 * Computes the trees of a clustering request and what is derived from them. clustercompute builds
 * the row tree, applies the stratigraphic pass if asked, and then either bootstraps it and
 * correlates it with the similarity matrix or, in two-way mode, builds a second tree from the
 * transposed data. Every tree goes through buildclustertree, which leaves its similarity matrix in
 * the workspace it is given. Finished trees can be flattened into a node list for Newick output.
 */
#include "distance/clusterrun.h"

#include "distance/cladeboot.h"
#include "numlib/random.h"
#include "distance/nexustree.h"
#include "platform/backgroundtask.h"

namespace clusterrun {

const QString illconditioned = QStringLiteral("Ill conditioned data, cannot cluster");

int leafrow(const Clusternode &node) { return node.indx; }

// The replicate: each column position takes a column drawn with replacement.
TarrayDD resampledcolumns(const TarrayDD &data, int n, int m)
{
    TarrayDD rep(n + 1, m + 1);
    for (int v = 1; v <= m; ++v) {
        // With m = 5 a draw of 0.5 gives int(2.5) + 1 = column 3. One draw serves all rows, so a
        // column's values stay together.
        const int c = int(randomuniform() * m) + 1;
        for (int i = 1; i <= n; ++i)
            rep[i][v] = data[i][c];
    }
    return rep;
}

// Called anew for each tree, since buildclustertree moves the leaves into the tree it makes.
Clusterleaves rowleaves(const Clusterrequest &r)
{
    return clusterleaves(r.in.n, r.rownames, r.rowcolors, r.groups, r.leaflevel);
}

// False when a replicate failed (reported once).
bool clusterbootstrap(const Clusterrequest &r, Clusternode &root, const std::function<void(int)> &progress,
                      const std::function<bool()> &cancelled)
{
    Cladetable<Clusternode> clades(root, leafrow);
    // The replicates need a workspace of their own: the caller still reads the original data's
    // similarities from its workspace for the cophenetic correlation.
    Clusterworkspace work;
    // A replicate of a large table takes a while: the bar moves with each.
    for (int rep = 1; rep <= r.bootn; ++rep) {
        // The percentage counts finished replicates: with bootn = 200, replicate 101 reports 50.
        progress((rep - 1) * 100 / r.bootn);
        if (cancelled())
            return false;
        const TarrayDD data = resampledcolumns(r.in.data, r.in.n, r.in.m);
        const Clustertree tree = buildclustertree(r, data, r.in.n, r.in.m, rowleaves(r), work);
        if (!tree) {
            platform::BackgroundTask::message(illconditioned);
            return false;
        }
        clades.count(*tree, leafrow);
    }
    return true;
}

} // namespace clusterrun

using namespace clusterrun;

bool clusterlevelissimilarity(simindex index, Clustermethod method)
{
    // Ward's method is tested first because it ignores the chosen index and works on Euclidean
    // distances.
    if (method == Clustermethod::ward)
        return false;
    return index == simindex::mixed || (simindexissimilarity(index) && index != simindex::usersimilarity);
}

Clustertree buildclustertree(const Clusterrequest &r, const TarrayDD &data, int n, int m, Clusterleaves leaves,
                             Clusterworkspace &work)
{
    int err = 0;
    const simindex index = r.method == Clustermethod::ward ? simindex::euclidean : r.in.index;
    // The builder gets a copy, so the request stays the same for the next replicate.
    Tmixeddistrequest mixed = r.in.mixed;
    similaritymatrix(index, data, work.sim, n, m, err, false, &mixed);
    if (err != 0)
        return nullptr;
    // Ward's method joins from the data itself; its matrix is still built above because the
    // cophenetic correlation reads it.
    if (r.method == Clustermethod::ward)
        return wardcluster(data, n, m, std::move(leaves));
    return linkagecluster(r.method, work.sim, std::move(leaves), r.constraint, &work.linkage);
}

Clusterresult clustercompute(const Clusterrequest &r, const std::function<void(int)> &progress,
                             const std::function<bool()> &cancelled)
{
    Clusterresult result;
    result.bootn = r.bootn;
    result.leaflevel = r.leaflevel;
    result.similarity = clusterlevelissimilarity(r.in.index, r.method);
    Clusterworkspace own;
    Clusterworkspace &work = r.workspace ? *r.workspace : own;
    Clustertree root = buildclustertree(r, r.in.data, r.in.n, r.in.m, rowleaves(r), work);
    // The result returns with failed still true, its initial value, and without a tree.
    if (!root) {
        platform::BackgroundTask::message(illconditioned);
        return result;
    }
    // This must precede the bootstrap and the correlation, which take the tree as it stands after
    // the pass.
    if (r.constraint == Clusterconstraint::stratigraphic)
        stratigraphicpostpass(*root);
    bool ok = true;
    if (!r.twoway) {
        if (r.bootn > 0)
            ok = clusterbootstrap(r, *root, progress, cancelled);
        result.cophenetic = copheneticcorrelation(*root, work.sim, r.in.n);
    } else {
        const TarrayDD columns = transposed(r.in.data, r.in.n, r.in.m);
        // The column matrices are m x m, so a separate workspace leaves the kept one at the size
        // of the rows.
        Clusterworkspace columnwork;
        Clustertree root2 = buildclustertree(r, columns, r.in.m, r.in.n,
                                             clusterleaves(r.in.m, r.colnames, {}, {}, r.leaflevel), columnwork);
        if (!root2) {
            platform::BackgroundTask::message(illconditioned);
            ok = false;
        }
        result.root2 = std::move(root2);
    }
    result.root = std::move(root);
    result.failed = !ok;
    return result;
}

TarrayDD transposed(const TarrayDD &data, int n, int m)
{
    TarrayDD t(m + 1, n + 1);
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= m; ++j)
            t[j][i] = data[i][j];
    return t;
}

namespace clusterrun {

int appendnewick(const Clusternode &node, double parentlevel, int bootn, std::vector<Newicknode> &tree)
{
    // The node is remembered by index, not by reference, because the recursive calls append to the
    // vector and may move its elements.
    const int k = int(tree.size());
    tree.push_back({node.name, node.level - parentlevel});
    if (!node.isleaf()) {
        tree[k].name.clear();
        if (bootn > 0)
            tree[k].support = bootpercent(node.numrep, bootn);
        const int l = appendnewick(*node.left, node.level, bootn, tree);
        const int r = appendnewick(*node.right, node.level, bootn, tree);
        tree[k].left = l;
        tree[k].right = r;
    }
    return k;
}

} // namespace clusterrun

// Passing the root's own level as its parent's makes its length 0. The root is element 0, and each
// parent precedes its children.
std::vector<Newicknode> clusternewick(const Clusternode &root, int bootn)
{
    std::vector<Newicknode> tree;
    clusterrun::appendnewick(root, root.level, bootn, tree);
    return tree;
}
