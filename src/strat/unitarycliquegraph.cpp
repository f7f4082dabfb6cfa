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

// One direction's evidence summed over the taxon pairs behind it: the
// pairs found that way (d), the other way only (c), their weights (each pair
// its count of sections plus one) and their hard superpositions.
struct Evidence {
    int d = 0, c = 0, hardUp = 0, hardDown = 0;
    int64_t f = 0, e = 0;

    // A taxon pair with up sections of the first below the second and down
    // of the second below the first.
    void add(int up, int down)
    {
        if (up > 0) {
            ++d;
            if (up == hardSuperposition)
                ++hardUp;
            else
                f += int64_t(up) + 1;
        } else if (down > 0) {
            ++c;
            if (down == hardSuperposition)
                ++hardDown;
            else
                e += int64_t(down) + 1;
        }
    }
    void add(const Evidence &o)
    {
        d += o.d;
        c += o.c;
        hardUp += o.hardUp;
        hardDown += o.hardDown;
        f += o.f;
        e += o.e;
    }
    // The weights stop at the cap; a hard flag turns one into the hard code.
    PairWeights weights() const
    {
        PairWeights w{0, 0, d, c, hardUp > 0, hardDown > 0};
        w.f = w.hardUp ? hardSuperposition : static_cast<int>(std::min(weightCap, f));
        w.e = w.hardDown ? hardSuperposition : static_cast<int>(std::min(weightCap, e));
        return w;
    }
};

// Clique i's evidence against each taxon b, summed over its taxa a once, so
// that weighing i against every other clique costs a sum over that clique's
// taxa: below[b] for i below b's clique, above[b] for the reverse.
struct CliqueEvidence {
    std::vector<Evidence> below, above;

    CliqueEvidence(const TarrayII &BGD, const levelT &i, int N) : below(size_t(N) + 1), above(size_t(N) + 1)
    {
        for (int a : i.taxlist)
            for (int b = 1; b <= N; ++b) {
                const int up = BGD[a][b], down = BGD[b][a]; // a below b, b below a
                below[size_t(b)].add(up, down);
                above[size_t(b)].add(down, up);
            }
    }
    // The weights of (i, j) and (j, i).
    std::pair<PairWeights, PairWeights> weigh(const levelT &j) const
    {
        Evidence ij, ji;
        for (int b : j.taxlist) {
            ij.add(below[size_t(b)]);
            ji.add(above[size_t(b)]);
        }
        return {ij.weights(), ji.weights()};
    }
};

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

contraT contradiction(const levelT &ci, const levelT &cj, int i, int j, const PairWeights &w)
{
    contraT c;
    c.levelabel1 = ci.levelabel;
    c.levelabel2 = cj.levelabel;
    c.ibelowj = w.d;
    c.jbelowi = w.c;
    c.cliq1 = i;
    c.cliq2 = j;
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

std::vector<contraarcT> contradictionarcs(const TarrayII &BGD, const levelT &ci, const levelT &cj, int N)
{
    std::vector<contraarcT> arcs;
    eachelement(ci.taxa, [&](int a) {
        eachelement(cj.taxa, [&](int b) {
            if (a < 1 || b < 1 || a > N || b > N)
                return;
            if (BGD[a][b] > 0)
                arcs.push_back({a, b, BGD[a][b]});
            else if (BGD[b][a] > 0)
                arcs.push_back({a, b, -BGD[b][a]});
        });
    });
    return arcs;
}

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
                contralist.push_back(contradiction(BGE[i - 1], BGE[j - 1], i, j, w));
        }
        BGF[i][j] = relation(w);
        arcweights_[i][j] = arcweight(w);
    };
    // Both ordered pairs of two cliques at once; the records of
    // contradictions come in the order of i, then j < i.
    for (int i = 1; i <= M; ++i) {
        if (i % 64 == 0 && !pump())
            return counted / 2;
        const CliqueEvidence evidence(BGD, BGE[i - 1], N);
        for (int j = 1; j <= i; ++j) {
            const auto [ij, ji] = evidence.weigh(BGE[j - 1]);
            enter(ij, i, j);
            if (j != i)
                enter(ji, j, i);
        }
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
