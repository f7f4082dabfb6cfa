#pragma once
// The plane geometry of the three-set Venn diagram: circular arcs, regions
// bounded by arcs, the subtraction of a disc from a region and the part of a
// region within a disc, region areas and the points where the regions'
// numbers are written. From three placed circles A, B, C it builds the seven
// regions of the diagram.
//
// Coordinates are those of the diagram's plane (y up); angles are degrees
// counter-clockwise from the positive x axis. "Within tolerance" is an
// absolute difference below 1e-10. Everything here is a pure computation on
// value records.

#include "numlib/arrays.h"

constexpr double venntolerance = 1e-10;

// A circular arc from from_angle to to_angle (any real values, not
// normalised), counter-clockwise when direction is true (sign +1),
// clockwise otherwise (sign -1).
struct Tarc {
    double centerx = 0, centery = 0, radius = 0;
    double from_angle = 0, to_angle = 0;
    double sign = 1;
    bool direction = true;
};

// Empty: no area (it may carry a label point). Circle: a whole disc.
// Arcgon: bounded by 2 to 4 arcs, each ending where the next begins.
// Multipiece: two separate pieces, of which only the label point of the
// larger is kept; its size counts as 0.
enum class Tregiontype { Empty, Circle, Arcgon, Multipiece };

struct Tregion {
    Tregiontype regtype = Tregiontype::Empty;
    double label_x = missingcode, label_y = missingcode;
    double centerx = 0, centery = 0, radius = 0;
    Tarc arc1, arc2, arc3, arc4;
    int numarcs = 0;

    // Boundary arc i, from 1.
    Tarc &arc(int i);
    const Tarc &arc(int i) const;
};

// The two crossing points of circle a and circle b, the first to the right
// of the direction from a to b. Where they cross nowhere (centres closer
// than the tolerance, or too far apart or nested) inter1x alone is set, to
// the missing value.
void circle_circle_intersection(double &inter1x, double &inter1y, double &inter2x, double &inter2y, double C_ax,
                                double C_ay, double r_a, double C_bx, double C_by, double r_b);
// Angle of a vector, -180 to 180.
double vector_angle_in_degrees(double vx, double vy);

void init_Arc(Tarc &arc, double centerx, double centery, double radius, double from_angle, double to_angle,
              bool direction);
// The swept angle, 0 to 360.
double arc_length_degrees(const Tarc &arc);
double arc_length_radians(const Tarc &arc);
void arc_angle_as_point(double &x, double &y, const Tarc &arc, double angle);
double arc_point_as_angle(const Tarc &arc, double ptx, double pty);
void arc_start_point(const Tarc &arc, double &x, double &y);
void arc_end_point(const Tarc &arc, double &x, double &y);
void arc_mid_point(double &midx, double &midy, const Tarc &arc);
bool arc_lies_on_circle(const Tarc &arc, double centerx, double centery, double radius);
// The area between the arc and its chord.
double arc_segment_area(const Tarc &arc);
// The points where a circle crosses the arc (numip of them, 0 to 2), in
// their order along the arc.
void arc_intersect_circle(const Tarc &arc, double centerx, double centery, double radius, double ipx[2],
                          double ipy[2], int &numip);
// The part of the arc between two angles; a missing angle stands for the
// arc's own end. Two angles within tolerance give an arc of length 0.
void arc_subarc(Tarc &newarc, const Tarc &arc, double from_angle, double to_angle);
// The same between two points; a point whose x is missing stands for the
// arc's own end.
void arc_subarc_between_points(Tarc &newarc, const Tarc &arc, double p_fromx, double p_fromy, double p_tox,
                               double p_toy);
// from_angle := to_angle when they are within tolerance.
void arc_fix_360_to_0(Tarc &arc);
void arc_reversed(Tarc &newarc, const Tarc &arc);
// The boundary counts as inside.
bool point_in_circle(double ptx, double pty, double centerx, double centery, double radius);
double box_product(double x1, double y1, double x2, double y2);

void init_VennEmptyRegion(Tregion &region, double labelx, double labely);
void init_VennCircleRegion(Tregion &region, double centerx, double centery, double radius);
void init_VennArcgonRegion(Tregion &region, int numarcs);
void init_VennMultipieceRegion(Tregion &region, double labelx, double labely);

double regionsize(const Tregion &s);
void label_position(double &x, double &y, const Tregion &s);
void multipiece_label_position(const Tregion &piece1, const Tregion &piece2, double &labelx, double &labely);

// sub := s minus the disc, inter := s within the disc. Defined for Empty and
// Circle regions and for Arcgons of two arcs (the three-set construction
// asks for nothing else; any other region is left whole, with an empty
// intersection). A disc strictly inside a circle region leaves a
// ring, made of the two whole circles: its area and label point are those
// of the ring.
void subtract_and_intersect_circle(Tregion &sub, Tregion &inter, const Tregion &s, double centerx, double centery,
                                   double radius);

// The seven regions of circles A, B, C (index 0, 1, 2): A only, B only, A
// and B only, C only, A and C only, B and C only, all three.
void compute_venn3_regions(const double centersx[3], const double centersy[3], const double radii[3],
                           Tregion &regaabc, Tregion &regabbc, Tregion &regaabbc, Tregion &regabcc,
                           Tregion &regaabcc, Tregion &regabbcc, Tregion &regaabbcc);

// The point where region i (0 to 6, in the order above; its circles are the
// bits of i + 1, A = 1, B = 2, C = 4) of circles A, B, C has its number:
// the region's label point when that lies in the region, else the point of
// the region farthest from the circles' edges. Nested and touching circles
// can leave the label point of an arc-bounded region in another region. A
// region with no room at all keeps its label point.
void venn3_label_point(double &x, double &y, const Tregion &region, int i, const double centersx[3],
                       const double centersy[3], const double radii[3]);
