#include "distance/cluster.h"

#include "numlib/descriptive.h"
#include "numlib/parallel.h"
#include "numlib/rounding.h"
#include "platform/backgroundtask.h"
#include "platform/numberformat.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <functional>
#include <limits>
#include <unordered_map>

namespace clusterengine {

// The linkage matrix of the open clusters of a linkage method, indexed by
// slot: a cluster keeps the slot of the cluster that started it. The
// linkage of a to b is the entry [a][b]; a symmetric matrix (every index but
// a user-supplied one) is read along rows also where a search runs down a
// column, which is the same entry.
class Linkage {
public:
    // values: the matrix to work in, sized here unless it has the size already.
    Linkage(Clustermethod method, const TarrayDD &sim, int n, TarrayDD &values)
        : method_(method), values_(values), size_(n + 1, 1.0)
    {
        if (values_.rows() != n + 1 || values_.cols() != n + 1)
            values_ = TarrayDD(n + 1, n + 1, Uninitialized{});
        symmetric_ = copysymmetric(sim, n);
    }
    bool symmetric() const { return symmetric_; }
    double link(int sa, int sb) const { return scaled(values_[sa][sb], sa, sb); }
    // The same as link(sa, sb), read from row sb when it may be.
    double linkdown(int sa, int sb) const { return scaled(symmetric_ ? values_[sb][sa] : values_[sa][sb], sa, sb); }
    // Slot from joins slot into: sums, or maxima, over the open slots.
    void merge(int into, int from, const std::vector<int> &open)
    {
        double *rowinto = values_[into];
        const double *rowfrom = values_[from];
        for (const int x : open) {
            double &v = rowinto[x];
            const double w = rowfrom[x];
            v = method_ == Clustermethod::pairedgroup ? v + w : (w > v || std::isnan(v) ? w : v);
            values_[x][into] = v;
        }
        size_[into] += size_[from];
    }

private:
    double scaled(double v, int sa, int sb) const
    {
        return method_ == Clustermethod::pairedgroup ? v / (size_[sa] * size_[sb]) : v;
    }
    // Copies sim into the working matrix a tile and its mirror at a time,
    // on every core (the fresh pages are cleared where they are first
    // written), and compares the mirrored entries while both are in cache:
    // whether they are all equal, both not numbers counting as equal.
    bool copysymmetric(const TarrayDD &sim, int n)
    {
        constexpr int tile = 64;
        const int tiles = n / tile + 1; // indices 0..n
        std::vector<char> unequal(size_t(tiles), 0);
        parallelpieces(tiles, double(n + 1) * (n + 1), [&](int piece) {
            // The widest strips of the triangle first, so that the cores end together.
            const int ti = tiles - 1 - piece;
            const int i0 = ti * tile, i1 = std::min(n, i0 + tile - 1);
            for (int tj = 0; tj <= ti; ++tj) {
                const int j0 = tj * tile, j1 = std::min(n, j0 + tile - 1);
                for (int i = i0; i <= i1; ++i)
                    std::copy(&sim[i][j0], &sim[i][j1] + 1, &values_[i][j0]);
                if (tj < ti)
                    for (int j = j0; j <= j1; ++j)
                        std::copy(&sim[j][i0], &sim[j][i1] + 1, &values_[j][i0]);
                for (int i = std::max(i0, 1); i <= i1; ++i)
                    for (int j = std::max(j0, 1); j <= std::min(j1, i - 1); ++j) {
                        const double a = values_[i][j], b = values_[j][i];
                        if (a != b && !(std::isnan(a) && std::isnan(b)))
                            unequal[size_t(ti)] = 1;
                    }
            }
        });
        return std::none_of(unequal.begin(), unequal.end(), [](char u) { return u != 0; });
    }

    Clustermethod method_;
    TarrayDD &values_;
    std::vector<double> size_; // leaves, as the divisor of the pairedgroup sums
    bool symmetric_ = true;
};

constexpr double Infinity = std::numeric_limits<double>::infinity();

// Whether linkage v lies above ref by more than tolerance of their size:
// sums of the same similarities taken in another order may differ in their
// last bits, relative to the values, so that no unit or offset of the data
// changes a decision. A value that is not a number is never above another.
inline bool above(double v, double ref, double tolerance, double carried = 0)
{
    if (!(v > ref))
        return false;
    return std::isinf(v) || std::isinf(ref) || v - ref > carried + tolerance * std::max(std::abs(v), std::abs(ref));
}
// A linkage beats the best so far when it is larger beyond rounding: equally
// similar clusters keep the first one found.
inline bool beats(double v, double best) { return above(v, best, arithmeticshare); }
// A rival breaks a pair when it is more similar beyond rounding.
inline bool rivals(double v, double best) { return above(v, best, arithmeticshare); }

// Ward's increase v is lower than best beyond the rounding of centroids
// formed in another order and the rounding the values carry into both
// (carried): equal costs keep the first pair found.
inline bool cheaper(double v, double best, double carried) { return above(best, v, arithmeticshare, carried); }

inline bool admitted(Clusterconstraint constraint, const Clusterleaves &c, int k, int x)
{
    switch (constraint) {
    case Clusterconstraint::stratigraphic: return std::abs(k - x) == 1;
    case Clusterconstraint::groups: return c[k]->group == c[x]->group;
    case Clusterconstraint::none: break;
    }
    return true;
}

Clustertree joinnode(Clustertree left, Clustertree right, double level)
{
    auto node = std::make_unique<Clusternode>();
    node->level = level;
    node->nodesabove = left->nodesabove + right->nodesabove;
    left->parent = right->parent = node.get();
    node->left = std::move(left);
    node->right = std::move(right);
    return node;
}

// Ward's open clusters: size, centroid and sum of squares by slot, and the
// increase of the sum of squares between every two open slots.
class Wardstate {
public:
    // The variables as recorded (recordedcolumns), so that merge costs equal
    // in the data are equal as measured at any offset; carried is the most
    // rounding any reading carries.
    Wardstate(const TarrayDD &data, int n, int m) : m_(m), centroid_(n + 1, m + 1), w_(n + 1, 0.0), size_(n + 1, 1),
                                                    increase_(n + 1, n + 1), carried_(n + 1, n + 1)
    {
        TarrayDD rounding;
        const TarrayDD recorded = recordedcolumns(data, n, m, nullptr, &rounding);
        for (int i = 1; i <= n; ++i)
            for (int v = 1; v <= m; ++v)
                reading_ = std::max(reading_, rounding[i][v]);
        const TarrayD means = varmeans(recorded, n, m);
        for (int i = 1; i <= n; ++i)
            for (int v = 1; v <= m; ++v)
                centroid_[i][v] = ismissing(recorded[i][v]) ? means[v] : recorded[i][v];
    }
    double increase(int a, int b) const { return increase_[a][b]; }
    // The most by which the readings' rounding moves increase(a, b).
    double carried(int a, int b) const { return carried_[a][b]; }
    double sumofsquares(int a) const { return w_[a]; }
    void measure(int a, const std::vector<int> &open)
    {
        for (const int b : open)
            if (b != a) {
                double s = 0, apart = 0;
                for (int v = 1; v <= m_; ++v) {
                    const double e = centroid_[a][v] - centroid_[b][v];
                    s += e * e;
                    apart += std::fabs(e);
                }
                const double na = size_[a], nb = size_[b];
                increase_[a][b] = increase_[b][a] = na * nb / (na + nb) * s;
                // Each centroid moves by up to a reading's rounding: each
                // difference by twice it, its square by 2 |e| times that.
                carried_[a][b] = carried_[b][a] =
                    na * nb / (na + nb) * (4 * reading_ * apart + 4 * m_ * reading_ * reading_);
            }
    }
    // Slot b joins slot a with the given increase.
    void merge(int a, int b, double increase)
    {
        const double na = size_[a], nb = size_[b];
        for (int v = 1; v <= m_; ++v)
            centroid_[a][v] = (na * centroid_[a][v] + nb * centroid_[b][v]) / (na + nb);
        w_[a] += w_[b] + increase;
        size_[a] += size_[b];
    }

private:
    int m_;
    TarrayDD centroid_;
    TarrayD w_;
    std::vector<int> size_;
    TarrayDD increase_, carried_;
    double reading_ = 0;
};

void collectleaves(const Clusternode &node, std::vector<const Clusternode *> &out)
{
    if (node.isleaf()) {
        out.push_back(&node);
        return;
    }
    collectleaves(*node.left, out);
    collectleaves(*node.right, out);
}

// The nodes between neighbouring leaves of the drawing order: gap g lies
// between the leaves at positions g and g + 1, and the node that joins them
// is the one that parts them. Its depth below the root and its level are
// kept per gap; leaf positions by row number.
struct Leafgaps {
    std::vector<int> position; // by leaf indx
    std::vector<int> depth;    // by gap
    std::vector<double> level; // by gap
};

int fillgaps(const Clusternode &node, int depth, int next, Leafgaps &g)
{
    if (node.isleaf()) {
        g.position[size_t(node.indx)] = next;
        return next + 1;
    }
    const int gap = fillgaps(*node.left, depth + 1, next, g) - 1;
    g.depth[size_t(gap)] = depth;
    g.level[size_t(gap)] = node.level;
    return fillgaps(*node.right, depth + 1, gap + 1, g);
}

// The cophenetic value of leaf i with every leaf, by position: the level of
// the shallowest node parting them, the running minimum of the gap depths
// outward from i's position.
void copheneticrow(const Leafgaps &g, int i, int n, std::vector<double> &row)
{
    const int at = g.position[size_t(i)];
    int shallowest = n;
    double level = 0;
    for (int q = at - 1; q >= 0; --q) {
        if (g.depth[size_t(q)] < shallowest) {
            shallowest = g.depth[size_t(q)];
            level = g.level[size_t(q)];
        }
        row[size_t(q)] = level;
    }
    shallowest = n;
    for (int q = at + 1; q < n; ++q) {
        if (g.depth[size_t(q - 1)] < shallowest) {
            shallowest = g.depth[size_t(q - 1)];
            level = g.level[size_t(q - 1)];
        }
        row[size_t(q)] = level;
    }
}

void setordpos(Clusternode &node)
{
    if (node.isleaf())
        return;
    setordpos(*node.left);
    setordpos(*node.right);
    node.ordpos = (node.left->ordpos + node.right->ordpos) / 2;
}

void fixconstraintree(Clusternode &node)
{
    if (node.isleaf())
        return;
    fixconstraintree(*node.left);
    fixconstraintree(*node.right);
    node.level = std::min({node.level, node.left->level, node.right->level});
    if (node.left->ordpos > node.right->ordpos)
        std::swap(node.left, node.right);
}

} // namespace clusterengine

using namespace clusterengine;

Clusterleaves clusterleaves(int n, const QStringList &names, const TarrayCol &colors, const TarrayI &groups,
                            double leaflevel)
{
    const auto groupof = [&](int i) { return i < int(groups.size()) ? groups[i] : 1; };
    std::unordered_map<int, int> members; // rows by group number
    for (int i = 1; i <= n; ++i)
        ++members[groupof(i)];
    Clusterleaves leaves;
    leaves.reserve(n);
    for (int i = 1; i <= n; ++i) {
        auto leaf = std::make_unique<Clusternode>();
        leaf->name = names.value(i - 1);
        if (i < int(colors.size()))
            leaf->color = colors[i];
        leaf->indx = i;
        leaf->ordpos = i;
        leaf->level = leaflevel;
        leaf->group = groupof(i);
        leaf->groupn = members[leaf->group];
        if (leaf->groupn == 1)
            leaf->group = 0;
        leaves.push_back(std::move(leaf));
    }
    return leaves;
}

Clustertree linkagecluster(Clustermethod method, const TarrayDD &sim, Clusterleaves leaves,
                           Clusterconstraint constraint, TarrayDD *workspace)
{
    const int n = int(leaves.size());
    TarrayDD own;
    Linkage linkage(method, sim, n, workspace ? *workspace : own);
    // Position 0 is unused so that positions count from 1, as the passes do.
    Clusterleaves c(1);
    std::vector<int> slot(1, 0);
    for (Clustertree &leaf : leaves) {
        slot.push_back(leaf->indx);
        c.push_back(std::move(leaf));
    }
    // Each open cluster's most similar partner, by slot. Without a constraint
    // it is kept from pass to pass and searched anew only when a join may
    // have changed it; a neighbour constraint admits two partners at most.
    const bool keep = constraint == Clusterconstraint::none;
    std::vector<int> partnerslot(n + 1, 0), position(n + 1, 0);
    std::vector<double> partnerlink(n + 1, -Infinity);
    std::vector<char> known(n + 1, 0);
    while (int(c.size()) - 1 >= 2) {
        // A pass is at most m^2 links: a closed window's tree (or bootstrap replicate) stops here.
        if (platform::BackgroundTask::cancelled())
            return nullptr;
        const int m = int(c.size()) - 1;
        for (int k = 1; k <= m; ++k)
            position[slot[k]] = k;
        const auto link = [&](int k, int j) { return linkage.link(slot[k], slot[j]); };
        const auto first = [&](int x) { return constraint == Clusterconstraint::stratigraphic ? std::max(1, x - 1) : 1; };
        const auto last = [&](int x) { return constraint == Clusterconstraint::stratigraphic ? std::min(m, x + 1) : m; };
        for (int j = 1; j <= m; ++j) {
            if (keep && known[slot[j]])
                continue;
            double best = -Infinity;
            int b = 0;
            for (int k = first(j); k <= last(j); ++k)
                if (k != j && (keep || admitted(constraint, c, k, j))) {
                    const double v = linkage.linkdown(slot[k], slot[j]);
                    if (beats(v, best)) {
                        best = v;
                        b = k;
                    }
                }
            partnerslot[slot[j]] = b > 0 ? slot[b] : 0;
            partnerlink[slot[j]] = best;
            known[slot[j]] = 1;
        }
        std::vector<int> partner(m + 1, 0);
        int joins = 0;
        for (int j = 2; j <= m; ++j) {
            if (partner[j] != 0 || partnerslot[slot[j]] == 0)
                continue;
            const int b = position[partnerslot[slot[j]]];
            const double best = partnerlink[slot[j]];
            // b's own best partner, when it is another cluster and clearly
            // more similar, already breaks the pair. When it is j itself in
            // a symmetric matrix, no rival is left: b's search met every
            // cluster and kept none above j's link by more than rounding.
            const int sb = slot[b];
            bool mutual = !(partnerslot[sb] != 0 && partnerslot[sb] != slot[j] && rivals(partnerlink[sb], best));
            const bool searched = linkage.symmetric() && partnerslot[sb] == slot[j];
            for (int k = first(b); k <= last(b) && mutual && !searched; ++k)
                if (k != b && k != j && (keep || admitted(constraint, c, k, b)) &&
                    rivals(linkage.linkdown(slot[k], sb), best))
                    mutual = false;
            if (mutual && partner[b] == 0) {
                partner[j] = b;
                partner[b] = -j;
                ++joins;
            }
        }
        if (joins == 0)
            return nullptr;
        const std::vector<int> open(slot.begin() + 1, slot.end());
        Clusterleaves next(1);
        std::vector<int> nextslot(1, 0), joined;
        std::vector<char> changed(n + 1, 0);
        for (int k = 1; k <= m; ++k) {
            const int p = partner[k];
            if (p < 0)
                continue;
            if (p == 0) {
                next.push_back(std::move(c[k]));
                nextslot.push_back(slot[k]);
                continue;
            }
            const double level = link(k, p);
            linkage.merge(slot[k], slot[p], open);
            changed[slot[k]] = changed[slot[p]] = 1;
            known[slot[k]] = 0;
            joined.push_back(slot[k]);
            const int group = c[k]->group, groupn = c[k]->groupn;
            const TAlphaColor color = c[k]->color;
            Clustertree node = joinnode(std::move(c[k]), std::move(c[p]), level);
            node->group = node->nodesabove == groupn ? 0 : group;
            node->groupn = groupn;
            node->color = color;
            next.push_back(std::move(node));
            nextslot.push_back(slot[k]);
        }
        c = std::move(next);
        slot = std::move(nextslot);
        if (!keep) {
            std::fill(known.begin(), known.end(), 0);
            continue;
        }
        // A kept partner stays unless it joined, a new cluster is more
        // similar, or a new cluster ahead of it in the list is as similar.
        // Under single linkage the cluster a partner joined is at least as
        // similar as the partner was, so it takes the partner's place when
        // it stands no later in the list.
        const std::vector<int> before = position;
        const int mnext = int(c.size()) - 1;
        for (int k = 1; k <= mnext; ++k)
            position[slot[k]] = k;
        std::vector<int> joinedinto(n + 1, 0);
        for (int k = 1; k <= m; ++k)
            if (partner[k] > 0)
                joinedinto[open[k - 1]] = joinedinto[open[partner[k] - 1]] = open[k - 1];
        std::vector<int> kept;
        for (int k = 1; k <= mnext; ++k) {
            const int x = slot[k];
            if (!known[x])
                continue;
            const int t = partnerslot[x];
            if (t != 0 && changed[t] && method == Clustermethod::singlelinkage && position[joinedinto[t]] <= before[t]) {
                partnerslot[x] = joinedinto[t];
                partnerlink[x] = linkage.link(x, joinedinto[t]);
            } else if (t == 0 || changed[t]) {
                known[x] = 0;
                continue;
            }
            kept.push_back(x);
        }
        // Each kept partner meets the new clusters in their order; a new
        // cluster's links are read along its row, where they were just written.
        for (const int u : joined)
            for (const int x : kept) {
                if (!known[x])
                    continue;
                const double v = linkage.linkdown(x, u);
                if (beats(v, partnerlink[x])) {
                    partnerslot[x] = u;
                    partnerlink[x] = v;
                } else if (!beats(partnerlink[x], v) && position[u] < position[partnerslot[x]])
                    known[x] = 0;
            }
    }
    return std::move(c[1]);
}

Clustertree wardcluster(const TarrayDD &data, int n, int m, Clusterleaves leaves)
{
    Wardstate state(data, n, m);
    // The open clusters by slot (a joined cluster keeps its left child's)
    // and their list order: the leaves by row, each new cluster after them.
    std::vector<Clustertree> node(size_t(n) + 1);
    std::vector<int> order;
    for (Clustertree &leaf : leaves) {
        order.push_back(leaf->indx);
        node[size_t(leaf->indx)] = std::move(leaf);
    }
    for (const int a : order)
        state.measure(a, order);
    // The nearest-neighbour chain: each cluster on it is the cheapest
    // partner of the one below it, so the increases fall along it; when the
    // top's cheapest partner is the cluster below it, the two are each
    // other's cheapest over every open cluster and join. Ward's increase
    // never falls when clusters join, so the rest of the chain stays valid
    // and the tree is that of joining the cheapest pair at each step,
    // whatever the order of the rows. Clusters further down the chain are
    // dearer to the top than the one below it and are not searched (so that
    // rounding cannot close a loop); of equally cheap partners the one below
    // wins, then the first in list order.
    std::vector<int> chain;
    std::vector<char> onchain(size_t(n) + 1, 0);
    while (order.size() >= 2) {
        if (platform::BackgroundTask::cancelled())
            return nullptr;
        if (chain.empty()) {
            chain.push_back(order.front());
            onchain[size_t(order.front())] = 1;
        }
        const int a = chain.back();
        const int below = chain.size() >= 2 ? chain[chain.size() - 2] : 0;
        int b = below;
        double best = below ? state.increase(a, below) : Infinity;
        double bestcarried = below ? state.carried(a, below) : 0;
        for (const int c : order)
            if (!onchain[size_t(c)]) {
                const double d = state.increase(a, c), carried = state.carried(a, c);
                if (cheaper(d, best, carried + bestcarried)) {
                    b = c;
                    best = d;
                    bestcarried = carried;
                }
            }
        if (b == 0)
            return nullptr; // increases that are not numbers
        if (b != below) {
            chain.push_back(b);
            onchain[size_t(b)] = 1;
            continue;
        }
        chain.resize(chain.size() - 2);
        onchain[size_t(a)] = onchain[size_t(b)] = 0;
        // The earlier of the two in list order goes left and keeps its slot.
        const auto at = [&](int slot) { return std::find(order.begin(), order.end(), slot); };
        const int left = at(a) < at(b) ? a : b, right = left == a ? b : a;
        const double total = state.sumofsquares(left) + state.sumofsquares(right) + best;
        state.merge(left, right, best);
        order.erase(at(left));
        order.erase(at(right));
        order.push_back(left);
        node[size_t(left)] = joinnode(std::move(node[size_t(left)]), std::move(node[size_t(right)]), -std::sqrt(total));
        state.measure(left, order);
    }
    return std::move(node[size_t(order.front())]);
}

TarrayD varmeans(const TarrayDD &data, int n, int m)
{
    TarrayD means(m + 1, 0.0);
    for (int v = 1; v <= m; ++v) {
        double sum = 0;
        int count = 0;
        for (int i = 1; i <= n; ++i)
            if (!ismissing(data[i][v])) {
                sum += data[i][v];
                ++count;
            }
        means[v] = count > 0 ? sum / count : 0.0;
    }
    return means;
}

void stratigraphicpostpass(Clusternode &root)
{
    setordpos(root);
    fixconstraintree(root);
}

double copheneticcorrelation(const Clusternode &root, const TarrayDD &sim, int n)
{
    // Row by row instead of an n x n matrix, the rows on every core; each
    // row's sums over its pairs i > j are added in row order.
    Leafgaps g{std::vector<int>(size_t(n + 1), 0), std::vector<int>(size_t(std::max(n - 1, 0)), 0),
               std::vector<double>(size_t(std::max(n - 1, 0)), 0.0)};
    fillgaps(root, 0, 0, g);
    const auto rowsums = [&](int terms, const std::function<void(int i, const std::vector<double> &row, double *)> &add) {
        std::vector<double> sums(size_t(n + 1) * terms, 0.0);
        constexpr int rowsperpiece = 32;
        parallelpieces(n / rowsperpiece + 1, 2.0 * n * n, [&](int piece) {
            std::vector<double> row(size_t(n), 0.0);
            for (int i = std::max(2, piece * rowsperpiece); i <= std::min(n, piece * rowsperpiece + rowsperpiece - 1); ++i) {
                copheneticrow(g, i, n, row);
                add(i, row, &sums[size_t(i) * terms]);
            }
        });
        std::vector<double> total(size_t(terms), 0.0);
        for (int i = 2; i <= n; ++i)
            for (int t = 0; t < terms; ++t)
                total[size_t(t)] += sums[size_t(i) * terms + t];
        return total;
    };
    const auto coph = [&](const std::vector<double> &row, int j) { return row[size_t(g.position[size_t(j)])]; };
    const double pairs = double(n) * (n - 1) / 2;
    const std::vector<double> means = rowsums(2, [&](int i, const std::vector<double> &row, double *s) {
        double x = 0, y = 0;
        for (int j = 1; j < i; ++j) {
            x += sim[i][j];
            y += coph(row, j);
        }
        s[0] = x, s[1] = y;
    });
    const double mx = means[0] / pairs, my = means[1] / pairs;
    const std::vector<double> squares = rowsums(3, [&](int i, const std::vector<double> &row, double *s) {
        double xx = 0, yy = 0, xy = 0;
        for (int j = 1; j < i; ++j) {
            const double x = sim[i][j] - mx, y = coph(row, j) - my;
            xx += x * x;
            yy += y * y;
            xy += x * y;
        }
        s[0] = xx, s[1] = yy, s[2] = xy;
    });
    const double sxx = squares[0], syy = squares[1], sxy = squares[2];
    // Equal similarities or levels in decimals leave centred sums of rounding
    // about a rounded mean: no spread, as for whole numbers.
    const auto nospread = [pairs](double centred, double mean) {
        return negligible(centred, centred + pairs * mean * mean, DBL_EPSILON);
    };
    return nospread(sxx, mx) || nospread(syy, my) ? NaN : sxy / (std::sqrt(sxx) * std::sqrt(syy));
}

QString cophenetictext(double r) { return std::isnan(r) ? QStringLiteral("Undef") : numfmt::gen(r, 4); }

std::vector<const Clusternode *> leavesinorder(const Clusternode &node)
{
    std::vector<const Clusternode *> out;
    collectleaves(node, out);
    return out;
}
