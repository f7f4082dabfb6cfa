// The graph of maximal cliques: superpositions lifted from taxa to cliques,
// contradictions, and the removal of cycles.
#include "strat/unitarygraph.h"
#include "strat/unitaryrun.h"

#include <algorithm>
#include <cstdint>

namespace unitarycliquegraph {

// Weight sums stop below the codes of hard and simple superpositions.
constexpr int64_t weightCap = 2147483645;
constexpr int simpleSuperposition = 2147483646;

// The evidence for clique i below clique j (f, d pairs, hardUp) and for j
// below i (e, c pairs, hardDown); a hard flag turns its weight into the hard
// code.
struct PairWeights {
    int f = 0, e = 0, d = 0, c = 0;
    bool hardUp = false, hardDown = false;
    bool hard() const { return hardUp || hardDown; }
};

// Sums one direction's count of sections, plus one, up to the cap.
void addweight(int64_t &sum, int count)
{
    sum = std::min(weightCap, sum + count + 1);
}

// The weights of the ordered pairs (i, j) and (j, i) in one pass over the
// taxon pairs: for (i, j) a taxon pair counts first for i below j, for
// (j, i) first for j below i.
std::pair<PairWeights, PairWeights> weigh(const TarrayII &BGD, const levelT &i, const levelT &j)
{
    PairWeights ij, ji;
    int64_t fij = 0, eij = 0, fji = 0, eji = 0;
    for (int a : i.taxlist)
        for (int b : j.taxlist) {
            const int up = BGD[a][b], down = BGD[b][a]; // a below b, b below a
            if (up > 0) {
                ++ij.d;
                if (up == hardSuperposition)
                    ij.hardUp = true;
                else
                    addweight(fij, up);
            } else if (down > 0) {
                ++ij.c;
                if (down == hardSuperposition)
                    ij.hardDown = true;
                else
                    addweight(eij, down);
            }
            if (down > 0) {
                ++ji.d;
                if (down == hardSuperposition)
                    ji.hardUp = true;
                else
                    addweight(fji, down);
            } else if (up > 0) {
                ++ji.c;
                if (up == hardSuperposition)
                    ji.hardDown = true;
                else
                    addweight(eji, up);
            }
        }
    const auto settle = [](PairWeights &w, int64_t f, int64_t e) {
        w.f = w.hardUp ? hardSuperposition : static_cast<int>(f);
        w.e = w.hardDown ? hardSuperposition : static_cast<int>(e);
    };
    settle(ij, fij, eij);
    settle(ji, fji, eji);
    return {ij, ji};
}

int relation(const PairWeights &w)
{
    if (w.f == w.e)
        return 0;
    if (w.f == hardSuperposition)
        return hardSuperposition;
    if (w.e == hardSuperposition)
        return -hardSuperposition;
    if (w.f >= 1 && w.e == 0)
        return simpleSuperposition;
    if (w.f == 0 && w.e >= 1)
        return -simpleSuperposition;
    return w.e >= w.f ? -w.e : w.f;
}

// -1 for an arc resting on a hard superposition, else how nearly balanced
// its two directions are (0 uncontradicted, 1 balanced).
double arcweight(const PairWeights &w)
{
    if (w.hard())
        return -1.0;
    return double(std::min(w.f, w.e)) / double(std::max(w.f, w.e));
}

contraT contradiction(const TarrayII &BGD, const levelT &ci, const levelT &cj, int i, int j, const PairWeights &w)
{
    contraT c;
    c.levelabel1 = ci.levelabel;
    c.levelabel2 = cj.levelabel;
    c.ibelowj = w.d;
    c.jbelowi = w.c;
    c.cliq1 = i;
    c.cliq2 = j;
    for (int a : ci.taxlist)
        for (int b : cj.taxlist)
            if (BGD[a][b] > 0)
                c.arcs.push_back({a, b, BGD[a][b]});
            else if (BGD[b][a] > 0)
                c.arcs.push_back({a, b, -BGD[b][a]});
    return c;
}

// The arcs of the graph as bit rows, upward and downward, so that a closure
// costs a union of rows per vertex reached.
struct ArcRows {
    std::vector<setofbyte16> up, down;

    ArcRows(const TarrayII &adj, int M) : up(M + 1), down(M + 1)
    {
        for (int u = 1; u <= M; ++u)
            for (int v = 1; v <= M; ++v)
                if (arcbelow(adj, u, v)) {
                    includeset16(up[u], v);
                    includeset16(down[v], u);
                }
    }
    void removeboth(int x, int y)
    {
        for (auto [a, b] : {std::pair{x, y}, std::pair{y, x}}) {
            setofbyte16 one;
            includeset16(one, b);
            differenceset16(up[a], up[a], one);
            clearset16(one);
            includeset16(one, a);
            differenceset16(down[b], down[b], one);
        }
    }
    static setofbyte16 reach(int v, const std::vector<setofbyte16> &rows)
    {
        setofbyte16 reached, frontier;
        includeset16(reached, v);
        includeset16(frontier, v);
        while (!emptyset16(frontier)) {
            setofbyte16 next;
            eachelement(frontier, [&](int x) { unionset16(next, next, rows[x]); });
            differenceset16(frontier, next, reached);
            unionset16(reached, reached, frontier);
        }
        return reached;
    }
};

} // namespace unitarycliquegraph

using namespace unitarycliquegraph;

int UnitaryRun::makematrix_h()
{
    const int M = static_cast<int>(BGE.size());
    BGF = TarrayII(M + 1, M + 1, 0);
    contralist.clear();
    for (levelT &clique : BGE) {
        clique.taxlist.clear();
        for (int t = 1; t <= N; ++t)
            if (inset16(t, clique.taxa))
                clique.taxlist.push_back(t);
    }
    arcweights_ = Matrix<double>(M + 1, M + 1, 0.0);
    int counted = 0;
    const auto enter = [&](const PairWeights &w, int i, int j) {
        if (w.f > 0 && w.e > 0) {
            ++counted;
            if (j < i)
                contralist.push_back(contradiction(BGD, BGE[i - 1], BGE[j - 1], i, j, w));
        }
        BGF[i][j] = relation(w);
        arcweights_[i][j] = arcweight(w);
    };
    // Both ordered pairs of two cliques at once; the records of
    // contradictions come in the order of i, then j < i.
    for (int i = 1; i <= M; ++i)
        for (int j = 1; j <= i; ++j) {
            const auto [ij, ji] = weigh(BGD, BGE[i - 1], BGE[j - 1]);
            enter(ij, i, j);
            if (j != i)
                enter(ji, j, i);
        }
    return counted / 2;
}

// Pass after pass, each clique on a cycle has the most nearly balanced arc
// of its strongly connected part removed (both directions), until a pass
// finds no cycle. Returns -1 when a quit stops it.
int UnitaryRun::connexe()
{
    const int M = static_cast<int>(BGE.size());
    MMM = M;
    BGG = BGF;
    const Matrix<double> &weight = arcweights_;
    ArcRows rows(BGG, M);
    setofbyte16 cycles;
    for (int pass = 1;; ++pass) {
        showStatus(QStringLiteral("Removing cycles pass ") + QString::number(pass));
        if (!pump())
            return -1;
        int removed = 0;
        for (int v = 1; v <= M; ++v) {
            setofbyte16 common;
            intersectset16(common, ArcRows::reach(v, rows.down), ArcRows::reach(v, rows.up));
            if (countset16(common) < 2)
                continue;
            unionset16(cycles, cycles, common);
            ++removed;
            double best = -2.0;
            int bx = 0, by = 0;
            eachelement(common, [&](int x) {
                eachelement(common, [&](int y) {
                    if (BGG[x][y] != 0 && weight[x][y] > best) {
                        best = weight[x][y];
                        bx = x;
                        by = y;
                    }
                });
            });
            BGG[bx][by] = BGG[by][bx] = 0;
            rows.removeboth(bx, by);
        }
        if (removed == 0)
            break;
    }
    for (levelT &clique : BGE)
        clique.taxlist.clear();
    return countset16(cycles);
}
