#include "univariate/unisummary.h"

#include "numlib/descriptive.h"
#include "numlib/distributions.h"
#include "numlib/random.h"
#include "platform/backgroundtask.h"
#include "platform/entries.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <span>

namespace {

using Stats = std::array<double, BootStats>;

// Central sums of a sample: its size, mean, the sums of the 2nd to 4th
// powers of the deviations from the mean, and what the geometric mean needs.
struct Moments {
    int n = 0;
    double mean = 0, m2 = 0, m3 = 0, m4 = 0;
    bool nonpositive = false;
    double logsum = 0;
};

// The interpolated percentile at p of a sorted sample of n values, whose
// k-th smallest is at(k).
template <class At> double percentileat(int n, double p, At at)
{
    const double h = (n + 1) * p;
    const int k = static_cast<int>(std::floor(h));
    if (k <= 0)
        return at(1);
    if (k >= n)
        return at(n);
    return interpolate(at(k), at(k + 1), h - k);
}

// The ten statistics, from the central sums and the order statistics.
template <class At> Stats tenstats(const Moments &m, At at)
{
    const int n = m.n;
    const double dn = n;
    Stats s;
    s[bMean] = m.mean;
    // Equal values (the lowest is the highest) have no spread, whatever
    // rounding left in their central sums.
    const bool equal = at(1) == at(n);
    s[bVar] = n > 1 && !equal ? m.m2 / (dn - 1) : 0;
    s[bSd] = std::sqrt(s[bVar]);
    s[bMedian] = n % 2 ? at((n + 1) / 2) : std::midpoint(at(n / 2), at(n / 2 + 1));
    s[bP25] = percentileat(n, 0.25, at);
    s[bP75] = percentileat(n, 0.75, at);
    const double sd = s[bSd];
    s[bSkew] = sd == 0 || n <= 2 ? 0 : dn / ((dn - 1) * (dn - 2)) * m.m3 / (sd * sd * sd);
    if (sd == 0) {
        s[bKurt] = 0;
    } else {
        const double z4 = m.m4 / (sd * sd * sd * sd);
        s[bKurt] = n <= 3 ? z4 / dn - 3
                          : dn * (dn + 1) / ((dn - 1) * (dn - 2) * (dn - 3)) * z4 -
                                3 * (dn - 1) * (dn - 1) / ((dn - 2) * (dn - 3));
    }
    s[bGeomean] = m.nonpositive ? NaN : std::exp(m.logsum / dn);
    s[bCv] = m.mean == 0 ? NaN : 100 * sd / m.mean;
    return s;
}

// The ranks whose values tenstats reads for a sample of n, ascending.
std::vector<int> ranksneeded(int n)
{
    std::vector<int> ranks{1, n, (n + 1) / 2, std::min(n, n / 2 + 1)};
    for (const double p : {0.25, 0.75}) {
        const int k = static_cast<int>(std::floor((n + 1) * p));
        ranks.push_back(std::clamp(k, 1, n));
        ranks.push_back(std::clamp(k + 1, 1, n));
    }
    std::sort(ranks.begin(), ranks.end());
    ranks.erase(std::unique(ranks.begin(), ranks.end()), ranks.end());
    return ranks;
}

// The central sums of a sample of n values from the sums s1..s4 of the
// powers of their deviations from a point c near their mean: the mean is
// c + s1/n, and the binomial expansion moves the sums to it.
Moments centralsums(int n, double c, double s1, double s2, double s3, double s4)
{
    const double delta = s1 / n, d2 = delta * delta;
    Moments m;
    m.n = n;
    m.mean = c + delta;
    m.m2 = s2 - n * d2;
    m.m3 = s3 - 3 * delta * s2 + 2 * n * d2 * delta;
    m.m4 = s4 - 4 * delta * s3 + 6 * d2 * s2 - 3 * n * d2 * d2;
    return m;
}

// One bootstrap replicate: how often each sorted value was drawn gives the
// resample in order, so its statistics come in one pass over the counts.
class Resampler {
public:
    explicit Resampler(const TarrayD &x)
        : n_(static_cast<int>(x.size()) - 1), centre_(sumvec(x) / n_), count_(n_), u_(n_), x_(n_), dev_(n_), logx_(n_),
          ranks_(ranksneeded(n_)), at_(ranks_.size())
    {
        for (int j = 0; j < n_; ++j) {
            x_[j] = x[j + 1];
            dev_[j] = x_[j] - centre_;
            if (x_[j] <= 0)
                nonpositive_ = j + 1;
            logx_[j] = x_[j] > 0 ? std::log(x_[j]) : 0;
        }
    }

    Stats draw()
    {
        std::fill(count_.begin(), count_.end(), 0.0);
        randomuniforms(u_.data(), u_.size());
        for (const double u : u_)
            ++count_[static_cast<int>(u * n_)];
        double s1 = 0, s2 = 0, s3 = 0, s4 = 0, logsum = 0, cum = 0;
        size_t next = 0;
        for (int j = 0; j < n_; ++j) {
            const double c = count_[j], d = dev_[j], cd2 = c * d * d;
            s1 += c * d;
            s2 += cd2;
            s3 += cd2 * d;
            s4 += cd2 * d * d;
            logsum += c * logx_[j];
            cum += c;
            while (next < ranks_.size() && ranks_[next] <= cum)
                at_[next++] = x_[j];
        }
        Moments m = centralsums(n_, centre_, s1, s2, s3, s4);
        m.logsum = logsum;
        m.nonpositive = std::any_of(count_.begin(), count_.begin() + nonpositive_, [](double c) { return c > 0; });
        return tenstats(m, [this](int rank) {
            return at_[std::lower_bound(ranks_.begin(), ranks_.end(), rank) - ranks_.begin()];
        });
    }

private:
    int n_;
    double centre_;            // the sample's mean
    int nonpositive_ = 0;      // the values before this index (from 0) are <= 0
    std::vector<double> count_; // how often each value was drawn
    std::vector<double> u_;     // the uniform deviates of one resample
    std::vector<double> x_, dev_, logx_;
    std::vector<int> ranks_;
    std::vector<double> at_;
};

// The statistic a grid row bootstraps (Sum the mean's, Std. error the
// variance's), or -1 for rows without an interval.
int statofrow(int row)
{
    static const int stats[SummaryRows + 1] = {-1, -1, -1, -1, bMean, bMean, bVar, bVar, bSd, bMedian,
                                               bP25, bP75, bSkew, bKurt, bGeomean, bCv};
    return stats[row];
}

// The estimate of each bootstrapped statistic from a column's values.
Stats estimates(const SummaryColumn &col)
{
    Stats s;
    s[bMean] = col.values[5];
    s[bVar] = col.values[7];
    s[bSd] = col.values[8];
    s[bMedian] = col.values[9];
    s[bP25] = col.values[10];
    s[bP75] = col.values[11];
    s[bSkew] = col.values[12];
    s[bKurt] = col.values[13];
    s[bGeomean] = col.values[14];
    s[bCv] = col.values[15];
    return s;
}

// A limit of a row from a replicate of its statistic.
double rowvalue(int row, double replicate, int n)
{
    if (row == 4)
        return n * replicate;
    if (row == 6)
        return std::sqrt(replicate / n);
    return replicate;
}

// The BCa position of one limit: z the normal quantile of the limit.
int bcaposition(double z0, double a, double z, int B)
{
    const double w = z0 + z;
    const double alpha = normaltail(z0 + w / (1 - a * w), false);
    return std::clamp(static_cast<int>(std::floor((B + 1) * alpha)), 1, B);
}

bool hasnan(std::span<const double> v)
{
    return std::any_of(v.begin() + 1, v.end(), [](double x) { return std::isnan(x); });
}

// The share of a summary's bootstrap done, on the task's progress bar. A
// replicate of a column of n values costs n units to draw and log2(B) + 1
// units in each sort of the replicates, so the bar ends with the work.
class BootProgress {
public:
    BootProgress(const Tcolumns &columns, int B) : B_(B)
    {
        for (const Tcolumn &column : columns.columnlist)
            total_ += double(B) * (double(presentvalues(column.vec).size() - 1) + int(BootStats) * sortunits());
    }
    double sortunits() const { return std::log2(B_ + 1.0) + 1; }
    // Counts the units done; true when the run is cancelled.
    bool add(double units)
    {
        done_ += units;
        const int percent = total_ > 0 ? static_cast<int>(100 * done_ / total_) : 100;
        if (percent != shown_) {
            shown_ = percent;
            platform::BackgroundTask::progress(percent);
        }
        return platform::BackgroundTask::cancelled();
    }

private:
    int B_;
    double total_ = 0, done_ = 0;
    int shown_ = -1;
};

// Fills the interval columns of col from its bootstrap; false when cancelled.
bool bootstrapcolumn(const TarrayD &x, const SummaryOptions &options, std::array<platform::Store, BootStats> &reps,
                     SummaryColumn &col, BootProgress &progress)
{
    const int n = col.n, B = options.B;
    const bool bca = options.type == BootType::BCa;
    std::array<double, BootStats> accel{};
    std::array<bool, BootStats> undefined{};
    if (bca && n >= 2) {
        const std::array<TarrayD, BootStats> jack = jackknife(x);
        for (int s = 0; s < BootStats; ++s) {
            undefined[s] = hasnan(jack[s]);
            accel[s] = undefined[s] ? 0 : bcavalue(jack[s]);
        }
    }
    Resampler resampler(x);
    for (platform::Store &v : reps)
        v.resize(1);
    for (int b = 1; b <= B; ++b) {
        const Stats s = resampler.draw();
        for (int k = 0; k < BootStats; ++k)
            reps[k].push_back(s[k]);
        if (progress.add(n))
            return false;
    }
    const auto cancelled = [] { return platform::BackgroundTask::cancelled(); };
    for (int s = 0; s < BootStats; ++s) {
        undefined[s] = undefined[s] || hasnan(reps[s]);
        if (!undefined[s] && !sortvecstoppable(B, reps[s], cancelled))
            return false;
        if (progress.add(B * progress.sortunits()))
            return false;
    }

    int lo = 1, hi = B;
    bootpositions(B, lo, hi);
    const Stats est = estimates(col);
    for (int row = 4; row <= SummaryRows; ++row) {
        const int s = statofrow(row);
        const double theta = col.values[row];
        double &lower = col.lower[row], &upper = col.upper[row];
        if (bca && n < 2) {
            lower = upper = theta;
        } else if (undefined[s] || std::isnan(theta)) {
            lower = upper = NaN;
        } else if (options.type == BootType::Simple) {
            if (row == 6) {
                lower = std::sqrt(std::max(0.0, 2 * est[bVar] - reps[s][hi]) / n);
                upper = std::sqrt((2 * est[bVar] - reps[s][lo]) / n);
            } else {
                lower = 2 * theta - rowvalue(row, reps[s][hi], n);
                upper = 2 * theta - rowvalue(row, reps[s][lo], n);
            }
        } else if (options.type == BootType::Percentile) {
            lower = rowvalue(row, reps[s][lo], n);
            upper = rowvalue(row, reps[s][hi], n);
        } else {
            int below = 0;
            for (int b = 1; b <= B; ++b)
                below += s == bMedian ? reps[s][b] <= est[s] : reps[s][b] < est[s];
            double z0 = 0;
            normalinv2(static_cast<double>(below) / (B + 1), z0);
            lower = rowvalue(row, reps[s][bcaposition(z0, accel[s], -1.959964, B)], n);
            upper = rowvalue(row, reps[s][bcaposition(z0, accel[s], 1.959964, B)], n);
        }
    }
    return true;
}

} // namespace

const QStringList &summarylabels()
{
    static const QStringList labels{"N",          "Min",        "Max",        "Sum",      "Mean",
                                    "Std. error", "Variance",   "Stand. dev", "Median",   "25 prcntil",
                                    "75 prcntil", "Skewness",   "Kurtosis",   "Geom. mean", "Coeff. var"};
    return labels;
}

void bootpositions(int B, int &lo, int &hi)
{
    lo = std::clamp(static_cast<int>(std::floor((B + 1) * 0.025)), 1, B);
    hi = std::clamp(static_cast<int>(std::floor((B + 1) * 0.975)), 1, B);
}

double bcavalue(const TarrayD &s)
{
    const double mean = meanvec(s);
    double d2 = 0, d3 = 0;
    for (size_t i = 1; i < s.size(); ++i) {
        const double d = mean - s[i];
        d2 += d * d;
        d3 += d * d * d;
    }
    return d2 == 0 ? 0 : d3 / (6 * std::pow(d2, 1.5));
}

SummaryColumn summarystats(const QString &name, const TarrayD &x)
{
    SummaryColumn col;
    col.name = name;
    col.n = static_cast<int>(x.size()) - 1;
    col.values.fill(NaN);
    col.lower.fill(NaN);
    col.upper.fill(NaN);
    const int n = col.n;
    col.values[1] = n;
    if (n == 0)
        return col;
    // The mean on its own: a sum that overflows leaves it defined.
    const double sum = sumvec(x), mean = meanvec(x), sd = stdevvec(x);
    col.values[2] = x[1];
    col.values[3] = x[n];
    col.values[4] = sum;
    col.values[5] = mean;
    col.values[6] = sd / std::sqrt(double(n));
    col.values[7] = variancevec(x);
    col.values[8] = sd;
    col.values[9] = medianvec(x);
    col.values[10] = percentilevec(x, 0.25);
    col.values[11] = percentilevec(x, 0.75);
    col.values[12] = skewvec(x);
    col.values[13] = kurtvec(x);
    col.values[14] = geomeanvec(x);
    col.values[15] = mean == 0 ? NaN : 100 * sd / mean;
    col.ascending.assign(x.begin() + 1, x.end());
    return col;
}

std::array<TarrayD, BootStats> jackknife(const TarrayD &x)
{
    const int n = static_cast<int>(x.size()) - 1;
    std::array<TarrayD, BootStats> jack;
    for (TarrayD &v : jack)
        v.assign(n + 1, 0);
    if (n < 2)
        return jack;
    // Sums of powers of the deviations from the whole sample's mean, less
    // the value left out, give the central sums of the rest.
    const double mean = sumvec(x) / n;
    double s1 = 0, s2 = 0, s3 = 0, s4 = 0, logsum = 0;
    int nonpositive = 0;
    for (int j = 1; j <= n; ++j) {
        const double d = x[j] - mean;
        s1 += d;
        s2 += d * d;
        s3 += d * d * d;
        s4 += d * d * d * d;
        if (x[j] <= 0)
            ++nonpositive;
        else
            logsum += std::log(x[j]);
    }
    for (int i = 1; i <= n; ++i) {
        const double d = x[i] - mean;
        Moments mo = centralsums(n - 1, mean, s1 - d, s2 - d * d, s3 - d * d * d, s4 - d * d * d * d);
        mo.nonpositive = nonpositive - (x[i] <= 0) > 0;
        mo.logsum = logsum - (x[i] > 0 ? std::log(x[i]) : 0);
        const Stats s = tenstats(mo, [&x, i](int rank) { return rank < i ? x[rank] : x[rank + 1]; });
        for (int k = 0; k < BootStats; ++k)
            jack[k][i] = s[k];
    }
    return jack;
}

SummaryResult unisummary(const Tcolumns &columns, const SummaryOptions &options)
{
    SummaryResult result;
    result.bootstrap = options.bootstrap && options.B >= 1;
    std::array<platform::Store, BootStats> reps;
    // Reserved, not cleared: the first column's replicates take the memory
    // as they come, so that a close stops a large B before it has taken it.
    if (result.bootstrap)
        for (platform::Store &v : reps)
            v.reserve(size_t(options.B) + 1);
    BootProgress progress(columns, result.bootstrap ? options.B : 0);
    for (const Tcolumn &column : columns.columnlist) {
        TarrayD x = presentvalues(column.vec);
        const int n = static_cast<int>(x.size()) - 1;
        sortvec(n, x);
        SummaryColumn col = summarystats(column.name, x);
        if (result.bootstrap && n > 0 && !bootstrapcolumn(x, options, reps, col, progress))
            break;
        result.columns.push_back(std::move(col));
    }
    return result;
}
