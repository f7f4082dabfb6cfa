#include "landmarks/landcac.h"

#include "numlib/densekernels.h"
#include "numlib/descriptive.h"
#include "numlib/eigen.h"
#include "numlib/pcacore.h"

#include <cmath>
#include <limits>

namespace landcaccalc {

double frobenius(const TarrayDD &x, int M, int N)
{
    double s = 0;
    for (int i = 1; i <= M; ++i)
        s += dense::dot(&x[i][1], &x[i][1], N);
    return std::sqrt(s);
}

void centrecolumnsof(TarrayDD &x, int M, int N)
{
    TarrayD mean(N + 1, 0);
    for (int i = 1; i <= M; ++i)
        for (int j = 1; j <= N; ++j)
            mean[j] += x[i][j];
    for (int i = 1; i <= M; ++i)
        for (int j = 1; j <= N; ++j)
            x[i][j] -= mean[j] / M;
}

// Each row minus the mean of its group's rows; rows without a group stay 0.
TarrayDD groupcentred(const TarrayDD &shape, int M, int N, const TarrayI &groups, int numgroups)
{
    auto ingroup = [&groups, numgroups](int i) { return groups[i] >= 1 && groups[i] <= numgroups; };
    TarrayDD sum(numgroups + 1, N + 1);
    TarrayI count(numgroups + 1, 0);
    for (int i = 1; i <= M; ++i)
        if (ingroup(i)) {
            ++count[groups[i]];
            for (int j = 1; j <= N; ++j)
                sum[groups[i]][j] += shape[i][j];
        }
    TarrayDD X(M + 1, N + 1);
    for (int i = 1; i <= M; ++i)
        if (ingroup(i))
            for (int j = 1; j <= N; ++j)
                X[i][j] = shape[i][j] - sum[groups[i]][j] / count[groups[i]];
    centrecolumnsof(X, M, N);
    return X;
}

// The regression direction X's (s - mean s), unnormalised, with its length.
// The sizes are centred as X is: beside an offset the uncentred products
// drown the slope in the sizes' mean. The length counts as 0 within the
// rounding the shape values leave in X (bounded by M eps |shape| |s - mean s|).
TarrayD slopedirection(const Landcacresult &r, const TarrayDD &shape, double &length)
{
    const double smean = meanvec(r.sizevec);
    TarrayD b(r.N + 1, 0);
    double sizes = 0;
    for (int i = 1; i <= r.M; ++i) {
        const double ds = r.sizevec[i] - smean;
        sizes += ds * ds;
        for (int j = 1; j <= r.N; ++j)
            b[j] += r.X[i][j] * ds;
    }
    length = std::sqrt(dense::dot(&b[1], &b[1], r.N));
    const double rounding =
        (r.M + 2) * std::numeric_limits<double>::epsilon() * frobenius(shape, r.M, r.N) * std::sqrt(sizes);
    if (length <= rounding)
        length = 0;
    return b;
}

// X minus its projection on a: O(M N), the N x N projection never formed.
TarrayDD residuals(const Landcacresult &r)
{
    TarrayDD R = r.X;
    for (int i = 1; i <= r.M; ++i) {
        const double t = dense::dot(&r.X[i][1], &r.a[1], r.N);
        for (int j = 1; j <= r.N; ++j)
            R[i][j] -= t * r.a[j];
    }
    centrecolumnsof(R, r.M, r.N);
    return R;
}

// F / (F + E) of one least-squares line per coordinate of X on size.
double sizer2(const Landcacresult &r)
{
    double smean = 0;
    for (int i = 1; i <= r.M; ++i)
        smean += r.sizevec[i];
    smean /= r.M;
    double sxx = 0;
    TarrayD sxy(r.N + 1, 0), ymean(r.N + 1, 0);
    for (int i = 1; i <= r.M; ++i) {
        const double ds = r.sizevec[i] - smean;
        sxx += ds * ds;
        for (int j = 1; j <= r.N; ++j) {
            sxy[j] += ds * r.X[i][j];
            ymean[j] += r.X[i][j] / r.M;
        }
    }
    // Equal sizes with decimals leave a rounding error in sxx.
    if (allequal(&r.sizevec[1], &r.sizevec[r.M] + 1))
        return NaN;
    double F = 0, E = 0;
    for (int i = 1; i <= r.M; ++i) {
        const double ds = r.sizevec[i] - smean;
        for (int j = 1; j <= r.N; ++j) {
            const double fit = ymean[j] + sxy[j] / sxx * ds;
            F += fit * fit;
            E += (r.X[i][j] - fit) * (r.X[i][j] - fit);
        }
    }
    return F + E > 0 ? F / (F + E) : NaN;
}

// The RSCs in the tables and lists and their total; false (message given)
// when the listed RSCs hold no variance, within rounding of X's variance.
bool reportrscs(Landcacresult &r, int spared)
{
    r.numcomp = r.N - spared;
    if (r.M - 1 < r.N)
        r.numcomp = r.M - 1;
    // An eigenvalue that is rounding beside the largest is a zero in any unit
    // and names no RSC.
    TarrayD eigenvalues(r.d);
    zeronegligible(eigenvalues, r.numcomp - 1, eigenvalues[1]);
    r.namedcomp = 1;
    while (r.namedcomp < r.numcomp && eigenvalues[r.namedcomp] > 0)
        ++r.namedcomp;
    for (int k = 1; k <= r.rsccount(); ++k)
        r.total += std::fabs(r.d[k]);
    const double xnorm = frobenius(r.X, r.M, r.N);
    const double rounding = 1e-20 * xnorm * xnorm / (r.M - 1);
    if (r.namedcomp == 1 || r.total <= rounding) {
        r.messages << QStringLiteral("Total variance is zero");
        r.err = 1;
        return false;
    }
    return true;
}

bool hasmissingcell(const TarrayD &sizes, const TarrayDD &shape, int M, int N)
{
    for (int i = 1; i <= M; ++i) {
        if (ismissing(sizes[i]))
            return true;
        for (int j = 1; j <= N; ++j)
            if (ismissing(shape[i][j]))
                return true;
    }
    return false;
}

} // namespace landcaccalc

using namespace landcaccalc;

double Landcacresult::scalefactor(int k, bool eigenscale) const
{
    return k == 0 ? 1 : pcascalefactor(d, k, eigenscale);
}

TarrayD Landcacresult::scores(int k, bool eigenscale) const
{
    if (k > 0)
        return pcascores(landcenter, v, M, N, k, scalefactor(k, eigenscale));
    TarrayD s(M + 1, 0);
    for (int i = 1; i <= M; ++i)
        s[i] = dense::dot(&landcenter[i][1], &a[1], N);
    return s;
}

double Landcacresult::displacement(int j, int k, bool eigenscale) const
{
    if (k == 0 || !eigenscale)
        return loading(j, k);
    return d[k] > 0 ? v[j][k] * std::sqrt(d[k]) : 0;
}

Landcacresult landcaccompute(const TarrayD &sizes, const TarrayDD &shape, int M, int N, const TarrayI &groups,
                             int numgroups, bool logsizes, int spared)
{
    Landcacresult r;
    r.M = M;
    r.N = N;
    if (hasmissingcell(sizes, shape, M, N)) {
        r.messages << QStringLiteral("Missing values not supported");
        r.err = 1;
        return r;
    }
    r.sizevec.assign(M + 1, 0);
    for (int i = 1; i <= M; ++i)
        r.sizevec[i] = logsizes ? std::log(sizes[i]) : sizes[i];
    r.meanshape.assign(N + 1, 0);
    for (int i = 1; i <= M; ++i)
        for (int j = 1; j <= N; ++j)
            r.meanshape[j] += shape[i][j] / M;
    r.landcenter = TarrayDD(M + 1, N + 1);
    for (int i = 1; i <= M; ++i)
        for (int j = 1; j <= N; ++j)
            r.landcenter[i][j] = shape[i][j] - r.meanshape[j];
    r.X = groupcentred(shape, M, N, groups, numgroups);

    double length = 0;
    r.a = slopedirection(r, shape, length);
    if (length == 0) {
        r.messages << QStringLiteral("No within-group variation of shape with size: can not compute the CAC");
        r.err = 1;
        return r;
    }
    for (int j = 1; j <= N; ++j)
        r.a[j] /= length;

    if (!pcadecompose(residuals(r), M, N, r.d, r.v, false)) {
        r.err = 1;
        return r;
    }
    if (!reportrscs(r, spared))
        return r;
    pcasignrule(r.v);
    r.r2 = sizer2(r);
    r.complete = true;
    return r;
}

Landcacresult landcaccompute(const Tmyarray &data, bool logsizes, int spared)
{
    const int M = data.numrows, N = data.numcolumns - 1;
    TarrayD sizes(M + 1, 0);
    TarrayDD shape(M + 1, N + 1);
    for (int i = 1; i <= M; ++i) {
        sizes[i] = data.arr[i][1];
        for (int j = 1; j <= N; ++j)
            shape[i][j] = data.arr[i][j + 1];
    }
    // Without a group column every row is in group 1.
    TarrayI groups = data.group1nums;
    int numgroups = data.numgroups1;
    if (numgroups < 1 || groups.size() < size_t(M + 1)) {
        groups.assign(M + 1, 1);
        numgroups = 1;
    }
    return landcaccompute(sizes, shape, M, N, groups, numgroups, logsizes, spared);
}
