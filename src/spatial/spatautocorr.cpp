#include "spatial/spatautocorr.h"

#include "numlib/descriptive.h"
#include "numlib/powerscale.h"
#include "spatial/xyzintake.h"

#include <algorithm>
#include <cmath>

bool takemoranpoints(const Tmyarray &selection, MoranPoints &points, QString &message)
{
    if (selection.numcolumns != 3) {
        message = QStringLiteral("Three columns must be selected");
        return false;
    }
    XyzRows rows = completexyzrows(selection);
    MoranPoints p;
    p.n = rows.n;
    p.x = std::move(rows.x);
    p.y = std::move(rows.y);
    p.z = std::move(rows.z);
    if (p.n < 4) {
        message = QStringLiteral("At least 4 rows must be selected");
        return false;
    }
    // Decided on the values: centred equal decimals leave rounding noise
    // whose ratio I would be a figure of nothing.
    if (allequal(p.z.data() + 1, p.z.data() + 1 + p.n)) {
        message = QStringLiteral("Zero variance in column");
        return false;
    }
    // I is a ratio of products of z values: dividing z exactly by a power of
    // two keeps it and keeps z^4 finite.
    const double scale = powerscale(p.z, p.n);
    for (int k = 1; k <= p.n; k++)
        p.z[k] /= scale;
    double mean = 0;
    for (int k = 1; k <= p.n; k++)
        mean += p.z[k];
    mean /= p.n;
    double sum2 = 0, sum4 = 0;
    for (int k = 1; k <= p.n; k++) {
        p.z[k] -= mean;
        sum2 += p.z[k] * p.z[k];
        sum4 += p.z[k] * p.z[k] * p.z[k] * p.z[k];
    }
    p.denom = sum2 / p.n;
    p.b2 = p.n * sum4 / (sum2 * sum2);
    for (int i = 1; i <= p.n; i++)
        for (int k = 1; k < i; k++)
            p.maxx = std::max(p.maxx, std::hypot(p.x[i] - p.x[k], p.y[i] - p.y[k]));
    if (!(p.maxx > 0)) {
        message = QStringLiteral("All points coincide");
        return false;
    }
    // Distance classes are counted out in steps of maxx / numbins.
    if (!std::isfinite(p.maxx)) {
        message = QStringLiteral("Distances between the points too large to compute");
        return false;
    }
    points = std::move(p);
    return true;
}

double morancritical(double n, double W, double S2, double b2)
{
    const double S0 = 2 * W, S1 = 4 * W;
    const double below = (n - 1) * (n - 2) * (n - 3) * S0 * S0;
    const double E1 = n * (S1 * (n * n - 3 * n + 3) - n * S2 + 3 * S0 * S0) / below;
    const double E2 = b2 * (S1 * (n * n - n) - 2 * n * S2 + 6 * S0 * S0) / below;
    const double V = E1 - E2 - 1 / ((n - 1) * (n - 1));
    if (V < 0)
        return NaN;
    // The expectation -1/(n - 1) plus the one-sided normal quantile: any
    // smaller shift of the expectation (a lattice factor for the classes of
    // rook to queen adjacency) raises the level and the test rejects less
    // often than 5 %.
    return std::min(1.6452 * std::sqrt(V) - 1 / (n - 1), 1.0);
}

int moranmostbins(int n)
{
    const double pairs = 0.5 * n * (n - 1.0);
    return int(std::clamp(pairs, double(MoranDefaultBins), 100000.0));
}

MoranClasses moranclasses(const MoranPoints &p, int numbins)
{
    MoranClasses c;
    c.numbins = std::max(numbins, 1);
    const int m = c.numbins;
    const double w = p.maxx / m;
    TarrayD dsum(m + 1, 0.0), zsum(m + 1, 0.0), S2(m + 1, 0.0);
    c.binNvec.assign(m + 1, 0.0);
    // Point by point, its partners in each class (k_i, for S2) over the
    // whole row; each pair is counted into its class once, from its later
    // point. Memory stays one row of classes, whatever the number of points.
    std::vector<int> partners(size_t(m + 1), 0);
    std::vector<int> touched;
    for (int i = 1; i <= p.n; i++) {
        for (int k = 1; k <= p.n; k++) {
            if (k == i)
                continue;
            const double d = std::hypot(p.x[i] - p.x[k], p.y[i] - p.y[k]);
            // A first guess, then the bounds as written.
            int t = std::max(1, int(d / w + 1.5));
            while (t > 1 && d < (t - 1.5) * w)
                t--;
            while (d >= (t - 0.5) * w)
                t++;
            if (t > m)
                continue;
            if (partners[size_t(t)]++ == 0)
                touched.push_back(t);
            if (k < i) {
                c.binNvec[t]++;
                dsum[t] += d;
                zsum[t] += p.z[i] * p.z[k];
            }
        }
        // S2 = sum over the points of (row sum + column sum)^2 = (2 k_i)^2.
        for (const int t : touched) {
            const double k = partners[size_t(t)];
            S2[t] += 4 * k * k;
            partners[size_t(t)] = 0;
        }
        touched.clear();
    }
    c.bindvec.assign(m + 1, 0.0);
    c.binsvec.assign(m + 1, missingcode);
    c.bincrit.assign(m + 1, missingcode);
    for (int t = 1; t <= m; t++) {
        const double W = c.binNvec[t];
        if (W == 0) {
            c.bindvec[t] = (t - 1) * w;
            continue;
        }
        c.bindvec[t] = dsum[t] / W;
        c.binsvec[t] = zsum[t] / W / p.denom;
        c.bincrit[t] = morancritical(p.n, W, S2[t], p.b2);
    }
    return c;
}
