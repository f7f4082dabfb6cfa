#pragma once
// Rotation and mirroring of 2D landmarks, one specimen per row with the x
// and y of landmark j in columns 2j - 1 and 2j. All landmarks of all rows are
// centred on their common centroid, turned about it, then mirrored; they are
// not moved back.

#include "numlib/records.h"

class TmainData;

enum class LandmarkTurn { None, Minus90, Plus90, Half, Arbitrary };
enum class LandmarkFlip { None, TopBottom, LeftRight };

struct LandmarkTransform {
    LandmarkTurn turn = LandmarkTurn::None;
    double angle = 0; // degrees, for Arbitrary: anticlockwise, so 90 equals Minus90
    LandmarkFlip flip = LandmarkFlip::None;
};

// The n rows of x (columns 1..c, no missing values) transformed: a matrix of
// n rows and 2·(c div 2) columns; an odd last column is left out.
TarrayDD transformlandmarks(const TarrayDD &x, int n, int c, const LandmarkTransform &t);

// Writes the transformed landmarks of the selection (missing cells already
// filled) with 7 significant digits into the cells they came from; one undo
// step. False after a message when nothing was written, among them when a
// transformed coordinate overflows (coordinates near 1e308 of both signs).
bool landmarktransform(TmainData &data, const Tmyarray &arr, const LandmarkTransform &t);
