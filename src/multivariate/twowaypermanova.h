#pragma once
// Two-way PERMANOVA of two crossed factors with replication: the sums of
// squares of A, B, their interaction and the residual from one matrix of
// squared distances, pseudo-F against the residual mean square and
// permutation p values from shuffling whole rows.
//
// Every sum is a function of the labelling through the block sums of the
// squared distances over pairs of cells, L[c][c'] (pairs i > j with row i in
// cell c and row j in cell c'). A model whose design is spanned by the cell
// indicators has the explained sum SST - sum Q[c][c'] L[c][c'], Q its hat
// matrix on the cells (the distance-based linear model on the Gower-centred
// matrix). A permutation keeps the cell sizes, so the Q stay fixed and a
// round is one pass over the triangle.
//
// Balanced designs (every combination of levels with the same number of
// rows) take the classical sums: SSA and SSB from the within-level sums,
// the interaction by subtraction. Unbalanced designs take sequential sums:
// A, then B after A, then the interaction after both; the residual df is
// the rows less the number of non-empty cells.
//
// A sum is 0 only within the rounding the distances carry into it
// (labelsalike, sumrounding): every distance so gives no result; every cell's
// rows alike give a residual of 0 and an F "Infinite" (with its p) or,
// over a term that is 0 too, undefined (no p).

#include "multivariate/distancetests.h"
#include "numlib/arrays.h"

#include <vector>

using TwowayPermanovaInput = TwoFactorInput;

struct PermanovaTerm {
    double ss = 0, ms = NaN, F = NaN, p = NaN;
    int df = 0;
};

struct TwowayPermanova {
    bool complete = false; // false: the build failed or the run was cancelled
    bool distancefailed = false;
    bool zerototal = false; // every distance 0 within rounding: no sums to test
    bool balanced = true;
    int permutations = 0;
    PermanovaTerm A, B, interaction, residual;
    double sst = 0;
    int dft = 0;
};

TwowayPermanova twowaypermanova(const TwowayPermanovaInput &in);
