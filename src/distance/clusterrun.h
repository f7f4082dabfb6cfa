#pragma once
// One computation of the clustering window, apart from its widgets: the
// similarity matrix of the chosen index, the row tree, the stratigraphic
// post-pass, the clade bootstrap, the cophenetic correlation and, in
// two-way mode, the column tree. It runs in the window's background task.

#include "distance/cluster.h"
#include "distance/distanceinput.h"

#include <functional>
#include <memory>

// The n x n matrices of a run: the similarities and the linkages worked out
// from them. A window keeps them from one run to the next, as clearing the
// fresh pages of two such matrices takes longer than the tree's joins.
struct Clusterworkspace {
    TarrayDD sim, linkage;
};

struct Clusterrequest {
    Distanceinput in;           // the rows over every selected column
    Clustermethod method = Clustermethod::pairedgroup;
    Clusterconstraint constraint = Clusterconstraint::none;
    bool twoway = false;
    int bootn = 0;
    double leaflevel = 0;
    QStringList rownames, colnames;
    TarrayCol rowcolors;
    TarrayI groups;             // first group column's numbers per row
    std::shared_ptr<Clusterworkspace> workspace; // kept between runs (empty: the run's own)
};

struct Clusterresult {
    bool failed = true;         // a matrix, a tree or a replicate failed
    std::shared_ptr<Clusternode> root, root2; // row tree; column tree in two-way mode
    double cophenetic = NaN;
    int bootn = 0;
    double leaflevel = 0;
    bool similarity = false;    // the level axis reads "Similarity"
};

// The leaf level and level-axis title of an index: 1 and "Similarity" for the
// indices whose similarity is 1 - d, and for "Mixed"; 0 and "Distance" for the
// rest and for Ward's method.
bool clusterlevelissimilarity(simindex index, Clustermethod method);

// The tree of data[1..n][1..m] by the method, with fresh leaves; nullptr
// when the matrix builder (which reports why) or the method fails.
// work.sim receives the similarity matrix (of "Euclidean" for Ward's
// method); matrices of the right size in work are used again.
Clustertree buildclustertree(const Clusterrequest &r, const TarrayDD &data, int n, int m, Clusterleaves leaves,
                             Clusterworkspace &work);

// The computation; progress(percent) is told every 100th replicate.
Clusterresult clustercompute(const Clusterrequest &r, const std::function<void(int)> &progress,
                             const std::function<bool()> &cancelled);

// The data with rows and columns exchanged.
TarrayDD transposed(const TarrayDD &data, int n, int m);

// The row tree for the Nexus file: each length the node's level less its
// parent's (0 at the root), the bootstrap percentages when bootn > 0.
struct Newicknode;
std::vector<Newicknode> clusternewick(const Clusternode &root, int bootn);
