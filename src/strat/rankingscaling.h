#pragma once
// Ranking and scaling of stratigraphic events (RASC) without a window: a
// table of wells (rows) by events (columns) holding the level of each event
// in each well, 0 or a missing cell where the event is absent. The ranking
// orders the events by Hay's method (pair frequencies, a presort, exchanges
// with cycle breaking, ranges); the scaling places the optimum sequence on a
// line of normal deviates, re-sorting and scaling again up to five times.
// Arrays are indexed from 1 as in the numeric library; the exchange orders of
// the presort, Hay's method and ORDER decide results on ties and are kept
// exactly.

#include "numlib/arrays.h"
#include "numlib/records.h"

#include <QString>
#include <functional>
#include <vector>

namespace rasc {

// The z value given to a pair on which every well agrees (the 0.95 quantile).
inline constexpr double AAA = 1.645;

// The thresholds of a run: well threshold kc, tolerance tol, pair threshold
// mc1 of the ranking and mc2 of the scaling.
struct RankingThresholds {
    int kc = 1, mc1 = 1, mc2 = 1;
    double tol = 0;
};

// The thresholds as typed; a value below 0 or a text that is no number is
// replaced (kc, mc1, mc2 by 1, tol by 0) after its message.
RankingThresholds readthresholds(const QString &well, const QString &tolerance, const QString &pair,
                                 const QString &scaling, const std::function<void(const QString &)> &message);

// Whether a cell holds an observed level (nonzero and not missing).
inline bool observed(double level) { return level != 0 && !ismissing(level); }

// The standard normal distribution function by the five-term polynomial.
double ZTOF(double Z);

// The safety limits of Hay's method: it stops when the removed-pair store's
// next free index passes maxIA (1500 cycles) or the exchanges reach
// maxExchanges.
struct HayLimits {
    int maxIA = 3000;
    int maxExchanges = 90000;
};

struct RankingHooks {
    std::function<void(const QString &)> message;
    // Called once after the ranking, so that its labels repaint.
    std::function<void()> rankingDone;
};

// One run of the ranking and the scaling on one table. The field names are
// those of the method's description; see run() for the order of the steps.
class RankingScaling {
public:
    explicit RankingScaling(RankingHooks hooks = {}, HayLimits limits = {}) : hooks_(std::move(hooks)), limits_(limits) {}

    // Filter, ranking and scaling.
    void run(const Tmyarray &arr, const RankingThresholds &thresholds);

    // Steps of the run, public so that each can be checked on its own.
    void filterevents(const Tmyarray &arr);
    void compute_s();
    void presort();
    void haymethod();
    void computeranges();
    void compute_s_again();
    void compute_z();
    void dist(TarrayD &QDAR, TarrayI &MPAIR) const;
    void ORDER(TarrayD &QDAR);
    void wdist();
    void REORD();
    void scale();

    RankingThresholds thresholds;
    int M = 0;     // wells
    int N = 0;     // kept events
    TarrayDD events;    // M x N levels, 0 where absent
    TarrayI eventindices; // kept event -> data column
    TarrayDD s, s2;
    TarrayD Ai;
    TarrayI rank;       // optimum sequence: kept event at each position
    TarrayII irange;    // [i][1] lower, [i][2] upper bound of position i
    int exchanges = 0;  // Hay's exchanges (T)
    int cycles = 0;     // cycles broken
    bool haystopped = false; // a limit stopped Hay's method
    TarrayDD z;
    TarrayD qdar;       // cumulative scaled position per position
    TarrayI mpair, ircode, jircod, temporder, ssize;
    TarrayD st, wgt;
    int scalingiterations = 0;

private:
    // Removed-pair store of Hay's method.
    struct RemovedPair {
        int A, B;
        double CCab, CCba;
    };
    void CYCLE(int ICORT, int ICYC, const std::vector<int> &WVEC, std::vector<RemovedPair> &removed);
    void exchangepositions(int j, int k);
    int positionof(int event) const;
    void frequencies(TarrayDD &freq, const TarrayI &order, int threshold) const;
    double zweight(double &a, int p, int q, bool correct) const;
    void sortpass(TarrayD &QDAR);

    RankingHooks hooks_;
    HayLimits limits_;
};

// The points of well w in the order of the scaled sequence: x is the position
// or, scaled, qdar; y the level or, ranked, its dense rank within the well;
// col the data column. The vectors keep their capacity between calls.
struct WellPoints {
    int n = 0;
    TarrayD x, y, level;
    TarrayI col;
    TarrayD levels; // the well's distinct levels, for the dense ranks
};
void wellpoints(const Tmyarray &arr, const RankingScaling &r, int w, bool scaled, bool ranked, WellPoints &p);

// Least squares on the basis (1, x, x^2) (func) by designfit; a[1..ma];
// chisq, r2 and F of the fit.
struct SvdFit {
    TarrayE a;
    double chisq = 0, r2 = 0, F = 0;
};
void func(double x, TarrayE &p);
SvdFit svdfit(const TarrayE &x, const TarrayE &y, int ndata, int ma);

// The line of correlation y = a[1] + a[2] x + a[3] x^2 of n points (x from
// 1, ascending); a straight line when the parabola would turn inside the
// points' range. False (a unchanged) with fewer than three points or one x.
bool fitquad(const TarrayD &x, const TarrayD &y, int n, TarrayE &a);
inline double quadat(const TarrayE &a, double x) { return a[1] + a[2] * x + a[3] * x * x; }

// Observed events per well over every data column, largest count first.
TarrayD evdistribcounts(const Tmyarray &arr);

// Per well 1..M the deviation of data column c from the well's line of
// correlation (its last point of that column), missing where there is none.
TarrayD variancedeviations(const Tmyarray &arr, const RankingScaling &r, int c, bool scaled, bool ranked);

// The joins of the dendrogram: each open position joined at the smallest gap
// below it, from the bottom on equal gaps.
struct DendroJoin {
    int top, bottom;
    double gap;
};
std::vector<DendroJoin> dendrojoins(const TarrayD &qdar, int N);

} // namespace rasc
