/*
 * Orders the vertices of a graph, finds what can be reached from a vertex and picks out the
 * longest path. The path routines turn the matrix into lists of incoming arcs and then fill in
 * lengths in one pass along an ordering, which has to come from topologicalorder on the same
 * matrix. The closures need no ordering and also end on graphs with cycles.
 */
#include "strat/unitarygraph.h"

#include <set>

namespace {

// For each vertex, the vertices with an arc up to it, ascending.
std::vector<std::vector<int>> arcsinto(const TarrayII &adj, int M)
{
    std::vector<std::vector<int>> into(M + 1);
    for (int v = 1; v <= M; ++v)
        for (int u = 1; u <= M; ++u)
            if (arcbelow(adj, u, v))
                into[v].push_back(u);
    return into;
}

// The longest path lengths from s, one pass over the ordering.
void lengthsalong(int s, int M, const std::vector<std::vector<int>> &into, const TarrayI &ordering, TarrayI &lengths)
{
    for (int v = 1; v <= M; ++v)
        lengths[v] = -1;
    lengths[s] = 0;
    int p = 1;
    // Vertices ordered ahead of s cannot be reached from it and keep -1. If s is missing from the
    // ordering, the pass below does nothing.
    while (p <= M && ordering[p] != s)
        ++p;
    for (++p; p <= M; ++p) {
        const int w = ordering[p];
        // Zeros are the unused tail of an ordering that a cycle cut short.
        if (w == 0)
            continue;
        int c = -1;
        // The lower neighbours come earlier in the ordering, so their lengths are final.
        // Neighbours at 2 and -1 give w the length 3; if all are at -1, w stays unreached.
        for (int u : into[w])
            c = std::max(c, lengths[u]);
        if (c >= 0)
            lengths[w] = c + 1;
    }
}

// Depth-first closure with an explicit stack (a chain may be M long); the
// set ends the same as with the recursive walk.
template <class Follows> void closure(int vertex, setofbyte16 &set, int M, Follows follows)
{
    // A start vertex already in the set ends the call with nothing added, hence the need for a
    // cleared set.
    if (inset16(vertex, set))
        return;
    includeset16(set, vertex);
    std::vector<int> stack{vertex};
    while (!stack.empty()) {
        const int v = stack.back();
        stack.pop_back();
        for (int x = 1; x <= M; ++x)
            if (!inset16(x, set) && follows(v, x)) {
                // Marking on push rather than on pop lets each vertex enter the stack at most
                // once.
                includeset16(set, x);
                stack.push_back(x);
            }
    }
}

} // namespace

int vertex_wo_incoming(const TarrayII &adjacency, int M)
{
    for (int v = 1; v <= M; ++v) {
        bool incoming = false;
        for (int u = 1; u <= M && !incoming; ++u)
            incoming = arcbelow(adjacency, u, v);
        if (!incoming)
            return v;
    }
    return 0;
}

TarrayI topologicalorder(const TarrayII &adjacency, int M)
{
    TarrayI ordering(M + 1, 0), indegree(M + 1, 0);
    const auto into = arcsinto(adjacency, M);
    std::vector<std::vector<int>> out(M + 1);
    std::set<int> free;
    for (int v = 1; v <= M; ++v) {
        // A pair counts as one arc even if both of its matrix entries record it, so the countdown
        // below matches this count.
        indegree[v] = static_cast<int>(into[v].size());
        for (int u : into[v])
            out[u].push_back(v);
        if (indegree[v] == 0)
            free.insert(v);
    }
    for (int i = 1; i <= M && !free.empty(); ++i) {
        const int v = *free.begin();
        free.erase(free.begin());
        ordering[i] = v;
        for (int w : out[v])
            if (--indegree[w] == 0)
                free.insert(w);
    }
    return ordering;
}

void setlengths(int s, int M, const TarrayII &adjacency, const TarrayI &ordering, TarrayI &lengths)
{
    lengthsalong(s, M, arcsinto(adjacency, M), ordering, lengths);
}

void findsuccessors(int vertex, setofbyte16 &succ, int M, const TarrayII &adjacency)
{
    closure(vertex, succ, M, [&](int v, int x) { return arcbelow(adjacency, v, x); });
}

void findpredecessors(int vertex, setofbyte16 &pred, int M, const TarrayII &adjacency)
{
    closure(vertex, pred, M, [&](int v, int x) { return arcbelow(adjacency, x, v); });
}

void findsuccessors_rev(int vertex, setofbyte16 &succ, int M, const TarrayII &adjacency)
{
    closure(vertex, succ, M, [&](int v, int x) { return adjacency[v][x] > 0; });
}

void findpredecessors_rev(int vertex, setofbyte16 &pred, int M, const TarrayII &adjacency)
{
    closure(vertex, pred, M, [&](int v, int x) { return adjacency[x][v] > 0; });
}

GraphPath longestpath(const TarrayII &adjacency, int M, const TarrayI &ordering)
{
    GraphPath path;
    const auto into = arcsinto(adjacency, M);
    TarrayI lengths(M + 1, -1);
    int start = 0, end = 0;
    for (int s = 1; s <= M; ++s) {
        lengthsalong(s, M, into, ordering, lengths);
        int t = 0, reached = 0;
        // Here and in the test on path.length only a strictly greater length replaces the old one,
        // which gives ties to the lowest number.
        for (int v = 1; v <= M; ++v)
            if (lengths[v] > t) {
                t = lengths[v];
                reached = v;
            }
        if (t > path.length) {
            path.length = t;
            start = s;
            end = reached;
        }
    }
    if (path.length == 0)
        return path;
    // The lengths now belong to the last start tried, so they are worked out again for the chosen
    // one.
    lengthsalong(start, M, into, ordering, lengths);
    // Down from the end: the last vertex below v that is one arc shorter.
    for (int v = end; v != start;) {
        path.vertices.push_back(v);
        int next = 0;
        for (int u : into[v])
            if (lengths[u] >= 0 && lengths[v] == lengths[u] + 1)
                next = u;
        // Each step lowers the length by one and only start has length 0, so the walk ends there.
        v = next;
    }
    path.vertices.push_back(start);
    std::reverse(path.vertices.begin(), path.vertices.end());
    return path;
}
