#pragma once
// Presence-absence builders, with their similarity twins (1 - d). A cell is
// a presence when it is above 0; only the sign of an abundance counts. For a
// pair of rows, over the columns known in both: a = presences in both,
// b = only in the first row, c = only in the second; joint absences do not
// count. They refuse a negative value ("Negative counts are not allowed
// ...", no count or presence is below 0) and otherwise fail only when the
// matrix does not fit in memory. The contract shared by all builders is
// described in distances.h.

#include "numlib/arrays.h"
#include "numlib/uniformbatch.h"

#include <vector>

void distdice(const TarrayDD &data, TarrayDD &dist, int nrows, int ncols, int &err, bool silent);
void distjaccard(const TarrayDD &data, TarrayDD &dist, int nrows, int ncols, int &err, bool silent);
void distkulczynski(const TarrayDD &data, TarrayDD &dist, int nrows, int ncols, int &err, bool silent);
void distochiai(const TarrayDD &data, TarrayDD &dist, int nrows, int ncols, int &err, bool silent);
void distsimpson(const TarrayDD &data, TarrayDD &dist, int nrows, int ncols, int &err, bool silent);

// Raup-Crick: 1 - the probability that random placement of the two rows'
// presences, the columns weighted by their occupancy in the whole matrix,
// shares fewer presences than observed (ties counted half), from 1000 trials
// per pair drawn from the shared generator (randomuniform). The result
// depends on the generator's state; the matrix is exactly symmetric.
void distraupcrick(const TarrayDD &data, TarrayDD &dist, int nrows, int ncols, int &err, bool silent);

// Work space of raupcrickpair, made once per matrix, so that the trials
// allocate nothing: the column of a draw is its category in the cumulative
// occupancy of the matrix's columns.
struct Traupcrickwork {
    Traupcrickwork(const TarrayD &cum, int ncols);

    DeviateBins columns;
    std::vector<int> markA, markB; // per column: the trial that marked it
};

// The Raup-Crick probability p for rows A and B holding sa >= sb presences,
// work prepared with the cumulative occupancy of the matrix's columns.
double raupcrickpair(const TarrayDD &data, int ncols, int A, int B, int sa, int sb, Traupcrickwork &work);

void simdice(const TarrayDD &data, TarrayDD &dist, int nrows, int ncols, int &err, bool silent);
void simjaccard(const TarrayDD &data, TarrayDD &dist, int nrows, int ncols, int &err, bool silent);
void simkulczynski(const TarrayDD &data, TarrayDD &dist, int nrows, int ncols, int &err, bool silent);
void simochiai(const TarrayDD &data, TarrayDD &dist, int nrows, int ncols, int &err, bool silent);
void simsimpson(const TarrayDD &data, TarrayDD &dist, int nrows, int ncols, int &err, bool silent);
void simraupcrick(const TarrayDD &data, TarrayDD &dist, int nrows, int ncols, int &err, bool silent);
