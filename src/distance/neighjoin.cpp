/*
 * Builds a binary tree from a distance matrix by joining two clusters at a time, then moves the
 * root if a row was chosen for it. The leaves are handed over to neighjoin, which shrinks its list
 * by one per join and overwrites the matrix as it goes. Each join sets the parent pointers that
 * rerooting later follows upwards. Rerooting copies the tree into new nodes and leaves the old one
 * intact until the result replaces it. Matrix slots count from 1, list positions from 0.
 */
#include "distance/neighjoin.h"

#include "numlib/rounding.h"
#include "platform/backgroundtask.h"

#include <algorithm>
#include <limits>

namespace njengine {

Njtree newnode(const QString &name, Njtree left, Njtree right, double llength, double rlength)
{
    auto node = std::make_unique<Njnode>();
    node->name = name;
    // A leaf stores 0 but counts as one here: a leaf joined to a node of 3 leaves gives 1 + 3 = 4.
    // A joined node therefore has at least 2, which isleaf relies on.
    node->nodesabove = std::max(left->nodesabove, 1) + std::max(right->nodesabove, 1);
    node->lbranchlength = llength;
    node->rbranchlength = rlength;
    left->parent = right->parent = node.get();
    node->left = std::move(left);
    node->right = std::move(right);
    return node;
}

// The negative length goes onto its sister; what stays negative becomes 0.
void movenegativelength(double &l, double &r)
{
    if (l < 0) {
        r += l;
        l = 0;
    } else if (r < 0) {
        l += r;
        r = 0;
    }
    // Lengths -1 and 5 have become 0 and 4, with the sum kept. Lengths -3 and 1 have become 0 and
    // -2, so the clamp is needed and the sum changes.
    l = std::max(l, 0.0);
    r = std::max(r, 0.0);
}

double branchtochild(const Njnode &parent, const Njnode *child)
{
    // Whatever is not the left child gets the right length, so child must be one of the two
    // children of parent.
    return parent.left.get() == child ? parent.lbranchlength : parent.rbranchlength;
}

Njtree copyleaf(const Njnode &leaf)
{
    auto copy = std::make_unique<Njnode>();
    copy->name = leaf.name;
    copy->color = leaf.color;
    copy->index = leaf.index;
    return copy;
}

// The copy of the part of the tree reached from caller through node, with
// node on top; the old root is passed through.
Njtree rerootnode(const Njnode *node, const Njnode *caller, const Njnode *oldroot)
{
    if (!node)
        return nullptr;
    if (node == oldroot) {
        const Njnode *other = node->left.get() == caller ? node->right.get() : node->left.get();
        return rerootnode(other, node, oldroot);
    }
    if (node->isleaf())
        return copyleaf(*node);
    // The old root cuts one branch into two equal halves. When it is passed through, the whole
    // branch is twice the stored half: 1.5 on each side stands for 3.
    const auto uplength = [&] {
        const double e = branchtochild(*node->parent, node);
        return node->parent == oldroot ? 2 * e : e;
    };
    Njtree a, b;
    double la = 0, lb = 0;
    // A node has three neighbours: two children and a parent. The one the walk came from is left
    // out and the other two become the children of the copy. The parent exists here, because the
    // old root was dealt with above.
    if (caller == node->left.get()) {
        a = rerootnode(node->right.get(), node, oldroot);
        la = node->rbranchlength;
        b = rerootnode(node->parent, node, oldroot);
        lb = uplength();
    } else if (caller == node->right.get()) {
        a = rerootnode(node->left.get(), node, oldroot);
        la = node->lbranchlength;
        b = rerootnode(node->parent, node, oldroot);
        lb = uplength();
    } else {
        a = rerootnode(node->left.get(), node, oldroot);
        la = node->lbranchlength;
        b = rerootnode(node->right.get(), node, oldroot);
        lb = node->rbranchlength;
    }
    return newnode(QStringLiteral("internal"), std::move(a), std::move(b), la, lb);
}

Njtree reroot(const Njnode &oldroot, const Njnode &outgroup)
{
    const Njnode *p = outgroup.parent;
    double e = branchtochild(*p, &outgroup);
    // Under the old root the stored length is only half the branch. Halves of 1.5 make 3 here, and
    // the new root cuts that into 1.5 and 1.5 again.
    if (p == &oldroot)
        e *= 2;
    return newnode(QStringLiteral("root"), copyleaf(outgroup), rerootnode(p, &outgroup, &oldroot), e / 2, e / 2);
}

} // namespace njengine

using namespace njengine;

std::vector<Njtree> njleaves(int n, const QStringList &names, const TarrayCol &colors)
{
    std::vector<Njtree> leaves;
    for (int i = 1; i <= n; ++i) {
        auto leaf = std::make_unique<Njnode>();
        leaf->name = names.value(i - 1);
        // Colours count from 1 like the rows; a row beyond their end keeps the default colour.
        if (i < int(colors.size()))
            leaf->color = colors[i];
        leaf->index = i;
        leaves.push_back(std::move(leaf));
    }
    return leaves;
}

Njtree neighjoin(std::vector<Njtree> leaves, TarrayDD d, int outgroup, double rounding)
{
    // The pointer is taken before the leaves are moved and stays valid, since moving a unique_ptr
    // does not move its node. An outgroup outside 1..n gives null and keeps the root on the final
    // branch.
    const Njnode *out = outgroup >= 1 && outgroup <= int(leaves.size()) ? leaves[outgroup - 1].get() : nullptr;
    // The open clusters in list order, each with its slot of d: a joined
    // pair's node takes the slot of one of them and goes to the end.
    std::vector<Njtree> list = std::move(leaves);
    std::vector<int> slot(list.size());
    for (size_t k = 0; k < slot.size(); ++k)
        slot[k] = int(k) + 1;
    std::vector<double> r;
    while (list.size() > 2) {
        // One join reads the whole matrix: a few milliseconds at a thousand rows.
        if (platform::BackgroundTask::cancelled())
            return nullptr;
        const int n = int(list.size());
        r.assign(n, 0.0);
        for (int i = 0; i < n; ++i) {
            const double *row = d[slot[i]];
            double s = 0;
            for (int j = 0; j < n; ++j)
                s += row[slot[j]];
            r[i] = s;
        }
        // A criterion adds a distance to two row sums over n - 2: three
        // distances' rounding, doubled for the joins' averages before it,
        // and the arithmetic's on sums of the rows' size.
        double largest = 0;
        for (int i = 0; i < n; ++i)
            largest = std::max(largest, std::fabs(r[i]));
        const double tied = 6 * rounding + 2 * arithmeticshare * largest;
        double best = std::numeric_limits<double>::infinity();
        // This pair is joined when no criterion compares below infinity, as with NaN distances, so
        // the loop still ends.
        int a = 1, b = 0;
        for (int i = 1; i < n; ++i) {
            const double *row = d[slot[i]];
            for (int j = 0; j < i; ++j) {
                const double q = row[slot[j]] - (r[i] + r[j]) / (n - 2);
                // The first finite criterion is taken as it is; a later one must be lower by more
                // than the rounding, so ties keep the earlier pair.
                if (q < best && (std::isinf(best) || !equalwithinrounding(q, best, tied))) {
                    best = q;
                    a = i;
                    b = j;
                }
            }
        }
        const int sa = slot[a], sb = slot[b];
        const double dab = d[sa][sb];
        // With three clusters and distances ab = 5, ak = 9, bk = 8, the row sums are 14 and 13.
        // Then l = 2.5 + 1/2 = 3 and rr = 2, and the new node lies (9 + 8 - 5) / 2 = 6 from k.
        double l = dab / 2 + (r[a] - r[b]) / (2.0 * (n - 2)), rr = dab - l;
        movenegativelength(l, rr);
        Njtree u = newnode(QStringLiteral("internal"), std::move(list[a]), std::move(list[b]), l, rr);
        for (int k = 0; k < n; ++k)
            if (k != a && k != b) {
                const int sk = slot[k];
                // The new node takes over slot sb, so the old distance is read before it is
                // overwritten. Both halves of the matrix are written because row sums read whole
                // rows.
                d[sb][sk] = d[sk][sb] = (d[sa][sk] + d[sb][sk] - dab) / 2;
            }
        // The row sums include the diagonal, so it must add nothing.
        d[sb][sb] = 0;
        // a is greater than b, so erasing a first leaves position b valid.
        list.erase(list.begin() + a);
        list.erase(list.begin() + b);
        slot.erase(slot.begin() + a);
        slot.erase(slot.begin() + b);
        list.push_back(std::move(u));
        slot.push_back(sb);
    }
    const double half = list.size() == 2 ? d[slot[0]][slot[1]] / 2 : 0;
    Njtree root = newnode(QStringLiteral("root"), std::move(list[0]), std::move(list[1]), half, half);
    if (out)
        root = reroot(*root, *out);
    return root;
}
