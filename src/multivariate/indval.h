#pragma once
// Indicator species: for every group k and taxon j the specificity A (the
// group's share of the summed group means), the fidelity B (the share of
// the group's rows where the taxon is present, value above 0) and
// IndVal = 100 A B, each cell tested by shuffling the group labels.

#include "numlib/arrays.h"

#include <vector>

struct IndvalInput {
    TarrayDD data; // rows 1..M, taxa 1..N
    int M = 0, N = 0;
    std::vector<int> groups; // per row, 1..g
    int g = 0;
    int permutations = 9999;
};

struct IndvalResult {
    bool complete = true;     // false when the task was cancelled
    TarrayDD A, B, IV, p;     // g x N, 1-based
};

// The values and each cell's p = (c + 1) / (P + 1), c counting the
// shuffles whose IndVal of the cell reaches the observed one. A taxon
// whose values sum to 0 has A = 0, IndVal = 0 and p = 1 in every group.
// Reports progress and polls cancellation of its task.
IndvalResult indvalues(const IndvalInput &in);

// p times the number of cells, at most 1.
double indvalbonferroni(double p, int N, int g);

// The per-round work of the permutations: sums and presence counts by
// group for a labelling, and the resulting IndVal. Kept apart so that each
// thread reuses its buffers.
struct IndvalWork {
    std::vector<double> S, F, A, IV; // g x N, row-major, group k at (k - 1) * N
    void compute(const IndvalInput &in, const int *labels, const std::vector<double> &sizes);
};

// How the circle plot marks the cells: the "Significance" radios in order.
enum class IndvalSignificance { none, crossed, blank, boxed };

struct grcontext;
// The cells of the circle plot on a cleared graph: taxon j spans x j-1..j,
// group k y g-k..g-k+1 (group 1 at the top); a circle of radius
// IndVal * 0.9 / 200 coloured by IndVal, with the significance marks of q
// (p, or its Bonferroni value): q < 0.05 boxed, q > 0.05 crossed or left
// blank.
void indvalcells(grcontext *grc, const IndvalResult &r, int g, int N, IndvalSignificance marks, bool bonferroni);
