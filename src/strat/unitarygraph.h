#pragma once
// Directed graphs of the unitary associations method, held as adjacency
// matrices indexed from 1: a positive adj[u][v] is an arc from u up to v (u
// lies below v); a negative adj[u][v] says that v lies below u. One arc test
// serves every routine here, so that a matrix that is not antisymmetric (two
// arcs both ways between two cliques) is still read consistently.

#include "numlib/arrays.h"
#include "numlib/bitsets.h"

#include <bit>
#include <cstdint>
#include <vector>

// Calls visit(x) for every element x of the set, ascending.
template <class F> void eachelement(const setofbyte16 &s, F visit)
{
    for (int k = 0; k < 16; ++k)
        for (int w = 0; w < 4; ++w)
            for (uint64_t bits = s.sets[k][w]; bits; bits &= bits - 1)
                visit(k * 256 + w * 64 + std::countr_zero(bits));
}

// True when the matrix holds an arc from u up to v.
inline bool arcbelow(const TarrayII &adj, int u, int v) { return adj[u][v] > 0 || adj[v][u] < 0; }

// The first vertex of 1..M into which no arc leads; 0 when every vertex has one.
int vertex_wo_incoming(const TarrayII &adjacency, int M);
// ordering[1..M]: each vertex after every vertex below it, the lowest-numbered
// free vertex first (what repeated vertex_wo_incoming with removal gives).
// Vertices left on a cycle are not ordered and leave 0 at the end.
TarrayI topologicalorder(const TarrayII &adjacency, int M);
// lengths[v]: the number of arcs of the longest path from s up to v along
// ordering, -1 where v cannot be reached.
void setlengths(int s, int M, const TarrayII &adjacency, const TarrayI &ordering, TarrayI &lengths);

// Closures from a vertex, the vertex itself included; the caller clears the
// set first. findsuccessors follows arcs upward, findpredecessors downward;
// the _rev twins read matrices that record each relation once, as a positive
// entry (findsuccessors_rev follows adj[v][x] > 0, findpredecessors_rev
// adj[x][v] > 0).
void findsuccessors(int vertex, setofbyte16 &succ, int M, const TarrayII &adjacency);
void findpredecessors(int vertex, setofbyte16 &pred, int M, const TarrayII &adjacency);
void findsuccessors_rev(int vertex, setofbyte16 &succ, int M, const TarrayII &adjacency);
void findpredecessors_rev(int vertex, setofbyte16 &pred, int M, const TarrayII &adjacency);

// The longest path of an acyclic graph: its number of arcs (0 when there is
// no arc), and its vertices from the bottom up. Of equally long paths the one
// from the lowest-numbered start, and for it to the lowest-numbered end; on
// the way down from the end, the last vertex that fits.
struct GraphPath {
    int length = 0;
    std::vector<int> vertices;
};
GraphPath longestpath(const TarrayII &adjacency, int M, const TarrayI &ordering);
