#pragma once
// Individual rarefaction: for every sample (a column of counts of taxa) the
// expected richness of random subsamples of n individuals drawn without
// replacement, with its conditional and unconditional standard errors, and
// the expected exp(H) and 1/D of the subsample, for a rising sequence of n.
//
// The sizes are 1, 1 + c, 1 + 2c, ... for the step width c (rarefactionstep);
// a sample of N individuals gets N div c steps. Everything is summed over the
// distinct counts of a sample with their multiplicities, from a table of
// ln k! shared by all samples; the hypergeometric sums of exp(H) run over
// the support of each count only, from its mode outward.

#include "numlib/arrays.h"
#include "numlib/records.h"

#include <QString>
#include <cstdint>
#include <vector>

// Per sample, the count of every taxon (row) of the selection.
using RarefactionCounts = std::vector<std::vector<int64_t>>;

// The counts of the cells, a missing cell counting 0; error is set, and
// nothing returned, when a cell is negative or not a whole number, or a
// total too large.
RarefactionCounts rarefactioncounts(const Tmyarray &arr, QString &error);

// The step width for the largest sample total nmax: 1 up to 1000, then 10,
// 100, 1000 and 10000 above 1000, 10^4, 10^5 and 10^6; 1 when stepbyone.
int rarefactionstep(int64_t nmax, bool stepbyone);

struct Rarefaction {
    int step = 1;
    // The smallest step count over all samples (a row of the step table).
    int smallestindx = 0;
    TarrayI nv;      // per step j = 1..K: the subsample size
    TarrayI veclens; // per sample e = 1..M: its number of steps
    // [step][sample], K + 1 by M + 1; rows beyond a sample's steps stay 0.
    TarrayDD rfv;     // expected richness E(S_n)
    TarrayDD sdv;     // its standard error conditional on the sample
    TarrayDD sdvopen; // its unconditional standard error
    TarrayDD hrfv;    // exp(H) of the subsample
    TarrayDD drfv;    // 1/D of the subsample
    bool cancelled = false;
};

// All steps of all samples, spread over the cores; cancelled (polled once
// per step, may be null) stops the run and marks the result cancelled.
Rarefaction rarefy(const RarefactionCounts &samples, bool stepbyone, bool (*cancelled)() = nullptr);
