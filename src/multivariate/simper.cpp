/*
 * Splits the average dissimilarity of the compared row pairs into one share per taxon and ranks
 * the taxa by it. simpercontributions takes each row's sums once, sorts the rows into groups and
 * has addpair add every pair into one running vector, which it then divides by the number of
 * pairs. The means and spreads are worked out apart from this, straight from the data, and nothing
 * is kept between calls.
 */
#include "multivariate/simper.h"

#include "numlib/descriptive.h"

#include <algorithm>
#include <cmath>

namespace simpercompute {

// Taken once per run, so that addpair need not scan both rows again for every pair.
struct RowSums {
    std::vector<double> sum, squares; // per row, 1-based at [row - 1]
};

RowSums rowsums(const SimperInput &in)
{
    RowSums s;
    s.sum.assign(in.m, 0.0);
    s.squares.assign(in.m, 0.0);
    for (int r = 1; r <= in.m; ++r)
        for (int i = 1; i <= in.n; ++i) {
            s.sum[r - 1] += in.data[r][i];
            s.squares[r - 1] += in.data[r][i] * in.data[r][i];
        }
    return s;
}

// Adds the contributions of every taxon to the pair (j, k) to C[0..n-1].
void addpair(const SimperInput &in, const RowSums &s, int j, int k, double *C)
{
    // Column 0 of the data is unused; starting at column 1 lines the values up with the 0-based C.
    const double *xj = &in.data[j][1], *xk = &in.data[k][1];
    const int n = in.n;
    switch (in.measure) {
    case simpermeasure::braycurtis: {
        const double total = s.sum[j - 1] + s.sum[k - 1];
        // Two empty rows add nothing. Otherwise rows (3, 1) and (1, 3) have total 8, and each
        // taxon gives 100 * 2 / 8 = 25, together 50 %.
        if (total == 0)
            return;
        for (int i = 0; i < n; ++i)
            C[i] += 100 * std::abs(xj[i] - xk[i]) / total;
        return;
    }
    case simpermeasure::euclidean:
        for (int i = 0; i < n; ++i)
            C[i] += (xj[i] - xk[i]) * (xj[i] - xk[i]);
        return;
    case simpermeasure::cosine: {
        const double norms = s.squares[j - 1] * s.squares[k - 1];
        if (norms == 0)
            return;
        const double root = std::sqrt(norms);
        for (int i = 0; i < n; ++i)
            C[i] += xj[i] * xk[i] / root;
        return;
    }
    case simpermeasure::chord: {
        // Written as a negation so that a NaN product is skipped as well as a zero one.
        if (!(s.squares[j - 1] * s.squares[k - 1] > 0))
            return;
        const double qj = std::sqrt(s.squares[j - 1]), qk = std::sqrt(s.squares[k - 1]);
        for (int i = 0; i < n; ++i)
            C[i] += (xj[i] / qj - xk[i] / qk) * (xj[i] / qj - xk[i] / qk);
        return;
    }
    }
}

} // namespace simpercompute

using namespace simpercompute;

SimperResult simpercontributions(const SimperInput &in)
{
    const RowSums s = rowsums(in);
    std::vector<std::vector<int>> members(in.ng + 1);
    // The group number is the index itself, so it must lie within 0..ng; element 0 stays out of
    // the comparisons.
    for (int r = 1; r <= in.m; ++r)
        members[in.groups[r - 1]].push_back(r);
    std::vector<double> C(in.n, 0.0);
    double pairs = 0;
    auto compare = [&](int g1, int g2) {
        for (int j : members[g1])
            for (int k : members[g2])
                addpair(in, s, j, k, C.data());
        // Pairs that addpair skipped count too and so lower the average.
        pairs += double(members[g1].size()) * members[g2].size();
    };
    // With g2 below g1 each pair of groups comes once: for three groups (2, 1), (3, 1), (3, 2).
    if (in.pooled) {
        for (int g1 = 2; g1 <= in.ng; ++g1)
            for (int g2 = 1; g2 < g1; ++g2)
                compare(g1, g2);
    } else {
        compare(in.g1, in.g2);
    }
    SimperResult r;
    r.contribution.resize(in.n);
    TarrayD key(in.n + 1), taxon(in.n + 1);
    for (int i = 1; i <= in.n; ++i) {
        // An empty group leaves no pairs and gives 0, not 0 / 0.
        r.contribution[i - 1] = pairs > 0 ? C[i - 1] / pairs : 0;
        r.overall += r.contribution[i - 1];
        key[i] = -r.contribution[i - 1];
        taxon[i] = i;
    }
    sortvec2(in.n, key, taxon);
    for (int i = 1; i <= in.n; ++i)
        r.ranked.push_back(int(taxon[i]));
    return r;
}

namespace {

// The values of taxon i in the rows of the listed groups.
TarrayD taxonvalues(const SimperInput &in, int i, const std::vector<int> &groups)
{
    // Element 0 only fills the unused place of a 1-based vector, so a size of 1 means no values.
    TarrayD values{0};
    for (int r = 1; r <= in.m; ++r)
        if (std::find(groups.begin(), groups.end(), in.groups[r - 1]) != groups.end())
            values.push_back(in.data[r][i]);
    return values;
}

} // namespace

double simpermean(const SimperInput &in, int i, int g)
{
    const TarrayD values = taxonvalues(in, i, {g});
    return values.size() > 1 ? meanvec(values) : NaN;
}

double simperspread(const SimperInput &in, int i, const std::vector<int> &groups)
{
    return stdevvec(taxonvalues(in, i, groups));
}
