#pragma once
// Orientations on the lower-hemisphere stereonet: the data formats, the
// equal-area (Schmidt) and equal-angle (Wulff) projections and their
// inverse, the sample statistics of directions on the sphere with Bingham's
// test of uniformity, the great circle of a plane, and the smoothed Kamb
// density grid with its contour lines clipped to the primitive circle.
// Unit vectors have x east, y north and z up.

#include "numlib/arrays.h"

#include <array>
#include <vector>

namespace stereo {

enum Projection { EqualArea = 1, EqualAngle = 2 };
enum DataFormat { TrendPlunge = 0, DipAzimuthDip = 1, StrikeDip = 2 };
enum Smoothing { InverseArea = 1, InverseAreaSquared = 2, Exponential = 3 };

// One datum of two angles (degrees) in its format, carried by a line: a
// plane by the upward end of its pole.
struct Stereodatum {
    double x = 0, y = 0, z = 0;   // the unit vector
    double colat = 0, lon = 0;    // its colatitude and longitude, radians
    double dip = 0, rotation = 0; // the plane of the datum: q and rho, degrees
};
Stereodatum stereodatum(double first, double second, DataFormat format);

// The lower-hemisphere end of the axis (dcx, dcy, dcz) on the unit net;
// false when neither end points down or sideways.
bool sphereproject(double dcx, double dcy, double dcz, int proj, double &x, double &y);
// The down-pointing unit vector that projects to the net point (x, y).
void spherebproject(double x, double y, int proj, double &dc0, double &dc1, double &dc2);

// Sample statistics of k directions a[j][1] (colatitude) and a[j][2]
// (longitude), radians, weighted by a[j][3] when cond: p[1..12] (p[2], p[3]
// the mean colatitude and longitude, p[12] Fisher's kappa) and t[1..6] the
// orientation matrix (xx, xy, xz, yy, yz, zz); ifault 1 for a resultant 0
// within the rounding the angles carry into its sums (no mean direction:
// directions 1E-6 degrees from opposite leave 1.7E-8, a direction), 2 for
// no weight, 4 for a kappa out of reach.
void sphstat(const TarrayDD &a, int k, bool cond, TarrayD &p, TarrayD &t, int &ifault);

// The mean direction of sphstat (colatitude p[2], longitude p[3]) in the
// data's format, degrees, not wrapped: trend and plunge, dip azimuth and
// dip, or strike and dip.
void meanangles(double colat, double lon, DataFormat format, double &first, double &second);

// Bingham's test of uniformity from the orientation matrix t[1..6] of n
// directions: S, its modified form S* (shown only while S <= 30) and p.
struct Binghamtest {
    double s = 0, sstar = 0, p = 1;
    bool sstarshown = false;
    bool converged = true;
};
Binghamtest binghamtest(const TarrayD &t, int n);

// The 61 points of the great circle (radius the net's radius) of the plane
// with dip q and rotation rho (degrees), or the two ends of its strike line
// when the plane is vertical; false when the construction fails.
bool greatcircle(double dip, double rotation, int proj, double radius, TarrayD &xs, TarrayD &ys);

// The Kamb density on ngrid x ngrid nodes over the unit net's bounding
// square, grid[ix][iy] at (-1 + ix d, -1 + iy d), d = 2 / (ngrid - 1), in
// standard deviations of the count expected under uniformity (less 0.5).
// data[k][0..2], k = 0 .. n - 1, the unit vectors.
struct Kambgrid {
    TarrayDD grid;
    double zmin = std::numeric_limits<double>::infinity(), zmax = -std::numeric_limits<double>::infinity();
};
Kambgrid gridkamb(const TarrayDD &data, int n, double sigma, int proj, int smoothing, int ngrid);

// The crossing of level z on the edge from (x1, y1, z1) to (x2, y2, z2); a
// level at a node counts on the edge that starts there.
bool interpolatelevel(double x1, double y1, double z1, double x2, double y2, double z2, double z, double &x,
                      double &y);
// The parameters t1 <= t2 along the segment where its line meets the circle
// of radius r about the origin; false when it does not.
bool linecircleint(double x1, double y1, double x2, double y2, double r, double &t1, double &t2);
// Cuts the segment at the circle of radius r; false when nothing is left.
bool cliplinecircle(double &x1, double &y1, double &x2, double &y2, double r);

using Segment = std::array<double, 4>; // x1, y1, x2, y2
// The contour segments of one level of the grid spanning (x1, y1)-(x2, y2),
// cell by cell (the shorter pairing at a saddle), clipped to the circle of
// radius r.
std::vector<Segment> contourgrid(const TarrayDD &grid, int ngrid, double x1, double y1, double x2, double y2,
                                 double level, double r);

} // namespace stereo
