#pragma once
// Branch swapping of the heuristic parsimony search by hill climbing: every
// rearrangement of the chosen kind (NNI, SPR or TBR) of the current tree is
// evaluated, a shorter tree becomes the current one at once and the
// swapping goes on from it, until no rearrangement shortens the tree.
//
// The tree is handled unrooted. Cutting a branch splits it into two
// subtrees; the length of a reconnection of a branch of one to a branch of
// the other is the sum of the two subtrees' lengths and the steps between
// their sets at the joined branches (Fitch sets or Wagner intervals are
// independent of where a tree is rooted), so each rearrangement costs one
// pass over the characters. SPR reconnects one subtree by the branch it was
// cut from to every branch of the other; TBR reconnects every branch of one
// to every branch of the other (SPR's moves among them) and climbs by SPR
// first, so that it never ends longer than SPR from the same start; NNI
// takes the SPR moves onto the branches next to the cut.

#include "distance/parsimony.h"

namespace parsimony {

struct Swaphooks {
    // One more tree evaluated; false stops the swapping.
    std::function<bool()> evaluated;
    // The longest tree the store of kept trees would take now.
    std::function<int()> longestwanted;
    // A tree of at most that length, or the new current tree.
    std::function<void(const Ptree &)> offer;
};

// Climbs from start (in the stored shape, its length set). kind is nni, spr
// or tbr. Returns the length of the tree it ends on.
int climb(const Coding &coding, bool ordered, Algorithm kind, const Ptree &start, const Swaphooks &hooks);

} // namespace parsimony
