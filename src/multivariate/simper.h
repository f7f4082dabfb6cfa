#pragma once
// Similarity percentages: the average dissimilarity between the rows of two
// groups, or between the rows of different groups pooled, broken into the
// contributions of the taxa (columns). The measures decompose taxon by
// taxon: summed over the taxa the contributions give the Bray-Curtis
// dissimilarity in percent, the squared Euclidean distance, the cosine
// similarity or the squared chord distance of a pair of rows.

#include "numlib/arrays.h"

#include <vector>

enum class simpermeasure { braycurtis, euclidean, cosine, chord }; // the list's order

struct SimperInput {
    TarrayDD data; // rows 1..m, taxa 1..n
    int m = 0, n = 0;
    std::vector<int> groups; // per row, 1..ng
    int ng = 0;
    simpermeasure measure = simpermeasure::braycurtis;
    bool pooled = false;
    int g1 = 1, g2 = 2; // the compared groups when not pooled
};

struct SimperResult {
    std::vector<double> contribution; // average contribution c of taxon i at [i - 1]
    double overall = 0;               // the sum of the contributions
    std::vector<int> ranked;          // the taxa (1-based), largest contribution first
};

// Average contributions over every pair of rows of different compared
// groups, each pair once, and the taxa ranked by them (sortvec2 on the
// negated values).
SimperResult simpercontributions(const SimperInput &in);

// The mean of taxon i over the rows of group g.
double simpermean(const SimperInput &in, int i, int g);
// The standard deviation of taxon i over the rows of the listed groups.
double simperspread(const SimperInput &in, int i, const std::vector<int> &groups);
