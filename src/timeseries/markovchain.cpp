/*
 * Numbers the distinct values as states, counts their transitions and tests whether the next state
 * depends on the current one. The observed step must succeed first, since the expected step
 * divides by its totals; the latter can then be repeated for either kind of chain, as it leaves
 * the observed counts alone.
 */
#include "timeseries/markovchain.h"

#include "numlib/descriptive.h"
#include "numlib/specfunc.h"

#include <algorithm>
#include <vector>

namespace markovchain {

// The state number (from 1) of a present value.
int statenumber(const TarrayD &states, int k, double v)
{
    // The states ascend and include v, so the search lands on v itself; with states 2, 5 and 9,
    // the value 5 gives 2.
    return int(std::lower_bound(states.begin() + 1, states.begin() + 1 + k, v) - states.begin());
}

// The embedded chain's quasi-independence fit: the diagonal, started at
// 1000, is refitted 30 times to S (r[i] / S)^2; the row shares r / S stay.
void embeddedfit(MarkovChain &c)
{
    const int k = c.nsyms;
    TarrayDD fit = c.obsfreq;
    TarrayD r(size_t(k) + 1, 0.0);
    double S = 0;
    for (int i = 1; i <= k; ++i)
        fit[i][i] = 1000;
    // The observed diagonal has no part in the fit. With three states and off-diagonal row sums of
    // 10, the first round has r = 1010 and S = 3030, and sets the diagonal to 336.67.
    for (int round = 0; round < 30; ++round) {
        S = 0;
        for (int i = 1; i <= k; ++i) {
            r[size_t(i)] = 0;
            for (int j = 1; j <= k; ++j)
                r[size_t(i)] += fit[i][j];
            S += r[size_t(i)];
        }
        for (int i = 1; i <= k; ++i)
            fit[i][i] = S * (r[size_t(i)] / S) * (r[size_t(i)] / S);
    }
    TarrayD share(size_t(k) + 1, 0.0);
    for (int i = 1; i <= k; ++i)
        share[size_t(i)] = r[size_t(i)] / S;
    for (int i = 1; i <= k; ++i) {
        double rowsum = 0;
        for (int j = 1; j <= k; ++j) {
            c.expprob[i][j] = i == j ? 0 : share[size_t(i)] * share[size_t(j)];
            rowsum += c.expprob[i][j];
            c.expfreq[i][j] = i == j ? 0 : share[size_t(i)] * share[size_t(j)] * S;
        }
        // The empty diagonal leaves each row short of 1: shares 0.5, 0.3 and 0.2 make row 1 read
        // 0, 0.6 and 0.4.
        for (int j = 1; j <= k; ++j)
            c.expprob[i][j] /= rowsum;
    }
}

} // namespace markovchain

using namespace markovchain;

bool markovobserved(const Tcolumns &columns, MarkovChain &c, QString &message)
{
    c = MarkovChain{};
    if (columns.columnlist.empty()) {
        message = QStringLiteral("No data selected");
        return false;
    }
    TarrayD pooled{0.0};
    for (const Tcolumn &col : columns.columnlist)
        for (int i = 1; i <= col.nall; ++i)
            if (!ismissing(col.vec[i]))
                pooled.push_back(col.vec[i]);
    const int count = int(pooled.size()) - 1;
    sortvec(count, pooled);
    c.states.assign(1, 0.0);
    for (int i = 1; i <= count; ++i)
        if (i == 1 || pooled[size_t(i)] != pooled[size_t(i) - 1])
            c.states.push_back(pooled[size_t(i)]);
    const int k = c.nsyms = int(c.states.size()) - 1;
    // Each column's states in row order, the missing cells left out.
    std::vector<std::vector<int>> sequences;
    // One sequence per column keeps the end of a column from counting as followed by the next
    // column's start. A missing cell joins its neighbours.
    for (const Tcolumn &col : columns.columnlist) {
        std::vector<int> &sequence = sequences.emplace_back();
        for (int i = 1; i <= col.nall; ++i)
            if (!ismissing(col.vec[i]))
                sequence.push_back(statenumber(c.states, k, col.vec[i]));
    }
    // The row totals first: a state without successors, or more states than
    // the k x k matrices can hold, ends the run before they are made.
    c.obsrowtots.assign(size_t(k) + 1, 0.0);
    for (const std::vector<int> &sequence : sequences)
        for (size_t i = 1; i < sequence.size(); ++i)
            c.obsrowtots[size_t(sequence[i - 1])] += 1;
    // The last value of a sequence adds no transition: 1, 2, 1, 3 gives totals 2, 1 and 0, so
    // state 3 ends the run, which also keeps the division below from meeting a zero.
    for (int i = 1; i <= k; ++i)
        if (c.obsrowtots[size_t(i)] == 0) {
            message = QStringLiteral("Found states without successors - exiting");
            return false;
        }
    if (k > MaxMarkovStates) {
        message = QStringLiteral("Too many states (max %1)").arg(MaxMarkovStates);
        return false;
    }
    c.obsfreq = c.obsprob = c.expfreq = c.expprob = TarrayDD(k + 1, k + 1, 0.0);
    for (const std::vector<int> &sequence : sequences)
        for (size_t i = 1; i < sequence.size(); ++i)
            c.obsfreq[sequence[i - 1]][sequence[i]] += 1;
    for (int i = 1; i <= k; ++i) {
        c.obsgrandtot += c.obsrowtots[size_t(i)];
        for (int j = 1; j <= k; ++j)
            c.obsprob[i][j] = c.obsfreq[i][j] / c.obsrowtots[size_t(i)];
    }
    return true;
}

void markovexpected(MarkovChain &c, bool embedded)
{
    const int k = c.nsyms;
    const double N = c.obsgrandtot;
    if (embedded) {
        embeddedfit(c);
    } else {
        for (int i = 1; i <= k; ++i)
            for (int j = 1; j <= k; ++j) {
                // Row totals 6 and 4 give probabilities 0.6 and 0.4 in both rows, and 2.4 expected
                // transitions from state 1 to 2.
                c.expprob[i][j] = c.obsrowtots[size_t(j)] / N;
                c.expfreq[i][j] = c.expprob[i][j] * c.obsrowtots[size_t(i)];
            }
    }
    c.chi2 = 0;
    for (int i = 1; i <= k; ++i)
        for (int j = 1; j <= k; ++j)
            if (!(embedded && i == j)) {
                // The embedded diagonal is left out because its expected frequency is 0.
                const double d = c.obsfreq[i][j] - c.expfreq[i][j];
                c.chi2 += d * d / c.expfreq[i][j];
            }
    // Three states give 4 degrees of freedom, or 1 embedded; two embedded states give -1, and p
    // becomes NaN.
    c.df = double(k - 1) * (k - 1) - (embedded ? k : 0);
    c.p = c.df > 0 ? GAMMQ(c.df / 2, c.chi2 / 2) : NaN;
}
