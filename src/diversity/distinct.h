#pragma once
// Taxonomic diversity and distinctness of samples (columns of counts, taxa
// in rows) from the path lengths between taxa in a hierarchy given by one to
// six Group columns, finest level first: the weight of two taxa is the
// number of the first Group column in which they share a group, or one more
// than the number of levels. For counts x, with A = sum over pairs of
// w x_i x_k, B = sum over pairs of x_i x_k and C = sum x_i (x_i - 1)/2,
// diversity is A/(B + C) and distinctness A/B.
//
// The 95% limits of each sample come from 1000 random draws of as many
// individuals, without replacement, from all samples pooled: taxon by taxon a
// hypergeometric draw from the shared generator (randomuniform), so the
// limits repeat after the same seed, and a replicate costs about a standard
// deviation of its counts in steps, not one per individual. A missing cell
// counts 0.

#include "numlib/records.h"
#include "platform/cellstore.h"

#include <functional>
#include <vector>

// The refusal of a selection, or an empty text.
QString distinctrefusal(const Tmyarray &arr);

struct DistinctSample {
    bool computed = false;    // false when at most one taxon is present
    double diversity = NaN, distinctness = NaN;
    double divlo = NaN, divhi = NaN, distlo = NaN, disthi = NaN; // NaN without written replicates
};

struct DistinctResult {
    QString error;
    bool cancelled = false;
    std::vector<DistinctSample> samples;
};

// The path-length weights w[i][k] of the taxa (rows of arr) from its groups.
TarrayII pathweights(const Tmyarray &arr);
// Diversity and distinctness of counts x[1..M] with weights w; NaN when B = 0.
void taxonomicindices(const TarrayD &x, const TarrayII &w, double &diversity, double &distinctness);

DistinctResult distinctness(const Tmyarray &arr, int replicates = 1000,
                            const std::function<void(int)> &progress = {},
                            const std::function<bool()> &cancelled = {});

// The grid: column names, the six row labels and the values.
CellStore distinctcells(const DistinctResult &r, const QStringList &names);
