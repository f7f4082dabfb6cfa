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
// nothing. A trial places, in each section, only the steps from the moved
// events on to where its placement rejoins the current sequence's. The
// draws come from the RuntimeRandom given to the run, in the order a
// direct call makes them, so a seeded generator repeats a run.

#include "numlib/arrays.h"
#include "numlib/random.h"
#include "numlib/records.h"
#include "platform/entries.h"

#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <vector>

namespace conop {

constexpr int LARGE = 77;              // factor of the cost of shortening a range
constexpr int MoveDrawCap = 100000;    // draws of NABR without an admissible move
constexpr int ProgressEvery = 10;      // cooling steps between hand-backs
constexpr int TrialsPerReport = 1 << 16; // trials between hand-backs inside a step

// The four options of a run.
struct Options {
    int NBIG = 300;    // cooling steps
    int NSMALL = 20;   // trials per step
    double T = 400;    // initial temperature
    double R = 0.95;   // cooling ratio
    bool randomstart = false; // start from a random sequence, not the first section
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

// What the annealing hands back every ProgressEvery cooling steps, and
// every TrialsPerReport trials of a step.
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

    // The start (from the first section, or random) and the annealing, then
    // the best sequence evaluated once more for the views.
    void simana(const Options &options, RuntimeRandom &random);

    void BBSCT();
    void FTGTS();
    void BROREF();
    void BCOXST();
    // The penalty of a sequence. It also becomes the current sequence of
    // the fast evaluation below.
    double FNABR(const TarrayI &PERM);
    // The penalty of NABR's last move (NXTPRM) from the current sequence,
    // equal to FNABR(NXTPRM) bit for bit: each section resumes from the
    // current sequence's placement before the moved events, and stops once
    // the blocks the current sequence still changes are alike in both.
    double movedpenalty(const TarrayI &NXTPRM);
    // The move evaluated last becomes the current sequence.
    void acceptmove();
    double SCTPEN(int JOPT);
    double EPEN(int INOW, double ZPOS, int JOPT) const;
    void START(int JSTART, TarrayI &INIPRM, RuntimeRandom &random) const;
    // A starting sequence in a random order of the events, drawn from random.
    void RANDOMSTART(TarrayI &INIPRM, RuntimeRandom &random) const;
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
    platform::Store Thistory, Phistory; // [1..NBIG]: after each step's cooling
    int stepsdone = 0;
    long long trials = 0;       // sequences evaluated by the annealing
    bool stopped = false;       // no admissible move was found
    int movecap = MoveDrawCap;  // draws of NABR before it gives up

private:
    // The start from the events' levels (0 for an event absent there).
    void startfrom(const TarrayD &levels, TarrayI &INIPRM, RuntimeRandom &random) const;

    // One event in one section: its target row and level, its weight, its
    // kind and the first row of a higher level, where its cost changes side.
    struct Slot {
        double target = 0, weight = 0;
        int row = 0, side = 0, kind = 0;
    };
    // The placement state after step k of a section: its top block, the
    // step whose checkpoint holds the block below (0: none) and the number
    // of blocks.
    struct Checkpoint {
        int row = 0, below = 0, depth = 0;
        double slope = 0, base = 0, pen = 0;
    };

    void BVENT(const TarrayI &PERM);
    void BTGT(int JOPT);
    double PLACES(int JOPT);
    void buildslots();
    double movedsection(int JOPT);
    // Places the events of steps from..NOBS in section JOPT, the state
    // before them restored from the current sequence's checkpoints. A
    // trial writes its own checkpoints and stops where it rejoins the
    // current sequence (placed_: the last step placed).
    double placefrom(int JOPT, const TarrayI &order, int from, bool trial);
    void restore(int JOPT, int last);
    bool rejoins(int JOPT, int k, double &PENJ);
    void summarize(int JOPT);
    void changeside(int member);
    void countwaiting(int row, int change);
    void countcurrentstep(int JOPT, int k);
    void indexchanges(int JOPT);
    // The blocks of PLACES: runs of events placed at one row, the lowest on
    // top, each with its cost at a level Z as slope * Z + base.
    void pushblock(int k, int row);
    void joinblock(int k, const Slot &slot);
    void liftblock(int t, double D);
    int lastfalling(int c, int top) const;
    double DPPEN(int ITRIAL);
    double level(int row, int JOPT) const { return BLDSCT[row][3 * JOPT]; }
    const Slot *eventslots(int JOPT) const { return &slots_[std::size_t(JOPT) * (TWOSPC + 1)]; }
    std::size_t steps(int JOPT) const { return std::size_t(JOPT) * (NOBS + 1); }
    int IRAND(RuntimeRandom &random, int N) const { return 1 + random.integer(N); }

    Hooks hooks_;
    TarrayI order_;            // [position] := event, from the inverse of a sequence
    TarrayI movedorder_;       // the same for the move evaluated last
    int movedlow_ = 0, movedhigh_ = 0; // the positions NABR's last move changed
    std::vector<Slot> slots_;  // [section][event]
    TarrayD levels_;           // [section][row]: the levels, row by row
    const double *rowlevels_ = nullptr; // those of the section placed
    TarrayI bucket_, link_;    // [row]: members whose cost changes side there
    TarrayD weight_, target_;  // [k]: of the member placed at step k
    TarrayI blockstart_, blockrow_, blocknode_;
    TarrayD blockslope_, blockbase_, blockpen_;
    int blocks_ = 0;
    TarrayI NXTPRM_;

    // The current sequence: per section and step its member, its checkpoint,
    // the step at which each member's cost changed side (NOBS + 1: never),
    // by step the rows of the members that changed side there, and how many
    // blocks no later step changes; per section its penalty and the sums of
    // its final blocks' costs from the top down to each depth.
    std::vector<Slot> members_;
    std::vector<Checkpoint> checkpoints_;
    TarrayI changedat_, changestart_, changeside_, frozen_;
    TarrayD sectionpen_, fold_;
    // The move evaluated last: its checkpoints from step movedfrom_ on, up to
    // movedto_[section], its sections' penalties and its log of changes
    // of side (member, step).
    std::vector<Checkpoint> movedcheckpoints_;
    TarrayI movedto_, changelog_, changelogsize_;
    // Where a section of the move rejoined the current sequence: the steps
    // of the current and the move's blocks there, pair by pair from the
    // top, and the difference in depth below them.
    TarrayI joinpairs_, joinpairsize_, joinshift_;
    TarrayI renumber_;  // [step]: a current block's step to the move's (while accepting)
    TarrayI rowchange_; // [row]: when its waiting members change side (while accepting)
    TarrayD movedpen_;
    int movedfrom_ = 0, movedlast_ = 0; // the steps whose events the move changed
    // While placing: the section, the step, whether it is a trial, and per
    // row how many fewer of its members changed side there than the current
    // sequence's since the moved events began: past them, how many more
    // wait there (unequalrows_ rows differ).
    int section_ = 0, step_ = 0, placed_ = 0;
    bool trial_ = false;
    TarrayI waitingdiff_;
    TarrayI unequalrow_, unequalat_; // the rows that differ, and where each is listed
    int unequalrows_ = 0;
};

} // namespace conop
