/*
 * Samples change-point partitions of standardised columns with a Markov chain and averages the
 * states it visits. The constructor turns the block into prefix sums, from which segment gets the
 * mean and spread of a run of rows without reading them again. A move, birth or death in run
 * builds a changed copy of the partition, draws segment means for it with updatemodel and swaps it
 * in if its log-likelihood passes the acceptance test. Past the burn-in, accumulate adds the
 * current state to the Result. Gaps have to be filled by interimpute before a Sampler is built.
 */
#include "timeseries/changepoint.h"

#include "numlib/geometry.h"

#include <QStringList>
#include <algorithm>
#include <cmath>

namespace changepoint {

// Slot 0 of block is unused, so there is one column fewer than entries. The generator is held by
// reference and has to outlive the sampler.
Sampler::Sampler(const std::vector<TarrayD> &block, int rows, RuntimeRandom &uniform, double (*normal)())
    : rows_(rows), columns_(int(block.size()) - 1), uniform_(uniform), normal_(normal)
{
    standardise(block);
    model_.assign(columns_ + 1, std::vector<double>(rows_ + 1, 0.0));
    modelpartition_.assign(rows_ + 3, 0);
}

// Each column centred and divided by its standard deviation (only centred
// when that is 0), kept as prefix sums of the values and their squares.
void Sampler::standardise(const std::vector<TarrayD> &block)
{
    sum_.assign(columns_ + 1, std::vector<double>(rows_ + 1, 0.0));
    sq_ = sum_;
    values_.assign(columns_ + 1, std::vector<double>(rows_, 0.0));
    colmeans_.assign(columns_ + 1, 0.0);
    colstd_.assign(columns_ + 1, 0.0);
    range_.assign(columns_ + 1, 0.0);
    for (int j = 1; j <= columns_; ++j) {
        const TarrayD &x = block[j];
        double mu = 0;
        for (int r = 1; r <= rows_; ++r)
            mu += x[r];
        mu /= rows_;
        double s1 = 0, s2 = 0;
        for (int r = 1; r <= rows_; ++r) {
            s1 += x[r] - mu;
            s2 += (x[r] - mu) * (x[r] - mu);
        }
        // s1 would be 0 in exact arithmetic; taking off s1 * s1 / rows_ corrects for the rounding
        // of mu.
        const double sigma = rows_ > 1 ? std::sqrt(std::max(0.0, (s2 - s1 * s1 / rows_) / (rows_ - 1))) : 0;
        colmeans_[j] = mu;
        colstd_[j] = sigma;
        double lo = 0, hi = 0;
        for (int r = 1; r <= rows_; ++r) {
            const double z = sigma > 0 ? (x[r] - mu) / sigma : x[r] - mu;
            values_[j][r - 1] = z;
            sum_[j][r] = sum_[j][r - 1] + z;
            sq_[j][r] = sq_[j][r - 1] + z * z;
            lo = r == 1 ? z : std::min(lo, z);
            hi = r == 1 ? z : std::max(hi, z);
        }
        // The tiny term keeps the logarithm finite, about -34.5, when hi equals lo.
        range_[j] = std::log(hi - lo + 1e-15);
    }
}

// Covers the 0-based rows from .. to - 1 and needs from < to, since L divides. The values 1, 2, 3
// give p = 6 and q = 14, so squares = 14 - 36 / 3 = 2 and sd = 1. Rounding can bring the
// difference just below 0, which the clamp keeps out of the square root.
Sampler::Segment Sampler::segment(int j, int from, int to) const
{
    const int L = to - from;
    const double p = sum_[j][to] - sum_[j][from], q = sq_[j][to] - sq_[j][from];
    Segment s;
    s.mean = p / L;
    s.squares = std::max(0.0, q - p * p / L);
    s.sd = L > 1 ? std::sqrt(s.squares / (L - 1)) : 0; // no deviation below two values
    return s;
}

// New model means for the partition c with np change points: per column
// and segment one normal draw around the segment mean.
void Sampler::updatemodel(const std::vector<int> &c, int np)
{
    std::copy(c.begin(), c.begin() + np + 2, modelpartition_.begin());
    modelsegments_ = np + 1;
    for (int j = 1; j <= columns_; ++j)
        for (int k = 0; k <= np; ++k) {
            const Segment s = segment(j, c[k], c[k + 1]);
            // The draw spreads by the standard error of the mean: sd 1 over 25 rows gives 0.2. A
            // one-row segment has sd 0 and takes its mean exactly.
            model_[j][k] = normal_() * s.sd / std::sqrt(double(c[k + 1] - c[k])) + s.mean;
        }
}

// -1/2 the sum over columns and rows of ((d - m) / s)^2, by segments.
double Sampler::loglikelihood(const std::vector<double> &scales) const
{
    double total = 0;
    for (int j = 1; j <= columns_; ++j) {
        double columnsum = 0;
        for (int k = 0; k < modelsegments_; ++k) {
            const int from = modelpartition_[k], to = modelpartition_[k + 1];
            const Segment s = segment(j, from, to);
            const double shift = s.mean - model_[j][k];
            // Splits the sum around the model mean into the spread about the segment's own mean
            // and the shift between the two. Values 1 and 3 with model mean 1 give 2 + 2 * 1 * 1 =
            // 4, the same as 0 + 4 row by row.
            columnsum += s.squares + (to - from) * shift * shift;
        }
        total += columnsum / (scales[j - 1] * scales[j - 1]);
    }
    return -0.5 * total;
}

// The log density of the first value of segment pick under the segment's
// normal, plus the log range of each column.
double Sampler::lqxz(const std::vector<int> &partition, int pick) const
{
    double total = 0;
    for (int j = 1; j <= columns_; ++j) {
        const Segment s = segment(j, partition[pick], partition[pick + 1]);
        // The small term keeps a segment with sd 0 from dividing by 0 and taking the logarithm of
        // 0.
        const double sigma = s.sd + 1e-15;
        const double z = (values_[j][partition[pick]] - s.mean) / sigma;
        total += -std::log(sigma * std::sqrt(6.283185307)) - z * z / 2 + range_[j];
    }
    return total;
}

// Looks at segments from .. to - 1, so c[to] must be a valid boundary. Moves and births use it to
// turn down one-row segments, whose drawn mean would match their row exactly.
bool Sampler::oneRowSegment(const std::vector<int> &c, int from, int to) const
{
    for (int k = from; k < to; ++k)
        if (c[k + 1] - c[k] == 1)
            return true;
    return false;
}

// Sorts a[0..np-1] and moves its distinct values to the front; their count.
int Sampler::uniquecount(std::vector<int> &a, int np) const
{
    std::sort(a.begin(), a.begin() + np);
    return int(std::unique(a.begin(), a.begin() + np) - a.begin());
}

// The means go into diff as steps, so a state costs its segments and not its rows. A segment with
// boundaries 3 and 6 adds its mean at row 4 and takes it off at row 7; the running sum in run then
// carries it over rows 4 to 6. The last segment ends at rows_ + 1, hence the size rows_ + 2.
void Sampler::accumulate(Result &r, const std::vector<int> &b, int G, std::vector<TarrayD> &diff) const
{
    for (int k = 1; k <= G; ++k)
        ++r.histogram[b[k]];
    for (int j = 1; j <= columns_; ++j)
        for (int k = 0; k <= G; ++k) {
            const double mean = segment(j, b[k], b[k + 1]).mean;
            diff[j][b[k] + 1] += mean;
            diff[j][b[k + 1] + 1] -= mean;
        }
    ++r.nupdated;
    r.avchp += G;
}

Result Sampler::run(int nsims, int chpmax, const std::function<void(int)> &progress, const std::function<bool()> &stop)
{
    if (chpmax < 1)
        chpmax = rows_ - 1;
    Result r;
    r.rows = rows_;
    r.columns = columns_;
    r.colmeans = colmeans_;
    r.colstd = colstd_;
    r.histogram.assign(rows_ + 1, 0);
    // Reserved, not cleared: the history takes its memory as the states
    // come, so that a stop ends a long run before it has taken it all.
    r.history.reserve(size_t(nsims / Thinning) + 10);
    r.history.push_back(0);
    std::vector<TarrayD> diff(columns_ + 1, TarrayD(rows_ + 2, 0.0));
    const auto U = [this] { return uniform_.uniform(); };

    // b is the current partition and c the proposed one. Entries past the boundary rows are
    // leftovers, so just the first G + 2 are copied.
    std::vector<int> b(rows_ + 3, 0), c(rows_ + 3, 0);
    std::vector<double> s(columns_, 1.0), proposed(columns_, 1.0);
    b[3] = rows_;
    b[1] = int((rows_ - 1) * U());
    b[2] = int((rows_ - 1) * U());
    // Equal draws, or a draw of 0, merge with their neighbours: with 100 rows, draws of 40 and 0
    // sort to 0, 0, 40, 100, leaving three boundaries and G = 1.
    int G = uniquecount(b, 4) - 2;
    modelpartition_[0] = 0;
    modelpartition_[1] = rows_;
    modelsegments_ = 1; // m = 0 everywhere
    double H = loglikelihood(s);
    double sigmamv = (rows_ - 1) / 2.0;

    for (int i = 0; i < nsims; ++i) {
        if (i % 1000 == 0) {
            if (progress)
                progress(int(100.0 * i / nsims));
            if (stop && stop())
                return r;
        }
        // K picks the kind of update and A is the acceptance threshold. Without change points, K
        // below 0.3 falls through to the scale update and K from 0.75 up proposes nothing.
        const double K = U(), A = U();
        if (K < 0.3 && G >= 1) { // move
            // The index draws rely on deviates below 1; a 1 would give n = G + 1, which is the end
            // boundary.
            const int n = int(U() * G) + 1;
            const int S = b[n - 1] + 1 + int(U() * (b[n + 1] - b[n - 1] - 1));
            const int V = int(sigmamv * normal_() + b[n]);
            std::copy(b.begin(), b.begin() + G + 2, c.begin());
            // The normal step V is taken if it is nearer than the uniform draw S and stays
            // strictly between the neighbours. With boundaries 10, 20, 40 and S = 35, V = 23 is
            // used, but V = 38 gives way to S.
            const bool gaussian = std::abs(V - b[n]) < std::abs(S - b[n]) && b[n - 1] < V && V < b[n + 1] && V != b[n];
            c[n] = gaussian ? V : S;
            if (!oneRowSegment(c, n - 1, n + 1)) {
                updatemodel(c, G);
                const double l = loglikelihood(s);
                if (std::exp(l - H) > A) {
                    H = l;
                    // The step width follows the last accepted move: 10 rows set it to 29. A move
                    // of 0 rows sets it to 0, and S is then used until a real move is accepted.
                    sigmamv = std::fabs(2.9 * (c[n] - b[n]));
                    std::swap(b, c);
                }
            }
        } else if (K < 0.5) { // scale of one column
            const int j = int(U() * columns_);
            proposed = s;
            proposed[j] = U();
            const double l = loglikelihood(proposed);
            if (std::exp(rows_ * std::log(proposed[j] / s[j]) + l - H) > A) {
                s = proposed;
                H = l;
            }
        } else if (K < 0.75) { // birth
            // The limit stops births only; the starting partition may hold two change points even
            // when chpmax is 1.
            if (G < chpmax) {
                const int k = int(U() * (G + 1));
                // A one-row segment has no inner position: q then equals b[k + 1], the duplicate
                // is dropped and born stays G.
                const int q = b[k] + 1 + int(U() * (b[k + 1] - b[k] - 1));
                std::copy(b.begin(), b.begin() + G + 2, c.begin());
                c[G + 2] = q;
                const int born = uniquecount(c, G + 3) - 2;
                // born == G has to be tested first, because for k = G there would be no boundary
                // c[k + 2] to read.
                if (born == G || !oneRowSegment(c, k, k + 2)) {
                    updatemodel(c, born);
                    const double lambda = lqxz(c, k);
                    const double l = loglikelihood(s);
                    if (std::exp(l - lambda - H) > A) {
                        H = l;
                        G = born;
                        std::swap(b, c);
                    }
                }
            }
        } else if (G >= 1) { // death
            const int n = int(U() * G) + 1;
            std::copy(b.begin(), b.begin() + G + 2, c.begin());
            // Overwriting point n with its successor makes a duplicate that uniquecount removes,
            // joining segments n - 1 and n.
            c[n] = c[n + 1];
            const int left = uniquecount(c, G + 2) - 2;
            updatemodel(c, left);
            const double l = loglikelihood(s);
            const double lambda = lqxz(b, n);
            if (std::exp(l + lambda - H) > A) {
                H = l;
                G = left;
                std::swap(b, c);
            }
        }
        // Runs whether or not the proposal was accepted, so a state counts once for each iteration
        // it lasts.
        if (i >= Burnin)
            accumulate(r, b, G, diff);
        if (i % Thinning == 0) {
            r.history.push_back(H);
            ++r.nhistory;
        }
    }

    r.meanmodel.assign(columns_ + 1, TarrayD(rows_ + 1, 0.0));
    for (int j = 1; j <= columns_; ++j) {
        double running = 0;
        for (int row = 1; row <= rows_; ++row) {
            running += diff[j][row];
            r.meanmodel[j][row] = r.nupdated > 0 ? running / r.nupdated : 0;
        }
    }
    if (r.nupdated > 0)
        r.avchp /= r.nupdated;
    r.history.resize(r.nhistory + 1);
    r.partition.assign(b.begin(), b.begin() + G + 2);
    r.complete = true;
    return r;
}

bool interimpute(std::vector<TarrayD> &block, const QStringList &names, QString &message)
{
    for (size_t j = 1; j < block.size(); ++j) {
        // Skips the unused slot 0. A column without rows also counts as having no valid data.
        if (std::all_of(block[j].begin() + 1, block[j].end(), ismissing)) {
            message = QStringLiteral("No valid data in column ") + names.value(int(j) - 1);
            return false;
        }
        // Works in place, so when a later column is refused the earlier ones have already been
        // filled.
        interpmissing(block[j]);
    }
    return true;
}

} // namespace changepoint
