#pragma once
// Constrained optimization of a composite sequence of taxon ranges.
//
// A table of sections (rows) by taxa (a FAD and a LAD column per taxon)
// gives each taxon's lowest and highest observed level per section. A
// sequence orders the 2 x NSPC events (event t the FAD of taxon t, event
// NSPC + t its LAD) by a position vector indexed by event, position 1 the
// lowest. Its penalty places the sequence's events on each section's
// observed levels from the top down and charges stretching a range its
// length and shortening it LARGE times as much. Simulated annealing moves
// one event at a time, keeping each FAD below its LAD and taxa known to
// coexist overlapping, and keeps the sequence of least penalty.
//
// All arrays are 1-based and allocated once per run: a trial allocates
// nothing. The draws come from the RuntimeRandom given to the run, in the
// order a direct call makes them, so a seeded generator repeats a run.

#include "numlib/arrays.h"
#include "numlib/random.h"
#include "numlib/records.h"

#include <QString>
#include <QStringList>
#include <array>
#include <functional>

namespace conop {

constexpr int LARGE = 77;              // factor of the cost of shortening a range
constexpr int MoveDrawCap = 100000;    // draws of NABR without an admissible move
constexpr int ProgressEvery = 10;      // cooling steps between hand-backs

// The four options of a run.
struct Options {
    int NBIG = 300;    // cooling steps
    int NSMALL = 20;   // trials per step
    double T = 400;    // initial temperature
    double R = 0.95;   // cooling ratio
};

// Reads the four entries as typed: whole numbers for the counts, decimals
// with the locale's separator, the ratio as a percentage. A rejected entry
// adds its message (in entry order) and takes its fallback.
Options readoptions(const QString &coolsteps, const QString &trials, const QString &temperature,
                    const QString &ratio, QStringList &messages);

// The levels of the table: A[t][j] the FAD level and B[t][j] the LAD level
// of taxon t in section j, 0 where not observed.
struct Table {
    int NSCT = 0, NSPC = 0;
    TarrayDD A, B;
    QStringList taxa, sections;
};

// Decodes the selection; an empty ("?") cell is an unobserved event. The
// message of a table no run can handle, else empty.
QString readtable(const Tmyarray &arr, Table &table);

// L[1..N] := 1..N ordered by ascending key by the shell sort of the run,
// whose order of equal keys the section tables and the start depend on.
template <class Key> void ASORT(const std::vector<Key> &X, TarrayI &L, int N);

// What the annealing hands back every ProgressEvery cooling steps.
struct Progress {
    int percent = 0;
    double temperature = 0; // of the step's trials
    double penalty = 0;     // best so far
};

struct Hooks {
    std::function<void(const Progress &)> progress;
    std::function<bool()> cancelled;
    std::function<void(const QString &)> message;
};

class Run {
public:
    Run() = default;
    // Allocates the run's arrays and builds the section tables and the
    // coexistence matrix (BBSCT, FTGTS, BROREF, weights, BCOXST).
    explicit Run(const Table &table, const Hooks &hooks = {});

    // The start from the first section and the annealing, then the best
    // sequence evaluated once more for the views.
    void simana(const Options &options, RuntimeRandom &random);

    void BBSCT();
    void FTGTS();
    void BROREF();
    void BCOXST();
    double FNABR(const TarrayI &PERM);
    double SCTPEN(int JOPT);
    double EPEN(int INOW, double ZPOS, int JOPT) const;
    void START(int JSTART, TarrayI &INIPRM, RuntimeRandom &random) const;
    // A neighbour of HPERM in NXTPRM; false after MoveDrawCap draws found none.
    bool NABR(const TarrayI &HPERM, TarrayI &NXTPRM, RuntimeRandom &random);
    // false when stopped (no admissible move, or cancelled) before NBIG steps.
    bool ANNEAL(TarrayI &HPERM, int NBIG, int NSMALL, double R, double &T, RuntimeRandom &random);

    // Whether a sequence breaks a coexistence constraint: all pairs, or
    // only the pairs of one taxon (enough after a move of its event).
    bool breakscoexistence(const TarrayI &PERM) const;
    bool breakscoexistence(const TarrayI &PERM, int taxon) const;

    int NSCT = 0, NSPC = 0, TWOSPC = 0, NOBS = 0;
    TarrayDD A, B;
    QStringList sections;
    TarrayII EXIST;
    std::array<TarrayDD, 3> W; // W[kind][t][j]
    TarrayDD BLDSCT, EVENTS;
    TarrayI NSE, HOFROW, LOLROW;
    TarrayD HOF, LOL;
    TarrayII ROWREF, COEXST;

    // Results.
    TarrayI BSTPRM;
    double BSTPEN = 0;
    TarrayD Thistory, Phistory; // [1..NBIG]: after each step's cooling
    int stepsdone = 0;
    long long trials = 0;       // sequences evaluated by the annealing
    bool stopped = false;       // no admissible move was found
    int movecap = MoveDrawCap;  // draws of NABR before it gives up

private:
    void BVENT(const TarrayI &PERM);
    void BTGT(int JOPT);
    double PLACES(int JOPT);
    // The blocks of PLACES: runs of events placed at one row, the lowest on
    // top, each with its cost at a level Z as slope * Z + base.
    void pushblock(int k, int row);
    void joinblock(int k, int JOPT);
    void liftblock(int t);
    int lastfalling(int c, int top) const;
    double DPPEN(int ITRIAL, int JOPT);
    double level(int row, int JOPT) const { return BLDSCT[row][3 * JOPT]; }
    int IRAND(RuntimeRandom &random, int N) const { return 1 + random.integer(N); }

    Hooks hooks_;
    int scratch_ = 0;          // the scratch column of BLDSCT
    TarrayI order_;            // [position] := event, from the inverse of a sequence
    TarrayII nexthigher_;      // [row][section]: the first row of a higher level
    TarrayI bucket_, link_;    // [row]: events whose cost changes side there
    TarrayI targetrow_;        // [k]: column 4 of EVENTS in the section placed
    TarrayD weight_;           // [k]: its weight in the section placed
    TarrayI blockstart_, blockrow_;
    TarrayD blockslope_, blockbase_;
    int blocks_ = 0;
    TarrayI NXTPRM_;
};

} // namespace conop
