#pragma once
// What the result pages of a unitary associations run show, without a
// widget: the cumulated first and last appearances per UA, the observed
// superpositions that support each boundary between UAs ("Real arcs"), the
// diachronism of every taxon's first and last appearances over the sections,
// the reproducibility graph's lines, and the clique statistics (Z4 cycles,
// discontinuities, reversed superpositions and contradictions per clique).

#include "graph/graphrecord.h"
#include "numlib/arrays.h"
#include "strat/unitaryrecords.h"

#include <cstdint>
#include <vector>

// X[j], Y[j] (j = 1..M): the taxa that appeared first, and last, in UAs 1..j.
struct CumulativePoints {
    TarrayD X, Y;
};
CumulativePoints cumulativepoints(const std::vector<levelT> &BGI, int N);

// [i], i = 1..M-1: the pairs of a taxon ending in UA i and one beginning in
// UA i+1 with the first found below the second (BGD[a][b] > 0).
std::vector<int> realarcs(const std::vector<levelT> &BGI, const TarrayII &BGD, int N);

// A range of UAs and the selected section it was found in.
struct UaRange {
    int lo = 0, hi = 0, section = 0;
};
// One taxon's extremes over the sections: the first appearance's range of
// UAs lowest (fadmin) and highest (fadmax), the last appearance's likewise,
// and their spreads Da, Dd and Dt = Da + Dd. fadfound (ladfound) is false
// when no section's first (last) appearance of the taxon lies in a UA; the
// side's extremes and spread then mean nothing and Dt is not given.
struct Diachronism {
    bool fadfound = false, ladfound = false;
    UaRange fadmin, fadmax, ladmin, ladmax;
    int Da = 0, Dd = 0, Dt = 0;
};
// [t], t = 1..N, from the levels with their ranges of UAs (ua1, ua2).
std::vector<Diachronism> diachronism(const std::vector<levelT> &BGA, int N);

// The reproducibility graph: UA i on the unit circle at angle 2(i-1)pi/M.
struct ReproLine {
    int from; // the UA it leaves
    double x1, y1, x2, y2;
    TAlphaColor colour;
    TStrokeDash style;
};
struct ReproGraph {
    TarrayD x, y;                 // [i], i = 1..M: the UAs' places
    std::vector<ReproLine> lines; // in the order drawn
};
// Observed superpositions (Bp 1 or 11) in blue from the lower UA, dotted to
// the middle and dashed on; suggested merges (Bp above 9) as red lines.
ReproGraph reprograph(const TarrayII &Bp, bool superpositions, bool merges);

// One row of the clique statistics: sums over the clique's n taxa of the Z4
// cycles (Z), the UAs holding a taxon that no level of that UA alone holds
// (D), the taxa found both above and below (V), and the clique's share of
// the contradictions (C).
struct CliqueStatistics {
    QString label;
    int n = 0;
    std::int64_t Z = 0;
    int D = 0, V = 0;
    double C = 0;
};
// Per clique of BGE, in list order; z4pertaxon[t] the Z4 cycles through t.
std::vector<CliqueStatistics> cliquestatistics(const std::vector<levelT> &BGE, const std::vector<levelT> &BGI,
                                               const std::vector<levelT> &BGA, const TarrayII &BGDOrig,
                                               const TarrayBB &revers, const std::vector<contraT> &contralist,
                                               const std::vector<std::int64_t> &z4pertaxon, int N);
