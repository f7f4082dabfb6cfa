#pragma once
// Two-way ANOSIM: each factor tested within the levels of the other, with
// replication (crossed, R averaged over the other factor's levels) or
// without (one row per combination of levels, R the mean Spearman
// correlation of the blocks' ranked distances).

#include "multivariate/distancetests.h"

#include <vector>

using TwowayAnosimInput = TwoFactorInput;

struct TwowayFactor {
    double R = 0, p = 1;
    // Crossed: the levels of the other factor (from 1) left out of R, where
    // every row is at another level of this one.
    std::vector<int> leftout;
};

struct TwowayAnosim {
    bool complete = false; // false: the run ended early (its messages given)
    TwowayFactor A, B;
};

// The crossed test, factor A within the levels of B, then B within A.
TwowayAnosim twowayanosim(const TwowayAnosimInput &in);
// The test without replication (every combination of levels once).
TwowayAnosim twowayanosimnorep(const TwowayAnosimInput &in);

// The ranks of a block (r, t rows) with its row a moved to row pi[a - 1], in
// the order of a ranked triangle; inverse holds t + 1 elements.
void reorderedranks(const RankedTriangle &r, const int *pi, std::vector<int> &inverse, std::vector<int32_t> &out);

// Spearman's rho of two rank vectors of q doubled ranks.
double blockrho(const int32_t *u, const int32_t *v, int q);
