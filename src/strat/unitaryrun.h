#pragma once
// The run of the unitary associations method without a window: the levels
// of the selected sections, the hard constraints, range-through filling,
// maximal horizons, the superposition matrix of taxa and the maximal
// cliques; then the graph of cliques, its longest path, the unitary
// associations and their correlation with the sections. Messages, status texts and the processing of pending window
// messages go through hooks, so the run keeps to the caller's thread.

#include "numlib/records.h"
#include "strat/unitaryconstraints.h"
#include "strat/unitaryrecords.h"

#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

// What a run reads, copied from the dialog before it starts.
struct UnitaryInput {
    const Tmyarray *arr = nullptr; // taxa in columns, levels in rows, sections in group column 1
    std::vector<bool> selected;    // per section name of the data
    bool nullEndemic = false;
    bool skipMaxCliques = false;
    ConstraintRows hardRows;   // taxon above, taxon below
    ConstraintRows markerRows; // sample below, sample above, marker name
    QString mergeThreshold = QStringLiteral("0"); // "Gk merge threshold:", a whole number
};

struct UnitaryHooks {
    std::function<void(const QString &)> message; // a modal error message
    std::function<void(const QString &)> status;
    std::function<void(int)> residualHorizons;    // the count, once known
    std::function<void(int)> maximalCliques;      // the count so far
    // Lets the window handle its pending messages; false when the program
    // is quitting, which stops the run.
    std::function<bool()> processMessages;
};

enum class UnitaryRunEnd { Cliques, Done, Cycle, OneHorizon, TooManyCliques, NoArc, Stopped };

// The most maximal cliques a run handles (clique numbers are set elements).
constexpr int maxCliques = 4095;

// The message of a section column whose blocks of rows do not correspond
// one to one to its names; empty when they do.
QString sectionLayoutProblem(const Tmyarray &arr);

class UnitaryRun {
public:
    explicit UnitaryRun(UnitaryHooks hooks = {});

    // Every phase up to the maximal cliques (ends with Cliques); the lists
    // of earlier runs are released first.
    UnitaryRunEnd runToCliques(const UnitaryInput &in);
    // A whole run: up to the cliques, then the unitary associations and
    // their correlation (ends with Done).
    UnitaryRunEnd run(const UnitaryInput &in);
    // The phases after the cliques of runToCliques.
    UnitaryRunEnd runFromCliques(const UnitaryInput &in);

    // The phases, in the order of a run.
    void checkDuplicateNames(const QStringList &names);
    void setuplevels(const Tmyarray &arr, const std::vector<bool> &selected);
    void setupmarkers(const ConstraintRows &rows);
    void makemarkerlinklist();
    bool orderLevels(); // false (with its message) on a cycle among levels and marker links
    void nullEndemicTaxa();
    void rangeThroughFilling();
    void local_maximal_horizons();
    void residual_maximal_horizons();
    void hardsuperpositions(const ConstraintRows &rows, const QStringList &names);
    bool makematrix_A_fast(const ConstraintRows &hardRows, const QStringList &names);
    bool makematrix_A(const ConstraintRows &hardRows, const QStringList &names);
    bool maximal_cliques();
    void copyBGCtoBGE();
    int makematrix_h();   // the number of contradictory pairs of cliques
    int connexe();        // the number of cliques that lay on a cycle
    int maximumpath(int mergeThreshold); // 1 when the graph of cliques has no arc
    void continuity();
    int insertedge();     // the number of virtual edges
    void residualarcs();
    void correlate();
    void reproducibility();
    void computeBp();
    void reducebiozones();
    // Removes the contained levels of the list, keeping the placement
    // ranges of the cliques in step with the positions.
    void compactlist(std::vector<levelT> &list);

    // True when the level at position blevel lies at or below the one at
    // alevel, down the section and across the marker beds.
    bool superpos_level(int alevel, int blevel) const;

    int N = 0; // taxa
    int numsections = 0;
    std::vector<levelT> BGA; // levels of the selected sections, in row order
    std::vector<levelT> BGB; // local maximal horizons
    std::vector<levelT> BGC; // residual maximal horizons
    std::vector<levelT> BGE; // maximal cliques
    TarrayI seclist;         // seclist[k-1]: the data's section number of selected section k
    std::vector<markerT> markerlist;
    std::optional<std::vector<markerLink>> markerlinklist; // none without marker beds
    std::vector<hardsupertaxT> hardsupertaxlist;
    TarrayII BGD, BGDOrig;
    TarrayBB revers;
    // The graph of cliques: BGF as found, BGG without cycles.
    TarrayII BGF, BGG;
    std::vector<contraT> contralist;
    int MMM = 0;
    // The results shown on the Run page; -1 until their phase ran.
    int contradictions = -1, cliquesInCycles = -1, virtualEdges = -1;
    std::vector<int> pathmax; // clique numbers from the bottom of the longest path
    int bghM = 0;             // its length
    TarrayII BGH;             // [path position][taxon]: 1 when the taxon belongs there
    // Path positions with range-through, with virtual edges, and the
    // unitary associations, each from the oldest.
    std::vector<levelT> BG1, BGM, BGI;
    TarrayII BGL; // [UA][section]: 2 the only UA of a level, 1 one of several, 0 neither
    TarrayII Bp;  // [UA][UA]: observed superpositions and suggested merges

private:
    struct Occurrence {
        int section, highest, lowest; // positions: highest is the smaller
    };
    using Occurrences = std::vector<std::vector<Occurrence>>; // per taxon, in section order

    void clearResults();
    bool pump();
    void say(const QString &text) const;
    void showStatus(const QString &text) const;
    bool resolveMarker(markerT &m) const;
    std::vector<std::vector<int>> levelsBelow() const;
    void buildReach();
    Occurrences occurrences(bool byLevelPosition) const;
    void classify(int i, int j, const Occurrence &a, const Occurrence &b);
    void finishMatrix();
    int readMergeThreshold(const QString &text) const;

    UnitaryHooks hooks_;
    std::vector<int> order_;                 // positions of BGA, every level after those above it
    Matrix<double> arcweights_;              // of the clique pairs, by makematrix_h for connexe
    Matrix<int> reach_;                      // [position][section]: highest level reachable downward
};

// Marks (notmax) every level of list[begin, end) whose taxa another unmarked
// level of that range holds; of two equal sets the earlier is marked.
void markContained(std::vector<levelT> &list, size_t begin, size_t end);
// Removes the contained levels of the list.
void compactlist2(std::vector<levelT> &list);

// The taxon superpositions behind the contradiction of cliques ci and cj,
// read from the superposition matrix when they are asked for: every pair (a
// of ci, b of cj), ascending, found in superposition either way.
std::vector<contraarcT> contradictionarcs(const TarrayII &BGD, const levelT &ci, const levelT &cj, int N);
