#pragma once
// Summary statistics of aligned nucleotide sequences: one row per sequence,
// one column per site, coded 1 = A, 2 = T or U, 3 = C, 4 = G, a missing cell
// a gap. Other numbers are no base and no gap but are compared like any
// code. A-G and C-T/U are transitions, every other difference a
// transversion.

#include "numlib/arrays.h"

struct Genestat {
    int length = 0;      // sites
    int polymorphic = 0; // sites where some sequence differs from the first
    double gap = 0, A = 0, T = 0, C = 0, G = 0; // per sequence, averaged
    int pairs = 0;       // pairs with at least one site coded in both
    double p = NaN, d = NaN, maxd = NaN, P = NaN, Q = NaN; // means over those pairs; d, maxd NaN when undefined
    bool jcundefined = false; // some pair had p >= 0.75
    double R() const { return pairs > 0 && Q > 0 ? P / Q : NaN; }
};

Genestat genestat(const TarrayDD &seq, int M, int L);
