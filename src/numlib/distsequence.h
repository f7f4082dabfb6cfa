#pragma once
// Builders for aligned sequences: each row a sequence, each column a site.
// Nucleotides are coded A = 1, T (U) = 2, C = 3, G = 4; a gap is a missing
// value and leaves its site out of that pair. Transitions are A<->G and
// T<->C. Each failure sets err, shows its message unless silent and ends the
// call. The contract shared by all builders is described in distances.h.

#include "numlib/arrays.h"

// Proportion of differing sites; any codes.
void disthamming(const TarrayDD &data, TarrayDD &dist, int nrows, int ncols, int &err, bool silent);
// -3/4 ln(1 - 4p/3); fails for p >= 0.75.
void distjukescantor(const TarrayDD &data, TarrayDD &dist, int nrows, int ncols, int &err, bool silent);
// Kimura's two-parameter distance; a saturated pair (1 - 2P - Q or 1 - 2Q
// not above 0) fails the call. A site holding a code outside 1 to 4 in
// either row counts as a site but never as a change.
void distkimura(const TarrayDD &data, TarrayDD &dist, int nrows, int ncols, int &err, bool silent);
// Tajima and Nei's distance; codes other than 1 to 4 fail the call.
void disttajimanei(const TarrayDD &data, TarrayDD &dist, int nrows, int ncols, int &err, bool silent);
// Tamura's distance with the GC content pooled over the pair; a saturated
// pair (1 - P/C - Q or 1 - 2Q not above 0) and codes other than 1 to 4 fail
// the call. It has no twin.
void disttamura(const TarrayDD &data, TarrayDD &dist, int nrows, int ncols, int &err, bool silent);

// Similarity twins: -d.
void simhamming(const TarrayDD &data, TarrayDD &dist, int nrows, int ncols, int &err, bool silent);
void simjukescantor(const TarrayDD &data, TarrayDD &dist, int nrows, int ncols, int &err, bool silent);
void simkimura(const TarrayDD &data, TarrayDD &dist, int nrows, int ncols, int &err, bool silent);
void simtajimanei(const TarrayDD &data, TarrayDD &dist, int nrows, int ncols, int &err, bool silent);
