/*
 * Computes averages over aligned sequences in two ways: base and gap counts per sequence, and
 * distances over all pairs of sequences. Each pair is compared only at sites known in both, and
 * its proportions are added to running sums that are divided by the number of usable pairs at the
 * end. Means without a usable pair keep their initial NaN.
 */
#include "distance/genestat.h"

#include <algorithm>
#include <cmath>

namespace genestatcount {

bool transition(double a, double b)
{
    const auto is = [&](double x, double y) { return (a == x && b == y) || (a == y && b == x); };
    return is(1, 4) || is(3, 2);
}

void composition(const TarrayDD &seq, int M, int L, Genestat &g)
{
    for (int i = 1; i <= M; ++i)
        for (int s = 1; s <= L; ++s) {
            const double c = seq[i][s];
            g.gap += ismissing(c);
            g.A += c == 1;
            g.T += c == 2;
            g.C += c == 3;
            g.G += c == 4;
        }
    // Two sequences with 3 and 5 A give an average of 4. M must not be 0 here, which genestat
    // makes sure of.
    for (double *v : {&g.gap, &g.A, &g.T, &g.C, &g.G})
        *v /= M;
}

int polymorphicsites(const TarrayDD &seq, int M, int L)
{
    int count = 0;
    // Comparing with the first row is enough, since two rows that differ cannot both equal it.
    // Gaps are not skipped, so a gap against a base makes the site count, once.
    for (int s = 1; s <= L; ++s)
        for (int i = 2; i <= M; ++i)
            if (seq[i][s] != seq[1][s]) {
                ++count;
                break;
            }
    return count;
}

} // namespace genestatcount

Genestat genestat(const TarrayDD &seq, int M, int L)
{
    using namespace genestatcount;
    Genestat g;
    g.length = L;
    if (M < 1)
        return g;
    composition(seq, M, L, g);
    g.polymorphic = polymorphicsites(seq, M, L);
    double sp = 0, sd = 0, sP = 0, sQ = 0, maxd = 0;
    for (int i = 2; i <= M; ++i)
        for (int j = 1; j < i; ++j) {
            int n = 0, D = 0, T = 0;
            for (int s = 1; s <= L; ++s) {
                const double a = seq[i][s], b = seq[j][s];
                if (ismissing(a) || ismissing(b))
                    continue;
                ++n;
                if (a != b) {
                    ++D;
                    T += transition(a, b);
                }
            }
            if (n == 0)
                continue;
            ++g.pairs;
            const double p = double(D) / n;
            // The logarithm exists only for p below 0.75. With 2 differences in 10 shared sites p
            // = 0.2 and d = -0.75 * ln(0.7333), about 0.233.
            if (p < 0.75) {
                const double d = -0.75 * std::log(1 - 4.0 / 3.0 * p);
                sd += d;
                maxd = std::max(maxd, d);
            } else {
                g.jcundefined = true;
            }
            sp += p;
            sP += double(T) / n;
            // Differences that are not transitions are transversions, so p = P + Q for each pair.
            sQ += double(D - T) / n;
        }
    if (g.pairs == 0)
        return g;
    g.p = sp / g.pairs;
    g.P = sP / g.pairs;
    g.Q = sQ / g.pairs;
    // A single pair beyond the limit leaves both d and maxd at NaN, while p, P and Q still average
    // every usable pair.
    if (!g.jcundefined) {
        g.d = sd / g.pairs;
        g.maxd = maxd;
    }
    return g;
}
