#include "plots/networklayout.h"

#include "graph/graphrecord.h"
#include "platform/backgroundtask.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace {

bool cancelled() { return platform::BackgroundTask::cancelled(); }

// The frame of the force-directed layout: -5..5 in x and y.
constexpr double framesize = 10;
// The finest bucket grid of the repulsion, cells per side.
constexpr int maxcells = 2048;

// The nodes bucketed into square cells at least as wide as the reach of
// the repulsion, so that a node meets only the nodes of its own and the
// eight surrounding cells. The nodes and their positions are kept in cell
// order, each cell's run contiguous, the cells row by row.
class NodeGrid {
public:
    NodeGrid(int M, double reach)
        : n_(std::clamp(static_cast<int>(framesize / reach), 1, maxcells)), cell_(framesize / n_),
          start_(static_cast<size_t>(n_) * n_ + 1), next_(start_.size()), cellof_(M + 1), nodes(M), xs(M), ys(M)
    {
    }

    void fill(const TarrayD &x, const TarrayD &y)
    {
        const int M = static_cast<int>(nodes.size());
        std::fill(start_.begin(), start_.end(), 0);
        for (int i = 1; i <= M; ++i) {
            cellof_[i] = index(column(x[i]), column(y[i]));
            ++start_[cellof_[i] + 1];
        }
        for (size_t c = 1; c < start_.size(); ++c)
            start_[c] += start_[c - 1];
        std::copy(start_.begin(), start_.end(), next_.begin());
        for (int i = 1; i <= M; ++i) {
            const int k = next_[cellof_[i]]++;
            nodes[k] = i;
            xs[k] = x[i];
            ys[k] = y[i];
        }
    }

    // Calls visit(j, begin, end) so that every pair of nodes in the same or
    // neighbouring cells comes once, as node j against the run begin..end:
    // the nodes after j in its cell and the next cell of its row, and the
    // three neighbouring cells of the next row.
    // A cancelled task stops the visits at the next row of cells.
    template <class Visit> void eachpair(Visit visit) const
    {
        for (int gy = 0; gy < n_ && !cancelled(); ++gy)
            for (int gx = 0; gx < n_; ++gx) {
                const int c = index(gx, gy);
                const int rowend = start_[gx + 1 < n_ ? c + 2 : c + 1];
                const bool below = gy + 1 < n_;
                const int nextbegin = below ? start_[index(std::max(gx - 1, 0), gy + 1)] : 0;
                const int nextend = below ? start_[index(std::min(gx + 1, n_ - 1), gy + 1) + 1] : 0;
                for (int j = start_[c]; j < start_[c + 1]; ++j) {
                    visit(j, j + 1, rowend);
                    visit(j, nextbegin, nextend);
                }
            }
    }

private:
    int column(double v) const { return std::clamp(static_cast<int>((v + framesize / 2) / cell_), 0, n_ - 1); }
    int index(int gx, int gy) const { return gy * n_ + gx; }

    int n_;
    double cell_;
    std::vector<int> start_, next_, cellof_;

public:
    std::vector<int> nodes;
    std::vector<double> xs, ys;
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

// Adds the attraction along the edges, (delta / d) * d^2 / (2k) =
// delta * d / (2k), into Dx, Dy. The edges of one node follow each other
// (networkedges lists them so), and its share is summed on the spot. A
// cancelled task stops at the next node.
void attraction(const std::vector<std::pair<int, int>> &edges, const TarrayD &x, const TarrayD &y, double k,
                TarrayD &Dx, TarrayD &Dy)
{
    const double half = 0.5 / k;
    for (size_t e = 0; e < edges.size() && !cancelled();) {
        const int v = edges[e].first;
        const double xv = x[v], yv = y[v];
        double ax = 0, ay = 0;
        for (; e < edges.size() && edges[e].first == v; ++e) {
            const int u = edges[e].second;
            const double dx = xv - x[u], dy = yv - y[u];
            const double s = std::sqrt(dx * dx + dy * dy) * half;
            ax -= dx * s;
            ay -= dy * s;
            Dx[u] += dx * s;
            Dy[u] += dy * s;
        }
        Dx[v] += ax;
        Dy[v] += ay;
    }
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
    for (int i = 1; i <= M && !cancelled(); ++i)
        for (int j = 1; j <= M; ++j)
            if (std::isfinite(carr[i][j])) {
                smallest = std::min(smallest, carr[i][j]);
                largest = std::max(largest, carr[i][j]);
            }
    const double range = largest - smallest;
    for (int i = 1; i <= M && !cancelled(); ++i)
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
    for (int i = 1; i <= M && !cancelled(); ++i) {
        for (int j = 1; j <= M; ++j)
            if (j != i && carr[i][j] >= cutoff)
                ++cardinality[i];
        maxcard = std::max(maxcard, cardinality[i]);
    }
}

std::vector<std::pair<int, int>> networkedges(const TarrayDD &carr, int M, double cutoff)
{
    std::vector<std::pair<int, int>> edges;
    for (int i = 2; i <= M && !cancelled(); ++i)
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

void forcelayout(const std::vector<std::pair<int, int>> &edges, int M, TarrayD &Vposx, TarrayD &Vposy,
                 int iterations, const std::function<bool(int done)> &going)
{
    if (M < 1)
        return;
    const double k = std::sqrt(framesize * framesize / M);
    const double reach = 10 / std::sqrt(static_cast<double>(M)), reach2 = reach * reach;
    // Closer than this, two nodes count as lying on one point.
    const double together = 1e-9 * k, together2 = together * together;
    const double halfk2 = k * k / 2;
    TarrayD &x = Vposx, &y = Vposy;
    TarrayD Dx(M + 1), Dy(M + 1);
    std::vector<double> fx(M), fy(M); // the repulsion in the grid's order
    NodeGrid grid(M, reach);
    double t = 0.5;
    for (int it = 1; it <= iterations; ++it) {
        grid.fill(x, y);
        std::fill(fx.begin(), fx.end(), 0.0);
        std::fill(fy.begin(), fy.end(), 0.0);
        grid.eachpair([&](int j, int begin, int end) {
            const double xj = grid.xs[j], yj = grid.ys[j];
            double ax = 0, ay = 0;
            for (int i = begin; i < end; ++i) {
                // (delta / d) * k^2 / (2d) = delta * k^2 / (2 d^2), on j and
                // against i; nothing out of reach.
                double dx = xj - grid.xs[i], dy = yj - grid.ys[i];
                const double d2 = dx * dx + dy * dy;
                double w = static_cast<double>(d2 <= reach2) * (halfk2 / std::max(d2, together2));
                if (d2 < together2) [[unlikely]] {
                    pairdirection(grid.nodes[j], grid.nodes[i], dx, dy);
                    w = halfk2 / together;
                }
                ax += dx * w;
                ay += dy * w;
                fx[i] -= dx * w;
                fy[i] -= dy * w;
            }
            fx[j] += ax;
            fy[j] += ay;
        });
        for (int j = 0; j < M; ++j) {
            Dx[grid.nodes[j]] = fx[j];
            Dy[grid.nodes[j]] = fy[j];
        }
        if (it % 5 != 0)
            attraction(edges, x, y, k, Dx, Dy);
        for (int v = 1; v <= M; ++v) {
            const double L = std::hypot(Dx[v], Dy[v]);
            const double scale = L > t ? t / L : 1;
            x[v] = std::clamp(x[v] + Dx[v] * scale, -framesize / 2, framesize / 2);
            y[v] = std::clamp(y[v] + Dy[v] * scale, -framesize / 2, framesize / 2);
        }
        t *= 0.99;
        if (going && !going(it))
            return;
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

Network computenetwork(const NetworkRequest &request)
{
    Network net;
    const int M = request.M;
    net.M = M;
    net.circular = request.circular;
    net.cutoff = request.cutoff;
    // A failed index has shown its message; the network then has no edges.
    net.haveedges =
        networksimilarities(request.index, request.data, M, request.N, request.datatypes, net.carr) &&
        !platform::BackgroundTask::cancelled();
    if (net.haveedges)
        countedges(net.carr, M, request.cutoff, net.cardinality, net.maxcard);
    else
        net.cardinality.assign(M + 1, 0);
    if (request.circular) {
        circularlayout(M, net.Vposx, net.Vposy);
        return net;
    }
    net.Vposx = request.startx;
    net.Vposy = request.starty;
    constexpr int rounds = 200;
    forcelayout(net.haveedges ? networkedges(net.carr, M, request.cutoff) : std::vector<std::pair<int, int>>(), M,
                net.Vposx, net.Vposy, rounds, [](int done) {
                    platform::BackgroundTask::progress(100 * done / rounds);
                    return !platform::BackgroundTask::cancelled();
                });
    return net;
}

double networkbytes(int M)
{
    const double pairs = 0.5 * M * (M - 1.0);
    return double(M + 1) * (M + 1) * sizeof(double) + pairs * (sizeof(std::pair<int, int>) + sizeof(grobject));
}
