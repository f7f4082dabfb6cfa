#include "distance/cluster.h"

#include "platform/backgroundtask.h"
#include "platform/numberformat.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace clusterengine {

// The linkage matrix of the open clusters of a linkage method, indexed by
// slot: a cluster keeps the slot of the cluster that started it.
class Linkage {
public:
    Linkage(Clustermethod method, const TarrayDD &sim, int n) : method_(method), values_(n + 1, n + 1), size_(n + 1, 1)
    {
        for (int i = 1; i <= n; ++i)
            std::copy_n(sim[i] + 1, n, values_[i] + 1);
    }
    double link(int sa, int sb) const
    {
        const double v = values_[sa][sb];
        return method_ == Clustermethod::pairedgroup ? v / (double(size_[sa]) * double(size_[sb])) : v;
    }
    // Slot from joins slot into: sums, or maxima, over the open slots.
    void merge(int into, int from, const std::vector<int> &open)
    {
        for (const int x : open) {
            double &v = values_[into][x];
            const double w = values_[from][x];
            v = method_ == Clustermethod::pairedgroup ? v + w : (w > v || std::isnan(v) ? w : v);
            values_[x][into] = v;
        }
        size_[into] += size_[from];
    }

private:
    Clustermethod method_;
    TarrayDD values_;
    std::vector<int> size_;
};

// A linkage beats the best so far when it is larger beyond rounding: sums
// of the same similarities taken in another order may differ in their last
// bits, and equally similar clusters must keep the first one found.
bool beats(double v, double best) { return v > best + 1e-12 * std::max(1.0, std::abs(best)); }

bool admitted(Clusterconstraint constraint, const Clusterleaves &c, int k, int x)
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
// increase of the sum of squares between every two open openslots.
class Wardstate {
public:
    Wardstate(const TarrayDD &data, int n, int m) : m_(m), centroid_(n + 1, m + 1), w_(n + 1, 0.0), size_(n + 1, 1),
                                                    increase_(n + 1, n + 1)
    {
        const TarrayD means = varmeans(data, n, m);
        for (int i = 1; i <= n; ++i)
            for (int v = 1; v <= m; ++v)
                centroid_[i][v] = ismissing(data[i][v]) ? means[v] : data[i][v];
    }
    double increase(int a, int b) const { return increase_[a][b]; }
    double sumofsquares(int a) const { return w_[a]; }
    void measure(int a, const std::vector<int> &open)
    {
        for (const int b : open)
            if (b != a) {
                double s = 0;
                for (int v = 1; v <= m_; ++v) {
                    const double e = centroid_[a][v] - centroid_[b][v];
                    s += e * e;
                }
                const double na = size_[a], nb = size_[b];
                increase_[a][b] = increase_[b][a] = na * nb / (na + nb) * s;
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
    TarrayDD increase_;
};

struct Openwardcluster {
    Clustertree node;
    int slot;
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

// Cophenetic values into coph: the level of each node for the pairs of
// leaves it joins.
void fillcophenetic(const Clusternode &node, TarrayDD &coph)
{
    if (node.isleaf())
        return;
    const std::vector<const Clusternode *> a = leavesinorder(*node.left), b = leavesinorder(*node.right);
    for (const Clusternode *p : a)
        for (const Clusternode *q : b)
            coph[p->indx][q->indx] = coph[q->indx][p->indx] = node.level;
    fillcophenetic(*node.left, coph);
    fillcophenetic(*node.right, coph);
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
        leaf->group = i < int(groups.size()) ? groups[i] : 1;
        leaf->groupn = 0;
        for (int j = 1; j <= n; ++j)
            leaf->groupn += (j < int(groups.size()) ? groups[j] : 1) == leaf->group;
        if (leaf->groupn == 1)
            leaf->group = 0;
        leaves.push_back(std::move(leaf));
    }
    return leaves;
}

Clustertree linkagecluster(Clustermethod method, const TarrayDD &sim, Clusterleaves leaves,
                           Clusterconstraint constraint)
{
    const int n = int(leaves.size());
    Linkage linkage(method, sim, n);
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
    std::vector<double> partnerlink(n + 1, -1e20);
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
            double best = -1e20;
            int b = 0;
            for (int k = first(j); k <= last(j); ++k)
                if (k != j && admitted(constraint, c, k, j)) {
                    const double v = link(k, j);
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
            // more similar, already breaks the pair.
            const int sb = slot[b];
            bool mutual = !(partnerslot[sb] != 0 && partnerslot[sb] != slot[j] && partnerlink[sb] > best + 1e-10);
            for (int k = first(b); k <= last(b) && mutual; ++k)
                if (k != b && k != j && admitted(constraint, c, k, b) && link(k, b) > best + 1e-10)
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
            for (const int u : joined) {
                const double v = linkage.link(x, u);
                if (beats(v, partnerlink[x])) {
                    partnerslot[x] = u;
                    partnerlink[x] = v;
                } else if (!beats(partnerlink[x], v) && position[u] < position[partnerslot[x]]) {
                    known[x] = 0;
                    break;
                }
            }
        }
    }
    return std::move(c[1]);
}

Clustertree wardcluster(const TarrayDD &data, int n, int m, Clusterleaves leaves)
{
    Wardstate state(data, n, m);
    std::vector<Openwardcluster> open;
    std::vector<int> openslots;
    for (Clustertree &leaf : leaves) {
        openslots.push_back(leaf->indx);
        open.push_back({std::move(leaf), openslots.back()});
    }
    for (const int a : openslots)
        state.measure(a, openslots);
    while (open.size() >= 2) {
        if (platform::BackgroundTask::cancelled())
            return nullptr;
        const int K = int(open.size());
        std::vector<char> joined(K, 0);
        std::vector<std::pair<int, int>> pairs;
        std::vector<double> increases;
        for (int i = 0; i < K; ++i) {
            if (joined[i])
                continue;
            double best = 1e50;
            int bj = -1;
            for (int j = 0; j < K; ++j)
                if (j != i && !joined[j]) {
                    const double d = state.increase(open[i].slot, open[j].slot);
                    if (d < best) {
                        best = d;
                        bj = j;
                    }
                }
            if (bj < 0)
                continue;
            bool mutual = true;
            for (int k = 0; k < K && mutual; ++k)
                if (k != i && k != bj && state.increase(open[bj].slot, open[k].slot) < best - 1e-30)
                    mutual = false;
            if (mutual) {
                joined[i] = joined[bj] = 1;
                pairs.emplace_back(i, bj);
                increases.push_back(best);
            }
        }
        if (pairs.empty())
            return nullptr;
        std::vector<Openwardcluster> next;
        for (int k = 0; k < K; ++k)
            if (!joined[k])
                next.push_back(std::move(open[k]));
        for (size_t p = 0; p < pairs.size(); ++p) {
            Openwardcluster &a = open[pairs[p].first], &b = open[pairs[p].second];
            const double total =
                state.sumofsquares(a.slot) + state.sumofsquares(b.slot) + increases[p];
            state.merge(a.slot, b.slot, increases[p]);
            next.push_back({joinnode(std::move(a.node), std::move(b.node), -std::sqrt(total)), a.slot});
        }
        openslots.clear();
        for (const Openwardcluster &o : next)
            openslots.push_back(o.slot);
        for (size_t k = next.size() - pairs.size(); k < next.size(); ++k)
            state.measure(next[k].slot, openslots);
        open = std::move(next);
    }
    return std::move(open.front().node);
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
    TarrayDD coph(n + 1, n + 1);
    fillcophenetic(root, coph);
    const double pairs = double(n) * (n - 1) / 2;
    double mx = 0, my = 0;
    for (int i = 2; i <= n; ++i)
        for (int j = 1; j < i; ++j) {
            mx += sim[i][j];
            my += coph[i][j];
        }
    mx /= pairs;
    my /= pairs;
    double sxx = 0, syy = 0, sxy = 0;
    for (int i = 2; i <= n; ++i)
        for (int j = 1; j < i; ++j) {
            const double x = sim[i][j] - mx, y = coph[i][j] - my;
            sxx += x * x;
            syy += y * y;
            sxy += x * y;
        }
    return sxx * syy == 0 ? NaN : sxy / std::sqrt(sxx * syy);
}

QString cophenetictext(double r) { return std::isnan(r) ? QStringLiteral("Undef") : numfmt::gen(r, 4); }

std::vector<const Clusternode *> leavesinorder(const Clusternode &node)
{
    std::vector<const Clusternode *> out;
    collectleaves(node, out);
    return out;
}
