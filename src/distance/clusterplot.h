#pragma once
// The pictures of the clustering window, drawn into its graph: the
// dendrogram of the row tree (levels up the vertical axis, or along the
// horizontal one when rotated) and the two-way picture (the data image with
// the row tree below it and the column tree to its right). The two-way
// picture rescales the levels of both trees in place.

#include "distance/cluster.h"
#include "graph/graphrecord.h"
#include "numlib/records.h"

struct Dendrogramstyle {
    double leaflevel = 0;
    bool similarity = false; // level axis "Similarity", else "Distance" with negated tick labels
    bool rotate = false;
    bool collapse = false;   // groups drawn as triangles where they become complete
    int bootn = 0;           // percentages at the nodes when above 0
};

// Leaf positions 1..n from left to right and the leftx and rightx of
// internal nodes (the middles of their children).
void settreexpos(Clusternode &root);

// The dendrogram into the cleared graph of root with n leaves.
void plotdendrogram(grcontextP grc, Clusternode &root, int n, const Dendrogramstyle &style);

// The widest label of the picture's rows and columns in pixels of the graph's font.
struct Twowaylabels {
    double rows = 0, columns = 0;
};
// The two-way picture of the rows (root, data.numrows) and columns (root2,
// data.numcolumns) into the cleared graph; the colour scale runs over the
// known values of data.
Twowaylabels plottwoway(grcontextP grc, Clusternode &root, Clusternode &root2, const Tmyarray &data);
