/*
 * Turns the matrices and level lists of a run into plain lists of lines, labels and table rows,
 * and passes such lists on to a graph. The circle graphs put their vertices on the unit circle,
 * use strong components to find the arcs that lie on cycles, and show the direction of an arc by
 * giving its two halves different dash styles. The table functions compare taxa by the ranges they
 * span in a section, or sections by the taxa they hold. Taxa, cliques and associations count from
 * 1, the Qt and standard lists holding their texts and records from 0.
 */
#include "strat/unitaryviews.h"

#include "graph/graphlines.h"
#include "graph/graphtexts.h"
#include "graph/graphviewport.h"
#include "platform/numberformat.h"
#include "strat/unitarygraph.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <numbers>

namespace unitaryviews {

constexpr TAlphaColor uvBlack = 0xFF000000u, uvBlue = 0xFF0000FFu, uvRed = 0xFFFF0000u, uvGreen = 0xFF008000u,
                      uvPurple = 0xFF800080u;

// A straight line between two vertices of the circle.
void uvchord(UaDrawing &d, int from, int to, int n, TAlphaColor colour)
{
    UaLine l;
    uacirclepoint(from, n, l.x1, l.y1);
    uacirclepoint(to, n, l.x2, l.y2);
    l.colour = colour;
    d.lines.push_back(l);
}

// An arc between two vertices drawn as two halves of their own dash styles,
// the first half at from.
void uvarc(UaDrawing &d, int from, int to, int n, TAlphaColor colour, TStrokeDash fromhalf, TStrokeDash tohalf)
{
    double x1, y1, x2, y2;
    uacirclepoint(from, n, x1, y1);
    uacirclepoint(to, n, x2, y2);
    // Both halves are straight and meet at the midpoint. With n = 4, vertices 1 at (1, 0) and 2 at
    // (0, 1) meet at (0.5, 0.5). Swapping from and to swaps the dash styles, and so the direction
    // shown.
    const double mx = (x1 + x2) / 2, my = (y1 + y2) / 2;
    d.lines.push_back({x1, y1, mx, my, colour, fromhalf});
    d.lines.push_back({mx, my, x2, y2, colour, tohalf});
}

// A superposition of taxa, from the lower taxon (dotted) to the upper (dashed).
void uvtaxonarc(UaDrawing &d, int lower, int upper, int n, TAlphaColor colour)
{
    uvarc(d, lower, upper, n, colour, TStrokeDash::Dot, TStrokeDash::Dash);
}

// 0 shows every pair, another number the pairs with that vertex at either end: 3 keeps (3, 7) and
// (1, 3) but drops (1, 7).
bool uvshown(int show, int i, int j) { return show == 0 || show == i || show == j; }

void uvcirclelabels(UaDrawing &d, int n, const QStringList &labels)
{
    for (int i = 1; i <= n; ++i)
        d.texts.push_back(uacirclelabel(i, n, labels.value(i - 1)));
}

QStringList uvnumbers(int n)
{
    QStringList l;
    for (int i = 1; i <= n; ++i)
        l << numfmt::floattostr(i);
    return l;
}

// The strong components of the graph on 1..n whose arcs arc(u, v) gives:
// two vertices lie on a common cycle when their numbers here are equal
// (what the intersection of the closures up and down from each says, in
// one pass over the matrix).
template <class Arc> std::vector<int> uvcomponents(int n, Arc arc)
{
    // Tarjan's algorithm with its own stacks in place of recursion, so a long chain of arcs cannot
    // exhaust the call stack. An index of 0 means not yet visited; next[v] is the vertex at which
    // the scan of v goes on when it is back on top of path.
    std::vector<int> index(size_t(n) + 1, 0), low(index), comp(index), next(size_t(n) + 1, 1);
    std::vector<bool> onstack(size_t(n) + 1, false);
    // stack keeps the vertices that have no component yet, path only the chain from the start
    // vertex to the current one. A vertex can leave path long before it leaves stack.
    std::vector<int> stack, path;
    int counter = 0, comps = 0;
    const auto enter = [&](int v) {
        index[size_t(v)] = low[size_t(v)] = ++counter;
        stack.push_back(v);
        onstack[size_t(v)] = true;
        path.push_back(v);
    };
    for (int s = 1; s <= n; ++s) {
        if (index[size_t(s)] != 0)
            continue;
        enter(s);
        while (!path.empty()) {
            const int v = path.back();
            if (next[size_t(v)] <= n) {
                const int w = next[size_t(v)]++;
                if (w == v || !arc(v, w))
                    continue;
                // Entering w interrupts the scan of v, which resumes later. A visited w that is
                // off the stack belongs to a finished component and must not lower low[v], or
                // separate components would run together.
                if (index[size_t(w)] == 0)
                    enter(w);
                else if (onstack[size_t(w)])
                    low[size_t(v)] = std::min(low[size_t(v)], index[size_t(w)]);
                continue;
            }
            // All arcs of v are done. Its low value goes to the vertex it was entered from, which
            // is the new end of path once v is popped.
            path.pop_back();
            if (!path.empty())
                low[size_t(path.back())] = std::min(low[size_t(path.back())], low[size_t(v)]);
            // Only the first vertex visited of a component still has low equal to its index. The
            // others wait on the stack until that one is reached.
            if (low[size_t(v)] != index[size_t(v)])
                continue;
            // Pops down to v. With the arcs 1-2, 2-3, 3-1 and 3-4, vertex 4 finishes first as
            // component 1; then 3, 2 and 1 come off together as component 2.
            ++comps;
            int w;
            do {
                w = stack.back();
                stack.pop_back();
                onstack[size_t(w)] = false;
                comp[size_t(w)] = comps;
            } while (w != v);
        }
    }
    return comp;
}

// The section here is the running number of a block of BGB, counted in uvspans, not the section
// number of the levels.
struct UvSpan {
    int section = 0, highest = 0, lowest = 0; // horizon positions: highest the smaller
};

// Per taxon, its highest and lowest horizon in every block of BGB holding it.
std::vector<std::vector<UvSpan>> uvspans(const std::vector<levelT> &BGB, int N)
{
    std::vector<std::vector<UvSpan>> spans(size_t(N) + 1);
    int block = 0;
    for (size_t p = 0; p < BGB.size(); ++p) {
        // A change of section starts a new block, so the block numbers rise along the list. That
        // gives the ordered lists which cooccurrences merges.
        if (p == 0 || BGB[p].section != BGB[p - 1].section)
            ++block;
        const int at = static_cast<int>(p);
        eachelement(BGB[p].taxa, [&](int t) {
            // Taxa outside 1..N have no entry in spans.
            if (t < 1 || t > N)
                return;
            std::vector<UvSpan> &s = spans[size_t(t)];
            // Positions rise through the list, so the first one found is the highest and the
            // latest the lowest: a taxon at 4, 5 and 7 of a block gets the span 4..7.
            if (s.empty() || s.back().section != block)
                s.push_back({block, at, at});
            else
                s.back().lowest = at;
        });
    }
    return spans;
}

// The missing value code is tested apart because it may be a positive number; zero and negative
// values count as absent.
bool uvpresent(double v) { return v > 0 && v != missingcode; }

} // namespace unitaryviews

using namespace unitaryviews;

void uaaddlines(grcontextP grc, const std::vector<UaLine> &lines, int layer)
{
    for (const UaLine &l : lines)
        addline(grc, l.x1, l.y1, l.x2, l.y2, layer, l.colour, l.dash, -1);
}

void uaaddtexts(grcontextP grc, const std::vector<UaText> &texts, int layer, TAlphaColor colour)
{
    for (const UaText &t : texts)
        addtext(grc, t.x, t.y, layer, colour, t.text, true);
}

void uasetviewport(grcontextP grc, double low, double high)
{
    grc->xscalestart = grc->yscalestart = low;
    grc->xscaleend = grc->yscaleend = high;
    grsetscale(grc);
}

// Vertex 1 lies at angle 0, the point (1, 0), and the others follow in equal steps; with n = 4,
// vertex 2 is at (0, 1). n must not be 0.
void uacirclepoint(int i, int n, double &x, double &y)
{
    const double a = 2 * std::numbers::pi * (i - 1) / n;
    x = std::cos(a);
    y = std::sin(a);
}

UaText uacirclelabel(int i, int n, const QString &text)
{
    double x, y;
    uacirclepoint(i, n, x, y);
    // Slightly outside the circle and shifted a little: the label of vertex 1 goes to (1.05,
    // 0.03).
    return {1.08 * x - 0.03, 1.08 * y + 0.03, text};
}

// Reads BGD[i][j] above 0 as taxon i lying below taxon j, and -1 as the two occurring together. A
// pair can be drawn several times in different colours, the later ones after the earlier in the
// list.
UaDrawing biostratgraph(const TarrayII &BGD, int N, const QStringList &labels, const BiostratOptions &o)
{
    UaDrawing d;
    // Row and column 0 are unused, so N taxa need N + 1 rows and columns. A smaller matrix, such
    // as an empty one, gives an empty drawing.
    if (N < 1 || BGD.rows() <= N || BGD.cols() <= N)
        return d;
    uvcirclelabels(d, N, labels);
    std::vector<int> cyc;
    if (o.cycles)
        cyc = uvcomponents(N, [&](int u, int v) { return BGD[u][v] > 0; });
    for (int i = 1; i <= N; ++i)
        for (int j = 1; j <= N; ++j) {
            if (j == i || !uvshown(o.show, i, j))
                continue;
            // Restricted to j < i so that a co-occurring pair is treated once, although the loops
            // meet it in both orders.
            const bool cooccur = j < i && BGD[i][j] == -1;
            if (cooccur && o.cooccurrences)
                uvchord(d, i, j, N, uvBlue);
            if (BGD[i][j] > 0 && o.superpositions)
                uvtaxonarc(d, i, j, N, uvRed);
            // Two taxa in the same component can reach each other along superpositions, so the arc
            // between them closes a cycle.
            if (BGD[i][j] > 0 && o.cycles && cyc[size_t(i)] == cyc[size_t(j)])
                uvtaxonarc(d, i, j, N, uvGreen);
            if (!cooccur || !o.s3cycles)
                continue;
            // Looks for a taxon k that lies between two taxa which occur together, in either
            // direction. If 5 and 2 co-occur while 5 is below 3 and 3 below 2, the chord 5-2 and
            // the arcs 5-3 and 3-2 are drawn. The chord is added again for another k that fits.
            for (int k = 1; k <= N; ++k) {
                if (BGD[i][k] > 0 && BGD[k][j] > 0) {
                    uvchord(d, i, j, N, uvPurple);
                    uvtaxonarc(d, i, k, N, uvPurple);
                    uvtaxonarc(d, k, j, N, uvPurple);
                }
                if (BGD[k][i] > 0 && BGD[j][k] > 0) {
                    uvchord(d, i, j, N, uvPurple);
                    uvtaxonarc(d, k, i, N, uvPurple);
                    uvtaxonarc(d, j, k, N, uvPurple);
                }
            }
        }
    return d;
}

UaDrawing cliquegraph(const TarrayII &BGF, int M, const CliqueGraphOptions &o)
{
    UaDrawing d;
    // The same condition on the size of the matrix as in biostratgraph.
    if (M < 1 || BGF.rows() <= M || BGF.cols() <= M)
        return d;
    uvcirclelabels(d, M, uvnumbers(M));
    std::vector<int> cyc;
    if (o.cycles)
        cyc = uvcomponents(M, [&](int u, int v) { return arcbelow(BGF, u, v); });
    // The dashed half lies at the older clique.
    const auto arc = [&](int i, int j, TAlphaColor colour) {
        uvarc(d, i, j, M, colour, TStrokeDash::Dash, TStrokeDash::Solid);
    };
    for (int i = 1; i <= M; ++i)
        for (int j = 1; j <= M; ++j) {
            if (j == i || !uvshown(o.show, i, j))
                continue;
            // The value tells the kind of arc: hardSuperposition itself, one less for a simple
            // one, and any lower positive value for a contradictory one. At most one of these
            // three colours applies; the green of the cycles can come on top.
            const int v = BGF[i][j];
            if (v <= 0)
                continue;
            if (v == hardSuperposition && o.hard)
                arc(i, j, uvBlack);
            if (v == hardSuperposition - 1 && o.simple)
                arc(i, j, uvBlue);
            if (v < hardSuperposition - 1 && o.contradictory)
                arc(i, j, uvRed);
            if (o.cycles && cyc[size_t(i)] == cyc[size_t(j)])
                arc(i, j, uvGreen);
        }
    return d;
}

QString cliquecaption(int clique, const QString &label) { return numfmt::floattostr(clique) + QStringLiteral(": ") + label; }

namespace unitaryviews {

// The distinct values of one end of the arcs, ascending.
std::vector<int> uvarcends(const contraT &contra, int contraarcT::*end)
{
    // The member pointer picks the end, taxon1 or taxon2, so both rows of the drawing are
    // collected by the same code.
    std::vector<int> taxa;
    for (const contraarcT &a : contra.arcs)
        taxa.push_back(a.*end);
    // unique removes only neighbouring duplicates, and uvplace searches by halving, so both need
    // the sorted order.
    std::sort(taxa.begin(), taxa.end());
    taxa.erase(std::unique(taxa.begin(), taxa.end()), taxa.end());
    return taxa;
}

// A row of taxon labels at height y, odd places raised.
std::vector<UaText> uvtaxonrow(const std::vector<int> &taxa, const QStringList &names, bool usenames, double y)
{
    std::vector<UaText> row;
    const double P = static_cast<double>(taxa.size());
    for (size_t k = 1; k <= taxa.size(); ++k) {
        const int t = taxa[k - 1];
        // Places the labels in the middle of P equal parts of the width: four taxa go to 0.125,
        // 0.375, 0.625 and 0.875. Raising every other one keeps neighbouring names from running
        // into each other.
        row.push_back({(double(k) - 0.5) / P, y + 0.05 * double(k % 2),
                       usenames ? names.value(t - 1) : numfmt::floattostr(t)});
    }
    return row;
}

// Gives the same position as uvtaxonrow, so the lines end at their labels. The taxon has to be in
// the list, as it is for lists made by uvarcends from the same arcs.
double uvplace(const std::vector<int> &taxa, int taxon)
{
    const auto at = std::lower_bound(taxa.begin(), taxa.end(), taxon);
    return (double(at - taxa.begin()) + 0.5) / double(taxa.size());
}

// The sign of repro only tells which taxon is the older; the text shows the size. Widened to
// double first, since the smallest int has no positive counterpart.
QString uvrepro(int repro) { return numfmt::floattostr(std::abs(double(repro))); }

} // namespace unitaryviews

ContradictionDrawing contradictiongraph(const contraT &contra, const QStringList &names, bool usenames,
                                        bool reproducibilities)
{
    ContradictionDrawing d;
    const std::vector<int> lower = uvarcends(contra, &contraarcT::taxon1);
    const std::vector<int> upper = uvarcends(contra, &contraarcT::taxon2);
    d.bottom = uvtaxonrow(lower, names, usenames, 0.02);
    d.top = uvtaxonrow(upper, names, usenames, 0.98);
    for (const contraarcT &a : contra.arcs) {
        // The lines run from 0.1 to 0.9 in height, between the two rows of labels, and their
        // halves meet at m, where the reproducibility is written too.
        const double e = uvplace(lower, a.taxon1), f = uvplace(upper, a.taxon2), m = (e + f) / 2;
        // The dotted half at the older taxon of the pair.
        const bool firstbelow = a.repro > 0;
        d.lines.push_back({e, 0.1, m, 0.5, uvBlue, firstbelow ? TStrokeDash::Dot : TStrokeDash::Dash});
        d.lines.push_back({m, 0.5, f, 0.9, uvBlue, firstbelow ? TStrokeDash::Dash : TStrokeDash::Dot});
        if (reproducibilities)
            d.reproducibilities.push_back({m, 0.5, uvrepro(a.repro)});
    }
    return d;
}

std::vector<QStringList> contradictiontable(const contraT &contra, const QStringList &names)
{
    std::vector<QStringList> rows;
    // The first row is the header, with a column for each of the two cliques; a row per arc
    // follows in the order of the arcs.
    rows.push_back({cliquecaption(contra.cliq1, contra.levelabel1), cliquecaption(contra.cliq2, contra.levelabel2),
                    QStringLiteral("Over/under"), QStringLiteral("Reproducibility")});
    for (const contraarcT &a : contra.arcs)
        rows.push_back({names.value(a.taxon1 - 1), names.value(a.taxon2 - 1),
                        a.repro < 0 ? QStringLiteral("over") : QStringLiteral("under"), uvrepro(a.repro)});
    return rows;
}

// ---- Taxa ----

std::vector<CooccurrenceRow> cooccurrences(const std::vector<levelT> &BGB, const TarrayII &BGDOrig, int N)
{
    std::vector<CooccurrenceRow> rows;
    const std::vector<std::vector<UvSpan>> spans = uvspans(BGB, N);
    // Without a matrix of sufficient size the pairs are still counted, but none is marked as
    // superposed.
    const bool hasmatrix = BGDOrig.rows() > N && BGDOrig.cols() > N;
    for (int i = 1; i <= N; ++i)
        for (int j = 1; j < i; ++j) {
            CooccurrenceRow row;
            row.i = i;
            row.j = j;
            int sol = -1;
            // The sections holding both, merged from the two ordered lists.
            auto a = spans[size_t(i)].begin(), b = spans[size_t(j)].begin();
            const auto aend = spans[size_t(i)].end(), bend = spans[size_t(j)].end();
            while (a != aend && b != bend) {
                if (a->section < b->section) {
                    ++a;
                    continue;
                }
                if (b->section < a->section) {
                    ++b;
                    continue;
                }
                // Smaller positions are higher. Two ranges overlap when each begins no lower than
                // the other ends: 2..5 and 4..8 do, since 2 <= 8 and 5 >= 4.
                if (a->highest <= b->lowest && a->lowest >= b->highest) {
                    ++row.cooc;
                    // Overwritten by later sections, but read only when there is a single
                    // co-occurrence, so it is then the lowest horizon of taxon i in that one
                    // section.
                    sol = a->lowest;
                }
                // Leaves out the sections in which both ends of i are higher than those of j. It
                // does not depend on the test above: i at 4..8 and j at 2..5 add to both counts,
                // the reverse to cooc alone.
                if (!(a->highest < b->highest && a->lowest < b->lowest))
                    ++row.sup;
                ++a;
                ++b;
            }
            // Dropping these pairs also keeps the ratio in the grid from dividing by zero.
            if (row.cooc == 0)
                continue;
            if (row.cooc == 1)
                row.firstlevel = BGB[size_t(sol)].levelabel;
            // Any value but 0 counts, so a -1 entered for an overlap qualifies as well as a
            // positive count.
            row.superposed = hasmatrix && BGDOrig[i][j] != 0;
            rows.push_back(row);
        }
    return rows;
}

TarrayI taxonfrequency(const std::vector<levelT> &BGA, int N)
{
    TarrayI count(size_t(N) + 1, 0);
    // Remembers the section last counted for a taxon, so several levels of one section count once.
    // This needs the levels of a section to stand together in BGA, and section numbers other than
    // the start value 0.
    std::vector<int> lastsection(size_t(N) + 1, 0);
    for (const levelT &level : BGA)
        eachelement(level.taxa, [&](int t) {
            if (t >= 1 && t <= N && lastsection[size_t(t)] != level.section) {
                lastsection[size_t(t)] = level.section;
                ++count[size_t(t)];
            }
        });
    return count;
}

TarrayII taxondistribution(const std::vector<levelT> &BGI, const std::vector<levelT> &BGA, int numsections, int t)
{
    const int U = static_cast<int>(BGI.size());
    TarrayII code(U + 1, numsections + 1, 0);
    std::vector<bool> found(size_t(numsections) + 1, false);
    TarrayII alone(U + 1, numsections + 1, 0);
    // Gathers what one taxon shows in the levels: found marks the sections that hold it at all,
    // alone the pairs of association and section where a level belongs to that association only.
    for (const levelT &level : BGA) {
        if (level.section < 1 || level.section > numsections || !inset16(t, level.taxa))
            continue;
        found[size_t(level.section)] = true;
        if (level.ua1 == level.ua2 && level.ua1 >= 1 && level.ua1 <= U)
            alone[level.ua1][level.section] = 1;
    }
    for (int u = 1; u <= U; ++u) {
        // An association without the taxon keeps its row of zeros, even where the section holds
        // it.
        if (!inset16(t, BGI[size_t(u) - 1].taxa))
            continue;
        // A level of the association alone outranks mere presence in the section: 2 before 1, and
        // 0 where the section lacks the taxon.
        for (int c = 1; c <= numsections; ++c)
            code[u][c] = alone[u][c] ? 2 : found[size_t(c)] ? 1 : 0;
    }
    return code;
}

// A heap sort of positions 1..n by falling ra that moves the other three arrays along: keys 20,
// 50, -1 come out as 50, 20, -1. Equal keys do not keep their order.
void sort4(int n, TarrayI &ra, TarrayI &rb, TarrayI &rc, TarrayI &rd)
{
    // Needed for more than speed: with n = 1 the count ir would pass from 1 to 0 and miss the exit
    // test below.
    if (n < 2)
        return;
    int l = n / 2 + 1, ir = n;
    for (;;) {
        int a, b, c, d;
        if (l > 1) {
            --l;
            a = ra[l], b = rb[l], c = rc[l], d = rd[l];
        } else {
            a = ra[ir], b = rb[ir], c = rc[ir], d = rd[ir];
            // The root of this heap is the smallest key, so it goes to the end of the part still
            // unsorted, which gives the falling order.
            ra[ir] = ra[1], rb[ir] = rb[1], rc[ir] = rc[1], rd[ir] = rd[1];
            if (--ir == 1) {
                ra[1] = a, rb[1] = b, rc[1] = c, rd[1] = d;
                return;
            }
        }
        int i = l, j = 2 * l;
        while (j <= ir) {
            if (j < ir && ra[j] > ra[j + 1])
                ++j;
            if (a > ra[j]) {
                ra[i] = ra[j], rb[i] = rb[j], rc[i] = rc[j], rd[i] = rd[j];
                i = j;
                j *= 2;
            } else {
                break;
            }
        }
        ra[i] = a, rb[i] = b, rc[i] = c, rd[i] = d;
    }
}

SectionSimilarities sectionsimilarities(const Tmyarray &arr)
{
    SectionSimilarities s;
    std::vector<setofbyte16> taxa;
    int previous = -1;
    for (int r = 1; r <= arr.numrows; ++r) {
        const int g = arr.group1nums[size_t(r)];
        // A new section begins wherever the group number changes, so its rows have to be adjacent.
        // The test for the first row makes sure that taxa has an entry before the loop below uses
        // back().
        if (r == 1 || g != previous) {
            s.names << (g == missinggroup ? QString() : arr.group1names.value(g - 1));
            taxa.emplace_back();
            previous = g;
        }
        for (int t = 1; t <= arr.numcolumns && t < 4096; ++t)
            if (uvpresent(arr.arr[r][t]))
                includeset16(taxa.back(), t);
    }
    const int B = static_cast<int>(taxa.size());
    // The number of unordered pairs: 4 sections give 6, one gives 0.
    const int n = B * (B - 1) / 2;
    TarrayI percentage(size_t(n) + 1, 0), common(size_t(n) + 1, 0), first(size_t(n) + 1, 0),
        second(size_t(n) + 1, 0);
    int k = 0;
    for (int a = 1; a <= B; ++a)
        for (int b = a + 1; b <= B; ++b) {
            setofbyte16 both, either;
            intersectset16(both, taxa[size_t(a) - 1], taxa[size_t(b) - 1]);
            unionset16(either, taxa[size_t(a) - 1], taxa[size_t(b) - 1]);
            // The percentage is taken of the taxa found in either section, in whole numbers
            // rounded down: 2 common taxa out of 3 give 66.
            const int united = countset16(either);
            ++k;
            common[size_t(k)] = countset16(both);
            // Below every percentage: sorted after them.
            percentage[size_t(k)] = united == 0 ? -1 : 100 * common[size_t(k)] / united;
            first[size_t(k)] = a;
            second[size_t(k)] = b;
        }
    sort4(n, percentage, common, first, second);
    for (int p = 1; p <= n; ++p)
        s.pairs.push_back({first[size_t(p)], second[size_t(p)], common[size_t(p)], percentage[size_t(p)]});
    return s;
}

// ---- Cliques ----

void sortcontradictions(std::vector<contraT> &contralist)
{
    for (contraT &c : contralist) {
        // Seen in one direction only, or in none. The ratio is set to 1 here because the division
        // below needs a count other than 0.
        if (c.ibelowj == 0 || c.jbelowi == 0) {
            c.ratio = 1;
            continue;
        }
        // Smaller count over larger, whichever way round they come: 2 and 8 give 0.25, and so do 8
        // and 2.
        c.ratio = double(c.ibelowj) / double(c.jbelowi);
        if (c.ratio > 1)
            c.ratio = 1 / c.ratio;
    }
    // Falling ratio, so evenly balanced contradictions come first, along with those set to 1
    // above. Equal ratios keep the order they came in.
    std::stable_sort(contralist.begin(), contralist.end(),
                     [](const contraT &a, const contraT &b) { return a.ratio > b.ratio; });
}

// Lists the pairs superposed in both orders. It needs the counts from before finishMatrix, which
// sets just these pairs to -1 in BGD.
std::vector<VirtualEdge> virtualedges(const TarrayII &BGDOrig, const TarrayBB &revers, int N)
{
    std::vector<VirtualEdge> edges;
    if (BGDOrig.rows() <= N || BGDOrig.cols() <= N || revers.rows() <= N || revers.cols() <= N)
        return edges;
    // A pair is listed once, larger number first, with the count stored for that order.
    for (int i = 1; i <= N; ++i)
        for (int l = 1; l < i; ++l)
            if (BGDOrig[i][l] > 0 && revers[i][l])
                edges.push_back({i, l, BGDOrig[i][l]});
    return edges;
}
