#pragma once
// Point alignments: for each point whose circle of radius R lies inside the
// points' bounding box, the directions to its neighbours within R taken as
// axes, their mean axis and resultant length, and a Rayleigh-type test of
// the alignment (with a table of thresholds for 2 to 7 neighbours).

#include "numlib/arrays.h"

#include <vector>

struct NeighbourAxis {
    int n = 0;        // neighbours strictly within R, other than at the point's place
    double Rbar = 0;  // mean resultant length of the doubled angles
    double theta = 0; // mean axis in radians (set when n > 1)
    double p = 1;
    double m = 0; // mean distance in units of R (the sum of distances when n <= 1)
};

// The neighbourhood statistic of point i of x[1..n], y[1..n]. A point at
// most `same` away stands at point i's place: it gives no direction and is
// no neighbour.
NeighbourAxis neighbouraxis(const TarrayD &x, const TarrayD &y, int n, int i, double R, double same);
// The distance at or below which two of the points stand at one place: the
// rounding the coordinates carry at their largest magnitude (valuerounding),
// not a share of it (map coordinates in metres far from their origin).
double samepointdistance(const TarrayD &x, const TarrayD &y, int n);
// p of a mean resultant length Rbar of n axes.
double alignmentp(int n, double Rbar);

struct Alignment {
    int point = 0;    // its index in x and y
    double theta = 0; // mean axis in radians
};

// The accepted points: alpha > p and 0.6 < m < 0.74, m taken as 0.666
// without the dispersion filter. Points at one place are not each other's
// neighbours (samepointdistance).
std::vector<Alignment> pointalignments(const TarrayD &x, const TarrayD &y, int n, double R, double alpha,
                                       bool dispersionfilter);
// The axis in degrees in [0, 180).
double alignmentdegrees(double theta);
