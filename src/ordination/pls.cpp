#include "ordination/pls.h"

#include "numlib/classictests.h"
#include "numlib/eigen.h"
#include "numlib/geometry.h"
#include "numlib/pcacore.h"
#include "numlib/permutation.h"
#include "numlib/powerscale.h"
#include "numlib/random.h"
#include "numlib/rounding.h"
#include "numlib/svd.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace plscompute_detail {

// The singular values (descending, into D) of R12 with the vectors: left
// into F1 (p1 x p2), right into F2 (p2 x p2); those negligible beside scale
// become 0. A wide R12 (p1 < p2) is padded with zero rows. False when the
// decomposition failed.
bool plsdecompose(const TarrayDD &R12, int p1, int p2, TarrayD &D, TarrayDD &F1, TarrayDD &F2, bool silent,
                  double scale)
{
    const int rows = std::max(p1, p2);
    F1 = TarrayDD(rows + 1, p2 + 1, 0.0);
    for (int i = 1; i <= p1; ++i)
        for (int j = 1; j <= p2; ++j)
            F1[i][j] = R12[i][j];
    D.assign(p2 + 1, 0.0);
    F2 = TarrayDD(p2 + 1, p2 + 1, 0.0);
    int err = 0;
    svd(F1, rows, p2, D, F2, err, false, silent);
    if (err)
        return false;
    eigsort2(D, F2, F1, p2, rows);
    zeronegligible(D, p2, scale);
    F1.setlength(p1 + 1, p2 + 1);
    return true;
}

// R := (I - u u') R (I - v v') with u and v the observed axis k's pair of
// singular vectors (columns k of F1 and F2): what is left of R beside that axis.
void plsdeflate(TarrayDD &R, const TarrayDD &F1, const TarrayDD &F2, int k, int p1, int p2)
{
    TarrayD Rv(p1 + 1, 0.0), uR(p2 + 1, 0.0);
    double uRv = 0;
    for (int i = 1; i <= p1; ++i)
        for (int j = 1; j <= p2; ++j) {
            Rv[i] += R[i][j] * F2[j][k];
            uR[j] += F1[i][k] * R[i][j];
        }
    for (int i = 1; i <= p1; ++i)
        uRv += F1[i][k] * Rv[i];
    for (int i = 1; i <= p1; ++i)
        for (int j = 1; j <= p2; ++j)
            R[i][j] += -F1[i][k] * uR[j] - Rv[i] * F2[j][k] + F1[i][k] * uRv * F2[j][k];
}

double plssumsquares(const TarrayD &D, int pmin)
{
    double T = 0;
    for (int k = 1; k <= pmin; ++k)
        T += D[k] * D[k];
    return T;
}

} // namespace plscompute_detail

using namespace plscompute_detail;

double Plsresult::score(int block, int i, int k) const
{
    double s = 0;
    if (block == 1)
        for (int j = 1; j <= p1; ++j)
            s += arr[i][j] * F1[j][k];
    else
        for (int j = 1; j <= p2; ++j)
            s += arr[i][p1 + j] * F2[j][k];
    return s;
}

TarrayDD plscovar(const TarrayDD &arr, int M, int p1, int p2, const int *permvec)
{
    TarrayDD R12(p1 + 1, p2 + 1, 0.0);
    for (int l = 1; l <= M; ++l) {
        const double *a = arr[permvec ? permvec[l - 1] : l], *b = arr[l];
        for (int i = 1; i <= p1; ++i) {
            const double f = a[i];
            double *r = R12[i];
            for (int j = 1; j <= p2; ++j)
                r[j] += f * b[p1 + j];
        }
    }
    for (int i = 1; i <= p1; ++i)
        for (int j = 1; j <= p2; ++j)
            R12[i][j] /= M - 1;
    return R12;
}

namespace {

// The values [1..M][1..N] centred (and with correlation scaled to unit
// variance) in arr, missing cells filled with their column's mean, and the
// columns' standard deviations s; false when correlation meets a column
// without variance.
bool plsblocks(const TarrayDD &values, int M, int N, bool correlation, TarrayDD &arr, TarrayD &s)
{
    arr = TarrayDD(M + 1, N + 1, 0.0);
    for (int i = 1; i <= M; ++i)
        for (int j = 1; j <= N; ++j)
            arr[i][j] = values[i][j];
    fillcolmeans(arr);
    s.assign(size_t(N + 1), 0.0);
    for (int j = 1; j <= N; ++j) {
        // Equal values centre to exactly 0, decimals too.
        int present = 0;
        const double mean = pcacolumnmean(arr, M, j, present);
        for (int i = 1; i <= M; ++i) {
            arr[i][j] -= mean;
            s[j] += arr[i][j] * arr[i][j];
        }
        s[j] = std::sqrt(s[j] / (M - 1));
    }
    if (correlation)
        for (int j = 1; j <= N; ++j) {
            if (!(s[j] > 0))
                return false;
            for (int i = 1; i <= M; ++i)
                arr[i][j] /= s[j];
        }
    return true;
}

} // namespace

Plsresult plscompute(const Tmyarray &data, int p1, bool correlation, int R, const Plsprogress &progress,
                     const Plscancelled &cancelled)
{
    Plsresult r;
    const int M = r.M = data.numrows, N = r.N = data.numcolumns;
    const int p2 = N - p1;
    r.p1 = p1;
    r.p2 = p2;
    r.correlation = correlation;
    // The columns as recorded (recordedcolumns), so that singular values
    // equal in the data are equal as measured at any offset.
    TarrayD s;
    TarrayDD rounding;
    const TarrayDD recorded = recordedcolumns(data.arr, M, N, nullptr, &rounding);
    if (!plsblocks(recorded, M, N, correlation, r.arr, s)) {
        r.messages << QStringLiteral("Zero variance in column");
        return r;
    }
    // The decomposition and the shares work on the blocks divided (exactly)
    // by a power of two at their largest value: they sum squares of
    // covariances, which overflow in a unit of 1e150 and vanish in one of
    // 1e-150. The singular values go back to the data's unit. Standardised
    // blocks (correlation) have none.
    const double unit = correlation ? 1 : powerscale(r.arr, M, N);
    TarrayDD arr = r.arr;
    for (int i = 1; i <= M; ++i)
        for (int j = 1; j <= N; ++j)
            arr[i][j] /= unit;
    double largest = 0;
    for (int i = 1; i <= p1; ++i)
        for (int j = 1; j <= p2; ++j)
            largest += (s[i] / unit * s[p1 + j] / unit) * (s[i] / unit * s[p1 + j] / unit);
    const double denominator = correlation ? double(p1) * p2 : largest;
    // The squared singular values add up to at most the denominator: those
    // negligible beside its root are the rounding of no covariance.
    const double scale = std::sqrt(denominator);
    r.pmin = std::min(p1, p2);
    TarrayD D;
    // The singular values of blocks (as the unit scales them) formed from
    // the readings given.
    const auto singularvalues = [&](const TarrayDD &readings, TarrayD &values, TarrayDD &F1, TarrayDD &F2) {
        TarrayDD blocks;
        TarrayD spreads;
        if (!plsblocks(readings, M, N, correlation, blocks, spreads))
            return false;
        for (int i = 1; i <= M; ++i)
            for (int j = 1; j <= N; ++j)
                blocks[i][j] /= unit;
        return plsdecompose(plscovar(blocks, M, p1, p2, nullptr), p1, p2, values, F1, F2, false, scale);
    };
    if (!singularvalues(recorded, D, r.F1, r.F2))
        return r;
    // Each axis's singular value moved by the rounding the readings carry:
    // permuted values within twice that of it reach it.
    TarrayD carried(D.size(), 0.0);
    for (unsigned pattern = 0; pattern < roundingpatterns; ++pattern) {
        TarrayD moved;
        TarrayDD F1, F2;
        if (singularvalues(movedby(recorded, rounding, pattern), moved, F1, F2))
            for (size_t k = 1; k < D.size() && k < moved.size(); ++k)
                if (std::isfinite(moved[k] - D[k]))
                    carried[k] = std::max(carried[k], 2 * std::fabs(moved[k] - D[k]));
    }
    const double T = plssumsquares(D, r.pmin);
    r.sqcovar = denominator > 0 ? 100 * T / denominator : NaN;
    r.D = D;
    r.share.assign(D.size(), NaN);
    for (size_t k = 1; k < D.size(); ++k) {
        r.D[k] = D[k] * unit * unit;
        r.share[k] = 100 * D[k] * D[k] / T;
    }
    // Axis k is tested given axes 1..k-1: both blocks without those axes
    // (their singular vectors deflated from the permuted cross-covariance),
    // the first singular value of what is left against D[k]. An axis of
    // singular value 0 is no axis and has no p.
    if (R > 0 && !(D[1] > 0)) {
        r.R = R;
        r.p.assign(r.pmin + 1, NaN);
    } else if (R > 0) {
        std::vector<std::atomic<int>> counts(r.pmin + 1);
        std::atomic<int> failures{0};
        std::vector<int> order(M);
        for (int i = 0; i < M; ++i)
            order[i] = i + 1;
        PermutationRounds how;
        // The shuffle stops at position 3: rows 1 and 2 swap only with a later row.
        how.advance = [M](std::vector<int> &v) {
            for (int i = M; i >= 3; --i) {
                const int j = int(randomuniform() * i) + 1;
                std::swap(v[j - 1], v[i - 1]);
            }
        };
        how.evaluate = [&](int64_t, const int *v) {
            TarrayDD R12 = plscovar(arr, M, p1, p2, v), F1, F2;
            TarrayD permuted;
            for (int k = 1; k <= r.pmin && D[k] > 0; ++k) {
                if (k > 1)
                    plsdeflate(R12, r.F1, r.F2, k - 1, p1, p2);
                if (!plsdecompose(R12, p1, p2, permuted, F1, F2, true, scale)) {
                    ++failures;
                    return;
                }
                if (reachesobserved(permuted[1], D[k], 0, carried[size_t(k)]))
                    ++counts[k];
            }
        };
        how.cost = 2.0 * M * p1 * p2 + r.pmin * 10.0 * p1 * p2 * p2;
        how.blocksize = std::max(1, std::min(1000, R / 20));
        how.between = [&](int64_t done) {
            if (progress)
                progress(int(100 * done / R));
            return !(cancelled && cancelled());
        };
        if (!runpermutations(R, order, how))
            return r;
        if (failures > 0)
            r.messages << QStringLiteral("SVD did not converge");
        r.R = R;
        r.p.assign(r.pmin + 1, NaN);
        for (int k = 1; k <= r.pmin && D[k] > 0; ++k)
            r.p[k] = (counts[k] + 1.0) / (R + 1);
    }
    r.complete = true;
    return r;
}
