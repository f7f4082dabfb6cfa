#include "plots/networklayout.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace {

// The frame of the force-directed layout: -5..5 in x and y.
constexpr double framesize = 10;
// The finest bucket grid of the repulsion, cells per side.
constexpr int maxcells = 2048;

// The nodes bucketed into square cells at least as wide as the reach of
// the repulsion, so that a node meets only the nodes of its own and the
// eight surrounding cells.
class NodeGrid {
public:
    NodeGrid(int M, double reach)
        : n_(std::clamp(static_cast<int>(framesize / reach), 1, maxcells)), cell_(framesize / n_),
          start_(static_cast<size_t>(n_) * n_ + 1), nodes_(M), cellof_(M + 1)
    {
    }

    void fill(const TarrayD &x, const TarrayD &y)
    {
        const int M = static_cast<int>(nodes_.size());
        std::fill(start_.begin(), start_.end(), 0);
        for (int i = 1; i <= M; ++i) {
            cellof_[i] = index(column(x[i]), column(y[i]));
            ++start_[cellof_[i] + 1];
        }
        for (size_t c = 1; c < start_.size(); ++c)
            start_[c] += start_[c - 1];
        std::vector<int> next(start_.begin(), start_.end() - 1);
        for (int i = 1; i <= M; ++i)
            nodes_[next[cellof_[i]]++] = i;
    }

    // Calls visit(u) for every node in the cells around (x, y).
    template <class Visit> void around(double x, double y, Visit visit) const
    {
        const int cx = column(x), cy = column(y);
        for (int gy = std::max(cy - 1, 0); gy <= std::min(cy + 1, n_ - 1); ++gy)
            for (int gx = std::max(cx - 1, 0); gx <= std::min(cx + 1, n_ - 1); ++gx) {
                const int c = index(gx, gy);
                for (int k = start_[c]; k < start_[c + 1]; ++k)
                    visit(nodes_[k]);
            }
    }

private:
    int column(double v) const { return std::clamp(static_cast<int>((v + framesize / 2) / cell_), 0, n_ - 1); }
    int index(int gx, int gy) const { return gy * n_ + gx; }

    int n_;
    double cell_;
    std::vector<int> start_, nodes_, cellof_;
};

// A direction of its own for a pair of nodes on one point, opposite for
// the two nodes: node v moves along it, u the other way.
void pairdirection(int v, int u, double &ex, double &ey)
{
    constexpr double golden = 2.399963229728653; // radians
    const int lo = std::min(u, v), hi = std::max(u, v);
    const double angle = golden * (lo + 0.618 * hi);
    const double s = v > u ? 1 : -1;
    ex = s * std::cos(angle);
    ey = s * std::sin(angle);
}

// Stretches the coordinates to fill -1..1; all at one value: 0.
void fillunit(TarrayD &v, int M)
{
    const auto [lo, hi] = std::minmax_element(v.begin() + 1, v.begin() + M + 1);
    const double vmin = *lo, range = *hi - *lo;
    for (int i = 1; i <= M; ++i)
        v[i] = range > 0 ? (v[i] - vmin) * 2 / range - 1 : 0;
}

} // namespace

bool networksimilarities(simindex index, const TarrayDD &data, int M, int N, const QStringList &datatypes,
                         TarrayDD &carr)
{
    int err = 0;
    Tmixeddistrequest mixed;
    mixed.datatypes = datatypes;
    mixed.reuse = true;
    similaritymatrix(index, data, carr, M, N, err, false, &mixed);
    if (err != 0)
        return false;
    scalesimilarities(carr, M);
    return true;
}

void scalesimilarities(TarrayDD &carr, int M)
{
    double smallest = std::numeric_limits<double>::infinity(), largest = -smallest;
    for (int i = 1; i <= M; ++i)
        for (int j = 1; j <= M; ++j)
            if (std::isfinite(carr[i][j])) {
                smallest = std::min(smallest, carr[i][j]);
                largest = std::max(largest, carr[i][j]);
            }
    const double range = largest - smallest;
    for (int i = 1; i <= M; ++i)
        for (int j = 1; j <= M; ++j) {
            double &s = carr[i][j];
            if (!std::isfinite(s))
                s = 0;
            else
                s = range > 0 ? (s - smallest) * 100 / range : 100;
        }
}

void countedges(const TarrayDD &carr, int M, double cutoff, TarrayI &cardinality, int &maxcard)
{
    cardinality.assign(M + 1, 0);
    maxcard = 1;
    for (int i = 1; i <= M; ++i) {
        for (int j = 1; j <= M; ++j)
            if (j != i && carr[i][j] >= cutoff)
                ++cardinality[i];
        maxcard = std::max(maxcard, cardinality[i]);
    }
}

std::vector<std::pair<int, int>> networkedges(const TarrayDD &carr, int M, double cutoff)
{
    std::vector<std::pair<int, int>> edges;
    for (int i = 2; i <= M; ++i)
        for (int j = 1; j < i; ++j)
            if (carr[i][j] >= cutoff)
                edges.emplace_back(i, j);
    return edges;
}

void circularlayout(int M, TarrayD &Vposx, TarrayD &Vposy)
{
    Vposx.assign(M + 1, 0);
    Vposy.assign(M + 1, 0);
    for (int i = 1; i <= M; ++i) {
        const double phi = (i - 1) * 2 * std::numbers::pi / M;
        Vposx[i] = std::cos(phi);
        Vposy[i] = std::sin(phi);
    }
}

double fr(double x, double k, int M) { return x > 10 / std::sqrt(static_cast<double>(M)) ? 0 : k * 0.5 * k / x; }

double fa(double x, double k) { return x * 0.5 * x / k; }

void forcelayout(const std::vector<std::pair<int, int>> &edges, int M, TarrayD &Vposx, TarrayD &Vposy,
                 int iterations)
{
    if (M < 1)
        return;
    const double k = std::sqrt(framesize * framesize / M);
    const double reach = 10 / std::sqrt(static_cast<double>(M));
    // Closer than this, two nodes count as lying on one point.
    const double together = 1e-9 * k;
    TarrayD &x = Vposx, &y = Vposy;
    TarrayD Dx(M + 1), Dy(M + 1);
    NodeGrid grid(M, reach);
    double t = 0.5;
    for (int it = 1; it <= iterations; ++it) {
        grid.fill(x, y);
        for (int v = 1; v <= M; ++v) {
            double sx = 0, sy = 0;
            grid.around(x[v], y[v], [&](int u) {
                if (u == v)
                    return;
                double ex = x[v] - x[u], ey = y[v] - y[u];
                const double d = std::hypot(ex, ey);
                if (d > reach)
                    return;
                if (d < together)
                    pairdirection(v, u, ex, ey);
                else {
                    ex /= d;
                    ey /= d;
                }
                const double f = fr(std::max(d, together), k, M);
                sx += ex * f;
                sy += ey * f;
            });
            Dx[v] = sx;
            Dy[v] = sy;
        }
        if (it % 5 != 0)
            for (const auto &[v, u] : edges) {
                // (delta / d) * fa(d, k) = delta * d / (2k); nothing at d = 0.
                const double ex = x[v] - x[u], ey = y[v] - y[u];
                const double s = std::hypot(ex, ey) * 0.5 / k;
                Dx[v] -= ex * s;
                Dy[v] -= ey * s;
                Dx[u] += ex * s;
                Dy[u] += ey * s;
            }
        for (int v = 1; v <= M; ++v) {
            const double L = std::hypot(Dx[v], Dy[v]);
            const double scale = L > t ? t / L : 1;
            x[v] = std::clamp(x[v] + Dx[v] * scale, -framesize / 2, framesize / 2);
            y[v] = std::clamp(y[v] + Dy[v] * scale, -framesize / 2, framesize / 2);
        }
        t *= 0.99;
    }
    fillunit(x, M);
    fillunit(y, M);
}

double noderadius(bool circular, bool scaled, int cardinality, int maxcard, int M)
{
    const double share = static_cast<double>(cardinality) / maxcard;
    if (circular) {
        const double b = M >= 20 ? 1.0 : 0.5;
        return scaled ? b * share / M + 0.01 : b / M;
    }
    const double b = M >= 20 ? 0.2 : 0.1, root = std::sqrt(static_cast<double>(M));
    return scaled ? b * share / root + 0.005 : b / root;
}

double edgewidth(double s, double cutoff, bool scaled)
{
    if (!scaled)
        return -1;
    if (cutoff >= 100)
        return 2.75;
    return (s - cutoff) * 2.5 / (100 - cutoff) + 0.25;
}
