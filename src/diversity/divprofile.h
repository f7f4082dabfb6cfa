#pragma once
// Diversity profiles: the Hill number of order alpha (the exponential of
// Renyi's entropy) of every sample (a column of counts, taxa in rows) at the
// 100 orders alpha_k = (k - 1)/25, k = 1..100, with bootstrap limits from
// 2000 resampled replicates per sample.
//
// The bootstrap draws from the run-time generator only (runtimerandom), so
// the shared generator's sequence does not move: each replicate is a
// multinomial draw of the sample's trunc(T) individuals over its taxa, made
// as conditional binomials, and its profile is taken from the replicate's
// proportions.

#include "numlib/arrays.h"
#include "numlib/random.h"
#include "platform/cellstore.h"

#include <cstdint>
#include <functional>
#include <vector>

constexpr int ProfileOrders = 100;
constexpr int ProfileReplicates = 2000;

// alpha_k of the profiles.
inline double profileorder(int k) { return (k - 1) / 25.0; }

// The profile of the counts x[1..m] (values above 0 count), indexed by k
// from 1; NaN throughout when they sum to 0 or less.
TarrayD hillprofile(const TarrayD &x);

// counts[1..m] := a multinomial draw of n individuals over weights w[1..m]
// (non-negative, not all 0), by conditional binomials from uniform.
void multinomialdraw(int64_t n, const TarrayD &w, std::vector<int64_t> &counts, UniformSource uniform);

struct ProfileBand {
    TarrayD lo, hi; // by k from 1; empty for a sample of less than one individual
};
// The 95% band (the 50th and 1950th of the sorted replicate values) of the
// samples' profiles; progress (percent) and cancelled are polled between
// samples and replicates when given. An empty result when cancelled.
std::vector<ProfileBand> profilebootstrap(const std::vector<TarrayD> &samples,
                                          const std::function<void(int)> &progress = {},
                                          const std::function<bool()> &cancelled = {});

// The numbers grid: "alpha" and the orders in column 0, then per sample its
// profile and, when bands are given, "Boot lo" and "Boot hi" ("NA" where a
// sample has no band).
CellStore profilecells(const std::vector<TarrayD> &profiles, const QStringList &names,
                       const std::vector<ProfileBand> &bands);
