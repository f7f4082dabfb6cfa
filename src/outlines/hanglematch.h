#pragma once
// Starting-point matching of Hangle coefficients across outlines: every
// outline's starting point is moved so that the outlines agree as well as
// possible. Moving the start by sigma along the outline multiplies the
// coefficient of harmonic n by exp(i n sigma). Both matchings rewrite the
// coefficients (one set per outline, in row order) in place and stop early,
// leaving them unchanged, once cancelled returns true.

#include "outlines/hangle.h"

#include <functional>

// The smallest distance sqrt(sum |a_n - b_n exp(i n s)|^2) over the shifts s
// of b, and the shift that gives it (reported less 2 pi above pi), searched
// by descent from evenly spread starts; capped: a descent stopped at its cap.
struct Shiftdistance {
    double distance = 0, shift = 0;
    bool capped = false;
};
Shiftdistance bestshift(const Hanglecoeffs &a, const Hanglecoeffs &b);

// Adds the outlines one at a time in row order, each at the whole step of
// 2 pi / hanglesamples (anywhere around) that brings it closest to the mean
// of the others, then moves each in single steps towards the mean of the
// others until no step helps; the shifts are then centred.
void matchincremental(std::vector<Hanglecoeffs> &coeffs, Hanglelog &log, const std::function<bool()> &cancelled);

// Joins the outlines into a tree, closest pair of clusters first, aligning
// the two clusters of each join by their best shift and averaging them.
void matchtree(std::vector<Hanglecoeffs> &coeffs, Hanglelog &log, const std::function<bool()> &cancelled);
