#include "spatial/gridding.h"

#include "numlib/linsolve.h"
#include "numlib/numericmessage.h"
#include "numlib/parallel.h"
#include "numlib/radialspline.h"
#include "numlib/rounding.h"
#include "platform/backgroundtask.h"
#include "platform/entries.h"
#include "platform/numberformat.h"
#include "spatial/xyzintake.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <queue>
#include <utility>
#include <vector>

bool takegriddingpoints(const Tmyarray &selection, GriddingPoints &points, QString &message)
{
    if (selection.numcolumns != 3) {
        message = QStringLiteral("Three columns required (x, y, z)");
        return false;
    }
    XyzRows rows = completexyzrows(selection);
    GriddingPoints p;
    p.n = rows.n;
    p.x = std::move(rows.x);
    p.y = std::move(rows.y);
    p.z = rows.z;
    p.zorg = std::move(rows.z);
    p.names = std::move(rows.names);
    if (p.n < 4) {
        message = QStringLiteral("At least 4 rows must be selected");
        return false;
    }
    for (int k = 1; k <= p.n; k++) {
        p.cx += p.x[k] / p.n;
        p.cy += p.y[k] / p.n;
    }
    // The trend surface from its normal equations.
    TarrayDD a(4, 4, 0.0), b(4, 2, 0.0);
    for (int k = 1; k <= p.n; k++) {
        const double v[4] = {0, 1, p.x[k] - p.cx, p.y[k] - p.cy};
        for (int i = 1; i <= 3; i++) {
            for (int j = 1; j <= 3; j++)
                a[i][j] += v[i] * v[j];
            b[i][1] += v[i] * p.z[k];
        }
    }
    int err = 0;
    gaussjordan(a, 3, b, 1, err, false);
    if (err != 0) {
        message.clear(); // gaussjordan has shown its own
        return false;
    }
    p.b0 = b[1][1];
    p.b1 = b[2][1];
    p.b2 = b[3][1];
    for (int k = 1; k <= p.n; k++)
        p.z[k] -= p.trend(p.x[k], p.y[k]);
    points = std::move(p);
    return true;
}

QString griddingsettingserror(const GriddingSettings &settings, int points)
{
    if (settings.rows < 2)
        return QStringLiteral("Invalid numerical value for rows");
    if (settings.columns < 2)
        return QStringLiteral("Invalid numerical value for columns");
    // The map and its kriging errors, a value per node each.
    if (!platform::storefits(2 * (settings.rows + 1.0) * (settings.columns + 1.0) * sizeof(double)))
        return QStringLiteral("Not enough memory for a grid of %1 x %2 nodes").arg(settings.rows).arg(settings.columns);
    // Kriging and the radial functions solve a system of a row and a column
    // per point, and its inverse takes its place.
    if (settings.algorithm != inversedistance && !platform::storefits((points + 4.0) * (points + 4.0) * sizeof(double)))
        return QStringLiteral("Not enough memory for the system of %1 points").arg(points);
    if (settings.algorithm == ordinarykriging && settings.model.model < 0)
        return QStringLiteral("Semivariogram not specified");
    // A sill of 0 or below makes the semivariances of the system 0 or
    // negative, and kriging maps values far outside the data with no sign of
    // it. A sum that cancels counts as 0 within the rounding the nugget and
    // scale carry (half a unit in the last place of each, and of their sum),
    // never within a share of them: -1e9 + 1e-4 over 1e9 has a sill.
    const SemivarModel &m = settings.model;
    const double sill = m.nugget + m.scale;
    if (settings.algorithm == ordinarykriging &&
        !(sill > (storedrounding(m.nugget) + storedrounding(m.scale) + storedrounding(sill)) / 2))
        return QStringLiteral("Kriging needs a semivariogram whose sill (nugget + scale) is above 0: set the nugget "
                              "and scale on the Semivariogram tab, or press Optimize");
    if (settings.algorithm == inversedistance && (settings.neighbours < 0 || settings.neighbours > points))
        return QStringLiteral("Invalid neighbourhood value");
    return {};
}

namespace gridding_unit {

// Points sorted into square buckets, so that the nearest points of a node are
// found by visiting rings of buckets around it.
class PointBuckets {
public:
    explicit PointBuckets(const GriddingPoints &p) : p_(p)
    {
        const auto [x0, x1] = std::minmax_element(p.x.begin() + 1, p.x.end());
        const auto [y0, y1] = std::minmax_element(p.y.begin() + 1, p.y.end());
        minx_ = *x0;
        miny_ = *y0;
        const double w = *x1 - *x0, h = *y1 - *y0;
        // About two points per bucket over the bounding box.
        side_ = std::sqrt(std::max(w * h, std::max(w, h) * std::max(w, h) / p.n) * 2 / p.n);
        if (!(side_ > 0))
            side_ = 1;
        nx_ = std::min(int(w / side_) + 1, 4096);
        ny_ = std::min(int(h / side_) + 1, 4096);
        side_ = std::max({side_, w / nx_ * (1 + 1e-12), h / ny_ * (1 + 1e-12)});
        start_.assign(size_t(nx_) * ny_ + 1, 0);
        for (int k = 1; k <= p.n; k++)
            start_[bucket(p.x[k], p.y[k]) + 1]++;
        for (size_t c = 1; c < start_.size(); c++)
            start_[c] += start_[c - 1];
        members_.resize(size_t(p.n));
        std::vector<int> fill(start_.begin(), start_.end() - 1);
        for (int k = 1; k <= p.n; k++)
            members_[size_t(fill[bucket(p.x[k], p.y[k])]++)] = k;
    }

    // The k nearest points to (px, py) other than skip, nearest first.
    void nearest(double px, double py, int k, int skip, std::vector<std::pair<double, int>> &found) const
    {
        std::priority_queue<std::pair<double, int>> heap; // farthest on top
        const int cx = int(std::floor((px - minx_) / side_)), cy = int(std::floor((py - miny_) / side_));
        const int maxring = std::max({cx, nx_ - 1 - cx, cy, ny_ - 1 - cy, 0});
        for (int ring = 0; ring <= maxring; ring++) {
            for (int i = cx - ring; i <= cx + ring; i++)
                for (int j = cy - ring; j <= cy + ring; j++) {
                    if (std::max(std::abs(i - cx), std::abs(j - cy)) != ring || i < 0 || j < 0 || i >= nx_ ||
                        j >= ny_)
                        continue;
                    const size_t c = size_t(j) * nx_ + i;
                    for (int m = start_[c]; m < start_[c + 1]; m++) {
                        const int q = members_[size_t(m)];
                        if (q == skip)
                            continue;
                        const double d = std::hypot(px - p_.x[q], py - p_.y[q]);
                        if (int(heap.size()) < k)
                            heap.emplace(d, q);
                        else if (d < heap.top().first) {
                            heap.pop();
                            heap.emplace(d, q);
                        }
                    }
                }
            // Every point beyond this ring is at least ring * side away.
            if (int(heap.size()) == k && heap.top().first <= ring * side_)
                break;
        }
        found.resize(heap.size());
        for (size_t m = heap.size(); m-- > 0; heap.pop())
            found[m] = heap.top();
    }

private:
    size_t bucket(double x, double y) const
    {
        const int i = std::min(int((x - minx_) / side_), nx_ - 1), j = std::min(int((y - miny_) / side_), ny_ - 1);
        return size_t(j) * nx_ + i;
    }

    const GriddingPoints &p_;
    double minx_ = 0, miny_ = 0, side_ = 1;
    int nx_ = 1, ny_ = 1;
    std::vector<int> start_, members_;
};

double idwfromsorted(const GriddingPoints &p, const std::vector<std::pair<double, int>> &sorted, int k)
{
    if (sorted.empty())
        return 0;
    if (k == 0 || sorted.front().first == 0)
        return p.z[sorted.front().second];
    double s = 0, w = 0;
    for (const auto &[d, q] : sorted) {
        s += p.z[q] / d;
        w += 1 / d;
    }
    return s / w;
}

// Fills rows 1..M of the map by rowvalues(i), spread over the cores in ten
// slices with the progress reported between them; false when cancelled,
// which every row looks at before it starts. A row is cleared before its
// values and given the trend after them: the map and its errors, left
// unwritten when made, take their memory row by row as the rows are
// computed, so that a cancel stops a map of gigabytes at once.
template <class Row>
bool fillrows(const GriddingPoints &p, const GriddingSettings &s, GriddingResult &r, double costperrow,
              const Row &rowvalues)
{
    const int M = s.rows, N = s.columns;
    const auto clear = [&r, N](int i) {
        std::fill_n(&r.grd[i][0], N + 1, 0.0);
        std::fill_n(&r.varians[i][0], N + 1, 0.0);
    };
    clear(0);
    const int slices = std::min(M, 10);
    for (int slice = 0; slice < slices; slice++) {
        const int first = 1 + slice * M / slices, last = (slice + 1) * M / slices;
        parallelpieces(last - first + 1, costperrow * (last - first + 1), [&](int piece) {
            const int i = first + piece;
            if (platform::BackgroundTask::cancelled())
                return;
            clear(i);
            rowvalues(i);
            const double y = r.window.nodey(i, M);
            for (int j = 1; j <= N; j++)
                r.grd[i][j] += p.trend(r.window.nodex(j, N), y);
        });
        platform::BackgroundTask::progress(100 * last / M);
        if (platform::BackgroundTask::cancelled())
            return false;
    }
    return true;
}

// The inverse of the bordered system a and its dual weights c = A^-1 [z; 0].
// false (gaussjordan's message shown unless silent) when it is singular.
bool invertsystem(TarrayDD &a, int size, const TarrayD &rhs, TarrayD &c, bool silent = false)
{
    TarrayDD ones(size + 1, 2, 1.0);
    int err = 0;
    gaussjordan(a, size, ones, 1, err, silent);
    if (err != 0)
        return false;
    c.assign(size_t(size) + 1, 0.0);
    parallelpieces(size, double(size) * size, [&](int piece) {
        const int i = piece + 1;
        double s = 0;
        for (int j = 1; j <= size; j++)
            s += a[i][j] * rhs[j];
        c[size_t(i)] = s;
    });
    return true;
}

// Leave-one-out estimates from the inverse of a system whose diagonal is that
// of the point itself: z_k - c_k / (A^-1)_kk equals the estimate at point k
// of the same system solved without it.
void closedformjackknife(const GriddingPoints &p, const TarrayDD &inverse, const TarrayD &c, TarrayD &zjack)
{
    for (int k = 1; k <= p.n; k++)
        zjack[size_t(k)] = p.z[k] - c[size_t(k)] / inverse[k][k];
}

bool gridinversedistance(const GriddingPoints &p, const GriddingSettings &s, GriddingResult &r)
{
    const PointBuckets buckets(p);
    const int k = std::min(s.neighbours, p.n);
    const GridWindow &w = r.window;
    if (!fillrows(p, s, r, 20.0 * std::max(k, 1) * s.columns, [&](int i) {
            std::vector<std::pair<double, int>> found;
            for (int j = 1; j <= s.columns; j++) {
                buckets.nearest(w.nodex(j, s.columns), w.nodey(i, s.rows), std::max(k, 1), 0, found);
                r.grd[i][j] = idwfromsorted(p, found, k);
            }
        }))
        return false;
    if (s.crossvalidate)
        parallelpieces(p.n, 20.0 * p.n * std::max(k, 1), [&](int piece) {
            const int q = piece + 1;
            // All the other points when the neighbourhood is all of them.
            r.zjack[size_t(q)] = inversedistanceestimate(p, std::min(k, p.n - 1), p.x[q], p.y[q], q);
        });
    return true;
}

bool gridradial(const GriddingPoints &p, const GriddingSettings &s, GriddingResult &r)
{
    const RadialBasis phi = s.algorithm == thinplatespline ? RadialBasis::thinplate : RadialBasis::linear;
    // Coordinates from the centre in a power of two near their extent keep
    // r^2 ln r of any distances in range, and the system's columns of x and y
    // of the size of the differences between the points; both splines map
    // the same in any such unit.
    double extent = 0;
    for (int k = 1; k <= p.n; k++)
        extent = std::max({extent, std::fabs(p.x[k] - p.cx), std::fabs(p.y[k] - p.cy)});
    const double unit = extent > 0 && std::isfinite(extent) ? std::ldexp(1.0, std::ilogb(extent)) : 1;
    TarrayD x(p.x), y(p.y);
    for (int k = 1; k <= p.n; k++) {
        x[k] = (x[k] - p.cx) / unit;
        y[k] = (y[k] - p.cy) / unit;
    }
    TarrayDD a;
    TarrayD rhs, c;
    radialsystem(x, y, p.z, p.n, phi, a, rhs);
    if (!invertsystem(a, p.n + 3, rhs, c))
        return false;
    const GridWindow &w = r.window;
    if (!fillrows(p, s, r, 30.0 * p.n * s.columns, [&](int i) {
            for (int j = 1; j <= s.columns; j++)
                r.grd[i][j] = radialvalue(x, y, p.n, phi, c, (w.nodex(j, s.columns) - p.cx) / unit,
                                         (w.nodey(i, s.rows) - p.cy) / unit);
        }))
        return false;
    if (s.crossvalidate)
        closedformjackknife(p, a, c, r.zjack);
    return true;
}

// Row i of the kriged matrix: the estimates from the dual weights c and the
// variances g' A^-1 g of the row's nodes, a pass of up to 256 nodes at a
// time (so that a row of a million nodes takes no more memory than one of
// 256). A^-1 is symmetric, so only its upper triangle is read: u_l = sum
// over q <= l of g_q A^-1_ql, and g' A^-1 g = 2 g'u - sum of A^-1_ll g_l^2;
// its rows are read in blocks of columns so that each block serves every
// node of the pass while it is in the cache.
void krigingrow(const GriddingPoints &p, const GriddingSettings &s, const TarrayDD &inverse, const TarrayD &c, int i,
                GriddingResult &r)
{
    constexpr int nodesperpass = 256, block = 256;
    const int n = p.n, size = n + 1, N = s.columns;
    const GridWindow &w = r.window;
    std::vector<double> g(size_t(std::min(N, nodesperpass)) * size), u(g.size());
    for (int first = 1; first <= N; first += nodesperpass) {
        const int nodes = std::min(nodesperpass, N - first + 1);
        for (int j = 0; j < nodes; j++) {
            double *gj = &g[size_t(j) * size];
            const double px = w.nodex(first + j, N), py = w.nodey(i, s.rows);
            for (int k = 1; k <= n; k++)
                gj[k - 1] = s.model(std::hypot(px - p.x[k], py - p.y[k]));
            gj[n] = 1;
        }
        std::fill(u.begin(), u.end(), 0.0);
        for (int c0 = 0; c0 < size; c0 += block) {
            if (platform::BackgroundTask::cancelled()) // the row is not wanted
                return;
            const int c1 = std::min(size, c0 + block);
            for (int q = 0; q < c1; q++) {
                const double *row = &inverse[q + 1][1];
                const int from = std::max(q, c0);
                for (int j = 0; j < nodes; j++) {
                    const double f = g[size_t(j) * size + size_t(q)];
                    double *uj = &u[size_t(j) * size];
                    for (int l = from; l < c1; l++)
                        uj[l] += f * row[l];
                }
            }
        }
        for (int j = 0; j < nodes; j++) {
            const double *gj = &g[size_t(j) * size], *uj = &u[size_t(j) * size];
            double estimate = 0, twice = 0, diagonal = 0;
            for (int q = 0; q < size; q++) {
                estimate += gj[q] * c[size_t(q) + 1];
                twice += gj[q] * uj[q];
                diagonal += inverse[q + 1][q + 1] * gj[q] * gj[q];
            }
            const double variance = 2 * twice - diagonal;
            r.grd[i][first + j] = estimate;
            r.varians[i][first + j] = variance < 0 ? 0 : std::sqrt(variance);
        }
    }
}

// A point that shares its place with another, or 0.
int coincidentpoint(const GriddingPoints &p)
{
    std::vector<int> order(size_t(p.n));
    for (int k = 1; k <= p.n; k++)
        order[size_t(k - 1)] = k;
    const auto place = [&p](int k) { return std::make_pair(p.x[k], p.y[k]); };
    std::sort(order.begin(), order.end(), [&](int a, int b) { return place(a) < place(b); });
    for (size_t i = 1; i < order.size(); i++)
        if (place(order[i - 1]) == place(order[i]))
            return order[i];
    return 0;
}

// Two points at one place give the kriging system two equal rows unless the
// nugget sets them apart: say so rather than leave the user with the
// solver's "ill conditioned". why: what the nugget does not do.
void showcoincident(const GriddingPoints &p, int k, const QString &why)
{
    shownumericerror(QStringLiteral("Kriging cannot be computed: two points lie at the same place (%1, %2) and %3, "
                                    "or merge the points.")
                         .arg(numfmt::floattostr(p.x[k]), numfmt::floattostr(p.y[k]), why));
}

bool gridkriging(const GriddingPoints &p, const GriddingSettings &s, GriddingResult &r)
{
    const int n = p.n;
    const SemivarModel &gamma = s.model;
    // A nugget is 0 only when it is: a value typed carries no more than half
    // a unit in its last place, and 1E-9 beside a scale of 1E3 sets the rows
    // apart. One that does so by less than the solver's rounding is named
    // when the solver fails.
    const int coincident = coincidentpoint(p);
    if (coincident != 0 && gamma.nugget == 0) {
        showcoincident(p, coincident, QStringLiteral("the nugget is 0. Give the nugget a value above 0"));
        return false;
    }
    TarrayDD a(n + 2, n + 2, 0.0);
    TarrayD rhs(size_t(n) + 2, 0.0), c;
    for (int i = 1; i <= n; i++) {
        for (int j = 1; j < i; j++)
            a[i][j] = a[j][i] = gamma(std::hypot(p.x[i] - p.x[j], p.y[i] - p.y[j]));
        a[i][n + 1] = a[n + 1][i] = 1;
        rhs[size_t(i)] = p.z[i];
    }
    if (!invertsystem(a, n + 1, rhs, c, coincident != 0)) {
        if (coincident != 0)
            showcoincident(p, coincident,
                           QStringLiteral("the nugget, %1, is too small beside the sill to set them apart within the "
                                          "rounding of the system. Give the nugget a larger value")
                               .arg(numfmt::floattostr(gamma.nugget)));
        return false;
    }
    if (!fillrows(p, s, r, 2.0 * n * n * s.columns, [&](int i) { krigingrow(p, s, a, c, i, r); }))
        return false;
    if (s.crossvalidate)
        closedformjackknife(p, a, c, r.zjack);
    return true;
}

} // namespace gridding_unit

using namespace gridding_unit;

double inversedistanceestimate(const GriddingPoints &points, int k, double px, double py, int skip)
{
    std::vector<std::pair<double, int>> sorted;
    sorted.reserve(size_t(points.n));
    for (int q = 1; q <= points.n; q++)
        if (q != skip)
            sorted.emplace_back(std::hypot(px - points.x[q], py - points.y[q]), q);
    const size_t kept = std::min(sorted.size(), size_t(std::max(k, 1)));
    std::partial_sort(sorted.begin(), sorted.begin() + std::ptrdiff_t(kept), sorted.end());
    sorted.resize(kept);
    return idwfromsorted(points, sorted, k);
}

GriddingResult computegridding(const GriddingPoints &points, const GriddingSettings &settings)
{
    GriddingResult r;
    r.window = boundgridding(points.x, points.y, points.n);
    // Written row by row as the rows are computed (fillrows).
    r.grd = TarrayDD(settings.rows + 1, settings.columns + 1, Uninitialized());
    r.varians = TarrayDD(settings.rows + 1, settings.columns + 1, Uninitialized());
    r.zjack.assign(size_t(points.n) + 1, 0.0);
    r.crossvalidated = settings.crossvalidate;
    bool done = false;
    switch (settings.algorithm) {
    case inversedistance:
        done = gridinversedistance(points, settings, r);
        break;
    case thinplatespline:
    case multiquadric:
        done = gridradial(points, settings, r);
        break;
    default:
        done = gridkriging(points, settings, r);
    }
    if (!done)
        return r;
    if (settings.crossvalidate)
        for (int k = 1; k <= points.n; k++)
            r.zjack[size_t(k)] += points.trend(points.x[k], points.y[k]);
    r.ok = true;
    return r;
}
