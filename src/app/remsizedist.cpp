#include "app/remsizedist.h"

#include "table/cellwrites.h"
#include "table/maindata.h"
#include "numlib/powerscale.h"
#include "numlib/vurnlib.h"
#include "platform/modal.h"

#include <cmath>

namespace {

bool refuseLogarithms()
{
    platform::showError(QStringLiteral("Can not log-transform zero or negative values"));
    return false;
}

// Every column against the first: x_ij (s / x_i1)^b_j, with s the mean of
// the first column and b_j the slope of ln x_j on ln x_1.
bool allometricVsStandard(TarrayDD &x, int n, int p)
{
    double s = 0;
    for (int i = 1; i <= n; ++i)
        s += x[i][1];
    s /= n;
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= p; ++j)
            if (x[i][j] <= 0)
                return refuseLogarithms();
    TarrayD u(n + 1, 0.0), y(n + 1, 0.0), sig(n + 1, 1.0);
    for (int i = 1; i <= n; ++i)
        u[i] = std::log(x[i][1]);
    TarrayD slope(p + 1, 0.0);
    for (int j = 1; j <= p; ++j) {
        for (int i = 1; i <= n; ++i)
            y[i] = std::log(x[i][j]);
        double a = 0, b = 0, siga = 0, sigb = 0, chi2 = 0, q = 0;
        bool err = false;
        linefit(u, y, n, sig, 0, a, b, siga, sigb, chi2, q, false, err);
        // A constant standard carries no size to remove.
        slope[j] = err ? 0 : b;
    }
    for (int i = 1; i <= n; ++i) {
        const double ratio = s / x[i][1];
        for (int j = 1; j <= p; ++j)
            x[i][j] *= std::pow(ratio, slope[j]);
    }
    return true;
}

// Projection of every row onto the space orthogonal to the first principal
// axis (the size axis) of the covariance matrix.
bool burnaby(TarrayDD &x, int n, int p)
{
    if (n < 2) {
        platform::showError(QStringLiteral("At least two rows needed to remove size"));
        return false;
    }
    // The axes of the covariances of the values divided (exactly) by a
    // power of two at their largest: the same axes, where the eigenanalysis
    // of covariances of 1e300 or 1e-300 (a unit of 1e150 or 1e-150) sums
    // squares beyond the doubles.
    const double unit = powerscale(x, n, p);
    TarrayDD scaled = x, c;
    for (int r = 1; r <= n; ++r)
        for (int l = 1; l <= p; ++l)
            scaled[r][l] /= unit;
    covar(scaled, c, n, p);
    TarrayD d;
    TarrayDD v(p + 1, p + 1);
    int iter = 0;
    eigensym(c, p, d, v, iter, false);
    if (iter == 100000)
        return false; // eigensym has said why
    eigsort(d, v, p);
    double ee = 0;
    for (int l = 1; l <= p; ++l)
        ee += v[l][1] * v[l][1];
    TarrayDD L(p + 1, p + 1);
    for (int l = 1; l <= p; ++l)
        for (int k = 1; k <= p; ++k)
            L[l][k] = (l == k ? 1.0 : 0.0) - v[l][1] * v[k][1] / ee;
    TarrayD row(p + 1);
    for (int r = 1; r <= n; ++r) {
        for (int l = 1; l <= p; ++l)
            row[l] = x[r][l];
        for (int k = 1; k <= p; ++k) {
            double sum = 0;
            for (int l = 1; l <= p; ++l)
                sum += row[l] * L[l][k];
            x[r][k] = sum;
        }
    }
    return true;
}

} // namespace

void covar(const TarrayDD &x, TarrayDD &carr, int M, int N)
{
    carr = TarrayDD(N + 1, N + 1);
    TarrayD mean(N + 1, 0.0);
    for (int j = 1; j <= N; ++j) {
        for (int r = 1; r <= M; ++r)
            mean[j] += x[r][j];
        mean[j] /= M;
    }
    for (int j = 1; j <= N; ++j)
        for (int k = 1; k <= N; ++k) {
            double sum = 0;
            for (int r = 1; r <= M; ++r)
                sum += (x[r][j] - mean[j]) * (x[r][k] - mean[k]);
            carr[j][k] = sum / (M - 1);
        }
}

bool removesize(TarrayDD &x, int n, int p, SizeMethod method)
{
    switch (method) {
    case SizeMethod::AlloStandard: return allometricVsStandard(x, n, p);
    case SizeMethod::AlloBurnaby:
        for (int i = 1; i <= n; ++i)
            for (int j = 1; j <= p; ++j) {
                if (x[i][j] <= 0)
                    return refuseLogarithms();
                x[i][j] = std::log10(x[i][j]);
            }
        return burnaby(x, n, p);
    case SizeMethod::IsoBurnaby: return burnaby(x, n, p);
    }
    return false;
}

bool remsizedisttransform(TmainData &data, const Tmyarray &arr, SizeMethod method)
{
    const int n = arr.numrows, p = arr.numcolumns;
    TarrayDD x = arr.arr;
    if (!removesize(x, n, p, method))
        return false;
    CellWrites writes(arr);
    writes.addblock(arr, x, 7);
    return writes.apply(data);
}
