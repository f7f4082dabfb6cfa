#pragma once
// Two-dimensional embeddings of the rows from their squared distances: the
// spectral embedding (Laplacian eigenmap of the k-nearest-neighbour graph)
// and UMAP, which starts there and descends the gradient of the fuzzy cross
// entropy in full steps of size 1. No random numbers: the same data and
// options give the same embedding, bit for bit.

#include "distance/distanceinput.h"

#include <QString>
#include <functional>

struct Umapoptions {
    bool umap = false;       // false: the spectral embedding only
    int embedneighbors = 50; // counts above n - 1 as n - 1
    bool kernel = false;     // heat-kernel weights on the graph's edges
    int umapneighbors = 15;
    double mindist = 0.2;
    int iterations = 100;
};

// The defaults of "Embed neighbors:" and "UMAP neighbors:" for n rows.
int defaultembedneighbors(int n);
int defaultumapneighbors(int n);

// a and b of 1 / (1 + a x^(2b)) fitted to 1 below min_dist and
// exp(min_dist - x) above, at x = 0, 0.01, ..., 9.99.
void find_ab(double &a, double &b, double min_dist);

// sigma of row i: the bandwidth whose memberships sum to log2(fixed_k),
// searched relative to the row's distances (the nearest bound when none
// reaches it). Distances whose square roots are equal within rounding (the
// rounding the values' digits and the arithmetic leave in them:
// distancecarried) are equal.
double sigma_binary_search(const TarrayDD &dist, const TarrayD &rho, int n, int i, double fixed_k, double rounding = 0);

// y[i][1..2] from the eigenvectors of the second and third smallest
// eigenvalues of the normalised Laplacian of the graph joining each row to
// its n_neighb nearest rows (the lowest index first on distances equal
// within rounding, the rounding the values' digits leave in the distances,
// as distancecarried measures it: equally near rows far from zero are
// otherwise picked by their last bits). A cancelled background task leaves
// y meaningless (or unset).
void SpectralEmbedding(const TarrayDD &dist, TarrayDD &y, int n, int n_neighb, bool kernel, double rounding = 0);

// The gradient of the cross entropy of the symmetric memberships P (n x n)
// and the embedding Y (n x 2), step after step: its n x n matrices are made
// once and refilled at every step.
class Umapgradient {
public:
    Umapgradient(const TarrayDD &P, int n, double a, double b);
    // G[i][l], i = 1..n, l = 1, 2; valid until the next call, and
    // meaningless once the background task is cancelled.
    const TarrayDD &CE_gradient(const TarrayDD &Y);

private:
    // T, Fpow and W from Y, rows spread over the cores.
    void pairterms(const TarrayDD &Y);
    // Row i of G from Q (its diagonal cleared, each row divided by its sum).
    void gradientrow(const TarrayDD &Y, int i);

    const TarrayDD &P_;
    int n_;
    double a_, b_;
    TarrayDD C_;    // 1 - P
    TarrayDD T_;    // 1 / (S + 0.001), S the squared distances of Y
    TarrayDD Q_;    // (1 - P) T
    TarrayDD Fpow_; // (S + 1e-8)^(b - 1)
    TarrayDD W_;    // 1 / (a S^b + 1)
    TarrayDD G_;
};

struct Umapresult {
    enum class Outcome {
        done,
        distancefailed,
        nofinitedistance,
        coincident, // fewer than two distinct points
        notfinite,  // a coordinate overflowed
        cancelled
    } outcome = Outcome::done;
    int n = 0;
    TarrayDD dist; // squared distances of the index, in units of the largest
    TarrayDD y;    // y[i][1..2]
    double a = 0, b = 0;
};

Umapresult umapcompute(Distanceinput in, const Umapoptions &o, const std::function<bool()> &cancelled);

// The message of a refused computation; empty when there is none to show
// (done, cancelled, or the distance builder has spoken).
QString umapfailure(Umapresult::Outcome outcome);
