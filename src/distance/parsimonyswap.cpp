#include "distance/parsimonyswap.h"

#include <algorithm>

namespace parsimony {

namespace {

// Unordered characters: a set of states, one bit per state.
struct Fitchcells {
    using Cell = uint32_t;
    static Cell terminal(int v) { return v == nostate ? 0xFFFFFFFFu : 1u << v; }
    static int join(const Cell *a, const Cell *b, Cell *out, int n)
    {
        int steps = 0;
        for (int ch = 0; ch < n; ++ch) {
            const Cell both = a[ch] & b[ch];
            steps += both == 0;
            out[ch] = both ? both : a[ch] | b[ch];
        }
        return steps;
    }
    // The steps between a and b; once they pass limit, some number above it.
    static int steps(const Cell *a, const Cell *b, int n, int limit)
    {
        int s = 0;
        for (int ch = 0; ch < n; ++ch)
            if ((a[ch] & b[ch]) == 0 && ++s > limit)
                break;
        return s;
    }
};

// Ordered characters: an interval of states.
struct Wagnercells {
    struct Cell {
        uint8_t lo, hi;
    };
    static Cell terminal(int v) { return v == nostate ? Cell{0, 255} : Cell{uint8_t(v), uint8_t(v)}; }
    static int join(const Cell *a, const Cell *b, Cell *out, int n)
    {
        int steps = 0;
        for (int ch = 0; ch < n; ++ch) {
            const uint8_t lo = std::max(a[ch].lo, b[ch].lo), hi = std::min(a[ch].hi, b[ch].hi);
            if (lo <= hi) {
                out[ch] = {lo, hi};
            } else {
                out[ch] = {hi, lo};
                steps += lo - hi;
            }
        }
        return steps;
    }
    static int steps(const Cell *a, const Cell *b, int n, int limit)
    {
        int s = 0;
        for (int ch = 0; ch < n && s <= limit; ++ch) {
            const int lo = std::max(a[ch].lo, b[ch].lo), hi = std::min(a[ch].hi, b[ch].hi);
            s += lo > hi ? lo - hi : 0;
        }
        return s;
    }
};

// The unrooted tree: leaves 0..M-1 are taxa 1..M, inner nodes M..2M-3 have
// three neighbours. The side (y, k) is the subtree on y's side of the branch
// from y to its k-th neighbour; its cells and length are kept until the tree
// changes.
template <class Cells>
class Climber {
public:
    using Cell = typename Cells::Cell;

    Climber(const Coding &c, bool ordered, Algorithm kind, const Swaphooks &hooks)
        : M_(c.M), n_(c.Nred), nodes_(2 * c.M - 2), constant_(ordered ? c.Nsingletons_wagner : c.Nsingletons),
          final_(kind), hooks_(hooks)
    {
        terminal_.resize(size_t(M_) * n_);
        for (int t = 1; t <= M_; ++t)
            for (int ch = 0; ch < n_; ++ch)
                terminal_[size_t(t - 1) * n_ + ch] = Cells::terminal(c.redarr[t][ch + 1]);
        nb_.assign(size_t(nodes_) * 3, -1);
        sides_.resize(size_t(nodes_) * 3 * n_);
        sidelength_.assign(size_t(nodes_) * 3, 0);
        valid_.assign(size_t(nodes_) * 3, false);
        behind_.resize(size_t(nodes_ + 1) * n_);
        for (int s = 0; s < 2; ++s)
            jointcells_[s].resize(size_t(2 * M_) * n_);
    }

    // TBR first climbs by SPR, so that from the same start it never ends
    // above SPR.
    int run(const Ptree &start)
    {
        load(start);
        current_ = treelength();
        if (final_ == Algorithm::tbr)
            climbby(Algorithm::spr);
        climbby(final_);
        return current_;
    }

private:
    void climbby(Algorithm kind)
    {
        kind_ = kind;
        std::vector<std::pair<int, int>> cuts = branches();
        for (size_t pos = 0, quiet = 0; quiet < cuts.size() && !stopped_;) {
            const auto [x, u] = cuts[pos % cuts.size()];
            if (trycut(x, u)) {
                quiet = 0;
                cuts = branches();
            } else {
                ++quiet;
                ++pos;
            }
        }
    }

    // A branch of one side of a cut, (y, z); the one the cut node leaves is
    // given by the cut node's two other neighbours. dist counts the branches
    // from that one.
    struct Joint {
        int y, z, dist;
    };

    int slotof(int y, int neighbour) const
    {
        const int *n = &nb_[size_t(y) * 3];
        return n[0] == neighbour ? 0 : n[1] == neighbour ? 1 : 2;
    }
    int neighbour(int y, int k) const { return nb_[size_t(y) * 3 + k]; }
    void relink(int y, int old, int now) { nb_[size_t(y) * 3 + slotof(y, old)] = now; }

    // The subtree on y's side of the branch from y to 'from'.
    const Cell *side(int y, int from)
    {
        if (y < M_)
            return terminal_.data() + size_t(y) * n_;
        const size_t id = size_t(y) * 3 + slotof(y, from);
        if (!valid_[id]) {
            const int k = int(id % 3), a = neighbour(y, (k + 1) % 3), b = neighbour(y, (k + 2) % 3);
            const Cell *sa = side(a, y), *sb = side(b, y);
            const int steps = Cells::join(sa, sb, sides_.data() + id * n_, n_);
            sidelength_[id] = subtreelength(a, y) + subtreelength(b, y) + steps;
            valid_[id] = true;
        }
        return sides_.data() + id * n_;
    }
    int subtreelength(int y, int from)
    {
        if (y < M_)
            return 0;
        side(y, from);
        return sidelength_[size_t(y) * 3 + slotof(y, from)];
    }
    int treelength()
    {
        const int f = neighbour(0, 0);
        return subtreelength(f, 0) + Cells::steps(side(0, f), side(f, 0), n_, nostate) + constant_;
    }

    void link(int a, int b)
    {
        int *na = nb_.data() + size_t(a) * 3, *nb = nb_.data() + size_t(b) * 3;
        *std::find(na, na + 3, -1) = b;
        *std::find(nb, nb + 3, -1) = a;
    }
    void load(const Ptree &t)
    {
        std::vector<int> map(t.node.size(), 0);
        int inner = M_;
        for (size_t k = 1; k < t.node.size(); ++k)
            map[k] = t.node[k].isleaf() ? t.node[k].taxon - 1 : inner++;
        for (size_t k = 1; k < t.node.size(); ++k)
            if (int(k) != t.node[0].left)
                link(map[k], t.node[k].parent == 0 ? 0 : map[t.node[k].parent]);
    }
    int storenode(int y, int from, int parent, Ptree &t) const
    {
        const int me = int(t.node.size());
        t.node.emplace_back();
        t.node[me].parent = int16_t(parent);
        if (y < M_) {
            t.node[me].taxon = uint8_t(y + 1);
            return me;
        }
        const int k = slotof(y, from);
        const int l = storenode(neighbour(y, (k + 1) % 3), y, me, t);
        const int r = storenode(neighbour(y, (k + 2) % 3), y, me, t);
        t.node[me].left = int16_t(l);
        t.node[me].right = int16_t(r);
        return me;
    }
    // The stored shape: a root over the outgroup (taxon 1) and the rest.
    Ptree stored(int length) const
    {
        Ptree t;
        t.length = length;
        t.node.reserve(size_t(nodes_) + 1);
        t.node.resize(2);
        t.node[0].left = 1;
        t.node[1].parent = 0;
        t.node[1].taxon = 1;
        t.node[0].right = int16_t(storenode(neighbour(0, 0), 0, 0, t));
        return t;
    }

    std::vector<std::pair<int, int>> branches() const
    {
        std::vector<std::pair<int, int>> b;
        for (int y = 0; y < nodes_; ++y)
            for (int k = 0; k < 3; ++k)
                if (neighbour(y, k) > y)
                    b.emplace_back(y, neighbour(y, k));
        return b;
    }

    // The branches of the side of c away from e, with c taken out (its two
    // other neighbours joined), and the cells of that side rooted on each.
    void listside(int c, int e, int s)
    {
        joints_[s].clear();
        if (c < M_) {
            joints_[s].push_back({c, -1, 0});
            std::copy_n(side(c, e), n_, jointcells_[s].data());
            return;
        }
        const int k = slotof(c, e), a = neighbour(c, (k + 1) % 3), b = neighbour(c, (k + 2) % 3);
        joints_[s].push_back({a, b, 0});
        std::copy_n(side(c, e), n_, jointcells_[s].data());
        walk(a, c, side(b, c), 1, s);
        walk(b, c, side(a, c), 1, s);
    }
    // The branches below y as seen from 'from'; behind holds the cells of
    // everything on from's side within the cut's side.
    void walk(int y, int from, const Cell *behind, int dist, int s)
    {
        if (y < M_)
            return;
        const int kf = slotof(y, from);
        for (int t = 1; t <= 2; ++t) {
            const int w = neighbour(y, (kf + t) % 3), sibling = neighbour(y, (kf + 3 - t) % 3);
            Cell *away = behind_.data() + size_t(dist) * n_; // y's side of the branch (y, w)
            Cells::join(behind, side(sibling, y), away, n_);
            Cells::join(away, side(w, y), jointcells_[s].data() + joints_[s].size() * n_, n_);
            joints_[s].push_back({y, w, dist});
            if (kind_ != Algorithm::nni)
                walk(w, y, away, dist + 1, s);
        }
    }

    bool allowed(int da, int db) const
    {
        switch (kind_) {
        case Algorithm::tbr:
            return da + db > 0;
        case Algorithm::nni:
            return da + db == 1;
        default:
            return (da == 0) != (db == 0);
        }
    }

    // Every reconnection of the two sides of the branch (x, u); true when
    // one shortened the tree, which then holds it.
    bool trycut(int x, int u)
    {
        const int base = subtreelength(x, u) + subtreelength(u, x) + constant_;
        int want = std::max(current_ - 1, hooks_.longestwanted());
        if (base > want)
            return false;
        listside(x, u, 0);
        listside(u, x, 1);
        const std::vector<Joint> &A = joints_[0], &B = joints_[1];
        for (size_t i = 0; i < A.size(); ++i)
            for (size_t j = 0; j < B.size(); ++j) {
                if (!allowed(A[i].dist, B[j].dist))
                    continue;
                if (!hooks_.evaluated()) {
                    stopped_ = true;
                    return false;
                }
                const int L = base + Cells::steps(jointcells_[0].data() + i * n_, jointcells_[1].data() + j * n_,
                                                  n_, want - base);
                if (L > want)
                    continue;
                if (L < current_) {
                    reconnect(x, u, A[i], B[j]);
                    std::fill(valid_.begin(), valid_.end(), false);
                    current_ = L;
                    hooks_.offer(stored(L));
                    return true;
                }
                const std::vector<int> kept = nb_;
                reconnect(x, u, A[i], B[j]);
                hooks_.offer(stored(L));
                nb_ = kept;
                want = std::max(current_ - 1, hooks_.longestwanted());
            }
        return false;
    }
    void reconnect(int x, int u, const Joint &a, const Joint &b)
    {
        moveto(x, u, a);
        moveto(u, x, b);
    }
    // Takes c out from between its neighbours other than e and puts it on
    // the branch of the joint.
    void moveto(int c, int e, const Joint &j)
    {
        if (j.dist == 0)
            return;
        const int k = slotof(c, e), a = neighbour(c, (k + 1) % 3), b = neighbour(c, (k + 2) % 3);
        relink(a, c, b);
        relink(b, c, a);
        relink(j.y, j.z, c);
        relink(j.z, j.y, c);
        nb_[size_t(c) * 3 + (k + 1) % 3] = j.y;
        nb_[size_t(c) * 3 + (k + 2) % 3] = j.z;
    }

    const int M_, n_, nodes_, constant_;
    const Algorithm final_;
    Algorithm kind_ = Algorithm::spr; // of the climb under way
    const Swaphooks &hooks_;
    std::vector<Cell> terminal_, sides_, behind_, jointcells_[2];
    std::vector<int> nb_, sidelength_;
    std::vector<bool> valid_;
    std::vector<Joint> joints_[2];
    int current_ = 0;
    bool stopped_ = false;
};

} // namespace

int climb(const Coding &coding, bool ordered, Algorithm kind, const Ptree &start, const Swaphooks &hooks)
{
    if (coding.M < 4) // one unrooted tree of three taxa
        return start.length;
    if (ordered)
        return Climber<Wagnercells>(coding, ordered, kind, hooks).run(start);
    return Climber<Fitchcells>(coding, ordered, kind, hooks).run(start);
}

} // namespace parsimony
