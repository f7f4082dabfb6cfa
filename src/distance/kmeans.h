#pragma once
// K-means clustering of the rows of a table on Euclidean distances: the
// initial centres are distinct rows that are not all zero, drawn from the
// run-time generator; rows then go to their nearest centre (the lower
// cluster number on a tie) and the centres move to the means until no row
// changes its cluster.

#include "numlib/arrays.h"

#include <QString>
#include <vector>

class RuntimeRandom;

struct Kmeansresult {
    QString failure;            // empty on success
    std::vector<int> cluster;   // per row 1..n: 1..nc
    int passes = 0;
};

// The rows of x[1..n][1..d] (no missing cells) in nc clusters. Fails with
// "Fewer distinct non-zero rows than clusters" before drawing, and with
// "K-means did not converge" after 1000 passes, keeping the last assignment.
Kmeansresult kmeans(const TarrayDD &x, int n, int d, int nc, RuntimeRandom &random);
