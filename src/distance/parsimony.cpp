/*
 * Searches for the shortest trees of a matrix of character states and summarises the trees found.
 * codecharacters reduces the matrix to the characters that can tell trees apart; search then lets
 * a Searcher grow and measure a Worktree and keep good trees in their stored shape, Ptree. Group
 * counts, bootstrap, consensus, tree measures and the Nexus text all work from stored trees. Taxon
 * 1 is the outgroup throughout, and taxa and characters count from 1 in Coding but characters from
 * 0 inside Worktree. The state tables that setbound fills must match redarr before a
 * branch-and-bound search.
 */
#include "distance/parsimony.h"

#include "distance/parsimonyswap.h"
#include "files/exchangefile.h"
#include "numlib/descriptive.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <memory>
#include <string>
#include <unordered_set>

namespace parsimony {

// ---- Character coding ----

bool codecharacters(const TarrayDD &cells, int M, int Norg, Coding &coding, QString &error)
{
    // Everything is built in a local Coding and moved out at the end, so a refused matrix leaves
    // the caller's coding untouched.
    Coding c;
    c.M = M;
    c.Norg = Norg;
    c.fulltored.assign(Norg + 1, 0);
    c.Nsingletons_pertaxon.assign(M + 1, 0);
    c.Nsingletons_pertaxon_wagner.assign(M + 1, 0);
    Matrix<int> state(M + 1, Norg + 1, nostate);
    for (int i = 1; i <= Norg; ++i) {
        // count[s + 1] is the number of taxa with state s, and label carries s along through the
        // sort, so the commonest state ends at position 32 and the runner-up at 31.
        TarrayD count(33, 0.0), label(33, 0.0);
        for (int s = 0; s < 32; ++s)
            label[s + 1] = s;
        int present = 0;
        for (int j = 1; j <= M; ++j) {
            if (ismissing(cells[j][i]))
                continue;
            // Fractions are cut before the range test, so 31.9 passes as 31 and -0.5 as 0. The
            // negated test also refuses NaN, for which both comparisons are false.
            const double v = std::trunc(cells[j][i]);
            if (!(v >= 0 && v <= 31)) {
                error = QStringLiteral("Character states must be in the range 0-31");
                return false;
            }
            state[j][i] = int(v);
            count[int(v) + 1] += 1;
            ++present;
        }
        sortvec2(32, count, label);
        const int top = int(count[32]);
        const int majority = int(label[32]), second = int(label[31]);
        // Exactly one present taxon differs from the others, which costs the same on every tree.
        // States 0, 0, 0, 2 add 1 step unordered and 2 steps ordered, both charged to the fourth
        // taxon. The lengths add these totals back, so the character itself need not be searched.
        if (present > 0 && top == present - 1) {
            int j = 1;
            while (state[j][i] != second)
                ++j;
            c.Nsingletons += 1;
            c.Nsingletons_pertaxon[j] += 1;
            c.Nsingletons_wagner += std::abs(majority - second);
            c.Nsingletons_pertaxon_wagner[j] += std::abs(majority - second);
        }
        // Kept characters get the next number in redarr. Constant characters, singletons and
        // characters without present states get -1: 0, 0, 1, 1 is kept because 2 < 3, while 0, 0,
        // 0, 1 is not.
        c.fulltored[i] = top < present - 1 ? ++c.Nred : -1;
    }
    // The reduced matrix can be sized only now that Nred is known, hence the second pass over the
    // characters.
    c.redarr = TarrayII(M + 1, c.Nred + 1, nostate);
    for (int i = 1; i <= Norg; ++i)
        if (c.fulltored[i] > 0)
            for (int j = 1; j <= M; ++j)
                c.redarr[j][c.fulltored[i]] = state[j][i];
    setbound(c);
    coding = std::move(c);
    return true;
}

void setbound(Coding &c)
{
    // Collects each character's states as bits, then walks the taxa in order and counts the states
    // that have not turned up yet. A character with states 0, 1, 0, 2 in taxa 1 to 4 contributes
    // 2, 1, 1, 0 to Nabsent. Each such state must still cost at least one unordered step, which is
    // the lower bound tryall adds.
    c.allstates.assign(c.Nred + 1, 0);
    for (int ch = 1; ch <= c.Nred; ++ch)
        for (int j = 1; j <= c.M; ++j)
            if (c.redarr[j][ch] != nostate)
                c.allstates[ch] |= 1u << c.redarr[j][ch];
    c.Nabsent.assign(c.M + 1, 0);
    std::vector<uint32_t> seen(c.Nred + 1, 0);
    for (int j = 1; j <= c.M; ++j) {
        int absent = 0;
        for (int ch = 1; ch <= c.Nred; ++ch) {
            if (c.redarr[j][ch] != nostate)
                seen[ch] |= 1u << c.redarr[j][ch];
            absent += std::popcount(c.allstates[ch] & ~seen[ch]);
        }
        c.Nabsent[j] = absent;
    }
}

// ---- The working tree ----

namespace {

// A binary tree whose root carries the outgroup (taxon 1); the per-node
// state sets (Fitch) or intervals (Wagner) of all kept characters lie in
// flat arrays, so an evaluation allocates nothing. A node's sets stay valid
// while it is marked evaluated; a change marks the changed node and every
// node above it.
class Worktree {
public:
    // A leaf has left = -1; an inner node has taxon 0, and the root has both children and taxon 1.
    // delta is the length of the subtree below the node, without the outgroup's own step and
    // without the singletons.
    struct Wnode {
        int left = -1, right = -1, parent = -1, taxon = 0;
        bool evaluated = false;
        int delta = 0;
    };

    Worktree(const Coding &coding, bool ordered) : c_(coding), ordered_(ordered), n_(coding.Nred)
    {
        const int M = coding.M;
        termset_.assign(size_t(M + 1) * n_, 0);
        termlo_.assign(size_t(M + 1) * n_, 0);
        termhi_.assign(size_t(M + 1) * n_, 0);
        for (int t = 1; t <= M; ++t)
            for (int ch = 0; ch < n_; ++ch) {
                const int v = coding.redarr[t][ch + 1];
                const size_t k = size_t(t) * n_ + ch;
                // A missing state becomes the set of all states, or the interval 0 to 255, so it
                // agrees with any neighbour at no cost.
                termset_[k] = v == nostate ? 0xFFFFFFFFu : 1u << v;
                termlo_[k] = v == nostate ? 0 : uint8_t(v);
                termhi_[k] = v == nostate ? 255 : uint8_t(v);
            }
        // A tree of M taxa uses 2M - 3 working nodes, the root and two leaves plus two more for
        // each further taxon, so this room suffices.
        node.reserve(2 * M + 2);
        set_.reserve(size_t(2 * M + 2) * n_);
    }

    std::vector<Wnode> node;
    int root = -1;

    int newnode(int taxon)
    {
        int k;
        // Released slots are used again before the arrays grow. The slot's links are reset, but an
        // inner node keeps old sets until evaluation overwrites them.
        if (!free_.empty()) {
            k = free_.back();
            free_.pop_back();
            node[k] = Wnode();
        } else {
            k = int(node.size());
            node.emplace_back();
            set_.resize(node.size() * n_);
            lo_.resize(node.size() * n_);
            hi_.resize(node.size() * n_);
        }
        node[k].taxon = taxon;
        if (taxon > 0) {
            std::copy_n(termset_.begin() + size_t(taxon) * n_, n_, set_.begin() + size_t(k) * n_);
            std::copy_n(termlo_.begin() + size_t(taxon) * n_, n_, lo_.begin() + size_t(k) * n_);
            std::copy_n(termhi_.begin() + size_t(taxon) * n_, n_, hi_.begin() + size_t(k) * n_);
        }
        return k;
    }
    void release(int k) { free_.push_back(k); }

    void invalidate(int k)
    {
        // The evaluation does not descend below a node marked evaluated, so a change must unmark
        // the whole path up to the root; one marked node left on the path would hide the change.
        for (; k >= 0; k = node[k].parent)
            node[k].evaluated = false;
    }
    // Puts child in the place of old under old's parent.
    void replacechild(int old, int child)
    {
        const int p = node[old].parent;
        (node[p].left == old ? node[p].left : node[p].right) = child;
        node[child].parent = p;
    }
    void setchildren(int k, int left, int right)
    {
        node[k].left = left;
        node[k].right = right;
        if (left >= 0)
            node[left].parent = k;
        if (right >= 0)
            node[right].parent = k;
    }

    // The three-taxon tree: the outgroup with taxa a (left) and b (right).
    void start(int a, int b)
    {
        node.clear();
        free_.clear();
        root = newnode(1);
        setchildren(root, newnode(a), newnode(b));
    }

    // Inserts taxon at node x; returns the new leaf, whose parent is the new
    // inner node.
    int insert(int taxon, int x)
    {
        // Away from the root, a new inner node takes x's place with x on its left and the new leaf
        // on its right. At the root the outgroup has to stay on top, so the leaf goes between it
        // and the rest: the inner node takes over both old children and becomes the root's right
        // child. innerof and remove rely on these sides.
        const int leaf = newnode(taxon), inner = newnode(0);
        if (x != root) {
            replacechild(x, inner);
            setchildren(inner, x, leaf);
            invalidate(inner);
        } else {
            setchildren(inner, node[root].left, node[root].right);
            setchildren(root, leaf, inner);
            node[root].evaluated = false;
        }
        return leaf;
    }
    // The inner node that the insertion of leaf made.
    int innerof(int leaf) const { return node[leaf].parent != root ? node[leaf].parent : node[root].right; }
    void remove(int leaf)
    {
        // Undoes the insertion and puts the old nodes back on their old sides. It fits the latest
        // insertion still in the tree, so insertions must be taken back in reverse order.
        const int inner = innerof(leaf);
        if (node[leaf].parent == root) {
            setchildren(root, node[inner].left, node[inner].right);
            node[root].evaluated = false;
        } else {
            const int x = node[inner].left;
            replacechild(inner, x);
            // Nothing below x has changed, so its sets stay valid and marking starts at its
            // parent.
            invalidate(node[x].parent);
        }
        release(leaf);
        release(inner);
    }

    int evaluate()
    {
        return ordered_ ? wagnerlength() : fitchlength();
    }

    // These pointers start at character 0 and hold only until newnode enlarges the arrays.
    const uint32_t *sets(int k) const { return set_.data() + size_t(k) * n_; }
    const uint8_t *los(int k) const { return lo_.data() + size_t(k) * n_; }
    const uint8_t *his(int k) const { return hi_.data() + size_t(k) * n_; }
    const uint32_t *terminalsets(int taxon) const { return termset_.data() + size_t(taxon) * n_; }

private:
    // Children sharing a state pass on the shared states; otherwise all their states are passed on
    // at the cost of one step. Sets 3 and 6 (states 0, 1 and 1, 2) give 2 without a step, whereas
    // 1 and 4 give 5 with one. Leaves return at once, since newnode copied their sets.
    void fitch(int k)
    {
        Wnode &p = node[k];
        if (p.left < 0 || p.evaluated)
            return;
        fitch(p.left);
        fitch(p.right);
        const uint32_t *l = sets(p.left), *r = sets(p.right);
        uint32_t *s = set_.data() + size_t(k) * n_;
        int steps = 0;
        for (int ch = 0; ch < n_; ++ch) {
            const uint32_t both = l[ch] & r[ch];
            steps += both == 0;
            s[ch] = both ? both : l[ch] | r[ch];
        }
        p.delta = node[p.left].delta + node[p.right].delta + steps;
        p.evaluated = true;
    }
    void wagner(int k)
    {
        Wnode &p = node[k];
        if (p.left < 0 || p.evaluated)
            return;
        wagner(p.left);
        wagner(p.right);
        const uint8_t *ll = los(p.left), *lh = his(p.left), *rl = los(p.right), *rh = his(p.right);
        uint8_t *lo = lo_.data() + size_t(k) * n_, *hi = hi_.data() + size_t(k) * n_;
        int cost = 0;
        for (int ch = 0; ch < n_; ++ch) {
            // Overlapping intervals pass on their overlap. Otherwise the gap between them is
            // passed on and its width is the cost: [1, 2] and [5, 7] give a = 5, b = 2, hence [2,
            // 5] and 3 steps.
            const uint8_t a = std::max(ll[ch], rl[ch]), b = std::min(lh[ch], rh[ch]);
            if (a <= b) {
                lo[ch] = a;
                hi[ch] = b;
            } else {
                lo[ch] = b;
                hi[ch] = a;
                cost += a - b;
            }
        }
        p.delta = node[p.left].delta + node[p.right].delta + cost;
        p.evaluated = true;
    }
    int fitchlength()
    {
        // The recursion covers the ingroup alone, so the outgroup is joined afterwards: one more
        // step for each character whose outgroup state is not in the root's set. Adding the
        // singletons gives the length on the full matrix.
        fitch(root);
        const uint32_t *s = sets(root), *out = terminalsets(1);
        int length = node[root].delta;
        for (int ch = 0; ch < n_; ++ch)
            length += (out[ch] != 0xFFFFFFFFu) && !(s[ch] & out[ch]);
        return length + c_.Nsingletons;
    }
    int wagnerlength()
    {
        wagner(root);
        const uint8_t *lo = los(root), *hi = his(root), *out = termlo_.data() + n_, *outhi = termhi_.data() + n_;
        int length = node[root].delta;
        for (int ch = 0; ch < n_; ++ch) {
            // This skip is needed because a missing state is stored with lower end 0, which the
            // next test would take for a real state 0 and charge lo[ch] steps.
            if (outhi[ch] == 255 && out[ch] == 0)
                continue; // missing outgroup state
            // The outgroup pays its distance to the root's interval: state 1 against [3, 5] adds
            // 2.
            if (out[ch] < lo[ch])
                length += lo[ch] - out[ch];
            else if (out[ch] > hi[ch])
                length += out[ch] - hi[ch];
        }
        return length + c_.Nsingletons_wagner;
    }

    // Held by reference, so the coding must outlive the tree. The terminal sets were copied in the
    // constructor and do not follow later changes to redarr; search therefore builds a new
    // Worktree each time.
    const Coding &c_;
    bool ordered_;
    int n_;
    std::vector<uint32_t> set_, termset_;
    std::vector<uint8_t> lo_, hi_, termlo_, termhi_;
    std::vector<int> free_;
};

// The topology rooted on the outgroup as a string: children ordered by
// their smallest taxon, so two trees of one topology give one key.
int canonicalmin(const Ptree &t, int k, std::vector<int> &mintaxon)
{
    // Fills mintaxon from the leaves up; canonicalemit needs it complete to order the children.
    const Pnode &p = t.node[k];
    if (p.isleaf())
        return mintaxon[k] = p.taxon;
    return mintaxon[k] = std::min(canonicalmin(t, p.left, mintaxon), canonicalmin(t, p.right, mintaxon));
}
void canonicalemit(const Ptree &t, int k, const std::vector<int> &mintaxon, std::string &out)
{
    // Each leaf is written as one byte between the marks 251 and 252, so taxon numbers have to
    // stay below 251 for a key to be unambiguous. (1,(3,2)) and (1,(2,3)) both become 251 1 251 2
    // 3 252 252.
    const Pnode &p = t.node[k];
    if (p.isleaf()) {
        out += char(p.taxon);
        return;
    }
    const bool leftfirst = mintaxon[p.left] < mintaxon[p.right];
    out += char(251);
    canonicalemit(t, leftfirst ? p.left : p.right, mintaxon, out);
    canonicalemit(t, leftfirst ? p.right : p.left, mintaxon, out);
    out += char(252);
}

int copystored(const Worktree &w, int k, int parent, Ptree &t)
{
    // A node is appended before its children, so parents precede children in the stored order,
    // which measuretree depends on. Nodes are addressed by index because the recursive calls can
    // reallocate the vector.
    const int me = int(t.node.size());
    t.node.emplace_back();
    t.node[me].parent = int16_t(parent);
    const auto &p = w.node[k];
    if (p.left < 0) {
        t.node[me].taxon = uint8_t(p.taxon);
        return me;
    }
    const int l = copystored(w, p.left, me, t);
    const int r = copystored(w, p.right, me, t);
    t.node[me].left = int16_t(l);
    t.node[me].right = int16_t(r);
    return me;
}

// The stored shape of the working tree: a new root over the outgroup leaf
// and the former root.
Ptree storedtree(const Worktree &w, int length)
{
    Ptree t;
    t.length = length;
    t.node.reserve(2 * w.node.size() + 2);
    // Index 0 is the new root, 1 the outgroup leaf and 2 the former root. groupcounts starts at 2
    // on the strength of this layout.
    t.node.resize(2);
    t.node[0].left = 1;
    t.node[1].parent = 0;
    t.node[1].taxon = 1;
    const int former = int(t.node.size());
    t.node.emplace_back();
    t.node[former].parent = 0;
    t.node[0].right = int16_t(former);
    const auto &r = w.node[w.root];
    const int l = copystored(w, r.left, former, t);
    const int rr = copystored(w, r.right, former, t);
    t.node[former].left = int16_t(l);
    t.node[former].right = int16_t(rr);
    return t;
}

// The working tree of a stored tree: the former root carries the outgroup.
int loadworking(Worktree &w, const Ptree &t, int k, std::vector<int> &map)
{
    const Pnode &p = t.node[k];
    // map records the working index for each stored index. Called from the former root, it does
    // not reach stored nodes 0 and 1, whose entries keep the caller's value.
    const int me = w.newnode(k == t.formerroot() ? 1 : p.taxon);
    map[k] = me;
    if (!p.isleaf())
        w.setchildren(me, loadworking(w, t, p.left, map), loadworking(w, t, p.right, map));
    return me;
}

// One search: the engines share the store of kept trees.
class Searcher {
public:
    Searcher(const Coding &coding, const Searchsettings &s, TarrayI &order, RuntimeRandom &rng,
             const Searchhooks &hooks)
        : c_(coding), s_(s), order_(order), rng_(rng), hooks_(hooks), w_(coding, s.ordered)
    {
    }

    Searchresult run()
    {
        switch (s_.algorithm) {
        case Algorithm::exhaustive:
            // The histogram of lengths is set up for the exhaustive search alone, as the other
            // engines do not visit all trees.
            result_.lengthcounts.assign(maxhistogram + 1, 0.0);
            exhaustive(false);
            break;
        case Algorithm::branchbound:
            exhaustive(true);
            break;
        case Algorithm::nni:
        case Algorithm::spr:
        case Algorithm::tbr:
            heuristic();
            break;
        }
        result_.cancelled = stop_;
        // The result is moved out, so a Searcher serves for one run.
        return std::move(result_);
    }

private:
    // Counts an evaluation, reporting every 10000th and asking whether to
    // stop; false once stopped.
    bool counted()
    {
        const int64_t before = result_.numtrees++;
        // The count is tested before it is raised, so the hooks are asked at evaluations 1, 10001,
        // 20001 and so on. A cancellation takes effect at the next of these.
        if (before % 10000 == 0) {
            if (hooks_.evaluated)
                hooks_.evaluated(result_.numtrees);
            if (hooks_.cancelled && hooks_.cancelled())
                stop_ = true;
        }
        return !stop_;
    }
    int evaluate()
    {
        // The length is computed even when the search has just been stopped; callers test stop_
        // themselves.
        counted();
        return w_.evaluate();
    }

    void exhaustive(bool bb)
    {
        bb_ = bb;
        w_.start(2, 3);
        // stack_ lists the nodes where the next taxon can be inserted, 3 for the three-taxon tree
        // and 2 more after each insertion. Five taxa thus give 3 * 5 = 15 trees.
        stack_ = {w_.root, w_.node[w_.root].left, w_.node[w_.root].right};
        tryall(3);
    }

    void tryall(int taxcnt)
    {
        if (stop_)
            return;
        if (taxcnt == c_.M) {
            finishtree(bb_ ? length_ : -1);
            return;
        }
        // The recursion pushes and pops above this mark, so the first top entries are the same
        // again whenever control returns to the loops below.
        const int top = int(stack_.size());
        const int taxon = taxcnt + 1;
        if (!bb_) {
            for (int k = 0; k < top && !stop_; ++k) {
                place(taxon, stack_[k]);
                tryall(taxcnt + 1);
                unplace();
            }
            return;
        }
        // Taxa enter in the order 1 to M here, so after this insertion the tree holds exactly the
        // first taxcnt + 1 taxa, and Nabsent at that index applies. Ordered characters use no such
        // bound.
        const int bound = s_.ordered ? 0 : c_.Nabsent[taxcnt + 1];
        // All positions are measured first and then followed from the shortest up. Short trees
        // found early tighten shortest_, and the first position over the limit ends the loop
        // because the rest are at least as long.
        TarrayD len(top + 1, 0.0), pos(top + 1, 0.0);
        for (int k = 0; k < top; ++k) {
            place(taxon, stack_[k]);
            len[k + 1] = evaluate();
            pos[k + 1] = k;
            unplace();
        }
        sortvec2(top, len, pos);
        for (int i = 1; i <= top && !stop_; ++i) {
            const int L = int(len[i]);
            // Ties go on, so that equally short trees are found too. With L = 20, bound = 3 and
            // shortest_ = 22 the position is dropped, unless bremer is 23 or more.
            if (!(L + bound <= shortest_ || L + bound <= s_.bremer))
                break;
            place(taxon, stack_[int(pos[i])]);
            length_ = L;
            tryall(taxcnt + 1);
            unplace();
        }
    }
    void place(int taxon, int x)
    {
        // The leaf is pushed before its inner node, and unplace reads it back from the second
        // place from the top, so the two calls must nest.
        const int leaf = w_.insert(taxon, x);
        stack_.push_back(leaf);
        stack_.push_back(w_.innerof(leaf));
    }
    void unplace()
    {
        const int leaf = stack_[stack_.size() - 2];
        stack_.resize(stack_.size() - 2);
        w_.remove(leaf);
    }

    void heuristic()
    {
        heurist_ = true;
        // Pass 0 uses the order as handed in, so there are reorderings + 1 passes. Each pass ends
        // by shuffling the caller's array, and the next search with it continues from that order.
        for (int rep = 0; rep <= s_.reorderings && !stop_; ++rep) {
            w_.start(order_[2], order_[3]);
            stack_ = {w_.root, w_.node[w_.root].left, w_.node[w_.root].right};
            evaluate();
            addsequence();
            permutate();
        }
    }
    void addsequence()
    {
        for (int taxcnt = 3; taxcnt < c_.M && !stop_; ++taxcnt) {
            const int taxon = order_[taxcnt + 1];
            int best = -1, bestlength = 0;
            // The trials insert and remove directly in the tree and leave stack_ alone, since
            // place would push onto the vector this loop runs over. Of equally short positions the
            // last one wins.
            for (const int x : stack_) {
                const int leaf = w_.insert(taxon, x);
                const int L = evaluate();
                w_.remove(leaf);
                if (best < 0 || L <= bestlength) {
                    best = x;
                    bestlength = L;
                }
            }
            place(taxon, best);
            length_ = evaluate();
        }
        // A stopped addition may have left taxa out, so its tree is not offered.
        if (stop_)
            return;
        // The tree is offered before swapping starts, so that shortest_ already holds a real
        // length when climb asks longestwanted.
        finishtree(length_);
        Swaphooks swapping;
        swapping.evaluated = [this] { return counted(); };
        swapping.longestwanted = [this] { return longestwanted(); };
        // The swapped tree is handed over by reference and copied only when keep takes it.
        swapping.offer = [this](const Ptree &t) { keep(t.length, [&t] { return t; }); };
        climb(c_, s_.ordered, s_.algorithm, storedtree(w_, length_), swapping);
    }
    void permutate()
    {
        const int M = c_.M;
        // Position 1 is left out of the shuffle; start puts taxon 1 at the root whatever the order
        // holds there.
        for (int i = 2; i <= M; ++i)
            std::swap(order_[i], order_[rng_.integer(M - 1) + 2]);
    }

    void finishtree(int len)
    {
        if (len < 0) { // exhaustive: evaluated here
            len = evaluate();
            if (len <= maxhistogram)
                result_.lengthcounts[len] += 1;
        }
        keep(len, [this, len] { return storedtree(w_, len); });
    }
    // Offers a complete tree of length len to the store; make builds its
    // stored shape when it is taken.
    template <class Make>
    void keep(int len, const Make &make)
    {
        // With bremer 0 the store holds only trees of the shortest length and is emptied, together
        // with its keys, when a shorter one turns up. With bremer set it holds every tree up to
        // that length and is not emptied: at 25, trees of 24 and 25 are stored, while one of 26
        // can at most lower shortest_.
        if (len > shortest_ && len > s_.bremer)
            return;
        if (len < shortest_) {
            if (s_.bremer == 0) {
                result_.forest.clear();
                keys_.clear();
            }
            shortest_ = len;
            result_.shortest = len;
            if (hooks_.shortest)
                hooks_.shortest(len);
        }
        if ((s_.bremer == 0 || len <= s_.bremer) && int(result_.forest.size()) < maxkept) {
            // The stored shape is built only now, after the cheap length tests have let the tree
            // through.
            Ptree tree = make();
            if (alreadykept(tree))
                return;
            result_.forest.push_back(std::move(tree));
            if (hooks_.stored)
                hooks_.stored(int(result_.forest.size()));
        }
    }
    // The longest tree keep would still take or that would lower the shortest length.
    int longestwanted() const
    {
        // Once the store is full, a tree matters only if it lowers the shortest length.
        if (int(result_.forest.size()) >= maxkept)
            return shortest_ - 1;
        return std::max(shortest_, s_.bremer);
    }
    // Only heuristic searches can meet a tree twice.
    bool alreadykept(const Ptree &tree)
    {
        // Exhaustive and branch-and-bound searches reach each topology by one sequence of
        // insertions, so they need no keys.
        if (!heurist_)
            return false;
        mintaxon_.assign(tree.node.size(), 0);
        canonicalmin(tree, 0, mintaxon_);
        std::string key;
        canonicalemit(tree, 0, mintaxon_, key);
        // The insertion is the test and also registers the key, so this must be asked only for a
        // tree that is stored when the answer is false.
        return !keys_.insert(std::move(key)).second;
    }

    const Coding &c_;
    const Searchsettings &s_;
    TarrayI &order_;
    RuntimeRandom &rng_;
    const Searchhooks &hooks_;
    Worktree w_;
    Searchresult result_;
    std::vector<int> stack_, mintaxon_;
    std::unordered_set<std::string> keys_;
    int shortest_ = nostate, length_ = 0;
    bool bb_ = false, heurist_ = false, stop_ = false;
};

} // namespace

QString searchrefusal(Algorithm algorithm, int M)
{
    // An empty string means that the search may run; the heuristic algorithms have no limit on
    // taxa here.
    if (algorithm == Algorithm::exhaustive && M > maxexhaustive)
        return QStringLiteral("Can not do exhaustive search for more than 12< taxa");
    if (algorithm == Algorithm::branchbound && M > maxbranchbound)
        return QStringLiteral("Can not do branch&bound search for more than 17 taxa");
    return {};
}

Searchresult search(const Coding &coding, const Searchsettings &settings, TarrayI &order, RuntimeRandom &rng,
                    const Searchhooks &hooks)
{
    // A refused search returns a default result without saying why; searchrefusal gives the
    // message.
    if (!searchrefusal(settings.algorithm, coding.M).isEmpty())
        return {};
    return Searcher(coding, settings, order, rng, hooks).run();
}

// ---- Groups, bootstrap and consensus ----

namespace {

Taxaset fillsets(const Ptree &t, int k, std::vector<Taxaset> &sets)
{
    const Pnode &p = t.node[k];
    if (p.isleaf())
        sets[k].add(p.taxon);
    else {
        // An inner node's set is the union of its children's, so each set is complete before its
        // parent uses it.
        sets[k] = fillsets(t, p.left, sets);
        sets[k] |= fillsets(t, p.right, sets);
    }
    return sets[k];
}

} // namespace

std::vector<Taxaset> taxasets(const Ptree &tree)
{
    std::vector<Taxaset> sets(tree.node.size());
    if (!tree.node.empty())
        fillsets(tree, 0, sets);
    return sets;
}

Bootcounts groupcounts(const std::vector<Ptree> &forest)
{
    Bootcounts counts;
    for (const Ptree &t : forest) {
        const std::vector<Taxaset> sets = taxasets(t);
        // Nodes 0 and 1, the root and the outgroup, are skipped. Node 2 is the whole ingroup, so
        // that group is counted once for every tree.
        for (size_t k = 2; k < t.node.size(); ++k)
            if (!t.node[k].isleaf())
                counts[sets[k]] += 1;
    }
    return counts;
}

Bootcounts bootstrap(Coding &coding, const Searchsettings &settings, TarrayI &order, RuntimeRandom &rng,
                     const Searchhooks &hooks)
{
    Bootcounts boot;
    // The resampled characters are written into the caller's coding, since search reads it from
    // there. Both ways of stopping early break out of the loop, so the restoring lines at the end
    // still run; a return inside the loop would leave the coding resampled.
    const TarrayII saved = coding.redarr;
    const std::vector<uint32_t> savedstates = coding.allstates;
    const TarrayI savedabsent = coding.Nabsent;
    const int N = coding.Nred;
    for (int rep = 1; rep <= settings.bootreps; ++rep) {
        if (hooks.replicate)
            hooks.replicate(rep);
        if (hooks.cancelled && hooks.cancelled())
            break;
        for (int ch = 1; ch <= N; ++ch) {
            // Columns are drawn with replacement, and from the saved matrix because redarr is
            // being overwritten. The singletons stay out of the draw; they add the same amount to
            // each tree and do not change the ranking.
            const int r = rng.integer(N) + 1;
            for (int j = 1; j <= coding.M; ++j)
                coding.redarr[j][ch] = saved[j][r];
        }
        // Nabsent of the original matrix could exceed the true bound for the drawn characters and
        // cut off the shortest trees.
        if (settings.algorithm == Algorithm::branchbound)
            setbound(coding);
        const Searchresult res = search(coding, settings, order, rng, hooks);
        if (res.cancelled)
            break;
        // A replicate supports a group found in more than half of its trees: 4 trees need 3, 5
        // trees need 3 and a single tree needs 1.
        const int half = int(res.forest.size()) / 2;
        for (const auto &[group, count] : groupcounts(res.forest))
            if (count > half)
                boot[group] += 1;
    }
    coding.redarr = saved;
    coding.allstates = savedstates;
    coding.Nabsent = savedabsent;
    return boot;
}

int bootval(const Bootcounts &counts, const Taxaset &group, int bootreps)
{
    const auto found = counts.find(group);
    if (found == counts.end() || bootreps <= 0)
        return 0;
    // Rounds to the nearest whole percent: 2 of 3 gives 66.67 + 0.5, cut to 67.
    return int(found->second * 100.0 / bootreps + 0.5);
}

namespace {

void leaforder(const Ptree &t, int k, std::vector<int> &rank, int &next)
{
    const Pnode &p = t.node[k];
    if (p.isleaf()) {
        // After the walk next equals the number of leaves, which consensus uses as the number of
        // taxa.
        rank[p.taxon] = next++;
        return;
    }
    leaforder(t, p.left, rank, next);
    leaforder(t, p.right, rank, next);
}

} // namespace

std::vector<Cnode> consensus(const std::vector<Ptree> &forest, bool majority)
{
    if (forest.empty())
        return {};
    const Ptree &first = forest.front();
    std::vector<int> rank(256, 0);
    int next = 0;
    leaforder(first, 0, rank, next);
    const int trees = int(forest.size());
    // The result is laid out as the root, the outgroup, the accepted groups from large to small
    // and then the leaves 2 to M. The parent search depends on that order.
    std::vector<Cnode> c(2);
    c[1].parent = 0;
    c[1].taxon = 1;
    c[1].taxa.add(1);
    // Two groups that each occur in more than half of the trees share at least one tree, so they
    // are nested or disjoint and fit together in one tree. The comparison is strict: of 4 trees a
    // group needs 3.
    for (const auto &[group, count] : groupcounts(forest))
        if (majority ? count > trees / 2 : count == trees) {
            c.emplace_back();
            c.back().taxa = group;
        }
    const auto leftmost = [&rank](const Taxaset &s) {
        int best = 1 << 30;
        for (int t = 1; t < 256; ++t)
            if (s.has(t))
                best = std::min(best, rank[t]);
        return best;
    };
    // Larger groups first, so that every group's parent comes before it.
    std::sort(c.begin() + 2, c.end(), [&](const Cnode &a, const Cnode &b) {
        const int na = a.taxa.count(), nb = b.taxa.count();
        return na != nb ? na > nb : leftmost(a.taxa) < leftmost(b.taxa);
    });
    const int groups = int(c.size());
    for (int t = 2; t <= next; ++t) { // the leaves; taxa are 1..M
        c.emplace_back();
        c.back().taxon = t;
        c.back().taxa.add(t);
    }
    for (size_t k = 1; k < c.size(); ++k) {
        c[0].taxa |= c[k].taxa;
        if (k < 2)
            continue;
        // A group without a larger one around it hangs on the root. With groups {2,3,4,5} and
        // {2,3}, leaf 3 first matches the larger, then the smaller, and keeps the smaller.
        int parent = 0;
        for (int g = 2; g < groups; ++g)
            if (g != int(k) && c[k].taxa.within(c[g].taxa) && !(c[k].taxa == c[g].taxa))
                parent = g; // the last, so the smallest, group holding it
        c[k].parent = parent;
    }
    for (size_t k = 1; k < c.size(); ++k)
        c[c[k].parent].children.push_back(int(k));
    // Children follow the leaf order of the first tree, so the consensus is laid out like it.
    for (Cnode &node : c)
        std::sort(node.children.begin(), node.children.end(),
                  [&](int a, int b) { return leftmost(c[a].taxa) < leftmost(c[b].taxa); });
    return c;
}

// ---- Measures of a kept tree ----

namespace {

// The set must not be empty, as the count of trailing zeros would then be 32, which is no state.
// Terminal sets have at least one bit, and fitch keeps it so.
int loweststate(uint32_t set) { return std::countr_zero(set); }

} // namespace

Treemeasures measuretree(const Coding &coding, const Ptree &tree, bool ordered)
{
    const int N = coding.Nred, nodes = int(tree.node.size());
    Worktree w(coding, ordered);
    std::vector<int> map(nodes, -1);
    // evaluate starts at w.root, so it has to be set first; the evaluation then fills the sets and
    // intervals read below.
    w.root = loadworking(w, tree, tree.formerroot(), map);
    Treemeasures m;
    m.length = w.evaluate();
    m.branchlength.assign(nodes, 0);
    m.state.assign(nodes, std::vector<int>(N + 1, 0));
    m.missing.assign(nodes, std::vector<bool>(N + 1, false));
    for (int k = 1; k < nodes; ++k)
        if (tree.node[k].isleaf())
            for (int ch = 1; ch <= N; ++ch)
                m.missing[k][ch] = coding.redarr[tree.node[k].taxon][ch] == nostate;
    // Top-down assignment: a node takes its parent's state when that is one
    // of its most parsimonious states, else the nearest (ordered) or lowest
    // (unordered) of them. The root takes the outgroup's state, or the
    // ingroup root's when the outgroup's is missing.
    const auto setof = [&](int k, int ch) {
        // Leaves are read from the coding by taxon, which also serves the outgroup leaf, for which
        // map holds -1.
        if (tree.node[k].isleaf())
            return w.terminalsets(tree.node[k].taxon)[ch - 1];
        return w.sets(map[k])[ch - 1];
    };
    const auto interval = [&](int k, int ch) {
        if (tree.node[k].isleaf()) {
            const int v = coding.redarr[tree.node[k].taxon][ch];
            return v == nostate ? std::pair(0, 255) : std::pair(v, v);
        }
        return std::pair<int, int>(w.los(map[k])[ch - 1], w.his(map[k])[ch - 1]);
    };
    const int former = tree.formerroot();
    for (int ch = 1; ch <= N; ++ch) {
        const int o = coding.redarr[1][ch];
        if (o != nostate)
            m.state[0][ch] = o;
        else
            m.state[0][ch] = ordered ? interval(former, ch).first : loweststate(setof(former, ch));
        for (int k = 1; k < nodes; ++k) { // parents come before children in the stored order
            const int v = m.state[tree.node[k].parent][ch];
            if (ordered) {
                const auto [lo, hi] = interval(k, ch);
                // The nearest value of the interval: a parent state 1 against [3, 5] gives 3, and
                // 4 stays 4.
                m.state[k][ch] = std::clamp(v, lo, hi);
            } else {
                const uint32_t s = setof(k, ch);
                m.state[k][ch] = (s >> v) & 1 ? v : loweststate(s);
            }
        }
    }
    const TarrayI &single = ordered ? coding.Nsingletons_pertaxon_wagner : coding.Nsingletons_pertaxon;
    // The root takes the outgroup's state, so changes between outgroup and ingroup fall on the
    // former root's branch. The outgroup's singletons are put there too, and the loop below passes
    // over the leaf directly under the root.
    m.branchlength[former] += single[1];
    for (int k = 1; k < nodes; ++k) {
        const int q = tree.node[k].parent;
        for (int ch = 1; ch <= N; ++ch)
            if (m.state[q][ch] != m.state[k][ch] && !m.missing[k][ch])
                m.branchlength[k] += ordered ? std::abs(m.state[q][ch] - m.state[k][ch]) : 1;
        if (tree.node[k].isleaf() && q != 0)
            m.branchlength[k] += single[tree.node[k].taxon];
    }
    m.kstates.assign(N + 1, 0);
    m.changes.assign(N + 1, 0);
    m.gvalue.assign(N + 1, 0);
    int Smin = 0, S = 0, G = 0;
    for (int ch = 1; ch <= N; ++ch) {
        uint32_t St = 0;
        for (int k = 0; k < nodes; ++k) {
            St |= 1u << m.state[k][ch];
            m.changes[ch] += k > 0 && m.state[k][ch] != m.state[tree.node[k].parent][ch];
        }
        int most = 0;
        for (int v = 0; v < 32; ++v)
            if ((St >> v) & 1) {
                int count = 0;
                for (int j = 1; j <= coding.M; ++j)
                    count += coding.redarr[j][ch] == v;
                // The commonest state among the taxa; the taxa without it give gvalue, the most
                // steps the character can need. Six taxa with 0, 0, 0, 0, 1, 1 give 6 - 4 = 2,
                // against a minimum of 1.
                most = std::max(most, count);
            }
        m.kstates[ch] = std::popcount(St);
        m.gvalue[ch] = coding.M - most;
        Smin += m.kstates[ch] - 1;
        S += m.changes[ch];
        G += m.gvalue[ch];
    }
    // Each singleton has one change and needs one, so it adds 1 above and below: Smin = 8, S = 14
    // and 2 singletons give 10 / 16 = 0.625. In the retention index they would cancel: with G = 20
    // it is 6 / 12 = 0.5. Where a condition fails, the field keeps its initial value.
    if (S > 0)
        m.ensembleCI = double(Smin + coding.Nsingletons) / double(S + coding.Nsingletons);
    if (!ordered && G != Smin)
        m.ensembleRI = double(G - S) / double(G - Smin);
    return m;
}

void characterindices(const Coding &coding, const Treemeasures &m, bool ordered, int i, double &ci, double &ri)
{
    // i is the character's number in the full matrix. Characters left out of the search have no
    // entry in m and get 1 for both indices.
    const int ch = coding.fulltored[i];
    if (ch < 0) {
        ci = ri = 1;
        return;
    }
    const int k = m.kstates[ch], s = m.changes[ch], g = m.gvalue[ch];
    ci = s == 0 ? NaN : double(k - 1) / s;
    // C is the room between the most and the fewest steps. With k = 2, s = 2 and g = 4, ci is 1 /
    // 2, C is 3 and ri is 2 / 3. Without room ri is 1 when the steps equal g, else NaN.
    const int C = g - k + 1;
    if (ordered || (C == 0 && g != s))
        ri = NaN;
    else
        ri = C == 0 ? 1 : double(g - s) / C;
}

// ---- The Nexus file ----

namespace {

void appendnumbers(const Ptree &t, int k, std::string &out)
{
    const Pnode &p = t.node[k];
    if (p.isleaf()) {
        out += std::to_string(p.taxon);
        return;
    }
    // Writes nested pairs of taxon numbers, such as (1,((2,3),4)), without the closing semicolon,
    // which nexusfile adds.
    out += '(';
    appendnumbers(t, p.left, out);
    out += ',';
    appendnumbers(t, p.right, out);
    out += ')';
}

} // namespace

std::string newicknumbers(const Ptree &tree)
{
    std::string out;
    if (!tree.node.empty())
        appendnumbers(tree, 0, out);
    return out;
}

QString nexusfile(const TarrayDD &cells, int M, int Norg, const QStringList &rownames, bool searched,
                  const std::vector<Ptree> &forest)
{
    static const char symbols[] = "0123456789ABCDEFGHIJKLMNOPQRSTUV";
    bool above9 = false;
    // The empty fourth line holds the place of the format line, which depends on whether a state
    // above 9 occurs and so waits until all rows are written.
    QStringList lines{QStringLiteral("#NEXUS"), QStringLiteral("begin data;"),
                      QStringLiteral("  dimensions ntax=%1 nchar=%2;").arg(M).arg(Norg), QString(),
                      QStringLiteral("  matrix")};
    for (int j = 1; j <= M; ++j) {
        std::string row = exchange::nexusName(rownames.value(j - 1)) + '\t';
        for (int i = 1; i <= Norg; ++i) {
            const double v = cells[j][i];
            // The full matrix is written, including characters the search leaves out. Missing
            // cells become -1 and print as a question mark, like states over 31; state 10 prints
            // as A.
            const int state = ismissing(v) ? -1 : int(std::trunc(v));
            above9 = above9 || state > 9;
            row += state < 0 || state > 31 ? '?' : symbols[state];
        }
        lines << QString::fromStdString(row);
    }
    lines[3] = above9 ? QStringLiteral("  format symbols=\"0123456789ABCDEFGHIJKLMNOPQRSTUV\" missing=?;")
                      : QStringLiteral("  format missing=?;");
    lines << QStringLiteral(";");
    if (!searched) {
        lines << QStringLiteral("end;");
        return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
    }
    // The translate table ties the taxon numbers used in the trees to the row names; each entry
    // but the last ends in a comma.
    lines << QStringLiteral("endblock;") << QStringLiteral("begin trees;") << QStringLiteral("  translate");
    for (int j = 1; j <= M; ++j)
        lines << QStringLiteral("    %1 %2%3")
                     .arg(j)
                     .arg(QString::fromStdString(exchange::nexusName(rownames.value(j - 1))))
                     .arg(j < M ? QStringLiteral(",") : QString());
    lines << QStringLiteral("    ;");
    // The [&U] tag declares the tree unrooted, so the root written beside the outgroup carries no
    // meaning for a reader of the file.
    for (size_t k = 0; k < forest.size(); ++k)
        lines << QStringLiteral("tree VURN_%1 = [&U] %2;").arg(k + 1).arg(QString::fromStdString(newicknumbers(forest[k])));
    lines << QString() << QStringLiteral("end;");
    return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

} // namespace parsimony
