#pragma once
// One computation of the neighbour joining window, apart from its widgets:
// the distance matrix of the chosen index, the rooted tree and its clade
// bootstrap. It runs in the window's background task.

#include "distance/distanceinput.h"
#include "distance/neighjoin.h"

#include <functional>

struct Newicknode;

struct Njrequest {
    Distanceinput in;
    int outgroup = 0; // 0: root on the final branch
    int bootn = 0;    // up to 0: no bootstrap
    QStringList rownames;
    TarrayCol rowcolors;
};

struct Njresult {
    bool failed = true;           // the matrix or a replicate failed
    std::shared_ptr<Njnode> root; // empty when the matrix failed
    int bootn = 0;
};

Njresult njcompute(const Njrequest &r, const std::function<bool()> &cancelled);

// The tree for the Nexus file: each length the branch from the node's
// parent, 0 at the root; no percentages.
std::vector<Newicknode> njnewick(const Njnode &root);
