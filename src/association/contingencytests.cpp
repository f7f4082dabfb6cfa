/*
 * Computes chi-squared statistics from the margins of a table or from expected counts, and finds
 * Monte Carlo p values by putting random counts through the same functions. montecarl calls cntab1
 * on each random table, and montecarl_exp calls goodnessstatistic on each sample from
 * multinomialcounts, so observed and simulated values follow the same formula. Vectors and tables
 * count from 1, and slot 0 is padding that loops and searches must skip. The functions keep no
 * state of their own between calls; the simulations advance the run-time generator.
 */
#include "association/contingencytests.h"

#include "numlib/classictests.h"
#include "numlib/distributions.h"
#include "numlib/random.h"
#include "numlib/specfunc.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace contingencytests {

// Used by both emptymarginrefusal and montecarl, so that the early refusal and the one from the
// simulation read alike.
const char *const ZeroRowTotal = "Error in Monte Carlo: zero row total";
const char *const ZeroColumnTotal = "Error in Monte Carlo: zero column total";

// Held as doubles because sums can pass an int: two cells of 2147483647 make 4294967294, which a
// double still holds exactly.
struct Margins {
    TarrayD rows, cols; // [1..r], [1..c]
    double total = 0;
};

Margins marginsof(const TarrayII &nn)
{
    const int r = nn.rows() - 1, c = nn.cols() - 1;
    Margins m;
    m.rows.assign(size_t(r + 1), 0);
    m.cols.assign(size_t(c + 1), 0);
    for (int i = 1; i <= r; ++i)
        for (int j = 1; j <= c; ++j) {
            m.rows[size_t(i)] += nn[i][j];
            m.cols[size_t(j)] += nn[i][j];
            m.total += nn[i][j];
        }
    return m;
}

// The run-time generator without its 0, which the binomial deviates' logs refuse.
double positiveruntimerandom()
{
    // Draws again until the value is above 0; one draw is nearly always enough.
    double u;
    do
        u = runtimerandom();
    while (u <= 0);
    return u;
}

// Sum of (o - e)^2 / e over the rows with an expected count above 0. A row
// expected to stay empty that holds counts cannot arise under the expected
// proportions: the statistic is then infinite.
double goodnessstatistic(const TarrayD &counts, const TarrayD &expected)
{
    // A row expecting 0 (or less) and holding nothing passes both tests and adds no term.
    double chisq = 0;
    for (size_t i = 1; i < expected.size(); ++i) {
        if (expected[i] > 0)
            chisq += (counts[i] - expected[i]) * (counts[i] - expected[i]) / expected[i];
        else if (counts[i] > 0)
            return std::numeric_limits<double>::infinity();
    }
    return chisq;
}

} // namespace contingencytests


IndependenceTest cntab1(const TarrayII &nn)
{
    const int ni = nn.rows() - 1, nj = nn.cols() - 1;
    const contingencytests::Margins m = contingencytests::marginsof(nn);
    // Comparing with exactly 0.0 is sound here, as the totals are sums of whole counts. The search
    // starts at slot 1, since the padding is 0 and would count as an empty row.
    const int nni = ni - int(std::count(m.rows.begin() + 1, m.rows.end(), 0.0));
    const int nnj = nj - int(std::count(m.cols.begin() + 1, m.cols.end(), 0.0));
    IndependenceTest t;
    // This is (nni - 1)(nnj - 1) multiplied out. A 3 x 4 table with one empty column has nni = 3
    // and nnj = 3, so df = 9 - 3 - 3 + 1 = 4.
    t.df = double(nni * nnj - nni - nnj + 1);
    for (int i = 1; i <= ni; ++i)
        for (int j = 1; j <= nj; ++j) {
            const double expected = m.cols[size_t(j)] * m.rows[size_t(i)] / m.total;
            const double d = nn[i][j] - expected;
            // An empty row or column expects 0 and holds 0: no term. A
            // constant added to every divisor would part tables whose
            // statistics are equal.
            if (expected > 0)
                t.chisq += d * d / expected;
        }
    // With df 0 there is nothing to test, and GAMMQ would be asked for a shape of 0.
    t.prob = t.df == 0 ? 1 : GAMMQ(t.df / 2, t.chisq / 2);
    const int minij = std::min(nni, nnj) - 1;
    // The division by total times the smaller dimension less 1 brings V into 0..1; a single
    // non-empty row or column would divide by 0.
    t.cramrv = minij == 0 ? 0 : std::sqrt(t.chisq / (m.total * minij));
    t.ccc = std::sqrt(t.chisq / (t.chisq + m.total));
    return t;
}

GoodnessOfFit goodnessoffit(const TarrayD &observed, const TarrayD &expected)
{
    GoodnessOfFit g;
    g.chisq = contingencytests::goodnessstatistic(observed, expected);
    // The size includes slot 0, so 5 rows give a size of 6 and df 4.
    g.df = int(expected.size()) - 2;
    // The search runs only for an infinite statistic and ends at the first row found; otherwise
    // impossible stays 0, which columnsplot takes as a finite result.
    for (size_t i = 1; i < expected.size() && std::isinf(g.chisq) && g.impossible == 0; ++i)
        if (!(expected[i] > 0) && observed[i] > 0)
            g.impossible = int(i);
    // GAMMQ of an infinite chi-squared is NaN: no p
    g.prob = g.df <= 0 ? NaN : GAMMQ(g.df / 2.0, g.chisq / 2);
    return g;
}

QString emptymarginrefusal(const TarrayII &nn)
{
    const contingencytests::Margins m = contingencytests::marginsof(nn);
    // Starts past slot 0, whose 0 would make every table look empty.
    const auto empty = [](const TarrayD &totals) { return std::find(totals.begin() + 1, totals.end(), 0.0) != totals.end(); };
    if (empty(m.rows))
        return QString::fromLatin1(contingencytests::ZeroRowTotal);
    if (empty(m.cols))
        return QString::fromLatin1(contingencytests::ZeroColumnTotal);
    return {};
}

// The margins are worked out once and stay fixed; each round fills random with a new table and
// passes it to cntab1.
MonteCarloP montecarl(const TarrayII &nn, double chisqorg, int n, const std::function<bool()> &cancelled)
{
    const int r = nn.rows() - 1, c = nn.cols() - 1;
    const contingencytests::Margins m = contingencytests::marginsof(nn);
    // Totals beyond an int are cut to the largest: rcont2 then refuses the
    // table's total as it stands.
    const auto clamped = [](const TarrayD &totals) {
        TarrayI out(totals.size());
        for (size_t k = 1; k < totals.size(); ++k)
            out[k] = int(std::min(totals[k], double(Rcont2MaxTotal)));
        return out;
    };
    const TarrayI nrowt = clamped(m.rows), ncolt = clamped(m.cols);
    TarrayI jwork(size_t(c + 1));
    TarrayII random(r + 1, c + 1);
    TarrayD fact;
    // key, fact and the totals live outside the loop, so what rcont2 leaves in them after one
    // round is there for the next.
    bool key = false;
    int ifault = 0, ntotal = 0, nrowm = 0, ncolm = 0;
    int count = 0;
    MonteCarloP result;
    for (int round = 0; round < n; ++round) {
        // The default argument is an empty function, which must not be called, hence the double
        // test.
        if (cancelled && cancelled())
            return result;
        rcont2(r, c, nrowt, ncolt, jwork, random, key, ifault, ntotal, nrowm, ncolm, fact);
        if (ifault > 0) {
            static const char *const faults[] = {contingencytests::ZeroRowTotal, contingencytests::ZeroColumnTotal,
                                                 "Error in Monte Carlo: total count > 2,147,483,647"};
            // Codes 3, 4 and 5 select the three texts, so 4 gives the zero column total. Lower
            // codes have no text: the result is then p -1 with an empty message.
            if (ifault >= 3)
                result.message = QString::fromLatin1(faults[ifault - 3]);
            return result;
        }
        if (reachesobserved(cntab1(random).chisq, chisqorg))
            ++count;
    }
    // The observed table counts as one of the n + 1, so p cannot be 0: 499 hits in 9999 rounds
    // give 500 / 10000 = 0.05.
    result.p = (count + 1.0) / (n + 1.0);
    return result;
}

double montecarl_exp(const TarrayD &observed, const TarrayD &expected, int n, const std::function<bool()> &cancelled)
{
    const size_t rows = expected.size() - 1;
    const double observedstatistic = contingencytests::goodnessstatistic(observed, expected);
    double sumexpected = 0;
    int64_t items = 0;
    for (size_t i = 1; i <= rows; ++i) {
        sumexpected += expected[i];
        // Truncated row by row before adding: 2.7 and 3.6 make 5 items, not 6.
        items += int64_t(std::trunc(observed[i]));
    }
    // Written as a negation so that a NaN sum is turned away too.
    if (!(sumexpected > 0))
        return -1;
    TarrayD counts(rows + 1);
    int count = 0;
    for (int round = 0; round < n; ++round) {
        if (cancelled && cancelled())
            return -1;
        multinomialcounts(items, expected, sumexpected, counts);
        if (reachesobserved(contingencytests::goodnessstatistic(counts, expected), observedstatistic))
            ++count;
    }
    return (count + 1.0) / (n + 1.0);
}

void multinomialcounts(int64_t items, const TarrayD &expected, double sumexpected, TarrayD &counts)
{
    const size_t rows = expected.size() - 1;
    int64_t left = items;
    double expectedleft = sumexpected;
    for (size_t i = 1; i <= rows; ++i) {
        // Ten items over expected 2, 3 and 5 use shares 2/10, then 3/8 of what is left, and the
        // last row takes the rest. The clamp catches a quotient that the rounding of the repeated
        // subtraction carries past 1.
        const double share = expectedleft > 0 ? std::clamp(expected[i] / expectedleft, 0.0, 1.0) : 0.0;
        // Giving the last row all that is left, without a draw, makes the counts add up to items
        // exactly.
        const int64_t k = i == rows ? left : randombinomial(left, share, contingencytests::positiveruntimerandom);
        counts[i] = double(k);
        left -= k;
        expectedleft -= expected[i];
    }
}

TarrayDD cellmeasures(const TarrayII &nn, CellMeasure measure)
{
    const int r = nn.rows() - 1, c = nn.cols() - 1;
    const contingencytests::Margins m = contingencytests::marginsof(nn);
    TarrayDD out(r + 1, c + 1);
    for (int i = 1; i <= r; ++i)
        for (int j = 1; j <= c; ++j) {
            const double rowsum = m.rows[size_t(i)], colsum = m.cols[size_t(j)];
            const double expected = colsum * rowsum / m.total;
            const double d = nn[i][j] - expected;
            // The two factors correct for the shares of the row and the column. In a table of a
            // single row the first is 0, and the result ends as NaN.
            const double z = d / std::sqrt(expected * (1 - rowsum / m.total) * (1 - colsum / m.total));
            // The two-sided normal p: |z| = 1.96 gives about 0.05.
            const double p = erfcc(std::fabs(z) / std::sqrt(2.0));
            double value = NaN;
            switch (measure) {
            case CellMeasure::Raw: value = d; break;
            case CellMeasure::Standardized: value = d / std::sqrt(expected); break;
            case CellMeasure::Adjusted: value = z; break;
            case CellMeasure::P: value = p; break;
            // All r times c cells count as tests, so p = 0.01 in a 3 x 4 table becomes 0.12. The
            // order of the arguments matters: std::min returns its first one when the comparison
            // fails, so a NaN p stays NaN instead of turning into 1.
            case CellMeasure::Bonferroni: value = std::min(p * r * c, 1.0); break;
            case CellMeasure::Expected: value = expected; break;
            }
            // In empty rows and columns the expected count is 0 and the ratios 0 / 0.
            out[i][j] = std::isfinite(value) ? value : NaN;
        }
    return out;
}
