#pragma once
// The run of the unitary associations method without a window: the levels
// of the selected sections, the hard constraints, range-through filling,
// maximal horizons, the superposition matrix of taxa and the maximal
// cliques. Messages, status texts and the processing of pending window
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

enum class UnitaryRunEnd { Cliques, Cycle, OneHorizon, Stopped };

// The message of a section column whose blocks of rows do not correspond
// one to one to its names; empty when they do.
QString sectionLayoutProblem(const Tmyarray &arr);

class UnitaryRun {
public:
    explicit UnitaryRun(UnitaryHooks hooks = {});

    // Every phase up to the maximal cliques; the lists of earlier runs are
    // released first.
    UnitaryRunEnd run(const UnitaryInput &in);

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

    UnitaryHooks hooks_;
    std::vector<int> order_;                 // positions of BGA, every level after those above it
    Matrix<int> reach_;                      // [position][section]: highest level reachable downward
};

// Marks (notmax) every level of list[begin, end) whose taxa another unmarked
// level of that range holds; of two equal sets the earlier is marked.
void markContained(std::vector<levelT> &list, size_t begin, size_t end);
// Removes the contained levels of the list.
void compactlist2(std::vector<levelT> &list);
