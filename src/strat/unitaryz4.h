#pragma once
// The Z4 cycles of a run's co-occurrence graph: taxa a, b, c, d with a-b,
// b-c, c-d and d-a co-occurring while a-c and b-d do not. Taxa whose ranges
// are intervals of one sequence never form one. One enumeration gives the
// cycles listed, their count and the number of cycles through each taxon,
// for the "Z4 cycles" page and the clique statistics alike.

#include "numlib/arrays.h"

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

struct Z4Cycles {
    std::int64_t count = 0;
    // a, b, c, d in the order found: a the smallest taxon, b the smaller of
    // its two neighbours on the cycle; ascending a, then b, c and d.
    std::vector<std::array<int, 4>> listed;
    std::vector<std::int64_t> pertaxon; // [t], t = 1..N: the cycles through t
};

// The count at which the listing may stop, to save memory.
constexpr std::int64_t z4ListLimit = 10000;

// The chordless four-cycles of the taxa 1..N, x and y co-occurring when
// BGD[x][y] is -1 (BGD of the taxon superposition matrix). When the count
// reaches z4ListLimit, truncateList is asked once: true lists no further
// cycle, the one that raised the question included; counting goes on.
Z4Cycles enumerateZ4(const TarrayII &BGD, int N, const std::function<bool()> &truncateList);

// The most chordless four-cycles that N taxa can form: the four-cycles of
// the complete bipartite graph with sides N div 2 and N - N div 2 (0 below 4).
std::int64_t z4maxcycles(int N);
// The count over z4maxcycles(N); NaN below 4 taxa.
double z4saturation(std::int64_t count, int N);
