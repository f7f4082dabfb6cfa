#pragma once
// Placing the circles of a Venn diagram: circle areas from the region
// values of three sets, the centre distance of two circles that gives a
// required overlap area (also used by the two-set diagram), and the
// placement of three circles in the plane. Index 0, 1, 2 of every
// three-element array is circle A, B, C.

// The seven areas of a three-set diagram from its region values (A only,
// B only, A and B only, C only, A and C only, B and C only, all three):
// a[0..2] the circles A, B, C, a[3..5] the overlaps A∩B, B∩C, A∩C (each
// with the triple overlap), a[6] the triple overlap, all as fractions of
// the sum of the values. The values count by their absolute value; without
// proportional they are 1, 1, 0.5, 1, 0.5, 0.5, 0.25. A sum below 1e-6
// gives three circles of area 1e-6 and no overlaps; no circle is smaller.
void compute_venn3_areas(const double values[7], bool proportional, double a[7]);

// The overlap area of circles of radii r1 and r2 at centre distance d,
// minus AB.
double fx(double d, double r1, double r2, double AB);
// A root of fx in [x1, x2] by bisection to xacc (at most 100 halvings; a
// probe that hits the root ends it there); 0 when fx has the same sign at
// both ends.
double rtbis(double x1, double x2, double xacc, double r1, double r2, double AB);
// The centre distance of circles of radii r and rr that overlap by area a:
// touching for no overlap; the smaller crossing the larger's boundary by
// 0.0001 when the overlap is the whole smaller circle.
double find_distance_by_area(double r, double rr, double a);

// Centres and radii of the three circles for the areas of
// compute_venn3_areas, their area-weighted centre at the origin.
void solve_venn3_circles(double centersx[3], double centersy[3], double radii[3], const double areas[7]);
// A at the origin, B on the positive x axis, C below the line AB, at the
// pairwise distances dists (A-B, B-C, C-A).
void position_venn3_circles_generic(double centersx[3], double centersy[3], const double dists[3]);
// Moves the centres so that their mean weighted by the squared radii is the
// origin.
void normalize_by_center_of_mass(double centersx[3], double centersy[3], const double radii[3]);
