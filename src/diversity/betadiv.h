#pragma once
// Beta diversity from presence and absence: a taxon is present in a sample
// when its count is above 0 (a missing cell is an absence). Eight indices
// for a set of samples taken in column order: Cody, Wilson-Shmida and
// Mourelle count the taxa gained and lost from one sample to the next, so
// for them the order matters. An index whose formula divides by zero (no
// taxon present in any sample) is NaN.

#include "numlib/records.h"
#include "platform/cellstore.h"

#include <array>
#include <vector>

enum BetaIndex { Whittaker, Harrison, Cody, Routledge, WilsonShmida, Mourelle, Harrison2, Williams };
constexpr int BetaIndexCount = 8;
using BetaValues = std::array<double, BetaIndexCount>;

// samples[j][i]: taxon i is present in sample j.
using PresenceTable = std::vector<std::vector<char>>;

// The presences of the selection's columns (taxa in rows).
PresenceTable presencetable(const Tmyarray &arr);
// The eight indices of the samples together, in column order.
BetaValues betadiversities(const PresenceTable &samples);
// The index names in the order of BetaIndex ("Whittaker" ... "Williams").
const QStringList &betaindexnames();
// The summary markup of the global indices.
QString betasummary(const BetaValues &values);
// The symmetric grid of one index for every pair of samples (in the order
// of the selection), headed by the sample names; "NA" where both samples of
// a pair are empty.
CellStore betapairwise(const PresenceTable &samples, BetaIndex index, const QStringList &names);
