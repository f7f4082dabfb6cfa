#pragma once
// The diversity permutation test: two samples (columns of counts, taxa in
// rows) compared on eleven indices, each with a two-sided probability from
// random two-column tables (rcont2 on the run-time generator) that keep
// every taxon's total over both samples and each sample's total. The
// counts are whole numbers; a missing cell is refused, not read as 0.

#include "numlib/records.h"
#include "platform/cellstore.h"

#include <array>
#include <functional>

// The rows of the result grid.
enum CompareRow {
    CmpTaxa = 1,
    CmpIndividuals,
    CmpDominance,
    CmpShannon,
    CmpEvenness,
    CmpSimpson,
    CmpMenhinick,
    CmpMargalef,
    CmpEquitability,
    CmpFisher,
    CmpBerger,
};
constexpr int CompareRows = 11;
// A sample's indices by row (element 0 unused).
using CompareIndices = std::array<double, CompareRows + 1>;

// The indices of the counts x[0..K-1] whose integer parts sum to N > 0:
// proportions x_i over the sum of the x; with unbiased, D = sum x(x - 1) /
// (T(T - 1)) and H gains (S - 1) / (2T), T that sum (N for whole counts).
// Evenness and J take H without that correction; J is 0 below two taxa,
// Margalef NaN below two individuals, Fisher's alpha infinite for S >= N.
CompareIndices compareindices(const double *x, int K, double N, bool unbiased);

// The refusal of a selection for the test, or an empty text: not two
// columns, a negative count, a missing cell, a count that is not a whole
// number, a sample without individuals.
QString divcomparerefusal(const Tmyarray &arr);

struct DivcompareResult {
    std::array<CompareIndices, 2> observed{};
    CompareIndices p{}; // NaN where a row has none
    QString error;      // the message of a failed table draw
    bool cancelled = false;
};

// The test of the selection's two columns with rounds random tables.
DivcompareResult divcompare(const Tmyarray &arr, bool unbiased, int rounds,
                            const std::function<void(int)> &progress = {},
                            const std::function<bool()> &cancelled = {});

// The result grid: the column names, the row labels, the values and "Perm
// p(eq)".
CellStore divcomparecells(const DivcompareResult &r, const QStringList &names);
