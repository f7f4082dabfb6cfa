#pragma once
// The records of a unitary-associations run: one level record for levels,
// horizons and cliques, the constraint rows and the marker links.

#include "numlib/arrays.h"
#include "numlib/bitsets.h"

#include <QString>
#include <climits>
#include <cstdint>
#include <vector>

// A level of a section, and the same record for maximal horizons, maximal
// cliques and unitary associations.
struct levelT {
    int section = 0;     // selected section, from 1
    int level = 0;       // row within the section, from 1 at the top
    int orglevel = 0;    // position in the run's level list, from 0
    int gridrow = 0;     // row of the selection, from 1; 0 for cliques
    int cardinality = 0; // taxa in the set; -1 once a seed was used
    int ua1 = 0, ua2 = 0;
    int levetag = 0;     // the section's group number in the data
    setofbyte16 taxa;    // after range-through filling: every taxon within its range
    setofbyte16 origtaxa;
    std::vector<int> taxlist;
    bool notmax = false, deleted = false, cherry = false, island = false, notmerged = false;
    QString levelabel;
};

// No level above or below a marker bed (outside every position of a run).
constexpr int noLevelAbove = -1;
constexpr int noLevelBelow = INT_MAX;

// One entry of the marker bed grid.
struct markerT {
    QString abovesample, belowsample, markername;
    int abovelevel = noLevelAbove, belowlevel = noLevelBelow;
};

// One row of the hard superposition grid: abovetaxon lies above belowtaxon.
struct hardsupertaxT {
    QString abovetaxon, belowtaxon;
};

// The level at position upper lies above the level at position lower.
struct markerLink {
    int upper = 0, lower = 0;
    bool operator==(const markerLink &) const = default;
};

// One taxon superposition behind a contradiction: repro is the number of
// sections with taxon1 below taxon2, negative for taxon2 below taxon1
// (2147483647 for a hard superposition).
struct contraarcT {
    int taxon1 = 0, taxon2 = 0, repro = 0;
};

// Two cliques whose taxa lie below each other in some pairs and above in
// others; cliq1 is the higher clique number. A run lists them without their
// arcs, which contradictionarcs reads for the one shown in detail.
struct contraT {
    QString levelabel1, levelabel2;
    int ibelowj = 0, jbelowi = 0; // taxon pairs counted each way
    int cliq1 = 0, cliq2 = 0;
    double ratio = 0;
    std::vector<contraarcT> arcs;
};

// Boolean matrix indexed from 1 like the numeric arrays.
using TarrayBB = Matrix<uint8_t>;

// A superposition matrix entry the user imposed.
constexpr int hardSuperposition = INT_MAX;
