#pragma once
// Parsimony analysis of a table of discrete characters (rows taxa, columns
// characters, states 0 to 31): the coding of the characters, tree length by
// Fitch (unordered) and Wagner (ordered) passes, the exhaustive,
// branch-and-bound and heuristic searches with their store of kept trees,
// the bootstrap over characters, strict and majority consensus, the measures
// of a kept tree (assigned states, branch lengths, CI, RI) and the Nexus file.
// Taxon 1 is the outgroup on which every tree is rooted. Nothing here touches
// a widget.

#include "numlib/arrays.h"
#include "numlib/random.h"

#include <QString>
#include <QStringList>
#include <array>
#include <bit>
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

namespace parsimony {

constexpr int maxtaxa = 250;
constexpr int maxexhaustive = 12;
constexpr int maxbranchbound = 17;
constexpr int maxkept = 10000;
constexpr int maxhistogram = 1000000;
constexpr int nostate = 2147483647;

// The coded characters of a table.
struct Coding {
    int M = 0, Norg = 0, Nred = 0;
    TarrayI fulltored;           // [1..Norg]: index in redarr, -1 when excluded
    TarrayII redarr;             // [1..M][1..Nred]; nostate where missing
    int Nsingletons = 0, Nsingletons_wagner = 0;
    TarrayI Nsingletons_pertaxon, Nsingletons_pertaxon_wagner; // [1..M]
    std::vector<uint32_t> allstates; // [1..Nred]
    TarrayI Nabsent;                 // [1..M]
};

// Codes cells[1..M][1..Norg] (missingcode for missing cells). False with
// the message in error when a state lies outside 0..31.
bool codecharacters(const TarrayDD &cells, int M, int Norg, Coding &coding, QString &error);
// allstates and Nabsent from the current redarr.
void setbound(Coding &coding);

// A set of taxa 0..255.
struct Taxaset {
    std::array<uint64_t, 4> w{};
    void add(int t) { w[t >> 6] |= uint64_t(1) << (t & 63); }
    bool has(int t) const { return (w[t >> 6] >> (t & 63)) & 1; }
    int count() const
    {
        int n = 0;
        for (const uint64_t x : w)
            n += std::popcount(x);
        return n;
    }
    bool within(const Taxaset &o) const
    {
        for (int i = 0; i < 4; ++i)
            if (w[i] & ~o.w[i])
                return false;
        return true;
    }
    Taxaset &operator|=(const Taxaset &o)
    {
        for (int i = 0; i < 4; ++i)
            w[i] |= o.w[i];
        return *this;
    }
    bool operator==(const Taxaset &) const = default;
};
struct Taxasethash {
    size_t operator()(const Taxaset &s) const
    {
        size_t h = 1469598103934665603ull;
        for (const uint64_t x : s.w)
            h = (h ^ x) * 1099511628211ull + (h >> 29);
        return h;
    }
};

// A kept tree in its stored shape: node 0 is the root (taxon 0) with the
// outgroup leaf (taxon 1) as left child and the ingroup's root ("former
// root") as right child. Inner nodes have taxon 0.
struct Pnode {
    int16_t left = -1, right = -1, parent = -1;
    uint8_t taxon = 0;
    bool isleaf() const { return left < 0; }
};
struct Ptree {
    std::vector<Pnode> node;
    int length = 0;
    int formerroot() const { return node[0].right; }
};

// The taxa of every node of a stored tree, indexed like its nodes.
std::vector<Taxaset> taxasets(const Ptree &tree);
// The tree in parenthesis notation with taxon numbers, e.g. (1,((2,3),4)).
std::string newicknumbers(const Ptree &tree);

enum class Algorithm { exhaustive, branchbound, nni, spr, tbr };

struct Searchsettings {
    Algorithm algorithm = Algorithm::branchbound;
    bool ordered = false;
    int bremer = 0;      // "Longest tree kept:"; 0 keeps the shortest trees only
    int reorderings = 9; // heuristic searches run reorderings + 1 addition sequences
    int bootreps = 0;
};

// What a running search reports: evaluations (at 1, 10001, 20001, ...),
// a new shortest length, the number of stored trees, a bootstrap replicate
// starting; and whether it should stop.
struct Searchhooks {
    std::function<void(int64_t)> evaluated;
    std::function<void(int)> shortest;
    std::function<void(int)> stored;
    std::function<void(int)> replicate;
    std::function<bool()> cancelled;
};

struct Searchresult {
    std::vector<Ptree> forest;     // the kept trees in the order they were kept
    int shortest = nostate;
    int64_t numtrees = 0;          // evaluations
    std::vector<double> lengthcounts; // exhaustive only: trees per length 0..maxhistogram
    bool cancelled = false;
};

// The message refusing the algorithm for this many taxa, or empty.
QString searchrefusal(Algorithm algorithm, int M);

// One search over coding.redarr. order: the addition order of the heuristic
// searches (order[1] = 1), shuffled by rng between addition sequences.
Searchresult search(const Coding &coding, const Searchsettings &settings, TarrayI &order, RuntimeRandom &rng,
                    const Searchhooks &hooks = {});

// The bootstrap: groups (taxa sets) and the number of replicates in which
// each was a majority group of the replicate's kept trees. The replicates
// resample the kept characters with rng and search with settings; branch
// and bound takes its bound from the resampled columns.
using Bootcounts = std::unordered_map<Taxaset, int, Taxasethash>;
Bootcounts bootstrap(Coding &coding, const Searchsettings &settings, TarrayI &order, RuntimeRandom &rng,
                     const Searchhooks &hooks = {});
// The percentage of a group, rounded half up; 0 for a group never met.
int bootval(const Bootcounts &counts, const Taxaset &group, int bootreps);

// The groups of the kept trees at or below the former root, with the number
// of kept trees holding each.
Bootcounts groupcounts(const std::vector<Ptree> &forest);

// A consensus tree: node 0 is the root, node 1 the outgroup leaf, then the
// groups (the ingroup first), then the leaves 2..M; children in the leaf
// order of the first kept tree.
struct Cnode {
    int parent = -1;
    std::vector<int> children;
    Taxaset taxa;
    int taxon = 0;
};
// Strict (majority false) or majority-rule consensus of the kept trees:
// the groups held by all of them, or by more than half.
std::vector<Cnode> consensus(const std::vector<Ptree> &forest, bool majority);

// The measures of a stored tree.
struct Treemeasures {
    int length = 0;
    std::vector<int> branchlength;  // per node: changes on the branch above it
    std::vector<std::vector<int>> state; // per node, per kept character 1..Nred: assigned state
    std::vector<std::vector<bool>> missing; // per node, per kept character: a leaf's state is missing
    // per kept character 1..Nred: states assigned (k), changes (s) and the
    // taxa outside its most common assigned state (g)
    std::vector<int> kstates, changes, gvalue;
    double ensembleCI = NaN, ensembleRI = NaN; // NaN for "NA"
};
Treemeasures measuretree(const Coding &coding, const Ptree &tree, bool ordered);
// CI and RI of input character i (1..Norg); "NA" as NaN. An excluded
// character has both 1.
void characterindices(const Coding &coding, const Treemeasures &m, bool ordered, int i, double &ci, double &ri);

// The Nexus file: the data block of the input cells (with the row names,
// quoted as Nexus names) and, when searched, the translate table and the
// kept trees. CR LF line ends.
QString nexusfile(const TarrayDD &cells, int M, int Norg, const QStringList &rownames, bool searched,
                  const std::vector<Ptree> &forest);

} // namespace parsimony
