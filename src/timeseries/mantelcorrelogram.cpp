#include "timeseries/mantelcorrelogram.h"

#include "numlib/descriptive.h"
#include "numlib/parallel.h"
#include "numlib/runningrange.h"

#include <algorithm>
#include <cmath>

bool mantelcorrelogram(simindex index, const TarrayDD &data, int M, int N, bool silent, MantelViews &views)
{
    views = MantelViews{};
    int err = 0;
    TarrayDD cmat;
    if (index == simindex::tamura)
        distancematrix(index, data, cmat, M, N, err, silent);
    else
        similaritymatrix(index, data, cmat, M, N, err, silent);
    if (err != 0)
        return false;
    views.M = M;
    views.cmat = std::move(cmat);
    correlogramfrom(views);
    spectrumfrom(views);
    scalogramfrom(views);
    return true;
}

void correlogramfrom(MantelViews &views)
{
    const int M = views.M, lags = M / 2 + 1;
    views.r.assign(size_t(lags) + 1, 0.0);
    for (int k = 0; k < lags; ++k) {
        double sum = 0;
        for (int j = 1; j + k <= M; ++j)
            sum += views.cmat[j + k][j];
        views.r[size_t(k) + 1] = sum / (M - k);
    }
}

// The cosine transform of the correlogram about its mean.
void spectrumfrom(MantelViews &views)
{
    const int L = views.M / 2 + 1;
    double mean = 0, largest = 0;
    for (int i = 1; i <= L; ++i) {
        mean += views.r[size_t(i)];
        largest = std::max(largest, std::fabs(views.r[size_t(i)]));
    }
    mean /= L;
    views.specy.assign(size_t(L), 0.0);
    for (int k = 0; k <= L - 2; ++k) {
        double sum = 0;
        for (int i = 1; i <= L; ++i)
            sum += (views.r[size_t(i)] - mean) * std::cos(k * M_PI * (i - 1) / L);
        // The deviations carry the rounding of the values they are taken
        // from: at frequency 0 they sum to 0, not to that rounding.
        views.specy[size_t(k) + 1] = std::fabs(zerowithinrounding(sum, largest, L) / L);
    }
}

// Row d of the scalogram holds the similarities of the pairs d apart at
// their midpoint positions 1 + d div 2 .. M - d + d div 2, smoothed along
// the positions with a Gaussian of width d / 4 (raw below separation 4).
void scalogramfrom(MantelViews &views)
{
    const int M = views.M;
    RunningRange range;
    for (int i = 1; i <= M; ++i)
        for (int j = 1; j < M; ++j)
            range.add(views.cmat[i][j]);
    views.minsim = range.lo;
    views.maxsim = range.hi;
    views.w2 = TarrayDD(M + 1, M + 1, missingcode);
    parallelpieces(M, double(M) * M * M / 12 + double(M) * M, [&](int piece) {
        const int d = piece + 1, lo = 1 + d / 2, hi = M - d + d / 2;
        if (hi < lo)
            return;
        // A[l] of this separation: the pair (l - d div 2 + d, l - d div 2).
        auto at = [&](int l) { return views.cmat[l - d / 2 + d][l - d / 2]; };
        const double h = d / 4.0;
        const int t = int(h);
        std::vector<double> weight(size_t(2 * t) + 1);
        for (int j = -t; j <= t; ++j)
            weight[size_t(j + t)] = std::exp(-(j / h) * (j / h)) / 0.2;
        for (int l = lo; l <= hi; ++l) {
            double sum = 0, wsum = 0;
            for (int v = std::max(lo, l - t); v <= std::min(hi, l + t); ++v) {
                sum += weight[size_t(v - l + t)] * at(v);
                wsum += weight[size_t(v - l + t)];
            }
            views.w2[d][l] = sum / wsum;
        }
    });
}
