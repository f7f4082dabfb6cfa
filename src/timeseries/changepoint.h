#pragma once
// The change-point model: one or more columns of equally spaced rows share
// change points between which each column has a constant mean. A
// reversible-jump Markov chain Monte Carlo sampler moves, adds and removes
// change points and updates one noise scale per column; after a burn-in of
// 20000 iterations it accumulates how often each position holds a change
// point, the average number of change points and the average of the segment
// means.
//
// A partition is the sorted boundaries b[0] = 0 < b[1] < ... < b[G] <
// b[G + 1] = rows; segment k covers the 0-based rows b[k] .. b[k + 1] - 1,
// so a change point at p starts a new segment at row p + 1. Segment sums
// and sums of squares come from prefix sums per column, so an iteration
// costs a pass over the segments, not over the rows.

#include "numlib/arrays.h"
#include "numlib/random.h"
#include "platform/entries.h"

#include <QString>
#include <functional>
#include <vector>

namespace changepoint {

constexpr int Burnin = 20000, Thinning = 10, MinSimulations = 50000;

struct Result {
    int rows = 0, columns = 0;
    TarrayI histogram;             // 1..rows: sampled change points at each position
    std::vector<TarrayD> meanmodel; // [1..columns][1..rows], standardised units
    TarrayD colmeans, colstd;      // 1..columns
    platform::Store history;       // 1..nhistory: the log-likelihood every 10 iterations
    int nhistory = 0, nupdated = 0;
    double avchp = 0;
    std::vector<int> partition; // the boundaries 0, change points, rows of the last state
    bool complete = false;
    // The averaged model of column j in the data's units.
    double model(int j, int r) const { return meanmodel[j][r] * colstd[j] + colmeans[j]; }
};

// The sampler over a block block[j][r] (j = 1..columns, r = 1..rows, no
// missing values). Uniform deviates come from uniform, normal ones from normal.
class Sampler {
public:
    Sampler(const std::vector<TarrayD> &block, int rows, RuntimeRandom &uniform, double (*normal)());

    // nsims iterations; chpmax below 1 means rows - 1. progress(percent) is
    // called every 1000 iterations; a true stop() ends the run incomplete.
    Result run(int nsims, int chpmax, const std::function<void(int)> &progress = {},
               const std::function<bool()> &stop = {});

private:
    struct Segment {
        double squares; // sum of squared deviations from the mean
        double mean, sd; // sd 0 below two rows
    };
    Segment segment(int j, int from, int to) const;
    void standardise(const std::vector<TarrayD> &block);
    void updatemodel(const std::vector<int> &c, int np);
    double loglikelihood(const std::vector<double> &scales) const;
    double lqxz(const std::vector<int> &partition, int pick) const;
    bool oneRowSegment(const std::vector<int> &c, int from, int to) const;
    int uniquecount(std::vector<int> &a, int np) const;
    void accumulate(Result &r, const std::vector<int> &b, int G, std::vector<TarrayD> &diff) const;

    int rows_, columns_;
    RuntimeRandom &uniform_;
    double (*normal_)();
    std::vector<std::vector<double>> sum_, sq_; // prefix sums of the standardised values, [j][0..rows]
    std::vector<std::vector<double>> values_;   // the standardised values, [j][0-based row]
    TarrayD colmeans_, colstd_, range_;         // range: log(max - min + 1e-15) per column
    // The model means as the last proposal drew them: its partition and the
    // mean of each segment of each column.
    std::vector<int> modelpartition_;
    int modelsegments_ = 0;
    std::vector<std::vector<double>> model_;
};

// The missing values of each column filled: leading and trailing runs take
// the nearest present value, inner runs are interpolated linearly. False
// with the refusal naming the first column without any present value.
bool interimpute(std::vector<TarrayD> &block, const QStringList &names, QString &message);

} // namespace changepoint
