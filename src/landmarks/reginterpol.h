#pragma once
// Resampling of irregularly spaced series onto evenly spaced positions. The
// first selected column holds the positions x, every further column a series
// measured there; rows need not be in the order of x.

#include "numlib/records.h"
#include "table/cellwrites.h"

#include <QString>

class TmainData;

enum class InterpolationMethod { Nearest, Linear, Quadratic, Antialiasing };

// The selection ordered by position.
struct SortedSeries {
    int M = 0;          // rows
    int N = 0;          // columns: the positions and N - 1 series
    TarrayD xvals;      // positions 1..M, ascending
    TarrayDD y;         // y[j][s]: series j = 2..N at the s-th smallest position
    double meandt = 0;  // (xvals[M] - xvals[1]) / (M - 1)
    // How far an output position, x1 + (i - 1) newdt, may miss the sample it
    // lands on by rounding: a few units in the last place of the positions.
    double rounding = 0;

    double range() const { return xvals[M] - xvals[1]; }
};

// Sorts the M rows and N columns of a (M >= 2, N >= 2, no missing values).
SortedSeries sortseries(const TarrayDD &a, int M, int N);

// The series of the selection's rows whose position is known, sorted; a
// missing series value is replaced by its column's mean over those rows,
// and its row named in `filled`. A row without a position has no place in
// the series: it is left out and named in `unplaced`. Returns the refusal
// (fewer than two positioned rows, or a series without a value), empty when
// s was made.
QString placedseries(const Tmyarray &arr, SortedSeries &s, QStringList &unplaced, QStringList &filled);

// Why the series cannot be resampled by this method: two rows at the same
// position, or the quadratic method on fewer than 3 rows. Empty when they can.
QString resamplerefusal(const SortedSeries &s, InterpolationMethod method);

// newM points from the smallest position on, point i at x1 + (i - 1)·newdt:
// a matrix of newM rows, the position in column 1 and series j in column j.
TarrayDD resample(const SortedSeries &s, InterpolationMethod method, double newdt, int newM);

// Whether the selection can be resampled into `points` rows (a count before
// it is known to fit the table) by this method: false after the message of
// resamplerefusal, of a table that would hold too many rows, or of a
// machine without the memory for the rows and their texts ("Not enough
// memory for ...").
bool interpolationallowed(const TmainData &data, const Tmyarray &arr, const SortedSeries &s,
                          InterpolationMethod method, double points);

// The resampling at spacing newdt into newM rows as the cells that replace
// the selected block (all arr.numrows rows of it), positions and series
// with the 12 significant digits of a computed figure (more far from 0: a
// thousandth of the spacing or of the series' range; positions up to the 17
// that give them back where a thousandth of the spacing is finer than 16
// digits): the rows of the block left over are emptied, rows below it are
// written and the table grows as needed. On any thread:
// it looks at the cancel flag of the background task it runs on, and ends
// unfinished (done false) once that is set; a series that overflows ends it
// with its message in error.
struct Interpolated {
    CellWrites writes;
    QString error;
    bool done = false;
};
Interpolated interpolatedcells(const Tmyarray &arr, const SortedSeries &s, InterpolationMethod method, double newdt,
                               int newM);

// Writes the cells in one undo step, asking first when cells below the
// block that hold values would be written over. False after a message when
// nothing was written.
bool writeinterpolation(TmainData &data, const Tmyarray &arr, const SortedSeries &s, int newM, CellWrites writes);
