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
    for (int j = 1; j <= groups; ++j) {
        if (p.alpha[j] > 1 || p.alpha[j] <= 0)
            return 2;
        if (p.mu[j] > s.x[s.m] || p.mu[j] < s.x[1])
            return 3;
        if (kind == MixtureKind::Normal && p.sigma[j] <= 0)
            return 4;
    }
    if (kind == MixtureKind::Normal)
        for (int j = 1; j <= groups; ++j)
            for (int k = j + 1; k <= groups; ++k)
                if (p.mu[j] == p.mu[k])
                    return p.sigma[j] == p.sigma[k] ? 9 : 8;
    return 0;
}

} // namespace mixturefitting

using namespace mixturefitting;

MixtureSample mixturesample(const TarrayD &values)
{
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

MixtureRun mixtureem(const MixtureSample &s, MixtureKind kind, int groups, MixtureParameters &p, double tol,
                     int maxiterations)
{
    const int m = s.m, G = groups;
    std::vector<double> f(std::size_t(m) * G), mix(m + 1), scale(G + 1), logmu(G + 1);
    auto kernel = [&](int i, int j) -> double & { return f[std::size_t(i - 1) * G + (j - 1)]; };
    MixtureRun run;
    double loglprev = 0;
    bool more = true;
    while (more && run.ifault == 0) {
        if (run.counter == maxiterations) {
            run.capped = true;
            break;
        }
        ++run.counter;
        run.ifault = mixturefault(s, kind, G, p);
        if (run.ifault != 0)
            break;
        for (int j = 1; j <= G; ++j) {
            scale[j] = 1 / (kind == MixtureKind::Normal ? p.sigma[j] : p.mu[j]);
            logmu[j] = p.mu[j] > 0 ? std::log(p.mu[j]) : 0;
        }
        double logl = 0;
        for (int i = 1; i <= m; ++i) {
            const double x = s.x[i];
            double sum = 0;
            for (int j = 1; j <= G; ++j) {
                double k;
                switch (kind) {
                case MixtureKind::Normal: {
                    const double z = (x - p.mu[j]) * scale[j];
                    k = std::exp(-0.5 * z * z) * scale[j];
                    break;
                }
                case MixtureKind::Exponential:
                    k = std::exp(-x * scale[j]) * scale[j];
                    break;
                default: // mu^x e^-mu, with 0^0 = 1
                    k = p.mu[j] > 0 ? std::exp(x * logmu[j] - p.mu[j]) : x == 0 ? 1 : 0;
                }
                kernel(i, j) = k;
                sum += p.alpha[j] * k;
            }
            mix[i] = sum;
            logl += s.n[i] * std::log(sum);
        }
        more = !(std::fabs(loglprev - logl) <= tol);
        loglprev = logl;
        run.logl = logl;
        double assigned = 0;
        for (int j = 1; j <= G; ++j) {
            double W = 0, P = 0, S = 0;
            for (int i = 1; i <= m; ++i) {
                const double w = s.n[i] * kernel(i, j) / mix[i];
                W += w;
                P += w * s.x[i];
                if (kind == MixtureKind::Normal)
                    S += w * (s.x[i] - p.mu[j]) * (s.x[i] - p.mu[j]);
            }
            const double alpha = j < G ? p.alpha[j] * W / s.N : 1 - assigned;
            assigned += alpha;
            p.alpha[j] = alpha;
            p.mu[j] = P / W;
            if (kind == MixtureKind::Normal)
                p.sigma[j] = std::sqrt(S / W);
        }
    }
    return run;
}

MixtureFit mixturefit(const TarrayD &values, MixtureKind kind, int groups, const MixtureFit &held)
{
    MixtureFit fit;
    fit.pk = held.pk;
    fit.mk = held.mk;
    fit.sk = held.sk;
    fit.pk.resize(groups + 1, 0.0);
    fit.mk.resize(groups + 1, 0.0);
    fit.sk.resize(groups + 1, 0.0);
    const MixtureSample s = mixturesample(values);

    std::array<MixtureParameters, starts> start;
    for (MixtureParameters &p : start) {
        p.alpha.assign(groups + 1, 1.0 / groups);
        p.sigma.assign(groups + 1, s.sd / groups);
        p.mu.assign(groups + 1, 0.0);
        for (int j = 1; j <= groups; ++j)
            p.mu[j] = s.min + runtimerandom() * (s.max - s.min);
        p.alpha[0] = p.sigma[0] = 0;
    }
    std::array<MixtureRun, starts> runs;
    parallelpieces(starts, double(s.m) * groups * 200, [&](int k) {
        runs[k] = mixtureem(s, kind, groups, start[k], 1e-5);
    });

    double best = -std::numeric_limits<double>::infinity();
    for (int k = 0; k < starts; ++k) {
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
        return pk * std::exp(v * std::log(mk) - mk - lngamma9(v + 1));
    }
    return 0;
}
