#include "timeseries/wwz.h"

#include "numlib/descriptive.h"
#include "numlib/geometry.h"
#include "numlib/parallel.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <numeric>
#include <vector>

namespace wwz {

constexpr double TwoPi = 6.283185307179586;

bool prepare(TarrayD &t, TarrayD &x, int n, QString &message)
{
    std::vector<int> order(n);
    std::iota(order.begin(), order.end(), 1);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return t[a] < t[b]; });
    TarrayD st(n + 1, 0.0), sx(n + 1, 0.0);
    for (int i = 1; i <= n; ++i) {
        st[i] = t[order[i - 1]];
        sx[i] = x[order[i - 1]];
    }
    if (st[n] == st[1]) {
        message = QStringLiteral("All times are equal");
        return false;
    }
    detrendvec(st, sx, n);
    t = std::move(st);
    x = std::move(sx);
    return true;
}

Grid makegrid(const TarrayD &t, int n)
{
    Grid g;
    const double span = t[n] - t[1];
    g.dtstep = span / 400;
    g.tau = {0.0, t[1]};
    for (int k = 2; k <= 100000 && t[1] + (k - 1) * g.dtstep <= t[n]; ++k)
        g.tau.push_back(t[1] + (k - 1) * g.dtstep);
    const double f1 = 1 / span, df = (100 / span - f1) / 1000;
    const int nfreq = int(std::lround((100 / span - f1) / df)) + 1;
    g.freq.assign(nfreq + 1, 0.0);
    for (int j = 1; j <= nfreq; ++j)
        g.freq[j] = f1 + (j - 1) * df;
    return g;
}

bool matinv(double m[3][3])
{
    double inv[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int i = 0; i < 3; ++i) {
        if (m[i][i] == 0)
            for (int r = i + 1; r < 3; ++r)
                if (m[r][i] != 0)
                    for (int c = 0; c < 3; ++c) {
                        m[i][c] += m[r][c];
                        inv[i][c] += inv[r][c];
                    }
        if (m[i][i] == 0)
            return false;
        const double pivot = m[i][i];
        for (int c = 0; c < 3; ++c) {
            m[i][c] /= pivot;
            inv[i][c] /= pivot;
        }
        for (int r = 0; r < 3; ++r)
            if (r != i && m[r][i] != 0) {
                const double f = m[r][i];
                for (int c = 0; c < 3; ++c) {
                    m[r][c] -= f * m[i][c];
                    inv[r][c] -= f * inv[i][c];
                }
            }
    }
    std::copy(&inv[0][0], &inv[0][0] + 9, &m[0][0]);
    return true;
}

double zscore(const TarrayD &t, const TarrayD &x, int n, double tau, double omega, int &start)
{
    // The fit's matrix of weight, cosine and sine sums; the values' sums are
    // taken about their running weighted mean (weighted co-moments, updated
    // pair by pair), so that values far from zero, or a window high on a slow
    // swing of the series, keep the variance of their spread.
    double mat[3][3] = {}, weight2 = 0, mean = 0, meancos = 0, meansin = 0, xx = 0, cx = 0, sx = 0;
    // The values as differences from the window's first one, exact for
    // values of one size (1e9 + tenths), so that the running mean holds the
    // rounding of their spread.
    double first = 0;
    int counted = 0;
    bool equal = true;
    for (int m = start; m <= n; ++m) {
        const double z = omega * (t[m] - tau);
        const double w = std::exp(-Dcon * z * z);
        if (w > 1e-9) {
            if (++counted == 1)
                first = x[m];
            else if (x[m] != x[m - 1])
                equal = false;
            const double cc = std::cos(z), ss = std::sin(z), cw = w * cc, sw = w * ss;
            mat[0][0] += w;
            weight2 += w * w;
            mat[0][1] += cw;
            mat[0][2] += sw;
            mat[1][1] += cw * cc;
            mat[1][2] += cw * ss;
            mat[2][2] += sw * ss;
            const double value = x[m] - first, share = w / mat[0][0];
            const double dx = value - mean, dc = cc - meancos, ds = ss - meansin;
            mean += share * dx;
            meancos += share * dc;
            meansin += share * ds;
            const double after = value - mean;
            xx += w * dx * after;
            cx += w * dc * after;
            sx += w * ds * after;
        } else if (z > 0) {
            break;
        } else {
            start = m + 1;
        }
    }
    const double neff = weight2 > 0 ? mat[0][0] * mat[0][0] / weight2 : 0;
    if (neff <= 3)
        return 0;
    const double sum = mat[0][0];
    for (int l = 0; l < 3; ++l) {
        mat[l][1] /= sum;
        mat[l][2] /= sum;
    }
    mat[0][0] = 1;
    // The values less their weighted mean: the constant's sum is 0.
    const double vec[3] = {0, cx / sum, sx / sum}, varw = xx / sum;
    // Equal values in the window (ten of 0.1 as well as ten of 1), or a
    // spread that is rounding of the values' size, leave nothing to fit: the
    // ratio of two rounding errors would be a Z of noise.
    const double level = first + mean;
    if (equal || negligible(std::sqrt(varw), std::sqrt(varw + level * level), counted * DBL_EPSILON))
        return 0;
    mat[1][0] = mat[0][1];
    mat[2][0] = mat[0][2];
    mat[2][1] = mat[1][2];
    if (!matinv(mat))
        return 0;
    double power = 0;
    for (int l = 1; l < 3; ++l)
        power += (mat[l][1] * vec[1] + mat[l][2] * vec[2]) * vec[l];
    const double z = (neff - 3) * power / (2 * (varw - power));
    return z < 1e-9 ? 0 : z;
}

TarrayD cone(const Grid &grid)
{
    const int ntau = grid.ntau();
    const double omega0 = 1 / std::sqrt(2 * Dcon);
    const double ff = 12.566370614359172 / (omega0 + std::sqrt(omega0 * omega0 + 2)) / std::sqrt(2.0);
    TarrayD coi(ntau + 1, 0.0);
    for (int k = 1; k <= (ntau + 1) / 2; ++k) {
        coi[k] = ff * grid.dtstep * (k - 1);
        coi[ntau - k + 1] = coi[k];
    }
    // At the ends a small share of one step, in the series' own time unit.
    coi[1] = coi[ntau] = 0.00001 * ff * grid.dtstep;
    for (int k = 1; k <= ntau; ++k)
        coi[k] = 1 / coi[k];
    return coi;
}

Result compute(const TarrayD &t, const TarrayD &x, int n, const std::function<void(int)> &progress,
               const std::function<bool()> &cancelled)
{
    Result r;
    r.grid = makegrid(t, n);
    r.coi = cone(r.grid);
    const int ntau = r.grid.ntau(), nfreq = r.grid.nfreq();
    r.all = TarrayDD(ntau + 1, nfreq + 1);
    constexpr int Batch = 40;
    for (int first = 1; first <= ntau; first += Batch) {
        if (cancelled && cancelled())
            break;
        const int count = std::min(Batch, ntau - first + 1);
        // A batch's times may take seconds together: each looks at the flag
        // every few frequencies and ends when the run is cancelled.
        parallelpieces(count, double(count) * nfreq * n * 20, [&](int piece) {
            const int k = first + piece;
            int start = 1;
            for (int j = 1; j <= nfreq; ++j) {
                if (j % 16 == 1 && cancelled && cancelled())
                    return;
                r.all[k][j] = zscore(t, x, n, r.grid.tau[k], TwoPi * r.grid.freq[j], start);
            }
        });
        if (progress)
            progress(int((first + count - 1) * 100.0 / ntau));
    }
    return r;
}

} // namespace wwz
