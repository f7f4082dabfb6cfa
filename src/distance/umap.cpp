#include "distance/umap.h"

#include "distance/pco.h"
#include "numlib/curvemodels.h"
#include "numlib/densekernels.h"
#include "numlib/distranks.h"
#include "numlib/parallel.h"
#include "numlib/rounding.h"
#include "platform/backgroundtask.h"

#include <algorithm>
#include <cmath>
#include <limits>

int defaultembedneighbors(int n)
{
    if (n <= 100)
        return n / 2 + 1;
    if (n <= 200)
        return 50;
    return n / 10 + 1;
}

int defaultumapneighbors(int n) { return n < 29 ? n / 2 + 1 : 15; }

void find_ab(double &a, double &b, double min_dist)
{
    const int m = 1000;
    TarrayD x(m + 1, 0.0), y(m + 1, 0.0);
    for (int i = 1; i <= m; ++i) {
        x[i] = (i - 1) / 100.0;
        y[i] = min_dist > x[i] ? 1.0 : std::exp(min_dist - x[i]);
    }
    double par[2] = {1.0, 1.0};
    lmmin(2, par, x, y, m, curvemodel::Umap, true);
    a = par[0];
    b = par[1];
}

namespace umapcore {

constexpr double Infinity = std::numeric_limits<double>::infinity();

// The memberships of row i at bandwidth sigma, summed (the diagonal included).
double membershipsum(const TarrayDD &dist, const TarrayD &rho, int n, int i, double sigma)
{
    double sum = 0;
    for (int j = 1; j <= n; ++j)
        sum += std::exp(-std::max(0.0, dist[i][j] - rho[i]) / sigma);
    return sum;
}

// The normalised Laplacian of the graph in A, in place.
void normalisedlaplacian(TarrayDD &A, int n)
{
    TarrayD D(n + 1, 0.0);
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j)
            D[i] += A[i][j];
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j) {
            const double l = i == j ? D[i] - A[i][i] : -A[i][j];
            // A row without neighbours stays unnormalised rather than divided by 0.
            const double s = D[i] > 0 && D[j] > 0 ? std::sqrt(D[i]) * std::sqrt(D[j]) : 1.0;
            A[i][j] = l / s;
        }
}

// Whether squared distance d is below nearest by more than rounding: equal
// distances computed from data in another unit or with an offset differ in
// their last bits (by rounding, that of the distances themselves, far from
// zero), and the lowest-numbered of equally near rows is taken.
bool closer(double d, double nearest, double rounding)
{
    if (!(d < nearest))
        return false;
    // A distance's rounding r moves its square by 2 sqrt(d) r + r^2.
    const double squared = rounding * (2 * std::sqrt(std::max(nearest, 0.0)) + rounding);
    return std::isinf(nearest) || !equalwithinrounding(d, nearest, squared);
}

// True when no two rows are apart: the memberships have no scale then.
bool alldistanceszero(const TarrayDD &dist, int n)
{
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j < i; ++j)
            if (dist[i][j] != 0)
                return false;
    return true;
}

} // namespace umapcore

double sigma_binary_search(const TarrayDD &dist, const TarrayD &rho, int n, int i, double fixed_k, double rounding)
{
    // The bandwidth lies between bounds set by the row's own distances beyond
    // its nearest, so that the memberships do not depend on the data's unit:
    // at 1/64 of the smallest every membership of a farther row is below
    // e^-64, at 64 times the largest each is above e^-1/64. A distance within
    // rounding of the nearest is as near. The interval is halved on a log
    // scale, as the bounds may lie many powers of ten apart.
    double smallest = umapcore::Infinity, largest = 0;
    for (int j = 1; j <= n; ++j) {
        const double excess = dist[i][j] - rho[i];
        if (j != i && umapcore::closer(rho[i], dist[i][j], rounding) && excess < umapcore::Infinity) {
            smallest = std::min(smallest, excess);
            largest = std::max(largest, excess);
        }
    }
    // Every other row at the nearest distance or infinitely far: no bandwidth changes a membership.
    if (largest == 0)
        return 1;
    double lo = std::log(smallest) - std::log(64.0), hi = std::log(largest) + std::log(64.0), sigma = 0;
    for (int round = 0; round < 64; ++round) {
        const double mid = (lo + hi) / 2;
        sigma = std::exp(mid);
        const double k = std::pow(2.0, umapcore::membershipsum(dist, rho, n, i, sigma));
        if (k < fixed_k)
            lo = mid;
        else
            hi = mid;
        if (std::fabs(fixed_k - k) <= 0.00001)
            break;
    }
    return sigma;
}

void SpectralEmbedding(const TarrayDD &dist, TarrayDD &y, int n, int n_neighb, bool kernel, double rounding)
{
    TarrayDD A(n + 1, n + 1, 0.0);
    std::vector<char> used(n + 1);
    for (int i = 1; i <= n; ++i) {
        if (platform::BackgroundTask::cancelled())
            return;
        std::fill(used.begin(), used.end(), 0);
        for (int t = 0; t < n_neighb; ++t) {
            int best = 0;
            double nearest = umapcore::Infinity;
            for (int l = 1; l <= n; ++l)
                if (l != i && !used[l] && umapcore::closer(dist[i][l], nearest, rounding)) {
                    nearest = dist[i][l];
                    best = l;
                }
            if (best == 0)
                break;
            A[i][best] = A[best][i] = 1;
            used[best] = 1;
        }
    }
    if (kernel) {
        double largest = -umapcore::Infinity;
        for (int i = 1; i <= n; ++i)
            for (int j = 1; j < i; ++j)
                largest = std::max(largest, dist[i][j]);
        for (int i = 1; i <= n; ++i)
            for (int j = 1; j <= n; ++j)
                if (A[i][j] == 1)
                    A[i][j] = std::exp(-dist[i][j] / (0.02 * largest));
    }
    umapcore::normalisedlaplacian(A, n);
    TarrayD d;
    TarrayDD v;
    // The eigen routine destroys A before it may fall back to Jacobi on a
    // large table: keep the Laplacian to give it back.
    const TarrayDD laplacian = n > 500 ? A : TarrayDD();
    pcoeigen(A, n, d, v, [&](TarrayDD &m) { m = laplacian; });
    y = TarrayDD(n + 1, 3, 0.0);
    for (int i = 1; i <= n; ++i)
        for (int k = 1; k <= 2; ++k)
            y[i][k] = n - k >= 1 ? v[i][n - k] : 0.0;
}

Umapgradient::Umapgradient(const TarrayDD &P, int n, double a, double b)
    : P_(P), n_(n), a_(a), b_(b), C_(n + 1, n + 1, 0.0), T_(n + 1, n + 1, 0.0), Q_(n + 1, n + 1, 0.0),
      Fpow_(n + 1, n + 1, 0.0), W_(n + 1, n + 1, 0.0), G_(n + 1, 3, 0.0)
{
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j)
            C_[i][j] = 1 - P[i][j];
}

// Everything but the product of the squared distances S is symmetric, as S
// is (its differences only change sign): each pair is computed once.
void Umapgradient::pairterms(const TarrayDD &Y)
{
    const int rows = 16;
    parallelpieces((n_ + rows - 1) / rows, 20.0 * n_ * n_, [&](int piece) {
        for (int i = 1 + piece * rows; i <= std::min(n_, (piece + 1) * rows); ++i)
            for (int j = i; j <= n_; ++j) {
                const double d1 = Y[i][1] - Y[j][1], d2 = Y[i][2] - Y[j][2];
                const double S = d1 * d1 + d2 * d2;
                T_[i][j] = T_[j][i] = 1 / (S + 0.001);
                Fpow_[i][j] = Fpow_[j][i] = std::pow(S + 1e-8, b_ - 1);
                W_[i][j] = W_[j][i] = 1 / (a_ * std::pow(S, b_) + 1);
            }
    });
}

void Umapgradient::gradientrow(const TarrayDD &Y, int i)
{
    Q_[i][i] = 0;
    double rowsum = 0;
    for (int j = 1; j <= n_; ++j)
        rowsum += Q_[i][j];
    double g1 = 0, g2 = 0;
    for (int j = 1; j <= n_; ++j) {
        const double q = Q_[i][j] / rowsum;
        const double F = a_ * P_[i][j] * Fpow_[i][j] - q;
        g1 += F * W_[i][j] * (Y[i][1] - Y[j][1]);
        g2 += F * W_[i][j] * (Y[i][2] - Y[j][2]);
    }
    G_[i][1] = g1 * (2 * b_);
    G_[i][2] = g2 * (2 * b_);
}

const TarrayDD &Umapgradient::CE_gradient(const TarrayDD &Y)
{
    const int n = n_;
    pairterms(Y);
    // Q = (1 - P) T, then the gradient, by blocks of rows over the cores; each
    // element of Q sums over k in order.
    Q_.fill(0.0);
    const size_t ld = size_t(n) + 1;
    const int block = 32, blocks = (n + block - 1) / block;
    parallelpieces(blocks, double(n) * n * n, [&](int piece) {
        if (platform::BackgroundTask::cancelled())
            return;
        const int r0 = 1 + piece * block, count = std::min(block, n + 1 - r0);
        // C is symmetric: its column r is its row r, as the transposed product reads it.
        dense::addTransposedProduct(&Q_[r0][1], ld, &C_[1][r0], ld, &T_[1][1], ld, n, count, n);
        for (int i = r0; i < r0 + count; ++i)
            gradientrow(Y, i);
    });
    return G_;
}

Umapresult umapcompute(Distanceinput in, const Umapoptions &o, const std::function<bool()> &cancelled)
{
    using Outcome = Umapresult::Outcome;
    Umapresult r;
    const int n = r.n = in.n;
    // True, with the outcome said, once the task is cancelled.
    const auto stopped = [&] {
        const bool stop = cancelled();
        if (stop)
            r.outcome = Outcome::cancelled;
        return stop;
    };
    if (!builddistancematrix(in, r.dist)) {
        if (!stopped())
            r.outcome = Outcome::distancefailed;
        return r;
    }
    double rounding = distancecarried(in.index, in.data, r.dist, n, in.m);
    if (stopped())
        return r;
    // In units of the largest finite distance before squaring: the squares
    // of distances of 1e200 overflow and of 1e-200 vanish, and nothing below
    // depends on the unit (the bandwidths are searched relative to each row's
    // distances, the kernel's width is a share of the largest).
    double largest = 0;
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j)
            if (std::isfinite(r.dist[i][j]))
                largest = std::max(largest, std::fabs(r.dist[i][j]));
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j) {
            const double d = largest > 0 ? r.dist[i][j] / largest : r.dist[i][j];
            r.dist[i][j] = d * d;
        }
    if (largest > 0)
        rounding /= largest;
    if (umapcore::alldistanceszero(r.dist, n)) {
        r.outcome = Outcome::coincident;
        return r;
    }
    TarrayD rho(n + 1, umapcore::Infinity);
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= n; ++j)
            if (j != i && r.dist[i][j] < rho[i])
                rho[i] = r.dist[i][j];
        if (!std::isfinite(rho[i])) {
            r.outcome = Outcome::nofinitedistance;
            return r;
        }
    }
    TarrayDD P(n + 1, n + 1, 0.0);
    for (int i = 1; i <= n; ++i) {
        if (stopped())
            return r;
        const double sigma = sigma_binary_search(r.dist, rho, n, i, o.umapneighbors, rounding);
        for (int j = 1; j <= n; ++j)
            P[i][j] = std::exp(-std::max(0.0, r.dist[i][j] - rho[i]) / sigma);
    }
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j < i; ++j)
            P[i][j] = P[j][i] = (P[i][j] + P[j][i]) / 2;
    find_ab(r.a, r.b, o.mindist);
    SpectralEmbedding(r.dist, r.y, n, std::min(o.embedneighbors, n - 1), o.kernel, rounding);
    if (stopped())
        return r;
    Umapgradient gradient(P, n, r.a, r.b);
    for (int iteration = 0; o.umap && iteration < o.iterations; ++iteration) {
        const TarrayDD &G = gradient.CE_gradient(r.y);
        if (stopped())
            return r;
        for (int i = 1; i <= n; ++i)
            for (int l = 1; l <= 2; ++l)
                r.y[i][l] -= G[i][l];
    }
    for (int i = 1; i <= n; ++i)
        if (!std::isfinite(r.y[i][1]) || !std::isfinite(r.y[i][2]))
            r.outcome = Outcome::notfinite;
    return r;
}

QString umapfailure(Umapresult::Outcome outcome)
{
    using Outcome = Umapresult::Outcome;
    switch (outcome) {
    case Outcome::nofinitedistance:
        return QStringLiteral("A row has no finite distance to another row");
    case Outcome::coincident:
        return QStringLiteral("All rows coincide: at least two distinct rows are needed");
    case Outcome::notfinite:
        return QStringLiteral("Ill conditioned data: the embedding is not finite");
    default:
        return {};
    }
}
