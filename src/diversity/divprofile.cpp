/*
 * Computes a sample's Hill numbers over the grid of orders and their bootstrap limits, then lays
 * both out as grid text. The observed sample and each bootstrap replicate take the same path:
 * counts become logarithms of proportions, and profilefromlogs turns these into one value per
 * order. For the limits, bandofsample redraws the counts with multinomialdraw, collects the values
 * order by order and picks two ranks from each set. Arrays count from 1, so slot 0 stays unused
 * throughout.
 */
#include "diversity/divprofile.h"

#include "numlib/descriptive.h"
#include "platform/resultnumber.h"

#include <algorithm>
#include <cmath>

namespace divprofile {

// The profile from the logarithms of the proportions of the present taxa.
TarrayD profilefromlogs(const std::vector<double> &logp)
{
    TarrayD h(ProfileOrders + 1, NaN);
    for (int k = 1; k <= ProfileOrders; ++k) {
        const double alpha = profileorder(k);
        double sum = 0;
        // k = 26 is alpha = 25/25 = 1, where 1 - alpha is 0 and the general formula would divide
        // by it. Its limit is used instead, the exponential of the Shannon entropy.
        if (k == 26) {
            for (double l : logp)
                sum -= std::exp(l) * l;
            h[size_t(k)] = std::exp(sum);
            continue;
        }
        // Each term is p^alpha. At alpha = 0 every present taxon adds 1, so two taxa give sum = 2
        // and h = exp(log 2 / 1) = 2, the plain richness.
        for (double l : logp)
            sum += std::exp(alpha * l);
        h[size_t(k)] = std::exp(std::log(sum) / (1 - alpha));
    }
    return h;
}

// The logarithms of c_j / total over the taxa with c_j > 0.
template <class V> std::vector<double> logproportions(const V &c, size_t first, double total)
{
    std::vector<double> logp;
    for (size_t j = first; j < c.size(); ++j)
        if (c[j] > 0)
            logp.push_back(std::log(c[j] / total));
    return logp;
}

// Ranks among the 2000 replicates: 50/2000 = 2.5% and 1950/2000 = 97.5%. They must move with
// ProfileReplicates.
constexpr int LowRank = 50, HighRank = 1950;

ProfileBand bandofsample(const TarrayD &x, const std::function<bool()> &cancelled)
{
    TarrayD w(x.size(), 0);
    double T = 0;
    for (size_t j = 1; j < x.size(); ++j) {
        // multinomialdraw needs weights that are not negative.
        w[j] = std::max(x[j], 0.0);
        T += x[j];
    }
    // Only whole individuals can be redrawn; a total of 0.9 truncates to 0 and gives an empty
    // band.
    const auto n = int64_t(std::trunc(T));
    if (n < 1)
        return {};
    // Replicate values by order: values[k][r].
    std::vector<TarrayD> values(ProfileOrders + 1, TarrayD(ProfileReplicates + 1, 0));
    std::vector<int64_t> counts;
    for (int r = 1; r <= ProfileReplicates; ++r) {
        // Polled at every hundredth replicate. The empty band returned here looks like that of a
        // sample too small to redraw, so profilebootstrap asks cancelled again to tell them apart.
        if (cancelled && r % 100 == 0 && cancelled())
            return {};
        multinomialdraw(n, w, counts, runtimerandom);
        const TarrayD h = profilefromlogs(logproportions(counts, 1, double(n)));
        for (int k = 1; k <= ProfileOrders; ++k)
            values[size_t(k)][size_t(r)] = h[size_t(k)];
    }
    ProfileBand band{TarrayD(ProfileOrders + 1, 0), TarrayD(ProfileOrders + 1, 0)};
    for (int k = 1; k <= ProfileOrders; ++k) {
        TarrayD &v = values[size_t(k)];
        band.lo[size_t(k)] = selectkth(LowRank, ProfileReplicates, v);
        band.hi[size_t(k)] = selectkth(HighRank, ProfileReplicates, v);
    }
    return band;
}

} // namespace divprofile

TarrayD hillprofile(const TarrayD &x)
{
    double T = 0;
    for (size_t j = 1; j < x.size(); ++j)
        T += x[j];
    // Written as a negation so that a NaN total also ends here.
    if (!(T > 0))
        return TarrayD(ProfileOrders + 1, NaN);
    return divprofile::profilefromlogs(divprofile::logproportions(x, 1, T));
}

void multinomialdraw(int64_t n, const TarrayD &w, std::vector<int64_t> &counts, UniformSource uniform)
{
    const size_t m = w.size() - 1;
    counts.assign(m + 1, 0);
    // The last taxon with weight takes whatever remains, so trailing taxa of weight 0 are passed
    // over and cannot receive individuals.
    size_t last = m;
    while (last > 1 && !(w[last] > 0))
        --last;
    double mass = 0;
    for (size_t j = 1; j <= last; ++j)
        mass += w[j];
    int64_t left = n;
    for (size_t j = 1; j < last && left > 0; ++j) {
        if (!(w[j] > 0))
            continue;
        // With weights 2, 3, 5 and n = 10 the first draw has chance 2/10; if it takes 3, the
        // second draws from 7 with chance 3/8 and the third gets the rest. The cap at 1 absorbs
        // rounding left in mass by the subtractions.
        counts[j] = randombinomial(left, std::min(1.0, w[j] / mass), uniform);
        left -= counts[j];
        mass -= w[j];
    }
    counts[last] += left;
}

std::vector<ProfileBand> profilebootstrap(const std::vector<TarrayD> &samples,
                                          const std::function<void(int)> &progress,
                                          const std::function<bool()> &cancelled)
{
    std::vector<ProfileBand> bands;
    for (size_t i = 0; i < samples.size(); ++i) {
        if (progress)
            progress(int(100 * i / samples.size()));
        bands.push_back(divprofile::bandofsample(samples[i], cancelled));
        if (cancelled && cancelled())
            return {};
    }
    return bands;
}

CellStore profilecells(const std::vector<TarrayD> &profiles, const QStringList &names,
                       const std::vector<ProfileBand> &bands)
{
    // With bands each sample takes three columns, so the second one (i = 1) starts at column 4
    // with its limits in 5 and 6. A non-empty bands needs an entry for each profile.
    const int n = int(profiles.size()), per = bands.empty() ? 1 : 3;
    CellStore cells;
    cells.resize(per * n + 1, ProfileOrders + 1);
    cells.set(0, 0, QStringLiteral("alpha"));
    for (int k = 1; k <= ProfileOrders; ++k)
        cells.set(0, k, numfmt::gen(profileorder(k), 5, 2));
    for (int i = 0; i < n; ++i) {
        const int c = per * i + 1;
        cells.set(c, 0, names.value(i));
        for (int k = 1; k <= ProfileOrders; ++k)
            cells.set(c, k, numfmt::gen(profiles[size_t(i)][size_t(k)], 5, 2));
        if (bands.empty())
            continue;
        const ProfileBand &b = bands[size_t(i)];
        cells.set(c + 1, 0, QStringLiteral("Boot lo"));
        cells.set(c + 2, 0, QStringLiteral("Boot hi"));
        for (int k = 1; k <= ProfileOrders; ++k) {
            cells.set(c + 1, k, b.lo.empty() ? QStringLiteral("NA") : numfmt::gen(b.lo[size_t(k)], 5, 2));
            cells.set(c + 2, k, b.hi.empty() ? QStringLiteral("NA") : numfmt::gen(b.hi[size_t(k)], 5, 2));
        }
    }
    return cells;
}
