#include "diversity/rarefaction.h"

#include "numlib/parallel.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <map>

namespace rarefaction {

// Beyond this total the table of ln k! would not fit in memory.
constexpr int64_t MaxTotal = 50000000;
// A variance below this is taken as 0.
constexpr double VarianceFloor = 1e-6;
// Pair terms of the conditional variance are left out when all of them
// together stay below this: far below the variance floor, and below 1e-12 of
// any variance above it.
constexpr double PairNegligible = 1e-20;
// The hypergeometric sums stop where a term falls below this share of the sum.
constexpr double TailShare = 1e-16;

// ln k! for k = 0..n, in extended precision: the probabilities come from
// differences of these, which in double precision would lose up to 9 of
// their digits at 10^7 individuals.
using LnFactorials = std::vector<long double>;

LnFactorials lnfactorials(int64_t n)
{
    LnFactorials lf(size_t(n) + 1);
    for (int64_t k = 0; k <= n; ++k)
        lf[size_t(k)] = std::lgamma(static_cast<long double>(k) + 1);
    return lf;
}

// A sample as its distinct counts (ascending) with their multiplicities.
struct Summary {
    int64_t N = 0;
    int S = 0;
    std::vector<int64_t> value;
    std::vector<double> mult;
    double unseen = 0; // the estimate of unseen taxa u
};

Summary summarise(const std::vector<int64_t> &counts)
{
    std::map<int64_t, int> classes;
    for (int64_t c : counts)
        if (c >= 1)
            ++classes[c];
    Summary s;
    for (const auto &[v, m] : classes) {
        s.value.push_back(v);
        s.mult.push_back(m);
        s.N += v * m;
        s.S += m;
    }
    const double a1 = classes.contains(1) ? classes[1] : 0, a2 = classes.contains(2) ? classes[2] : 0;
    s.unseen = a2 > 0 ? a1 * a1 / (2 * a2) : a1 * (a1 - 1) / (2 * (a2 + 1));
    return s;
}

struct StepValues {
    double rich, sd, sdopen, expH, invD;
};

class Stepper {
public:
    Stepper(const Summary &s, const LnFactorials &lf) : s_(s), lf_(lf) {}

    StepValues at(int64_t n) const
    {
        const int64_t N = s_.N;
        const long double L = lf_[N] - lf_[N - n];
        const size_t D = s_.value.size();
        std::vector<double> q(D);
        double rich = 0, var = 0, H = 0, K2 = 0;
        for (size_t a = 0; a < D; ++a) {
            q[a] = absent(s_.value[a], n, L);
            rich += s_.mult[a] * (1 - q[a]);
            var += s_.mult[a] * q[a] * (1 - q[a]);
            H += s_.mult[a] * shannonterm(s_.value[a], n);
            K2 += s_.mult[a] * squaredmean(s_.value[a], n);
        }
        var += pairterms(q, n, L);
        const double lnn = std::log(double(n));
        return {rich, std::sqrt(floored(var)), std::sqrt(floored(unconditional(n, rich))), std::exp(-(H - lnn)),
                double(n) * double(n) / K2};
    }

private:
    // C(N - v, n) / C(N, n): the chance that none of v individuals is drawn.
    double absent(int64_t v, int64_t n, long double L) const
    {
        const int64_t rest = s_.N - v;
        return rest < n ? 0 : std::exp(double(lf_[rest] - lf_[rest - n] - L));
    }

    // Sum over pairs i < j of 2 q_ij - 2 q_i q_j, by classes of counts. As
    // q_ij <= q_i q_j, a term is at most 2 q_i q_j in size; the counts run
    // upward, so q falls, and the pairs beyond the first whose bound leaves
    // all remaining pairs together below PairNegligible are skipped.
    double pairterms(const std::vector<double> &q, int64_t n, long double L) const
    {
        const double cutoff = PairNegligible / (double(s_.S) * double(s_.S));
        double sum = 0;
        const size_t D = q.size();
        for (size_t a = 0; a < D && 2 * q[a] * q[a] >= cutoff; ++a)
            for (size_t b = a; b < D && 2 * q[a] * q[b] >= cutoff; ++b) {
                const double pairs = a == b ? s_.mult[a] * (s_.mult[a] - 1) / 2 : s_.mult[a] * s_.mult[b];
                if (pairs > 0)
                    sum += pairs * (2 * absent(s_.value[a] + s_.value[b], n, L) - 2 * q[a] * q[b]);
            }
        return sum;
    }

    // E[(K/n) ln K] over the hypergeometric K of a taxon of v individuals,
    // summed from the mode outward (the ln n part is taken off once).
    double shannonterm(int64_t v, int64_t n) const
    {
        const int64_t N = s_.N, lo = std::max<int64_t>(0, n - (N - v)), hi = std::min(v, n);
        const int64_t mode = std::clamp<int64_t>((n + 1) * (v + 1) / (N + 2), lo, hi);
        const long double lnC = lf_[N] - lf_[n] - lf_[N - n];
        const double pmode =
            std::exp(double(lf_[v] - lf_[mode] - lf_[v - mode] + lf_[N - v] - lf_[n - mode] - lf_[N - v - n + mode] - lnC));
        const auto g = [&](int64_t k) { return k == 0 ? 0.0 : double(k) * double(lf_[k] - lf_[k - 1]); };
        double total = pmode, sum = pmode * g(mode), p = pmode;
        for (int64_t k = mode; k < hi; ++k) {
            p *= double(v - k) * double(n - k) / (double(k + 1) * double(N - v - n + k + 1));
            total += p;
            sum += p * g(k + 1);
            if (p < TailShare * total)
                break;
        }
        p = pmode;
        for (int64_t k = mode; k > lo; --k) {
            p *= double(k) * double(N - v - n + k) / (double(v - k + 1) * double(n - k + 1));
            total += p;
            sum += p * g(k - 1);
            if (p < TailShare * total)
                break;
        }
        return sum / double(n);
    }

    // E[K^2] of the hypergeometric K of a taxon of v individuals.
    double squaredmean(int64_t v, int64_t n) const
    {
        const double N = double(s_.N), p = double(v) / N, mean = double(n) * p;
        const double variance = s_.N > 1 ? mean * (1 - p) * (N - double(n)) / (N - 1) : 0;
        return variance + mean * mean;
    }

    double unconditional(int64_t n, double rich) const
    {
        if (n == 1)
            return 0;
        const double base = 1 - double(n) / double(s_.N);
        double sum = 0;
        for (size_t a = 0; a < s_.value.size(); ++a) {
            const double seen = 1 - std::pow(base, double(s_.value[a]));
            sum += s_.mult[a] * seen * seen;
        }
        return sum - rich * rich / (s_.S + s_.unseen);
    }

    static double floored(double variance) { return variance < VarianceFloor ? 0 : variance; }

    const Summary &s_;
    const LnFactorials &lf_;
};

} // namespace rarefaction

using namespace rarefaction;

RarefactionCounts rarefactioncounts(const Tmyarray &arr, QString &error)
{
    RarefactionCounts samples(size_t(arr.numcolumns), std::vector<int64_t>(size_t(arr.numrows)));
    error = negativecountsrefusal(arr);
    if (!error.isEmpty())
        return {};
    for (int e = 1; e <= arr.numcolumns; ++e) {
        int64_t total = 0;
        for (int i = 1; i <= arr.numrows; ++i) {
            const double v = arr.arr[i][e];
            if (ismissing(v))
                continue;
            // Subsamples draw whole individuals: the integer part of a
            // decimal would drop the taxa below 1 unseen.
            if (v != std::trunc(v)) {
                error = notwholecounts();
                return {};
            }
            if (v >= double(MaxTotal) || (total += int64_t(v)) > MaxTotal) {
                error = QStringLiteral("A sample holds more than %1 individuals").arg(MaxTotal);
                return {};
            }
            samples[size_t(e - 1)][size_t(i - 1)] = int64_t(v);
        }
    }
    return samples;
}

int rarefactionstep(int64_t nmax, bool stepbyone)
{
    if (stepbyone || nmax <= 1000)
        return 1;
    if (nmax > 1000000)
        return 10000;
    if (nmax > 100000)
        return 1000;
    return nmax > 10000 ? 100 : 10;
}

Rarefaction rarefy(const RarefactionCounts &samples, bool stepbyone, bool (*cancelled)())
{
    std::vector<Summary> summaries;
    int64_t nmax = 0;
    for (const auto &counts : samples) {
        summaries.push_back(summarise(counts));
        nmax = std::max(nmax, summaries.back().N);
    }
    const int M = int(samples.size());
    Rarefaction r;
    r.step = rarefactionstep(nmax, stepbyone);
    const int K = int(nmax / r.step);
    for (TarrayDD *m : {&r.rfv, &r.sdv, &r.sdvopen, &r.hrfv, &r.drfv})
        *m = TarrayDD(K + 1, M + 1);
    r.nv.assign(size_t(K) + 1, 0);
    r.veclens.assign(size_t(M) + 1, 0);
    for (int j = 1; j <= K; ++j)
        r.nv[size_t(j)] = r.step * (j - 1) + 1;
    std::vector<std::pair<int, int>> steps; // (sample, step)
    double cost = 0;
    for (int e = 1; e <= M; ++e) {
        const Summary &s = summaries[size_t(e - 1)];
        r.veclens[size_t(e)] = int(s.N / r.step);
        for (int j = 1; j <= r.veclens[size_t(e)]; ++j)
            steps.emplace_back(e, j);
        cost += double(r.veclens[size_t(e)]) * double(s.value.size() + 10) * double(s.value.size() + 10) * 10;
    }
    r.smallestindx = M > 0 ? *std::min_element(r.veclens.begin() + 1, r.veclens.end()) : 0;
    const LnFactorials lf = lnfactorials(nmax);
    std::atomic<bool> stopped = false;
    parallelpieces(int(steps.size()), cost, [&](int piece) {
        if (stopped || (cancelled && cancelled())) {
            stopped = true;
            return;
        }
        const auto [e, j] = steps[size_t(piece)];
        const StepValues v = Stepper(summaries[size_t(e - 1)], lf).at(r.nv[size_t(j)]);
        r.rfv[j][e] = v.rich;
        r.sdv[j][e] = v.sd;
        r.sdvopen[j][e] = v.sdopen;
        r.hrfv[j][e] = v.expH;
        r.drfv[j][e] = v.invD;
    });
    r.cancelled = stopped;
    return r;
}
