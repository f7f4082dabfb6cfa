#include "univariate/mannwhitney.h"

#include "numlib/descriptive.h"
#include "numlib/distributions.h"
#include "numlib/random.h"
#include "platform/backgroundtask.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// min(U, n1 n2 - U) for sample 1's rank sum.
double smallerU(double ranksum1, int n1, int n2)
{
    const double u1 = ranksum1 - n1 * (n1 + 1) / 2.0;
    return std::min(u1, double(n1) * n2 - u1);
}

} // namespace

MannWhitneyRanks mannwhitneyranks(const TarrayD &x1, int n1, const TarrayD &x2, int n2)
{
    MannWhitneyRanks r;
    r.n1 = n1;
    r.n2 = n2;
    const int n = n1 + n2;
    TarrayD pool(size_t(n + 1)), group(size_t(n + 1));
    for (int i = 1; i <= n1; ++i)
        pool[i] = x1[i];
    for (int i = 1; i <= n2; ++i) {
        pool[n1 + i] = x2[i];
        group[n1 + i] = 1;
    }
    r.nospread = allequal(pool);
    if (r.nospread) {
        r.rank.assign(size_t(n + 1), (n + 1) / 2.0);
        r.sum1 = n1 * (n + 1) / 2.0;
        r.sum2 = n2 * (n + 1) / 2.0;
        r.u = double(n1) * n2 / 2;
        return r;
    }
    sortvec2(n, pool, group);
    for (int i = 1; i <= n; ++i)
        (group[i] == 0 ? r.place1 : r.place2).push_back(i);
    rankties(n, pool, r.ties);
    r.rank = pool;
    for (int i : r.place1)
        r.sum1 += r.rank[i];
    for (int i : r.place2)
        r.sum2 += r.rank[i];
    r.u = smallerU(r.sum1, n1, n2);

    const double a = std::max(0.0, std::fabs(r.u - double(n1) * n2 / 2) - 0.5);
    const double dn = n;
    const double variance = double(n1) * n2 * (dn * dn * dn - dn - r.ties) / (12 * dn * (dn - 1));
    r.z = a < 1e-12 ? 0 : a / std::sqrt(variance);
    r.p = erfcc(r.z / std::sqrt(2.0));
    return r;
}

double mannwhitneypermp(const MannWhitneyRanks &r, int permn)
{
    if (r.nospread)
        return 1;
    // The members carry over from round to round; each round makes N random
    // exchanges between the two samples.
    // The draws come from the shared seeded generator, so the p repeats from run to run.
    std::vector<int> place1 = r.place1, place2 = r.place2;
    const int n = r.n1 + r.n2;
    double sum1 = r.sum1;
    std::vector<double> u(2 * size_t(n));
    int count = 0;
    for (int round = 0; round < permn; ++round) {
        if (platform::BackgroundTask::cancelled())
            return std::nan("");
        randomuniforms(u.data(), u.size());
        for (int e = 0; e < n; ++e) {
            const auto i = size_t(u[2 * size_t(e)] * r.n1);
            const auto j = size_t(u[2 * size_t(e) + 1] * r.n2);
            sum1 += r.rank[place2[j]] - r.rank[place1[i]];
            std::swap(place1[i], place2[j]);
        }
        if (smallerU(sum1, r.n1, r.n2) <= r.u)
            ++count;
    }
    return (count + 1.0) / (permn + 1.0);
}

double mannwhitneyexactp(const MannWhitneyRanks &r)
{
    if (r.nospread)
        return 1;
    // ways[j][s]: the number of ways to give j of the ranks seen so far to
    // sample 1 with twice their sum equal to s (ranks are whole or half).
    const int n = r.n1 + r.n2;
    const int top = 2 * n * (n + 1) / 2;
    std::vector<std::vector<int64_t>> ways(size_t(r.n1 + 1), std::vector<int64_t>(size_t(top + 1), 0));
    ways[0][0] = 1;
    for (int i = 1; i <= n; ++i) {
        const int doubled = int(std::lround(2 * r.rank[i]));
        for (int j = std::min(i, r.n1); j >= 1; --j)
            for (int s = top; s >= doubled; --s)
                ways[j][s] += ways[j - 1][s - doubled];
    }
    const int64_t u2 = std::llround(2 * r.u);
    const int64_t c1 = int64_t(r.n1) * (r.n1 + 1), c2 = 2 * int64_t(r.n1) * r.n2;
    double count = 0, total = 0;
    for (int s = 0; s <= top; ++s) {
        const int64_t w = ways[r.n1][s];
        if (w == 0)
            continue;
        total += double(w);
        const int64_t ustar = s - c1;
        if (std::min(ustar, c2 - ustar) <= u2)
            count += double(w);
    }
    return count / total;
}
