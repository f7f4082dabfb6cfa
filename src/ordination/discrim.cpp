#include "ordination/discrim.h"

#include "numlib/eigen.h"
#include "numlib/linsolve.h"
#include "platform/resultnumber.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace discrimcompute {

struct Grouping {
    TarrayI counts; // rows per group
    int grouped = 0;
};

Grouping countgroups(const TarrayI &groups, int n, int ng)
{
    Grouping g{TarrayI(ng + 1, 0), 0};
    for (int i = 1; i <= n; ++i)
        if (groups[i] != missinggroup) {
            ++g.counts[groups[i]];
            ++g.grouped;
        }
    return g;
}

// Equal values take themselves as mean, so that a variable constant over
// the grouped rows centres to exactly 0 there, decimals too.
void centreongroupedmean(TarrayDD &B, int n, int mk, const TarrayI &groups, int grouped)
{
    for (int j = 1; j <= mk; ++j) {
        double sum = 0;
        const double *first = nullptr;
        bool equal = true;
        for (int i = 1; i <= n; ++i)
            if (groups[i] != missinggroup) {
                sum += B[i][j];
                if (!first)
                    first = &B[i][j];
                equal = equal && B[i][j] == *first;
            }
        const double mean = equal && first ? *first : sum / grouped;
        for (int i = 1; i <= n; ++i)
            B[i][j] -= mean;
    }
}

// Per variable 1 / sqrt of its total scatter about the grand mean over the
// grouped rows (0 for a variable without any), which brings the variables to
// one scale whatever their units.
TarrayD unitscales(const TarrayDD &B, int n, int mk, const TarrayI &groups)
{
    TarrayD scale(mk + 1, 0);
    for (int j = 1; j <= mk; ++j) {
        double total = 0;
        for (int i = 1; i <= n; ++i)
            if (groups[i] != missinggroup)
                total += B[i][j] * B[i][j];
        scale[j] = total > 0 ? 1 / std::sqrt(total) : 0;
    }
    return scale;
}

TarrayDD groupmeans(const TarrayDD &B, int n, int mk, const TarrayI &groups, const Grouping &g, int ng)
{
    TarrayDD means(ng + 1, mk + 1, 0.0);
    for (int i = 1; i <= n; ++i)
        if (groups[i] != missinggroup)
            for (int j = 1; j <= mk; ++j)
                means[groups[i]][j] += B[i][j];
    for (int k = 1; k <= ng; ++k)
        if (g.counts[k] > 0)
            for (int j = 1; j <= mk; ++j)
                means[k][j] /= g.counts[k];
    return means;
}

// Sum over the grouped rows of the outer products of their deviations from
// their group means.
TarrayDD withinscatter(const TarrayDD &B, int n, int mk, const TarrayI &groups, const TarrayDD &means)
{
    TarrayDD W(mk + 1, mk + 1, 0.0);
    TarrayD d(mk + 1);
    for (int i = 1; i <= n; ++i) {
        if (groups[i] == missinggroup)
            continue;
        for (int j = 1; j <= mk; ++j)
            d[j] = B[i][j] - means[groups[i]][j];
        for (int a = 1; a <= mk; ++a)
            for (int b = a; b <= mk; ++b)
                W[a][b] += d[a] * d[b];
    }
    for (int a = 1; a <= mk; ++a)
        for (int b = 1; b < a; ++b)
            W[a][b] = W[b][a];
    return W;
}

TarrayDD betweenscatter(const TarrayDD &means, const Grouping &g, int mk, int ng)
{
    TarrayDD Bsum(mk + 1, mk + 1, 0.0);
    for (int k = 1; k <= ng; ++k)
        for (int a = 1; a <= mk; ++a)
            for (int b = 1; b <= mk; ++b)
                Bsum[a][b] += g.counts[k] * means[k][a] * means[k][b];
    return Bsum;
}

void eigentexts(Discrimresult &r)
{
    double total = 0;
    for (int k = 1; k <= r.axes; ++k)
        total += r.eigen[k];
    for (int k = 1; k <= std::min(r.axes, 4); ++k) {
        r.eigentexts << numfmt::result(r.eigen[k], 5);
        r.percenttexts << numfmt::result(total > 0 ? 100 * r.eigen[k] / total : NaN, 4);
    }
}

// Whether some variable takes one value within every group: the within
// scatter is then singular, though for decimals (all 0.1) its rounding
// would pass for a variance in tiny units. Decided on the values.
bool constantwithingroups(const TarrayDD &B, int n, int mk, const TarrayI &groups, int ng)
{
    TarrayD first(ng + 1);
    for (int j = 1; j <= mk; ++j) {
        std::vector<char> seen(size_t(ng) + 1, 0);
        bool constant = true;
        for (int i = 1; i <= n && constant; ++i) {
            const int k = groups[i];
            if (k == missinggroup)
                continue;
            if (!seen[size_t(k)]) {
                seen[size_t(k)] = 1;
                first[k] = B[i][j];
            }
            constant = B[i][j] == first[k];
        }
        if (constant)
            return true;
    }
    return false;
}

// Elimination passes matrices that are singular but for rounding (pivots of
// 1e-17 where the scatter has fewer rows than variables), so the inverse
// must also reproduce the identity.
bool invert(TarrayDD &a, int mk)
{
    const TarrayDD original = a;
    TarrayDD none;
    int err = 0;
    gaussjordan(a, mk, none, 0, err, true);
    return err == 0 && invertedwell(original, a, mk);
}

TarrayDD scaled(const TarrayDD &W, int mk, double divisor)
{
    TarrayDD S(mk + 1, mk + 1, 0.0);
    for (int a = 1; a <= mk; ++a)
        for (int b = 1; b <= mk; ++b)
            S[a][b] = W[a][b] / divisor;
    return S;
}

// Leave-one-out classes of the grouped rows: row i's group loses row i by a
// rank-one downdate of the within scatter (factor n_g / (n_g - 1)) and of its
// mean; a group whose only row was row i takes the mean of all other grouped
// rows. False when a left-out covariance matrix cannot be inverted.
bool leaveoneout(const TarrayDD &B, int n, int mk, const TarrayI &groups, int ng, const Grouping &g,
                 const TarrayDD &W, const TarrayDD &Gmeans, TarrayI &jackknifed)
{
    TarrayD total(mk + 1, 0), d(mk + 1), saved(mk + 1);
    for (int i = 1; i <= n; ++i)
        if (groups[i] != missinggroup)
            for (int j = 1; j <= mk; ++j)
                total[j] += B[i][j];
    TarrayDD means = Gmeans, S(mk + 1, mk + 1);
    const double divisor = g.grouped - 1 - ng;
    for (int i = 1; i <= n; ++i) {
        const int gi = groups[i];
        if (gi == missinggroup) {
            jackknifed[i] = missinggroup;
            continue;
        }
        const int count = g.counts[gi];
        for (int j = 1; j <= mk; ++j) {
            saved[j] = means[gi][j];
            d[j] = B[i][j] - means[gi][j];
        }
        const double weight = count > 1 ? double(count) / (count - 1) : 0.0;
        for (int a = 1; a <= mk; ++a)
            for (int b = 1; b <= mk; ++b)
                S[a][b] = (W[a][b] - weight * d[a] * d[b]) / divisor;
        for (int j = 1; j <= mk; ++j)
            means[gi][j] = count > 1 ? saved[j] - d[j] / (count - 1) : (total[j] - B[i][j]) / (g.grouped - 1);
        if (!invert(S, mk))
            return false;
        jackknifed[i] = nearestgroup(B[i], means, S, mk, ng);
        for (int j = 1; j <= mk; ++j)
            means[gi][j] = saved[j];
    }
    return true;
}

} // namespace discrimcompute

using namespace discrimcompute;

int nearestgroup(const double *x, const TarrayDD &means, const TarrayDD &inverse, int mk, int ng)
{
    double best = std::numeric_limits<double>::infinity();
    int chosen = 1;
    TarrayD d(mk + 1);
    for (int g = 1; g <= ng; ++g) {
        for (int j = 1; j <= mk; ++j)
            d[j] = x[j] - means[g][j];
        double D2 = 0;
        for (int a = 1; a <= mk; ++a) {
            double s = 0;
            for (int b = 1; b <= mk; ++b)
                s += inverse[a][b] * d[b];
            D2 += d[a] * s;
        }
        if (D2 < best) {
            best = D2;
            chosen = g;
        }
    }
    return chosen;
}

Discrimresult cva(TarrayDD &B, int n, int mk, const TarrayI &groups, int ng)
{
    Discrimresult r;
    const Grouping g = countgroups(groups, n, ng);
    centreongroupedmean(B, n, mk, groups, g.grouped);
    r.Gmeans = groupmeans(B, n, mk, groups, g, ng);
    const TarrayDD W = withinscatter(B, n, mk, groups, r.Gmeans);
    const double pooleddivisor = g.grouped - ng;
    r.covW = scaled(W, mk, pooleddivisor);

    // The axes are found on the variables scaled to unit total scatter, so
    // that the cut-off below is relative and the results do not depend on
    // the units (one variable in 1e-9 and another in 1e9 included). W's
    // eigenvalues negligible beside its largest are rounding (a variable
    // constant within groups, variables adding up to a constant) and get
    // no weight.
    const TarrayD unit = unitscales(B, n, mk, groups);
    TarrayD lambda;
    TarrayDD V;
    sortedeigen(scaledboth(W, unit, mk), mk, lambda, V);
    zeronegligible(lambda, mk, lambda[1]);
    // The pooled covariance's eigenvalues are those of W over its divisor.
    TarrayD a(mk + 1, 0), b(mk + 1, 0);
    for (int k = 1; k <= mk; ++k)
        if (lambda[k] > 0) {
            a[k] = 1 / std::sqrt(lambda[k]);
            b[k] = 1 / std::sqrt(lambda[k] / pooleddivisor);
        }
    TarrayDD U;
    sortedeigen(whitenedbetween(scaledboth(betweenscatter(r.Gmeans, g, mk, ng), unit, mk), V, a, mk), mk, r.eigen, U);
    // A discriminant eigenvalue is the ratio of between- to within-group
    // scatter: one negligible beside 1 (or the largest) is rounding, such
    // as that of group means equal but for it.
    zeronegligible(r.eigen, mk, std::max(1.0, r.eigen[1]));
    r.axes = std::min(ng - 1, mk);
    eigentexts(r);

    r.CV = TarrayDD(mk + 1, ng, 0.0);
    for (int i = 1; i <= mk; ++i)
        for (int j = 1; j <= r.axes; ++j) {
            for (int k = 1; k <= mk; ++k)
                r.CV[i][j] += V[i][k] * b[k] * U[k][j];
            r.CV[i][j] *= unit[i]; // back to the variables' own units
        }
    r.CVscores = TarrayDD(n + 1, ng, 0.0);
    r.CVvis = TarrayDD(mk + 1, ng, 0.0);
    for (int j = 1; j < ng; ++j) {
        for (int i = 1; i <= n; ++i)
            for (int k = 1; k <= mk; ++k)
                r.CVscores[i][j] += B[i][k] * r.CV[k][j];
        for (int i = 1; i <= mk; ++i)
            for (int k = 1; k <= mk; ++k)
                r.CVvis[i][j] += r.covW[i][k] * r.CV[k][j];
    }

    TarrayDD inverse = r.covW;
    if (constantwithingroups(B, n, mk, groups, ng) || !invert(inverse, mk)) {
        r.messages << QStringLiteral("Classification failed, singular within-groups covar matrix");
        r.errtype = 1;
        return r;
    }
    r.classified.assign(n + 1, 0);
    for (int i = 1; i <= n; ++i)
        r.classified[i] = nearestgroup(B[i], r.Gmeans, inverse, mk, ng);
    r.jackknifed.assign(n + 1, missinggroup);
    if (!leaveoneout(B, n, mk, groups, ng, g, W, r.Gmeans, r.jackknifed)) {
        r.messages << QStringLiteral("Cross-validation failed, singular within-groups covar matrix");
        r.errtype = 2;
    }
    return r;
}
