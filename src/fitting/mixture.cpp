/*
 * Splits a sample into groups by running EM from several random starts and keeping the likeliest
 * result. mixturefit reduces the values to distinct ones with frequencies, draws the starting
 * means, runs mixtureem on every start in parallel and picks the winner. mixtureem hands the run
 * to the loop instantiated for its distribution, then adds the constant which that loop leaves
 * out. The arrays count from 1, with element 0 as an unused filler. mixturedensity stands apart
 * and evaluates one group at one value.
 */
#include "fitting/mixture.h"

#include "numlib/descriptive.h"
#include "numlib/parallel.h"
#include "numlib/random.h"
#include "numlib/specfunc.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

namespace mixturefitting {

constexpr int starts = 5;

// The first fault of the present parameters, 0 when none.
int mixturefault(const MixtureSample &s, MixtureKind kind, int groups, const MixtureParameters &p)
{
    // The range test relies on x being ascending, so that x[1] and x[m] are the extremes. The
    // first faulty group decides the code: a mean out of range in group 1 gives 3 even if group 2
    // has a proportion of 0.
    for (int j = 1; j <= groups; ++j) {
        if (p.alpha[j] > 1 || p.alpha[j] <= 0)
            return 2;
        if (p.mu[j] > s.x[s.m] || p.mu[j] < s.x[1])
            return 3;
        if (kind == MixtureKind::Normal && p.sigma[j] <= 0)
            return 4;
    }
    // Normal groups equal in both mean and standard deviation get the same kernels, hence the same
    // updates, and could never separate again.
    if (kind == MixtureKind::Normal)
        for (int j = 1; j <= groups; ++j)
            for (int k = j + 1; k <= groups; ++k)
                if (p.mu[j] == p.mu[k])
                    return p.sigma[j] == p.sigma[k] ? 9 : 8;
    return 0;
}

// The EM of one distribution. Each iteration is one sweep over the distinct
// values: the kernels of a value, its mixture density and its share of the
// log likelihood, then its weights added to the sums of the M step. No
// allocation inside the loop.
template <MixtureKind kind>
MixtureRun emrun(const MixtureSample &s, int G, MixtureParameters &p, double tol, int maxiterations)
{
    // Per group, W sums the weights, P the weights times the value and S the weighted squared
    // distances; the M step needs nothing else from the sweep.
    std::vector<double> k(G + 1), scale(G + 1), shift(G + 1), W(G + 1), P(G + 1), S(G + 1);
    MixtureRun run;
    double loglprev = 0;
    bool more = true;
    while (more && run.ifault == 0) {
        // Tested before counting, so a run that converges in its last permitted iteration leaves
        // through more and is not marked capped.
        if (run.counter == maxiterations) {
            run.capped = true;
            break;
        }
        ++run.counter;
        // The result of each M step is checked here by the next iteration, before a standard
        // deviation is divided by. On a fault logl stays that of the iteration before.
        run.ifault = mixturefault(s, kind, G, p);
        if (run.ifault != 0)
            break;
        for (int j = 1; j <= G; ++j) {
            scale[j] = 1 / (kind == MixtureKind::Normal ? p.sigma[j] : p.mu[j]);
            shift[j] = kind == MixtureKind::Poisson && p.mu[j] > 0 ? std::log(p.mu[j]) : 0;
            W[j] = P[j] = S[j] = 0;
        }
        // The log likelihood as the log of a running product kept in
        // mantissa and exponent: one logarithm per iteration, not per value.
        double logl = 0, product = 1;
        long long exponent = 0;
        for (int i = 1; i <= s.m; ++i) {
            const double x = s.x[i];
            double mix = 0;
            for (int j = 1; j <= G; ++j) {
                if constexpr (kind == MixtureKind::Normal) {
                    const double z = (x - p.mu[j]) * scale[j];
                    k[j] = std::exp(-0.5 * z * z) * scale[j];
                } else if constexpr (kind == MixtureKind::Exponential)
                    k[j] = std::exp(-x * scale[j]) * scale[j];
                else // mu^x e^-mu, with 0^0 = 1
                    k[j] = p.mu[j] > 0 ? std::exp(x * shift[j] - p.mu[j]) : x == 0 ? 1 : 0;
                mix += p.alpha[j] * k[j];
            }
            // A product of many small densities would underflow, so frexp moves its power of two
            // into exponent after each factor: 0.5 times 0.25 is 0.125, kept as 0.5 with -2 added
            // to exponent. Repeated values take their own logarithm, multiplied by the frequency.
            if (s.n[i] == 1) {
                int e;
                product = std::frexp(product * mix, &e);
                exponent += e;
            } else
                logl += s.n[i] * std::log(mix);
            // The weights omit the factor alpha[j]. It cancels in P / W and S / W, and the update
            // of the proportion multiplies it back in.
            const double r = s.n[i] / mix;
            for (int j = 1; j <= G; ++j) {
                const double w = k[j] * r;
                W[j] += w;
                P[j] += w * x;
                // Distances are from the mean the iteration began with, since the new mean is
                // known only after the sweep.
                if constexpr (kind == MixtureKind::Normal)
                    S[j] += w * (x - p.mu[j]) * (x - p.mu[j]);
            }
        }
        logl += std::log(product) + double(exponent) * M_LN2;
        // Written as a negation so that a NaN likelihood counts as still changing and cannot pass
        // for convergence.
        more = !(std::fabs(loglprev - logl) <= tol);
        loglprev = logl;
        run.logl = logl;
        double assigned = 0;
        for (int j = 1; j <= G; ++j) {
            // The last group takes what the others leave, so rounding cannot move the sum of the
            // proportions away from 1.
            const double alpha = j < G ? p.alpha[j] * W[j] / s.N : 1 - assigned;
            assigned += alpha;
            p.alpha[j] = alpha;
            p.mu[j] = P[j] / W[j];
            if constexpr (kind == MixtureKind::Normal)
                p.sigma[j] = std::sqrt(S[j] / W[j]);
        }
    }
    return run;
}

} // namespace mixturefitting

using namespace mixturefitting;

MixtureSample mixturesample(const TarrayD &values)
{
    // Sorting brings equal values together, so comparing neighbours is enough: 5, 2, 2 becomes x =
    // 2, 5 with n = 2, 1, N = 3 and m = 2. At least one value is required, as min and max read
    // v[1] and v[N].
    MixtureSample s;
    TarrayD v = values;
    s.N = int(v.size()) - 1;
    sortvec(s.N, v);
    s.x.assign(1, 0.0);
    s.n.assign(1, 0.0);
    for (int i = 1; i <= s.N; ++i)
        if (i == 1 || v[i] != v[i - 1]) {
            s.x.push_back(v[i]);
            s.n.push_back(1);
        } else
            s.n.back() += 1;
    s.m = int(s.x.size()) - 1;
    s.min = v[1];
    s.max = v[s.N];
    s.sd = stdevvec(values);
    return s;
}

namespace mixturefitting {

// What the kernels of the EM leave out of the log likelihood: 1/sqrt(2 pi)
// per normal value, 1/x! per Poisson count.
double likelihoodconstant(const MixtureSample &s, MixtureKind kind)
{
    if (kind == MixtureKind::Normal)
        return -0.5 * s.N * std::log(2 * M_PI);
    double c = 0;
    if (kind == MixtureKind::Poisson)
        for (int i = 1; i <= s.m; ++i)
            c -= s.n[i] * std::lgamma(s.x[i] + 1);
    return c;
}

MixtureRun emrunof(const MixtureSample &s, MixtureKind kind, int groups, MixtureParameters &p, double tol,
                   int maxiterations)
{
    // The distribution is chosen once here, which keeps its tests out of the inner loop over
    // values and groups.
    switch (kind) {
    case MixtureKind::Normal:
        return emrun<MixtureKind::Normal>(s, groups, p, tol, maxiterations);
    case MixtureKind::Exponential:
        return emrun<MixtureKind::Exponential>(s, groups, p, tol, maxiterations);
    default:
        return emrun<MixtureKind::Poisson>(s, groups, p, tol, maxiterations);
    }
}

} // namespace mixturefitting

MixtureRun mixtureem(const MixtureSample &s, MixtureKind kind, int groups, MixtureParameters &p, double tol,
                     int maxiterations)
{
    MixtureRun run = emrunof(s, kind, groups, p, tol, maxiterations);
    // The constant does not depend on the parameters, so adding it after the run leaves the
    // convergence test unaffected.
    run.logl += likelihoodconstant(s, kind);
    return run;
}

MixtureFit mixturefit(const TarrayD &values, MixtureKind kind, int groups, const MixtureFit &held)
{
    MixtureFit fit;
    fit.pk = held.pk;
    fit.mk = held.mk;
    fit.sk = held.sk;
    // Resizing keeps the held values of the groups that remain, drops surplus ones and gives new
    // groups zeros.
    fit.pk.resize(groups + 1, 0.0);
    fit.mk.resize(groups + 1, 0.0);
    fit.sk.resize(groups + 1, 0.0);
    const MixtureSample s = mixturesample(values);

    std::array<MixtureParameters, starts> start;
    // The starts differ only in their random means; all begin with equal proportions and the same
    // standard deviation, for two groups 0.5 and half of the sample's.
    for (MixtureParameters &p : start) {
        p.alpha.assign(groups + 1, 1.0 / groups);
        p.sigma.assign(groups + 1, s.sd / groups);
        p.mu.assign(groups + 1, 0.0);
        for (int j = 1; j <= groups; ++j)
            p.mu[j] = s.min + runtimerandom() * (s.max - s.min);
        p.alpha[0] = p.sigma[0] = 0;
    }
    std::array<MixtureRun, starts> runs;
    // Each piece writes only its own runs[k] and start[k], so the starts need no lock.
    parallelpieces(starts, double(s.m) * groups * 200, [&](int k) {
        runs[k] = mixtureem(s, kind, groups, start[k], 1e-5);
    });

    double best = -std::numeric_limits<double>::infinity();
    for (int k = 0; k < starts; ++k) {
        // The negated comparison also rejects a NaN likelihood, which would otherwise block every
        // later start.
        if (runs[k].ifault != 0 || runs[k].capped || !(runs[k].logl > best))
            continue;
        best = runs[k].logl;
        fit.failed = false;
        fit.pk = start[k].alpha;
        fit.mk = start[k].mu;
        fit.sk = start[k].sigma;
    }
    if (fit.failed)
        return fit;
    fit.logl = best;
    // Two normal groups give k = 6, so the AICc needs at least 8 values.
    const double k = (kind == MixtureKind::Normal ? 3 : 2) * groups;
    fit.aicc = s.N - k - 1 > 0 ? 2 * k - 2 * best + 2 * k * (k + 1) / (s.N - k - 1)
                               : std::numeric_limits<double>::quiet_NaN();
    return fit;
}

double mixturedensity(MixtureKind kind, double pk, double mk, double sk, double v)
{
    switch (kind) {
    case MixtureKind::Normal:
        if (sk == 0)
            return 0;
        return pk * std::exp(-(v - mk) * (v - mk) / (2 * sk * sk)) / std::sqrt(2 * M_PI * sk * sk);
    case MixtureKind::Exponential:
        if (mk == 0)
            return std::numeric_limits<double>::quiet_NaN();
        return pk * std::exp(-v / mk) / mk;
    case MixtureKind::Poisson:
        if (mk == 0)
            return std::numeric_limits<double>::quiet_NaN();
        // Summed as logarithms before the one exp, so that a large power or factorial does not
        // overflow on its own.
        return pk * std::exp(v * std::log(mk) - mk - lngamma9(v + 1));
    }
    return 0;
}
