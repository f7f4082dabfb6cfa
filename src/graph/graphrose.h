#pragma once
// The rose diagram of a sample of directions: a circular histogram of pie
// sectors about the origin with the bin counts (or their square roots, for
// sector areas proportional to counts) as radii, optional count labels and an
// optional circular kernel density curve.

#include "graph/graphrecord.h"

// angles in degrees from the positive x axis, counter-clockwise; angles
// outside 0 to 360 are taken modulo 360, missing values are not counted. maxcount receives the largest bin count; with
// draw off nothing is appended. axial: orientations given twice, so only the
// first half of the bins gets count labels. bins from 1 to maxbins.
void plotrose(grcontextP grc, const TarrayD &angles, int bins, bool squareroot, bool axial, bool draw, bool sectors,
              bool density, bool counts, int &maxcount);
