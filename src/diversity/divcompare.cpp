/*
 * Compares the diversity indices of two samples and tests each difference by permutation.
 * divcompare first computes the observed indices, then permute draws random tables with the same
 * row and column totals and scores them with the same IndexPass. A p value is the share of tables
 * whose absolute difference reaches the observed one. Drawing fills one vector per round and
 * evaluation writes one slot per round, and counting starts only when all rounds are done.
 * divcomparerefusal is to be consulted beforehand, since the calculation itself does not check for
 * missing or negative counts.
 */
#include "diversity/divcompare.h"

#include "diversity/alphadiversity.h"
#include "numlib/classictests.h"
#include "numlib/permutation.h"
#include "numlib/random.h"
#include "platform/resultnumber.h"

#include <algorithm>
#include <cmath>

namespace divcomparetest {

double integertotal(const Tmyarray &arr, int col)
{
    double N = 0;
    // Truncates each value before adding: 1.7 and 1.7 give 2, not 3.
    for (int i = 1; i <= arr.numrows; ++i)
        N += std::trunc(arr.arr[i][col]);
    return N;
}

QString rcont2message(int ifault)
{
    // Fault 5 is also the code permute passes itself when the total is over the limit.
    if (ifault == 5)
        return QStringLiteral("Error in permutation: more than 2,147,483,647 individuals");
    return QStringLiteral("Error ") + QString::number(ifault) + QStringLiteral(" in permutation");
}

// Rows whose observed p is not shown.
bool withoutp(const DivcompareResult &r, int row)
{
    // With one individual ln N is 0 and the index has no value; one such sample is enough to leave
    // out the p.
    if (row == CmpMargalef)
        return r.observed[0][CmpIndividuals] < 2 || r.observed[1][CmpIndividuals] < 2;
    if (row == CmpEquitability)
        return r.observed[0][CmpTaxa] < 2 || r.observed[1][CmpTaxa] < 2;
    return false;
}

// One pass over a sample's counts, then its indices. The proportions divide
// by the sum of the values as stored (total), so that they sum to 1 for
// decimals too; the indices of individuals take the integer total N.
class IndexPass {
public:
    // The two totals differ only for decimals. Permuted tables hold whole individuals and pass the
    // same number twice.
    IndexPass(double N, double total) : N_(N), total_(total) { sums_.N = total; }
    void add(double x)
    {
        // Zeros are skipped because ln 0 is not finite and an absent taxon must not raise S.
        if (x > 0) {
            const double p = x / total_;
            // The last argument is the log factorial, left at 0 because no index read from the
            // sums here uses it.
            addtaxon(sums_, x, p * std::log(p), 0);
        }
    }
    CompareIndices indices(bool unbiased) const
    {
        const SampleIndices e = sampleindices(sums_, 0, {unbiased, false});
        CompareIndices c;
        // An index that is not set below stays NaN, as Margalef does for fewer than two
        // individuals.
        c.fill(NaN);
        const double S = sums_.S, N = N_;
        c[CmpTaxa] = S;
        c[CmpIndividuals] = N;
        c[CmpDominance] = e.D;
        c[CmpShannon] = e.H;
        // Evenness and J from the plain H: the corrected one may exceed ln S.
        c[CmpEvenness] = std::exp(e.Hplain) / S;
        c[CmpSimpson] = 1 - e.D;
        c[CmpMenhinick] = S / std::sqrt(N);
        if (N >= 2)
            c[CmpMargalef] = (S - 1) / std::log(N);
        // A single taxon has ln S = 0, so J is set to 0 without the division.
        c[CmpEquitability] = S > 1 ? e.Hplain / std::log(S) : 0;
        c[CmpFisher] = fisheralpha(N, sums_.S);
        c[CmpBerger] = double(sums_.nmax) / N;
        return c;
    }

private:
    double N_, total_;
    AbundanceSums sums_;
};

// The random tables: the rows where a sample holds at least one individual,
// column 1 of each table permuted through the engine, the indices of both
// columns per table.
struct Tables {
    // Entry 0 is a filler, because rcont2 is given totals that count from 1; first counts from 0.
    TarrayI rowtotals{0}, coltotals;
    std::vector<int> first; // column 1 of the observed table
};

Tables tablesof(const Tmyarray &arr)
{
    Tables t;
    t.coltotals = {0, 0, 0};
    for (int i = 1; i <= arr.numrows; ++i) {
        const auto a = int(std::trunc(arr.arr[i][1])), b = int(std::trunc(arr.arr[i][2]));
        // A row without individuals stays empty in every table with these totals, so it can be
        // left out. Rows (3, 1), (0, 0), (2, 4) give row totals 4 and 6, column totals 5 and 5,
        // and first = {3, 2}.
        if (a < 1 && b < 1)
            continue;
        t.rowtotals.push_back(a + b);
        t.first.push_back(a);
        t.coltotals[1] += a;
        t.coltotals[2] += b;
    }
    return t;
}

// Counts the replicates of every row whose absolute difference reaches the
// observed one, into r.p.
void permute(DivcompareResult &r, const Tmyarray &arr, bool unbiased, int rounds,
             const std::function<void(int)> &progress, const std::function<bool()> &cancelled)
{
    const double N1 = integertotal(arr, 1), N2 = integertotal(arr, 2);
    // Must come before tablesof, which adds the counts up in ints.
    if (N1 + N2 > double(Rcont2MaxTotal)) {
        r.error = rcont2message(5);
        return;
    }
    Tables t = tablesof(arr);
    const auto K = int(t.first.size());
    TarrayD fact;
    TarrayI jwork(3, 0);
    TarrayII table(K + 1, 3, 0);
    // These variables are declared outside the lambda so that what rcont2 sets up in its first
    // call is still there in later rounds.
    bool key = false;
    int ifault = 0, ntotal = 0, nrowm = 0, ncolm = 0;
    // One entry per round, so evaluations do not write to the same place.
    std::vector<CompareIndices> diffs(static_cast<size_t>(rounds));
    PermutationRounds how;
    how.advance = [&](std::vector<int> &v) {
        // After a fault the remaining draws of the block do nothing; between then ends the run.
        if (ifault > 0)
            return;
        rcont2(K, 2, t.rowtotals, t.coltotals, jwork, table, key, ifault, ntotal, nrowm, ncolm, fact);
        // Only column 1 is handed on, since the fixed row totals determine column 2.
        for (int i = 0; i < K && ifault == 0; ++i)
            v[size_t(i)] = table[i + 1][1];
    };
    how.evaluate = [&](int64_t round, const int *v) {
        if (ifault > 0)
            return;
        IndexPass a(N1, N1), b(N2, N2);
        for (int i = 0; i < K; ++i) {
            a.add(v[i]);
            // Column 2 is recovered as row total less column 1: a row of 4 with 3 in the first
            // sample has 1 in the second.
            b.add(t.rowtotals[size_t(i) + 1] - v[i]);
        }
        const CompareIndices x = a.indices(unbiased), y = b.indices(unbiased);
        for (int row = 1; row <= CompareRows; ++row)
            diffs[size_t(round)][size_t(row)] = std::abs(x[size_t(row)] - y[size_t(row)]);
    };
    how.cost = 40.0 * K;
    // Returning false stops the engine, for a fault as well as for a cancel; the branch after
    // runpermutations tells the two apart by ifault.
    how.between = [&](int64_t done) {
        if (progress)
            progress(int(100 * done / rounds));
        return ifault == 0 && !(cancelled && cancelled());
    };
    std::vector<int> start = t.first;
    if (!runpermutations(rounds, start, how)) {
        if (ifault > 0)
            r.error = rcont2message(ifault);
        else
            r.cancelled = true;
        return;
    }
    for (int row = 1; row <= CompareRows; ++row) {
        // The number of individuals is skipped below because the column totals are fixed: every
        // table would show the observed difference.
        const double observed = std::abs(r.observed[0][size_t(row)] - r.observed[1][size_t(row)]);
        // No p beside an undefined or unbounded value (Fisher's alpha of singletons).
        if (row == CmpIndividuals || !std::isfinite(observed))
            continue;
        const auto count = std::count_if(diffs.begin(), diffs.end(), [&](const CompareIndices &d) {
            return reachesobserved(d[size_t(row)], observed);
        });
        // The observed table counts as one more arrangement, so p is never 0: 499 of 9999 rounds
        // give 500 / 10000 = 0.05.
        r.p[size_t(row)] = double(count + 1) / (rounds + 1);
    }
}

} // namespace divcomparetest

CompareIndices compareindices(const double *x, int K, double N, bool unbiased)
{
    // Sums the same positive values that add accepts, so the proportions sum to 1 even when N is a
    // truncated total.
    double total = 0;
    for (int i = 0; i < K; ++i)
        total += std::max(x[i], 0.0);
    divcomparetest::IndexPass pass(N, total);
    for (int i = 0; i < K; ++i)
        pass.add(x[i]);
    return pass.indices(unbiased);
}

QString divcomparerefusal(const Tmyarray &arr)
{
    if (arr.numcolumns != 2)
        return QStringLiteral("Two columns must be selected");
    // A missing count is no count of 0: it is refused rather than taken for
    // an absence. The permuted tables hold whole individuals: decimal
    // abundances would be compared, truncated, with observed indices that are
    // not.
    for (const QString &refusal : {negativecountsrefusal(arr), missingvaluesrefusal(arr), wholecountsrefusal(arr)})
        if (!refusal.isEmpty())
            return refusal;
    // Runs after the refusals above, so the values summed here are neither missing nor negative.
    if (divcomparetest::integertotal(arr, 1) < 1 || divcomparetest::integertotal(arr, 2) < 1)
        return QStringLiteral("A column contains all zero or negative values");
    return {};
}

DivcompareResult divcompare(const Tmyarray &arr, bool unbiased, int rounds, const std::function<void(int)> &progress,
                            const std::function<bool()> &cancelled)
{
    DivcompareResult r;
    // Rows that permute does not reach, or reaches with an undefined difference, keep NaN as their
    // p.
    r.p.fill(NaN);
    for (int j = 1; j <= 2; ++j) {
        std::vector<double> x(size_t(arr.numrows));
        for (int i = 1; i <= arr.numrows; ++i)
            x[size_t(i - 1)] = arr.arr[i][j];
        r.observed[size_t(j - 1)] = compareindices(x.data(), arr.numrows, divcomparetest::integertotal(arr, j), unbiased);
    }
    divcomparetest::permute(r, arr, unbiased, rounds, progress, cancelled);
    return r;
}

CellStore divcomparecells(const DivcompareResult &r, const QStringList &names)
{
    static const QStringList labels{QString(),
                                    QStringLiteral("Taxa S"),
                                    QStringLiteral("Individuals"),
                                    QStringLiteral("Dominance"),
                                    QStringLiteral("Shannon H"),
                                    QStringLiteral("Evenness e^H/S"),
                                    QStringLiteral("Simpson indx"),
                                    QStringLiteral("Menhinick"),
                                    QStringLiteral("Margalef"),
                                    QStringLiteral("Equitability J"),
                                    QStringLiteral("Fisher alpha"),
                                    QStringLiteral("Berger-Parker")};
    CellStore cells;
    cells.resize(4, CompareRows + 1);
    cells.set(1, 0, names.value(0));
    cells.set(2, 0, names.value(1));
    cells.set(3, 0, QStringLiteral("Perm p(eq)"));
    for (int row = 1; row <= CompareRows; ++row) {
        cells.set(0, row, labels[row]);
        for (int c = 0; c < 2; ++c) {
            const CompareIndices &o = r.observed[size_t(c)];
            const double v = o[size_t(row)];
            // Tested for each sample separately, so one sample can show a value where the other
            // stays blank. The p cell is left blank if either sample fails the test.
            const bool empty = (row == CmpMargalef && o[CmpIndividuals] < 2) || (row == CmpEquitability && o[CmpTaxa] < 2);
            if (empty)
                continue;
            cells.set(c + 1, row,
                      row == CmpTaxa || row == CmpIndividuals ? QString::number(int64_t(v)) : numfmt::gen(v, 4, 2));
        }
        if (divcomparetest::withoutp(r, row))
            continue;
        // After an error the observed indices are still shown and only the p column reads NA.
        // Without one, Individuals gets 1 for equal totals and 0 otherwise, since permuting cannot
        // change them.
        if (!r.error.isEmpty())
            cells.set(3, row, QStringLiteral("NA"));
        else if (row == CmpIndividuals)
            cells.set(3, row, r.observed[0][CmpIndividuals] == r.observed[1][CmpIndividuals] ? QStringLiteral("1")
                                                                                               : QStringLiteral("0"));
        else
            cells.set(3, row, numfmt::gen(r.p[size_t(row)], 4, 2));
    }
    return cells;
}
