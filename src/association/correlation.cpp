#include "association/correlation.h"

#include "numlib/classictests.h"
#include "numlib/densekernels.h"
#include "numlib/descriptive.h"
#include "numlib/distributions.h"
#include "numlib/geometry.h"
#include "numlib/linsolve.h"
#include "numlib/minimise.h"
#include "numlib/parallel.h"
#include "numlib/pcacore.h"
#include "numlib/permutation.h"
#include "numlib/powerscale.h"
#include "numlib/rounding.h"
#include "numlib/specfunc.h"
#include "platform/backgroundtask.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>
#include <numeric>
#include <vector>

namespace corrcalc {

// Two-sided t-test p of r on df degrees of freedom given t.
double tprob(double t, double df) { return betai(df / 2, 0.5, df / (df + t * t)); }

// Student's t of a correlation r on df degrees of freedom: infinite, of p
// 0, where |r| is 1 to the rounding of its sums (a perfect fit, which that
// rounding may leave a hair under 1 or carry past it).
double correlationt(double r, double df)
{
    const double unexplained = (1 - r) * (1 + r);
    if (unexplained < 0 || negligible(unexplained, 1))
        return std::copysign(std::numeric_limits<double>::infinity(), r);
    return r * std::sqrt(df / unexplained);
}

void setpair(TarrayDD &m, int i, int j, double v)
{
    m[i][j] = v;
    m[j][i] = v;
}

// Columns i and j over the rows where both are present, in row order.
int completepairs(const TarrayDD &data, int M, int i, int j, TarrayD &x, TarrayD &y)
{
    x.assign(size_t(M + 1), 0.0);
    y.assign(size_t(M + 1), 0.0);
    int n = 0;
    for (int k = 1; k <= M; ++k)
        if (!ismissing(data[k][i]) && !ismissing(data[k][j])) {
            ++n;
            x[n] = data[k][i];
            y[n] = data[k][j];
        }
    x.resize(size_t(n + 1));
    y.resize(size_t(n + 1));
    return n;
}

// The rows 1..n, which the rounds of a pair shuffle.
std::vector<int> shuffledrows(int n)
{
    std::vector<int> rows(size_t(std::max(n, 0)));
    std::iota(rows.begin(), rows.end(), 1);
    return rows;
}

// The permutation rounds of one pair, on the permutation engine: each round
// shuffles the rows once more (Fisher-Yates, as shufflevec does, the order
// carried over from the round before), and judge(values) looks at v in that
// round's order (values[1..n]) and returns flag bits; the result counts the
// rounds that raised bit 0 and bit 1.

template <class Judge> RoundCounts permutationcount(const TarrayD &v, int n, double costPerRound, Judge judge)
{
    std::vector<int> rows = shuffledrows(n);
    return countshuffles(
        correlationrounds, rows,
        [&](const int *order) {
            thread_local TarrayD values;
            values.resize(size_t(n + 1));
            for (int k = 1; k <= n; ++k)
                values[k] = v[order[k - 1]];
            return judge(values.data());
        },
        costPerRound + n);
}

double permutationp(int64_t hits) { return (hits + 1.0) / (correlationrounds + 1.0); }

// ---- Linear r ----

namespace {

// v[1..n] less their mean (meanvec centres equal values to exactly 0), and
// the sum of their squares.
TarrayD centred(const TarrayD &v, int n, double &squares)
{
    const TarrayD values(v.begin(), v.begin() + n + 1);
    const double mean = meanvec(values);
    TarrayD d(size_t(n + 1));
    squares = 0;
    for (int k = 1; k <= n; ++k) {
        d[k] = values[k] - mean;
        squares += d[k] * d[k];
    }
    return d;
}

} // namespace

void linearpair(const TarrayD &x, const TarrayD &y, int n, bool permutation, double &r, double &p, double &pp,
                double carriedx, double carriedy)
{
    double sxx = 0, syy = 0, sxy = 0;
    TarrayD dx = centred(x, n, sxx), dy = centred(y, n, syy);
    for (int k = 1; k <= n; ++k)
        sxy += dx[k] * dy[k];
    r = correlationofsums(sxy, sxx, syy);
    p = tprob(correlationt(r, n - 2), n - 2);
    if (!permutation)
        return;
    // The values are as recorded (computecorrelation), so that cross
    // products equal in the data are equal as measured at any offset; they
    // are compared within rounding of their largest, sqrt(sxx syy): an sxy
    // of 0 in whole numbers is rounding noise in decimals. Readings that
    // carry rounding (carriedx, carriedy: summed over the rows) move any
    // order's cross product by at most the largest deviation of the other
    // column times it, the observed and a permuted one alike.
    const double observed = std::fabs(sxy), scale = std::sqrt(sxx) * std::sqrt(syy);
    double largestx = 0, largesty = 0;
    for (int k = 1; k <= n; ++k) {
        largestx = std::max(largestx, std::fabs(dx[k]));
        largesty = std::max(largesty, std::fabs(dy[k]));
    }
    const double carried = 2 * (largesty * carriedx + largestx * carriedy);
    pp = permutationp(permutationcount(dy, n, 2.0 * n, [&](const double *order) {
             double s = 0;
             for (int k = 1; k <= n; ++k)
                 s += dx[k] * order[k];
             return reachesobserved(std::fabs(s), observed, scale, carried);
         }).first);
}

// The r and p of linear r for every pair of columns without a missing cell,
// computed together: each column is centred once and held contiguously, and
// the pairs are spread over the cores. Each pair's sums run over the rows in
// order, as linearpair's do, so the figures are the same. The entries of
// pairs with a missing cell stay missingcode.
struct Pairtable {
    TarrayDD r, p;
};

Pairtable completelinear(const TarrayDD &data, int M, int N)
{
    Pairtable t{TarrayDD(N + 1, N + 1, missingcode), TarrayDD(N + 1, N + 1, missingcode)};
    std::vector<char> complete(size_t(N + 1), 1);
    for (int k = 1; k <= M; ++k)
        for (int j = 1; j <= N; ++j)
            if (ismissing(data[k][j]))
                complete[size_t(j)] = 0;
    TarrayD mean(size_t(N + 1), 0.0);
    for (int j = 1; j <= N; ++j) {
        int n;
        mean[size_t(j)] = pcacolumnmean(data, M, j, n);
    }
    const TarrayDD s = dense::orderedcrossproducts(dense::centredtranspose(data, M, N, mean), N, M);
    // The t probabilities cost more than the sums: they are spread too.
    parallelpieces(N, 500.0 * N * N, [&](int piece) {
        const int i = piece + 1;
        for (int j = 1; j < i; ++j)
            if (complete[size_t(i)] && complete[size_t(j)]) {
                const double r = correlationofsums(s[i][j], s[i][i], s[j][j]);
                t.r[i][j] = r;
                t.p[i][j] = tprob(correlationt(r, M - 2), M - 2);
            }
    });
    return t;
}

// ---- Rank correlations ----

// Mid-ranks of v[1..n] in row order and the tie sum sum(t^3 - t).
TarrayD midranks(const TarrayD &v, int n, double &ties)
{
    TarrayD sorted(v.begin(), v.begin() + n + 1), rows(size_t(n + 1));
    for (int k = 1; k <= n; ++k)
        rows[k] = k;
    sortvec2(n, sorted, rows);
    rankties(n, sorted, ties);
    TarrayD ranks(size_t(n + 1));
    for (int k = 1; k <= n; ++k)
        ranks[int(rows[k])] = sorted[k];
    return ranks;
}

double sumsquareddiff(const TarrayD &a, const double *b, int n)
{
    double d = 0;
    for (int k = 1; k <= n; ++k)
        d += (a[k] - b[k]) * (a[k] - b[k]);
    return d;
}

// Kendall's tau of the rounds against the fixed ranks of x.
double kendallpermutationp(const TarrayD &rx, const TarrayD &ry, int n, double tau0)
{
    const KendallRounds kendall(rx, ry, n);
    const double observed = std::fabs(tau0);
    std::vector<int> rows = shuffledrows(n);
    return permutationp(countshuffles(
                            correlationrounds, rows,
                            [&](const int *order) { return int(reachesobserved(std::fabs(kendall.tau(order)), observed)); },
                            10.0 * n * std::log2(n + 1.0))
                            .first);
}

// The permutation p of D, rs or tau, recomputed each round on the ranks of x
// and the shuffled ranks of y (ties keep their mid-ranks). Missing for a
// constant column.
double rankpermutationp(const TarrayD &x, const TarrayD &y, int n, CorrStatistic statistic)
{
    double sf = 0, sg = 0;
    const TarrayD rx = midranks(x, n, sf);
    TarrayD ry = midranks(y, n, sg);
    const double en3n = double(n) * n * n - n;
    const double fac = (1 - sf / en3n) * (1 - sg / en3n);
    if (fac <= 0)
        return missingcode;
    if (statistic == CorrStatistic::Kendall) {
        double tau0, z, p;
        kendalltau(rx, ry, n, tau0, z, p);
        return kendallpermutationp(rx, ry, n, tau0);
    }
    const double d0 = sumsquareddiff(rx, ry.data(), n);
    if (statistic == CorrStatistic::SpearmanD) {
        // Bit 0: D reaches the upper tail, bit 1: the lower tail.
        const RoundCounts tails = permutationcount(ry, n, 3.0 * n, [&](const double *order) {
            const double d = sumsquareddiff(rx, order, n);
            return int(reachesobserved(d, d0)) | int(reachesobserved(-d, -d0)) << 1;
        });
        return std::min(1.0, 2 * std::min(permutationp(tails.second), permutationp(tails.first)));
    }
    // rs is a falling linear function of D: |rs| from |e/6 - D - (sf + sg)/12|.
    const auto distance = [&](double d) { return std::fabs(en3n / 6 - d - (sf + sg) / 12); };
    const double observed = distance(d0);
    return permutationp(permutationcount(ry, n, 3.0 * n, [&](const double *order) {
                            return reachesobserved(distance(sumsquareddiff(rx, order, n)), observed);
                        }).first);
}

// The chosen one of Spearman's D and rs with its p.
void spearmanchoice(CorrStatistic statistic, double D, double probd, double rs, double probrs, double &v, double &p)
{
    if (statistic == CorrStatistic::SpearmanD) {
        v = D;
        p = probd;
    } else {
        // A constant column has no rs (spearman gives 0 with a missing p).
        v = ismissing(probrs) ? missingcode : rs;
        p = probrs;
    }
}

// D or rs of Spearman and its p for every pair of columns without a missing
// cell, each column ranked once for all its pairs and the pairs spread over
// the cores; the figures are those of the pair by pair route. The entries
// of the other pairs stay missingcode.
Pairtable completeranked(const TarrayDD &data, int M, int N, CorrStatistic statistic)
{
    Pairtable t{TarrayDD(N + 1, N + 1, missingcode), TarrayDD(N + 1, N + 1, missingcode)};
    std::vector<TarrayD> ranks(size_t(N + 1));
    std::vector<double> ties(size_t(N + 1), 0.0);
    parallelpieces(N, 20.0 * N * M * std::log2(M + 1.0), [&](int piece) {
        const int j = piece + 1;
        TarrayD column(size_t(M + 1), 0.0);
        for (int k = 1; k <= M; ++k) {
            if (ismissing(data[k][j]))
                return;
            column[k] = data[k][j];
        }
        ranks[size_t(j)] = midranks(column, M, ties[size_t(j)]);
    });
    parallelpieces(N, 500.0 * N * N + 2.0 * N * N * M, [&](int piece) {
        const int i = piece + 1;
        for (int j = 1; j < i && !ranks[size_t(i)].empty(); ++j)
            if (!ranks[size_t(j)].empty()) {
                double D, zd, probd, rs, probrs;
                spearmanranked(ranks[size_t(i)], ranks[size_t(j)], M, ties[size_t(i)], ties[size_t(j)], D, zd, probd,
                               rs, probrs);
                spearmanchoice(statistic, D, probd, rs, probrs, t.r[i][j], t.p[i][j]);
            }
    });
    return t;
}

void rankpair(const TarrayD &x, const TarrayD &y, int n, CorrStatistic statistic, bool permutation, double &v,
              double &p, double &pp)
{
    if (statistic == CorrStatistic::Kendall) {
        double z;
        kendalltau(x, y, n, v, z, p);
    } else {
        double D, zd, probd, rs, probrs;
        spearman(x, y, n, D, zd, probd, rs, probrs);
        spearmanchoice(statistic, D, probd, rs, probrs, v, p);
        if (statistic == CorrStatistic::SpearmanRs && n <= 9 && !ismissing(p))
            spearmanexact(x, y, n, p);
    }
    if (permutation)
        pp = rankpermutationp(x, y, n, statistic);
}

// ---- Phi of proportionality ----

bool allpositive(const TarrayDD &data, int M, int N)
{
    for (int i = 1; i <= M; ++i)
        for (int j = 1; j <= N; ++j)
            if (!ismissing(data[i][j]) && !(data[i][j] > 0))
                return false;
    return true;
}

namespace {

// The centred sum of squares of logarithms w[1..n], and whether they are
// alike within the rounding each carries (rounding[k]) and their mean's.
struct Logspread {
    double squares = 0;
    bool alike = false;
};
Logspread logspread(const TarrayD &w, const TarrayD &rounding, int n)
{
    const double mean = meanvec(w);
    double meanrounding = 0, largest = 0;
    std::vector<double> deviations, bounds;
    Logspread s;
    for (int k = 1; k <= n; ++k) {
        deviations.push_back(w[k] - mean);
        s.squares += deviations.back() * deviations.back();
        meanrounding += rounding[k] / n;
        largest = std::max(largest, std::fabs(w[k]));
    }
    for (int k = 1; k <= n; ++k)
        bounds.push_back(rounding[k] + meanrounding + valuerounding(largest));
    s.alike = residualswithinrounding(deviations, bounds);
    return s;
}

} // namespace

void phipair(const TarrayD &x, const TarrayD &y, int n, double &phi, double &p)
{
    // Logarithms of ratios near 1 (x / g(x)), which keep the digits of
    // values far from 0 (1e6 measured to 1e-3: spreads of 1e-9), each
    // carrying a unit in the last place of each value and of the quotient
    // (DBL_EPSILON) and of the logarithm.
    const double gx = geomeanvec(x), gy = geomeanvec(y);
    TarrayD ratio(size_t(n + 1)), u(size_t(n + 1)), product(size_t(n + 1));
    TarrayD ratiorounding(size_t(n + 1)), urounding(size_t(n + 1)), productrounding(size_t(n + 1));
    for (int k = 1; k <= n; ++k) {
        ratio[k] = std::log(x[k] / y[k]);
        u[k] = std::log(x[k] / gx);
        const double v = std::log(y[k] / gy);
        product[k] = u[k] + v;
        ratiorounding[k] = 2 * DBL_EPSILON + storedrounding(ratio[k]);
        urounding[k] = 2 * DBL_EPSILON + storedrounding(u[k]);
        productrounding[k] = 4 * DBL_EPSILON + storedrounding(u[k]) + storedrounding(v) + storedrounding(product[k]);
    }
    // Pitman-Morgan: the squared correlation of ln x + ln y with ln x - ln y,
    // from their own centred sums, whose product is 0 only when one of them
    // is alike within rounding (x proportional to y, or x y constant).
    const Logspread a = logspread(ratio, ratiorounding, n), b = logspread(product, productrounding, n),
                    spreadx = logspread(u, urounding, n);
    phi = spreadx.alike ? missingcode : a.alike ? 0 : a.squares / spreadx.squares;
    if (a.alike || b.alike) {
        p = missingcode;
        return;
    }
    const double ma = meanvec(ratio), mb = meanvec(product);
    double sab = 0;
    for (int k = 1; k <= n; ++k)
        sab += (ratio[k] - ma) * (product[k] - mb);
    const double R = std::clamp((sab / a.squares) * (sab / b.squares), 0.0, 1.0);
    const double F = (n - 2) * R / (1 - R);
    p = betai((n - 2) / 2.0, 0.5, (n - 2) / ((n - 2) + F));
}

// ---- Polyserial ----

// The category of each code shifted to start at 1, and their number r;
// false for codes that are not whole numbers, for fewer than 2 or more than
// 100 categories.
bool ordinalcategories(const TarrayD &y, int n, TarrayI &c, int &r)
{
    double lo = y[1], hi = y[1];
    for (int k = 1; k <= n; ++k) {
        if (std::trunc(y[k]) != y[k])
            return false;
        lo = std::min(lo, y[k]);
        hi = std::max(hi, y[k]);
    }
    if (hi - lo + 1 > 100 || hi - lo + 1 < 2)
        return false;
    r = int(hi - lo) + 1;
    c.assign(size_t(n + 1), 0);
    for (int k = 1; k <= n; ++k)
        c[k] = int(y[k] - lo) + 1;
    return true;
}

// rho and p of x against the ordinal y, missing when the codes or a
// constant x allow none.
void polyserialpair(const TarrayD &x, const TarrayD &y, int n, double &rho, double &p)
{
    rho = p = missingcode;
    TarrayI c;
    int r = 0;
    if (!ordinalcategories(y, n, c, r))
        return;
    std::vector<int> count(size_t(r + 1), 0);
    for (int k = 1; k <= n; ++k)
        ++count[size_t(c[k])];
    TarrayD tau(size_t(r + 1), 0.0);
    for (int j = 1; j <= r; ++j) {
        if (j > 1)
            count[size_t(j)] += count[size_t(j - 1)];
        tau[j] = normalinv(double(count[size_t(j)]) / n);
    }
    double mean = 0;
    for (int k = 1; k <= n; ++k)
        mean += x[k];
    mean /= n;
    double ss = 0;
    for (int k = 1; k <= n; ++k)
        ss += (x[k] - mean) * (x[k] - mean);
    const double sigma = std::sqrt(ss / n);
    if (!(sigma > 0))
        return;
    TarrayD z(size_t(n + 1), 0.0);
    for (int k = 1; k <= n; ++k)
        z[k] = (x[k] - mean) / sigma;
    double chisq = 0;
    polyser(z, tau, c, n, r, rho, chisq);
    p = GAMMQ(0.5, chisq / 2);
}

// ---- Partial correlation ----

// r and p of every pair from the inverse P of the correlation matrix of the
// filled columns: r = -P_ij / sqrt(P_ii P_jj) on M - N degrees of freedom.
// False when the inverse fails its check.
bool partialbyinversion(const TarrayDD &filled, int M, int N, CorrelationMatrices &out)
{
    TarrayDD corr(N + 1, N + 1, 0.0);
    std::vector<double> mean(size_t(N + 1), 0.0), sd(size_t(N + 1), 0.0);
    for (int j = 1; j <= N; ++j) {
        for (int k = 1; k <= M; ++k)
            mean[size_t(j)] += filled[k][j];
        mean[size_t(j)] /= M;
    }
    for (int i = 1; i <= N; ++i)
        for (int j = 1; j <= i; ++j) {
            double s = 0;
            for (int k = 1; k <= M; ++k)
                s += (filled[k][i] - mean[size_t(i)]) * (filled[k][j] - mean[size_t(j)]);
            corr[i][j] = corr[j][i] = s;
        }
    for (int j = 1; j <= N; ++j)
        sd[size_t(j)] = std::sqrt(corr[j][j]);
    for (int i = 1; i <= N; ++i)
        for (int j = 1; j <= N; ++j)
            corr[i][j] /= sd[size_t(i)] * sd[size_t(j)];
    TarrayDD inverse = corr, rhs(N + 1, 2, 0.0);
    int err = 0;
    gaussjordan(inverse, N, rhs, 1, err, true);
    if (err != 0 || !invertedwell(corr, inverse, N))
        return false;
    const double df = M - N;
    for (int i = 1; i <= N; ++i)
        for (int j = 1; j < i; ++j) {
            const double r = -inverse[i][j] / std::sqrt(inverse[i][i] * inverse[j][j]);
            setpair(out.rvals, i, j, r);
            setpair(out.pvals, i, j, df >= 1 ? tprob(correlationt(r, df), df) : missingcode);
        }
    return true;
}

// The route through the residuals of two regressions, pair by pair, so that
// a singular pair gives "NA" alone.
void partialbypairs(const TarrayDD &filled, int M, int N, CorrelationMatrices &out)
{
    TarrayD x(size_t(M + 1)), y(size_t(M + 1));
    TarrayDD z(M + 1, N - 1, 0.0);
    bool explained = false, constant = false;
    for (int i = 1; i <= N; ++i)
        for (int j = 1; j < i; ++j) {
            for (int k = 1; k <= M; ++k) {
                x[k] = filled[k][i];
                y[k] = filled[k][j];
                int col = 0;
                for (int l = 1; l <= N; ++l)
                    if (l != i && l != j)
                        z[k][++col] = filled[k][l];
            }
            double r = 0, prob = 0;
            const PartialUndefined why = parscorr(x, y, z, M, N - 2, r, prob);
            const bool undefined = why != PartialUndefined::None || !std::isfinite(r);
            setpair(out.rvals, i, j, undefined ? missingcode : r);
            setpair(out.pvals, i, j, undefined ? missingcode : prob);
            if (why == PartialUndefined::ControlWithoutSpread)
                constant = true;
            else if (undefined)
                explained = true;
        }
    if (explained)
        out.note = QStringLiteral("NA: no partial correlation where a column of the pair is a linear function of "
                                  "the other columns (to the rounding of its values).");
    if (constant)
        out.note += QStringLiteral("%1NA: no partial correlation given a column whose values are all equal.")
                        .arg(out.note.isEmpty() ? QString() : QStringLiteral(" "));
}

void partialroute(const TarrayDD &data, int M, int N, CorrelationMatrices &out)
{
    TarrayDD filled(M + 1, N + 1, 0.0);
    for (int i = 1; i <= M; ++i)
        for (int j = 1; j <= N; ++j)
            filled[i][j] = data[i][j];
    fillcolmeans(filled);
    if (!partialbyinversion(filled, M, N, out))
        partialbypairs(filled, M, N, out);
}

// ---- Pairwise routes ----

bool rankstatistic(CorrStatistic statistic)
{
    return statistic == CorrStatistic::SpearmanD || statistic == CorrStatistic::SpearmanRs ||
           statistic == CorrStatistic::Kendall;
}

bool pairwiseroute(const TarrayDD &data, int M, int N, CorrStatistic statistic, bool permutation,
                   CorrelationMatrices &out, QString &message, const TarrayDD *rounding = nullptr)
{
    // The rounding the readings of columns i and j carry, summed over their complete rows.
    const auto carried = [&](int i, int j) {
        std::pair<double, double> sums{0, 0};
        for (int k = 1; rounding && k <= M; ++k)
            if (!ismissing(data[k][i]) && !ismissing(data[k][j])) {
                sums.first += (*rounding)[k][i];
                sums.second += (*rounding)[k][j];
            }
        return sums;
    };
    const bool rank = rankstatistic(statistic);
    if (statistic == CorrStatistic::Phi && !allpositive(data, M, N)) {
        message = QStringLiteral("All values must be positive (not 0)");
        return false;
    }
    // Without permutations the pairs of complete columns are done at once
    // (beyond nine rows for Spearman, whose exact p needs the values); the
    // loop below takes the rest in order.
    const bool linear = statistic == CorrStatistic::Pearson && M >= 3;
    const bool spearmanrank = statistic == CorrStatistic::SpearmanD || statistic == CorrStatistic::SpearmanRs;
    const bool together = !permutation && (linear || (spearmanrank && M > 9));
    const Pairtable table = !together ? Pairtable{}
                            : linear  ? completelinear(data, M, N)
                                      : completeranked(data, M, N, statistic);
    TarrayD x, y;
    for (int i = 1; i <= N; ++i)
        for (int j = 1; j < i; ++j) {
            // A closed window's run ends at the next pair.
            if (platform::BackgroundTask::cancelled())
                return false;
            if (together && !ismissing(table.r[i][j])) {
                setpair(out.rvals, i, j, table.r[i][j]);
                setpair(out.pvals, i, j, table.p[i][j]);
                setpair(out.ppvals, i, j, missingcode);
                continue;
            }
            const int n = completepairs(data, M, i, j, x, y);
            if (n < 3) {
                message = rank ? QStringLiteral("Some pair of columns contains too many missing values")
                               : QStringLiteral("Some pair of columns contains too may missing values");
                return false;
            }
            double v = missingcode, p = missingcode, pp = missingcode;
            if (statistic == CorrStatistic::Pearson) {
                const auto [carriedx, carriedy] = carried(i, j);
                linearpair(x, y, n, permutation, v, p, pp, carriedx, carriedy);
            } else if (rank)
                rankpair(x, y, n, statistic, permutation, v, p, pp);
            else
                phipair(x, y, n, v, p);
            setpair(out.rvals, i, j, v);
            setpair(out.pvals, i, j, p);
            setpair(out.ppvals, i, j, pp);
        }
    out.haveperm = permutation && statistic != CorrStatistic::Phi;
    return true;
}

bool polyserialroute(const TarrayDD &data, int M, int N, CorrelationMatrices &out, QString &message)
{
    if (N != 2) {
        message = QStringLiteral("Polyserial correlation supported for two columns only");
        return false;
    }
    TarrayD x, y;
    const int n = completepairs(data, M, 1, 2, x, y);
    if (n < 3) {
        message = QStringLiteral("The columns contain too few non-missing values");
        return false;
    }
    // x as recorded, so that its mean and spread are those of the values
    // written at any offset; the codes are whole numbers, exact there.
    double rho, p;
    polyserialpair(recordedvalues(x), y, n, rho, p);
    setpair(out.rvals, 2, 1, rho);
    setpair(out.pvals, 2, 1, p);
    return true;
}

void prepare(CorrelationMatrices &out, int N)
{
    out.haveperm = false;
    for (TarrayDD *m : {&out.rvals, &out.pvals, &out.ppvals})
        m->setlength(N + 1, N + 1);
    out.ppvals.fill(missingcode);
}

} // namespace corrcalc

bool computecorrelation(const TarrayDD &data, int M, int N, CorrStatistic statistic, bool permutation,
                        CorrelationMatrices &out, QString &message)
{
    using namespace corrcalc;
    prepare(out, N);
    if (statistic == CorrStatistic::Partial && N < 3)
        statistic = CorrStatistic::Pearson;
    if (statistic == CorrStatistic::Polyserial)
        return polyserialroute(data, M, N, out, message);
    // Ranks are those of the values as stored: two values tie when they
    // are one double, and a reading keeps every order and every tie.
    if (statistic == CorrStatistic::Phi || rankstatistic(statistic))
        return pairwiseroute(data, M, N, statistic, permutation, out, message);
    // Linear r and the partial correlations are free of each column's
    // origin: they read the columns as recorded, so that figures equal in the
    // data are equal at any offset (thirds written beside 1e13 read as thirds).
    TarrayDD rounding;
    const TarrayDD recorded = recordedcolumns(data, M, N, nullptr, &rounding);
    if (platform::BackgroundTask::cancelled())
        return false;
    if (statistic == CorrStatistic::Partial) {
        partialroute(recorded, M, N, out);
        return true;
    }
    return pairwiseroute(recorded, M, N, statistic, permutation, out, message, &rounding);
}

double bonferronip(double p, int N)
{
    return ismissing(p) ? p : std::min(1.0, p * N * (N - 1) / 2.0);
}

double polyserialfunc(double rho, const TarrayD &z, const TarrayD &tau, const TarrayI &c, int n, int r)
{
    if (rho <= -1 || rho >= 1)
        return 1e100;
    const double a = std::sqrt(1 - rho * rho);
    const auto below = [&](int j, int k) { return normaltail((tau[j] - rho * z[k]) / a, false); };
    const auto above = [&](int j, int k) { return normaltail((tau[j] - rho * z[k]) / a, true); };
    double sum = 0;
    for (int k = 1; k <= n; ++k) {
        const int j = c[k];
        const double P = j == 1 ? below(1, k) : j == r ? above(r - 1, k) : below(j, k) - below(j - 1, k);
        sum += std::log(std::max(P, 1e-200));
    }
    return -sum;
}

void polyser(const TarrayD &z, const TarrayD &tau, const TarrayI &c, int n, int r, double &rho, double &chisq)
{
    const auto func = [&](double rh) { return polyserialfunc(rh, z, tau, c, n, r); };
    double ax = -1, bx = 0, cx = 0, fa = 0, fb = 0, fc = 0;
    mnbrak(func, ax, bx, cx, fa, fb, fc);
    const double fmin = brent(func, ax, bx, cx, 1e-6, rho);
    chisq = 2 * (func(0) - fmin);
    if (chisq <= 0)
        chisq = 1e-10;
}

namespace {

// A column about its mean, divided (exactly) by a power of two at its
// largest deviation so that its squares neither overflow nor vanish in any
// unit, with what fittedexactly needs of it: its sum of squares and the
// largest size of its values, on that scale.
struct ScaledColumn {
    std::vector<double> v; // from 0
    double squares = 0, largest = 0;
};

ScaledColumn scaledcolumn(const TarrayD &values, int n)
{
    const double mean = meanvec(TarrayD(values.begin(), values.begin() + n + 1));
    ScaledColumn c{std::vector<double>(size_t(n)), 0, 0};
    double deviation = 0, largest = 0;
    for (int k = 1; k <= n; ++k) {
        c.v[size_t(k - 1)] = values[k] - mean;
        deviation = std::max(deviation, std::fabs(values[k] - mean));
        largest = std::max(largest, std::fabs(values[k]));
    }
    const double unit = powerabove(deviation);
    for (double &d : c.v) {
        d /= unit;
        c.squares += d * d;
    }
    c.largest = largest / unit;
    return c;
}

double dot(const std::vector<double> &a, const std::vector<double> &b)
{
    return std::inner_product(a.begin(), a.end(), b.begin(), 0.0);
}

// v less its projections on the orthonormal columns of Q, twice over, so
// that the rounding of the first pass goes too; its sum of squares after.
double projectout(std::vector<double> &v, const std::vector<std::vector<double>> &Q)
{
    for (int pass = 0; pass < 2; ++pass)
        for (const std::vector<double> &q : Q) {
            const double d = dot(q, v);
            for (size_t k = 0; k < v.size(); ++k)
                v[k] -= d * q[k];
        }
    return dot(v, v);
}

} // namespace

PartialUndefined parscorr(const TarrayD &x, const TarrayD &y, const TarrayDD &z, int n, int p, double &r, double &prob)
{
    // The controls about their means, beside the constant, orthonormalised
    // in turn: one that the others give back to its rounding adds nothing to
    // the regression and is left out (z = 2x + 1 beside x), where the
    // regression matrix with it is singular.
    prob = -1;
    std::vector<std::vector<double>> Q;
    TarrayD column(size_t(n + 1));
    for (int l = 1; l <= p; ++l) {
        for (int k = 1; k <= n; ++k)
            column[k] = z[k][l];
        ScaledColumn c = scaledcolumn(column, n);
        // Its fit by the constant alone leaves all its squares.
        if (fittedexactly(c.squares, c.squares, n, c.largest))
            return PartialUndefined::ControlWithoutSpread;
        const double rss = projectout(c.v, Q);
        if (fittedexactly(rss, c.squares, n, c.largest))
            continue;
        const double norm = std::sqrt(rss);
        for (double &d : c.v)
            d /= norm;
        Q.push_back(std::move(c.v));
    }
    // The residuals of x and y; either given back by the controls to its
    // rounding leaves a correlation of rounding noise, which is none.
    ScaledColumn ex = scaledcolumn(x, n), ey = scaledcolumn(y, n);
    for (ScaledColumn *e : {&ex, &ey}) {
        const double spread = e->squares, rss = projectout(e->v, Q);
        if (fittedexactly(rss, spread, n, e->largest))
            return PartialUndefined::Explained;
    }
    r = correlationofsums(dot(ex.v, ey.v), dot(ex.v, ex.v), dot(ey.v, ey.v));
    const double df = n - 2 - double(Q.size());
    prob = corrcalc::tprob(corrcalc::correlationt(r, df), df);
    return PartialUndefined::None;
}
