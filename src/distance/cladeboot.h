#pragma once
// The clades of a tree as bit sets of row numbers (rows 1..4095), for the
// bootstrap of the clustering and neighbour joining trees: the clades of the
// shown tree are hashed once, and each replicate tree's clades are looked up
// and counted into the numrep of the shown tree's node with the same rows.

#include "numlib/bitsets.h"

#include <cstddef>
#include <cstring>
#include <functional>
#include <unordered_map>

// Rows above this are refused in bootstrap mode.
constexpr int maxbootstraprows = 4095;

struct Cladehash {
    size_t operator()(const setofbyte16 &s) const
    {
        size_t h = 1469598103934665603ull;
        for (const auto &set : s.sets)
            for (const uint64_t w : set)
                h = (h ^ w) * 1099511628211ull + (h >> 29);
        return h;
    }
};

// Calls visit(node, rows) for every internal node of the subtree, children
// before parents, and returns the rows of the subtree. Node has left and
// right pointers (empty at a leaf); row(node) is a leaf's row number.
template <class Node, class Row, class Visit> setofbyte16 visitclades(Node &node, const Row &row, const Visit &visit)
{
    setofbyte16 rows;
    if (!node.left) {
        includeset16(rows, row(node));
        return rows;
    }
    const setofbyte16 l = visitclades(*node.left, row, visit);
    const setofbyte16 r = visitclades(*node.right, row, visit);
    unionset16(rows, l, r);
    visit(node, rows);
    return rows;
}

// The clades of a shown tree, each with the node it belongs to.
template <class Node> class Cladetable {
public:
    // Every internal node's numrep is set to 0.
    template <class Row> Cladetable(Node &root, const Row &row)
    {
        visitclades(root, row, [this](Node &node, const setofbyte16 &rows) {
            node.numrep = 0;
            clades_.emplace(rows, &node);
        });
    }
    // Adds one to the numrep of each shown clade that the replicate tree holds.
    template <class Row> void count(const Node &replicate, const Row &row)
    {
        visitclades(replicate, row, [this](const Node &, const setofbyte16 &rows) {
            const auto found = clades_.find(rows);
            if (found != clades_.end())
                found->second->numrep += 1;
        });
    }

private:
    std::unordered_map<setofbyte16, Node *, Cladehash> clades_;
};

// The percentage shown at a node: the integer part of count x 100 / B.
inline int bootpercent(double count, int bootn) { return bootn > 0 ? int(count * 100 / bootn) : 0; }
