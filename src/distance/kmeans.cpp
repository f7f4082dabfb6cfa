#include "distance/kmeans.h"

#include "numlib/powerscale.h"
#include "numlib/random.h"

#include <algorithm>
#include <set>

namespace kmeansengine {

constexpr int maxpasses = 1000;

double squareddistance(const TarrayDD &x, int i, const TarrayDD &centres, int k, int d)
{
    double s = 0;
    for (int v = 1; v <= d; ++v) {
        const double e = x[i][v] - centres[k][v];
        s += e * e;
    }
    return s;
}

int distinctnonzerorows(const TarrayDD &x, int n, int d)
{
    std::set<std::vector<double>> rows;
    for (int i = 1; i <= n; ++i) {
        std::vector<double> row(x[i] + 1, x[i] + d + 1);
        if (std::any_of(row.begin(), row.end(), [](double v) { return v != 0; }))
            rows.insert(std::move(row));
    }
    return int(rows.size());
}

// Centres 1..nc: rows drawn until one differs from every centre so far, the
// zero centres not yet chosen included. Rows are compared by their values,
// as distinctnonzerorows counts them: a squared distance can underflow to 0
// between rows that differ, and the draws would then never end.
TarrayDD initialcentres(const TarrayDD &x, int n, int d, int nc, RuntimeRandom &random)
{
    TarrayDD centres(nc + 1, d + 1, 0.0);
    for (int l = 1; l <= nc; ++l) {
        int r = 0;
        bool coincides = true;
        while (coincides) {
            r = 1 + random.integer(n);
            coincides = false;
            for (int k = 1; k <= nc && !coincides; ++k)
                coincides = std::equal(x[r] + 1, x[r] + d + 1, centres[k] + 1);
        }
        std::copy_n(x[r] + 1, d, centres[l] + 1);
    }
    return centres;
}

// The rows divided exactly by a power of two to magnitudes at most 1: the
// same clusters, and squared distances that cannot overflow.
TarrayDD scaledtounit(const TarrayDD &x, int n, int d)
{
    const double scale = powerscale(x, n, d);
    TarrayDD scaled(n + 1, d + 1, 0.0);
    for (int i = 1; i <= n; ++i)
        for (int v = 1; v <= d; ++v)
            scaled[i][v] = x[i][v] / scale;
    return scaled;
}

} // namespace kmeansengine

using namespace kmeansengine;

Kmeansresult kmeans(const TarrayDD &data, int n, int d, int nc, RuntimeRandom &random)
{
    Kmeansresult result;
    // Rows that differ only below the largest value's precision coincide.
    const TarrayDD x = scaledtounit(data, n, d);
    if (distinctnonzerorows(x, n, d) < nc) {
        result.failure = QStringLiteral("Fewer distinct non-zero rows than clusters");
        return result;
    }
    TarrayDD centres = initialcentres(x, n, d, nc, random);
    TarrayDD previous(nc + 1, d + 1, 0.0), dist(nc + 1, n + 1, 0.0);
    std::vector<int> &cluster = result.cluster;
    cluster.assign(n + 1, 0);
    bool first = true;
    for (;;) {
        for (int k = 1; k <= nc; ++k)
            if (first || !std::equal(centres[k] + 1, centres[k] + d + 1, previous[k] + 1))
                for (int i = 1; i <= n; ++i)
                    dist[k][i] = squareddistance(x, i, centres, k, d);
        previous = centres;
        int changed = 0;
        for (int i = 1; i <= n; ++i) {
            double best = dist[1][i];
            int c = 1;
            for (int k = 2; k <= nc; ++k)
                if (dist[k][i] < best) {
                    best = dist[k][i];
                    c = k;
                }
            changed += c != cluster[i];
            cluster[i] = c;
        }
        ++result.passes;
        // The means of the clusters; a cluster without rows keeps its centre.
        TarrayDD sums(nc + 1, d + 1, 0.0);
        std::vector<int> counts(nc + 1, 0);
        for (int i = 1; i <= n; ++i) {
            ++counts[cluster[i]];
            for (int v = 1; v <= d; ++v)
                sums[cluster[i]][v] += x[i][v];
        }
        for (int k = 1; k <= nc; ++k)
            if (counts[k] > 0)
                for (int v = 1; v <= d; ++v)
                    centres[k][v] = sums[k][v] / counts[k];
        first = false;
        if (changed == 0)
            break;
        if (result.passes >= maxpasses) {
            result.failure = QStringLiteral("K-means did not converge");
            break;
        }
    }
    return result;
}
