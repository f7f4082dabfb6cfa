#include "distance/nmds.h"

#include "distance/pco.h"
#include "numlib/distranks.h"
#include "numlib/principalaxes.h"
#include "platform/cores.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>

namespace nmdsengine {

// The steps of SPSORT, named after what they do at the labels of the routine.
class Singleton {
public:
    Singleton(TarrayD &X, TarrayI &perm, int startindex) : X_(X), p_(perm), start_(startindex) {}

    void sortpermutation(int N)
    {
        int il[21], iu[21];
        int m = 1, i = 1, j = N;
        double r = 0.375;
        enum class Step { choose, partition, pop, segment } step = Step::choose;
        for (;;) {
            switch (step) {
            case Step::choose: // label 30
                if (i == j) {
                    step = Step::pop;
                    break;
                }
                r = r <= 0.5898437 ? r + 0.0390625 : r - 0.21875;
                [[fallthrough]];
            case Step::partition: { // labels 40 to 70, then the push
                int k = i, l = j;
                partition(i, j, r, k, l);
                if (l - i > j - k) {
                    il[m - 1] = i, iu[m - 1] = l, i = k;
                } else {
                    il[m - 1] = k, iu[m - 1] = j, j = l;
                }
                ++m;
                step = Step::segment;
                break;
            }
            case Step::pop: // label 80
                if (--m == 0)
                    return;
                i = il[m - 1], j = iu[m - 1];
                [[fallthrough]];
            case Step::segment: // label 90
                if (j - i >= 1) {
                    step = Step::partition;
                } else if (i == 1) {
                    step = Step::choose;
                } else {
                    insertion(i, j);
                    step = Step::pop;
                }
                break;
            }
        }
    }

private:
    double x(int item) const { return X_[start_ + item - 1]; }

    void partition(int i, int j, double r, int &k, int &l)
    {
        const int ij = i + int((j - i) * r);
        int lm = p_[ij];
        if (x(p_[i]) > x(lm)) {
            p_[ij] = p_[i], p_[i] = lm, lm = p_[ij];
        }
        if (x(p_[j]) < x(lm)) {
            p_[ij] = p_[j], p_[j] = lm, lm = p_[ij];
            if (x(p_[i]) > x(lm)) {
                p_[ij] = p_[i], p_[i] = lm, lm = p_[ij];
            }
        }
        const double pivot = x(lm);
        for (;;) {
            do
                --l;
            while (x(p_[l]) > pivot);
            do
                ++k;
            while (x(p_[k]) < pivot);
            if (k > l)
                return;
            std::swap(p_[l], p_[k]);
        }
    }

    // Straight insertion of i..j, the element before i a sentinel (labels 100, 110).
    void insertion(int i, int j)
    {
        for (; i != j; ++i) {
            const int lm = p_[i + 1];
            if (x(p_[i]) <= x(lm))
                continue;
            int k = i;
            do {
                p_[k + 1] = p_[k];
                --k;
            } while (x(lm) < x(p_[k]));
            p_[k + 1] = lm;
        }
    }

    TarrayD &X_;
    TarrayI &p_;
    int start_;
};

// X rearranged by the permutation, following its cycles (label 150).
void applypermutation(TarrayD &X, TarrayI &perm, int N, int start)
{
    for (int s = 1; s <= N; ++s) {
        if (perm[s] < 0)
            continue;
        int indx = s, indx0 = s;
        const double temp = X[start + s - 1];
        while (perm[indx] > 0) {
            X[start + indx - 1] = X[start + perm[indx] - 1];
            indx0 = indx;
            perm[indx] = -perm[indx];
            indx = std::abs(perm[indx]);
        }
        X[start + indx0 - 1] = temp;
    }
    for (int i = 1; i <= N; ++i)
        perm[i] = -perm[i];
}

void negate(TarrayD &X, int N, int start)
{
    for (int i = 0; i < N; ++i)
        X[start + i] = -X[start + i];
}

} // namespace nmdsengine

void SPSORT(TarrayD &X, int N, TarrayI &IPERM, int KFLAG, int &IER, int startindex)
{
    IER = 0;
    if (N < 1) {
        IER = 1;
        return;
    }
    const int kk = std::abs(KFLAG);
    if (kk != 1 && kk != 2) {
        IER = 2;
        return;
    }
    if (int(IPERM.size()) < N + 1)
        IPERM.resize(size_t(N) + 1);
    for (int i = 1; i <= N; ++i)
        IPERM[i] = i;
    if (N == 1)
        return;
    if (KFLAG <= -1)
        nmdsengine::negate(X, N, startindex);
    nmdsengine::Singleton(X, IPERM, startindex).sortpermutation(N);
    if (KFLAG <= -1)
        nmdsengine::negate(X, N, startindex);
    if (kk == 2)
        nmdsengine::applypermutation(X, IPERM, N, startindex);
}

std::vector<Nmdsconfig> nmdsrandomstarts(int M, int D, int count, const std::function<double()> &fraction)
{
    std::vector<Nmdsconfig> starts(count, Nmdsconfig(size_t(M) * D));
    for (Nmdsconfig &s : starts)
        for (double &c : s)
            c = fraction();
    return starts;
}

Nmdsranks nmdsranks(const TarrayDD &carr, int M, double rounding)
{
    const int P = M * (M - 1) / 2;
    Nmdsranks r;
    r.a.assign(P + 1, 0);
    r.b.assign(P + 1, 0);
    r.lo.assign(P + 1, 0);
    r.hi.assign(P + 1, 0);
    TarrayD values(P + 1, 0.0);
    int p = 0;
    for (int a = 0; a < M; ++a)
        for (int b = a + 1; b < M; ++b) {
            ++p;
            r.a[p] = a, r.b[p] = b;
            values[p] = carr[a + 1][b + 1];
        }
    if (P == 0)
        return r;
    const double tolerance = distancetietolerance(carr, M, rounding);
    TarrayI perm(P + 1);
    int ier = 0;
    SPSORT(values, P, perm, 2, ier, 1);
    for (int f = 1; f <= P;) {
        int g = f;
        while (g < P && (values[g + 1] == values[f] || values[g + 1] - values[f] <= tolerance))
            ++g;
        for (int q = f; q <= g; ++q)
            r.lo[perm[q]] = f, r.hi[perm[q]] = g;
        f = g + 1;
    }
    return r;
}

Nmdsconfig nmdspcostart(const TarrayDD &carr, int M, int D)
{
    // Built again when the eigen routine falls back to Jacobi, as its first
    // attempt leaves the matrix destroyed.
    const auto centred = [&](TarrayDD &A) {
        for (int i = 1; i <= M; ++i)
            for (int j = 1; j <= M; ++j)
                A[i][j] = -0.5 * carr[i][j] * carr[i][j];
        transform(A, M);
    };
    TarrayDD A(M + 1, M + 1, 0.0);
    centred(A);
    TarrayD d;
    TarrayDD v;
    // Only the first D axes are used: on a large table the other vectors
    // cost most of the time before the runs start.
    pcoeigen(A, M, d, v, centred, D);
    Nmdsconfig x(size_t(M) * D, 0.0);
    for (int k = 1; k <= std::min(D, M); ++k) {
        const double s = std::sqrt(std::max(d[k], 0.0));
        for (int i = 1; i <= M; ++i)
            x[size_t(k - 1) * M + (i - 1)] = v[i][k] * s;
    }
    return x;
}

Nmdsdistanceorder::Nmdsdistanceorder(int P) : P_(P), keyed_(size_t(P)), spread_(size_t(P)), counts_(size_t(P) / 2 + 2) {}

void Nmdsdistanceorder::sort(TarrayD &dist, TarrayI &iperm)
{
    double lo = dist[1], hi = dist[1];
    for (int r = 1; r <= P_; ++r) {
        const int p = warm_ ? iperm[r] : r;
        keyed_[r - 1] = {dist[p], p};
        lo = std::min(lo, dist[p]);
        hi = std::max(hi, dist[p]);
    }
    if (!bucketsort(lo, hi) || !distinct(iperm)) {
        int ier = 0;
        SPSORT(dist, P_, iperm, 1, ier, 1);
    }
    warm_ = true;
}

// A counting pass over buckets of equal width from the smallest distance lo
// to the largest hi, then a sort inside each bucket. The bucket never
// decreases with the distance, so the buckets in turn hold ascending blocks;
// read in the last order the items go to nearly consecutive places.
bool Nmdsdistanceorder::bucketsort(double lo, double hi)
{
    if (!(std::isfinite(lo) && std::isfinite(hi) && hi > lo))
        return false;
    const int B = int(counts_.size()) - 1;
    const double scale = B / (hi - lo);
    const auto bucket = [&](double d) { return std::min(B - 1, int((d - lo) * scale)); };
    std::fill(counts_.begin(), counts_.end(), 0);
    for (const Keyed &k : keyed_)
        ++counts_[bucket(k.d) + 1];
    for (int b = 1; b <= B; ++b)
        counts_[b] += counts_[b - 1];
    for (const Keyed &k : keyed_)
        spread_[counts_[bucket(k.d)]++] = k;
    // counts_[b] is now the end of bucket b.
    for (int b = 0, first = 0; b < B; first = counts_[b++])
        if (counts_[b] - first > 1)
            sortbucket(first, counts_[b]);
    keyed_.swap(spread_);
    return true;
}

void Nmdsdistanceorder::sortbucket(int first, int end)
{
    const auto byDistance = [](const Keyed &x, const Keyed &y) { return x.d < y.d; };
    if (end - first > 16) {
        std::sort(spread_.begin() + first, spread_.begin() + end, byDistance);
        return;
    }
    for (int r = first + 1; r < end; ++r) {
        const Keyed item = spread_[r];
        int s = r;
        for (; s > first && byDistance(item, spread_[s - 1]); --s)
            spread_[s] = spread_[s - 1];
        spread_[s] = item;
    }
}

bool Nmdsdistanceorder::distinct(TarrayI &iperm) const
{
    for (int r = 0; r < P_; ++r) {
        if (r > 0 && !(keyed_[r].d > keyed_[r - 1].d))
            return false;
        iperm[r + 1] = keyed_[r].p;
    }
    return true;
}

namespace nmdsengine {

constexpr int MaxIterations = 500;
constexpr double Tolerance = 5e-5;

// Centres each dimension and scales the whole configuration to unit sum of
// squares; false when the points coincide (then the scale is 1).
bool renorm(Nmdsconfig &x, int M, int D)
{
    double ss = 0;
    for (int k = 0; k < D; ++k) {
        double *c = x.data() + size_t(k) * M;
        double mean = 0;
        for (int i = 0; i < M; ++i)
            mean += c[i];
        mean /= M;
        for (int i = 0; i < M; ++i) {
            c[i] -= mean;
            ss += c[i] * c[i];
        }
    }
    const double scale = std::sqrt(ss);
    if (scale == 0)
        return false;
    for (double &c : x)
        c /= scale;
    return true;
}

// The distances of the pairs in row order: the pairs of point a are
// (a, a + 1), ..., (a, M - 1), one contiguous run of dist.
void pairdistances(const Nmdsconfig &X, int M, int D, TarrayD &dist)
{
    double *out = dist.data() + 1;
    for (int a = 0; a < M - 1; out += M - 1 - a, ++a) {
        const int len = M - 1 - a;
        for (int k = 0; k < D; ++k) {
            const double *x = X.data() + size_t(k) * M;
            const double xa = x[a];
            for (int t = 0; t < len; ++t) {
                const double e = x[a + 1 + t] - xa;
                out[t] = k == 0 ? e * e : out[t] + e * e;
            }
        }
        for (int t = 0; t < len; ++t)
            out[t] = std::sqrt(out[t]);
    }
}

// The forces on every point: each pair whose rank lies outside its interval
// pulls or pushes its points along their difference by the rank difference,
// the pairs taken in row order. The step of a run is these forces times h.
void rankforces(const Nmdsranks &ranks, const TarrayI &rank, const TarrayD &dist, const Nmdsconfig &X, int M, int D,
                Nmdsconfig &force)
{
    std::fill(force.begin(), force.end(), 0.0);
    int p = 0;
    for (int a = 0; a < M; ++a)
        for (int b = a + 1; b < M; ++b) {
            ++p;
            const int r = rank[p];
            const int rf = r < ranks.lo[p] ? ranks.lo[p] - r : r > ranks.hi[p] ? ranks.hi[p] - r : 0;
            if (dist[p] == 0 || rf == 0)
                continue;
            const double w = rf / dist[p];
            for (int k = 0; k < D; ++k) {
                const double e = X[size_t(k) * M + b] - X[size_t(k) * M + a];
                force[size_t(k) * M + a] -= w * e;
                force[size_t(k) * M + b] += w * e;
            }
        }
}

double rankstress(const Nmdsranks &ranks, const TarrayI &iperm, int P)
{
    double num = 0, den = 0;
    for (int r = 1; r <= P; ++r) {
        const double diff = ranks.lo[iperm[r]] - r;
        num += diff * diff;
        den += double(r) * r;
    }
    return den > 0 ? std::sqrt(num / den) : 0.0;
}

// A normalised configuration with its pair distances, their order and its
// rank stress.
struct Rankedconfig {
    Nmdsconfig x;
    TarrayD dist;
    TarrayI iperm;
    double stress = 0;
    bool coincided = false;
};

void rankconfig(const Nmdsranks &ranks, int M, int D, Nmdsdistanceorder &order, Rankedconfig &c)
{
    const int P = int(c.dist.size()) - 1;
    c.coincided = !renorm(c.x, M, D);
    pairdistances(c.x, M, D, c.dist);
    order.sort(c.dist, c.iperm);
    c.stress = rankstress(ranks, c.iperm, P);
}

} // namespace nmdsengine

// Every step is tried before it is taken: a trial whose rank stress is above
// the current one is refused and the step halved, an accepted step lets the
// next one grow by half. So the stress never rises, the run ends on the best
// configuration it met, and a step too large for the configuration's scale
// (h = 1/M^3 at the start) shrinks until it helps or falls below the
// tolerance.
Nmdsrun nmdsrun(const Nmdsranks &ranks, int M, int D, Nmdsconfig start, const std::function<bool()> &stopped)
{
    using namespace nmdsengine;
    const int P = M * (M - 1) / 2;
    double h = 1.0 / (double(M) * M * M);
    Nmdsdistanceorder order(P);
    Rankedconfig current{std::move(start), TarrayD(P + 1, 0.0), TarrayI(P + 1, 0)};
    rankconfig(ranks, M, D, order, current);
    Rankedconfig trial = current;
    Nmdsconfig force(current.x.size());
    TarrayI rank(P + 1, 0);
    Nmdsrun run;
    run.coincided = current.coincided;
    bool moved = true;
    for (int iteration = 1; iteration <= MaxIterations; ++iteration) {
        run.iterations = iteration;
        if (moved) {
            for (int r = 1; r <= P; ++r)
                rank[current.iperm[r]] = r;
            rankforces(ranks, rank, current.dist, current.x, M, D, force);
        }
        double S = 0;
        for (size_t c = 0; c < force.size(); ++c) {
            trial.x[c] = current.x[c] + h * force[c];
            S += force[c] * force[c];
        }
        if (h * std::sqrt(S) / M < Tolerance || stopped())
            break;
        rankconfig(ranks, M, D, order, trial);
        run.coincided = run.coincided || trial.coincided;
        moved = trial.stress <= current.stress;
        if (moved) {
            std::swap(current, trial);
            h *= 1.5;
        } else {
            h /= 2;
        }
    }
    run.x = std::move(current.x);
    run.stress = current.stress;
    run.iperm = std::move(current.iperm);
    return run;
}

namespace nmdsengine {

// The eleven runs on threads of their own: the computing thread waits,
// reports one eleventh per finished run and passes a cancellation on.
std::vector<Nmdsrun> runall(const Nmdsranks &ranks, int M, int D, const std::vector<Nmdsconfig> &starts,
                            const Nmdsprogress &report, bool parallel)
{
    const int runs = int(starts.size());
    std::vector<Nmdsrun> done(runs);
    std::atomic<bool> stop{false};
    std::atomic<int> next{0};
    std::mutex lock;
    std::condition_variable finished;
    int count = 0;
    auto work = [&] {
        for (int r = next++; r < runs; r = next++) {
            done[r] = nmdsrun(ranks, M, D, starts[r], [&stop] { return stop.load(std::memory_order_relaxed); });
            const std::lock_guard<std::mutex> guard(lock);
            ++count;
            finished.notify_one();
        }
    };
    const int threads = parallel ? std::min(runs, platform::usablecores()) : 0;
    std::vector<std::thread> helpers;
    for (int t = 0; t < threads; ++t)
        helpers.emplace_back(work);
    if (threads == 0) {
        for (int r = 0; r < runs && !stop; ++r) {
            done[r] = nmdsrun(ranks, M, D, starts[r], [&report] { return report.cancelled(); });
            report.progress((r + 1) * 100 / runs);
            stop = report.cancelled();
        }
        return done;
    }
    std::unique_lock<std::mutex> guard(lock);
    int reported = 0;
    while (count < runs) {
        finished.wait_for(guard, std::chrono::milliseconds(100));
        if (count != reported) {
            reported = count;
            report.progress(reported * 100 / runs);
        }
        if (report.cancelled())
            stop = true;
    }
    guard.unlock();
    for (std::thread &t : helpers)
        t.join();
    return done;
}

// Principal axes, then each axis turned so that its first point is not above its last.
void orient(Nmdsresult &r)
{
    if (r.D == 2)
        principalaxes2d(r.vec1, r.vec2, r.M);
    else
        principalaxes3d(r.vec1, r.vec2, r.vec3, r.M);
    for (TarrayD *axis : {&r.vec1, &r.vec2, &r.vec3}) {
        if (axis->empty() || (*axis)[1] <= (*axis)[r.M])
            continue;
        for (int i = 1; i <= r.M; ++i)
            (*axis)[i] = -(*axis)[i];
    }
}

} // namespace nmdsengine

Nmdsresult nmdsruns(const TarrayDD &carr, int M, int D, const std::vector<Nmdsconfig> &randomstarts,
                    const Nmdsprogress &report, bool parallel, double rounding)
{
    using namespace nmdsengine;
    Nmdsresult result;
    result.M = M;
    result.D = D;
    const Nmdsranks ranks = nmdsranks(carr, M, rounding);
    std::vector<Nmdsconfig> starts{nmdspcostart(carr, M, D)};
    starts.insert(starts.end(), randomstarts.begin(), randomstarts.end());
    if (report.cancelled()) {
        result.cancelled = true;
        return result;
    }
    const std::vector<Nmdsrun> runs = runall(ranks, M, D, starts, report, parallel);
    if (report.cancelled()) {
        result.cancelled = true;
        return result;
    }
    const int P = M * (M - 1) / 2;
    result.beststress = missingcode;
    for (int r = 0; r < int(runs.size()); ++r) {
        result.coincided = result.coincided || runs[r].coincided;
        if (!(result.beststress > runs[r].stress))
            continue;
        result.beststress = runs[r].stress;
        result.bestrun = r + 1;
    }
    // A configuration that collapsed to one point orders nothing: its rank
    // stress is noise of the tie order, not a fit.
    if (result.coincided)
        result.beststress = NaN;
    const Nmdsrun &best = runs[result.bestrun - 1];
    TarrayD *axes[3] = {&result.vec1, &result.vec2, &result.vec3};
    for (int k = 0; k < D; ++k) {
        axes[k]->assign(M + 1, 0.0);
        for (int i = 0; i < M; ++i)
            (*axes[k])[i + 1] = best.x[size_t(k) * M + i];
    }
    result.shepvec1.assign(P + 1, 0.0);
    result.shepvec2.assign(P + 1, 0.0);
    for (int r = 1; r <= P; ++r) {
        result.shepvec1[r] = ranks.lo[best.iperm[r]];
        result.shepvec2[r] = r;
    }
    orient(result);
    return result;
}
