#pragma once
// Box's M test of equal covariance matrices of groups of multivariate
// samples: M, its F approximation and a Monte Carlo p from random
// reassignments of the rows to the groups (group sizes kept).

#include "numlib/arrays.h"
#include "numlib/records.h"

#include <QString>
#include <QStringList>

#include <vector>

// The upper tail of F with dfn and dfd degrees of freedom; 1 when f <= 0.
double cumf(double f, double dfn, double dfd);

struct BoxmInput {
    TarrayDD x;              // rows 1..n, variables 1..r
    int n = 0, r = 0, g = 0; // rows, variables, groups
    std::vector<int> groups; // per row (0-based), its group 1..g
    int replicates = 1999;
};

// The selection's data and first group column; the refusal (empty to
// accept) of a selection at entry.
BoxmInput boxminput(const Tmyarray &a);
QString boxmrefusal(const Tmyarray &a);

struct BoxmResult {
    QString error;     // stopped before M: a group of no more rows than variables or "Singular
                       // covariance matrix" (of a group or the pooled one)
    QStringList notes; // messages of the Monte Carlo stage
    bool cancelled = false;
    double M = 0, F = 0, df1 = 0, df2 = 0, p = 1;
    bool montecarlo = false; // the Monte Carlo stage ran to its end and mcp is set
    double mcp = 1;
    QString markup;
};

// The test; in a background task it reports its progress and stops when
// the task is cancelled. The Monte Carlo rounds draw from randomuniform in
// order, so p repeats after the same seed.
BoxmResult boxm(const BoxmInput &in);
