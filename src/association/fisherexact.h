#pragma once
// Fisher's exact test of independence for an r x c table of counts, by a
// network search over the table's columns (after Mehta and Patel, 1983).
//
// The columns are filled one stage at a time. A node of a stage is the
// sorted vector of row totals still to be filled; the partial tables that
// reach it are kept as their log path values with frequencies, values within
// a tolerance counting as one. Bounds on the longest and shortest remaining
// path of a node decide, for each partial value, whether all its completions
// are at most as probable as the observed table (their whole probability is
// added to p), none is (dropped), or the search must go on.
//
// The search never touches a widget. It stops with a message at a time
// limit, checked on a steady clock at every arc, when the calling background
// task is cancelled, or when its workspace is full.

#include "numlib/arrays.h"

#include <QString>
#include <chrono>
#include <functional>

struct FisherResult {
    bool ok = false;
    double pre = 0; // p: the probability of every table at most as probable as the observed
    double prt = 0; // the probability of the observed table
    QString message; // why the test failed
};

struct FisherLimits {
    std::chrono::steady_clock::duration timeout = std::chrono::seconds(60);
    // The clock of the time limit; tests put a clock of their own.
    std::function<std::chrono::steady_clock::time_point()> now = [] { return std::chrono::steady_clock::now(); };
};

// Two tables whose log probabilities differ by at most this count as equally
// probable.
constexpr double FisherTolerance = 3.45254e-7;

// The test of table[1..nrow][1..ncol] (nrow = rows() - 1, ncol = cols() - 1).
// Refused: a negative cell, an all-zero table, more than 40 cells, 7 to 40
// cells with a total above 120, a single row or column. Empty rows and
// columns are dropped; with fewer than two rows or columns left, p = 1.
FisherResult fexact(const TarrayII &table, const FisherLimits &limits = {});
