#pragma once
// The geometry of ternary plots and the two colour maps laid under their
// points. Rows of three components a, b, c (columns 1 to 3) are taken as
// proportions of their sum and placed in the equilateral triangle of side 1
// whose corners stand for 100 % of one column: column 1 at the top
// (0.5, √3/2), column 2 at the lower left (0, 0), column 3 at the lower right
// (1, 0).
//
// Both maps are computed on one regular grid of 69 rows by 80 columns over
// the triangle's bounding rectangle (0, 0)-(1, √3/2), row 1 at the top: the
// gridded map interpolates a fourth column by a radial-basis spline, the
// density map sums a Gaussian kernel over the points.

#include "numlib/arrays.h"

constexpr int ternarygridcolumns = 80;                       // N
constexpr int ternarygridrows = 69;                          // MM: the integer part of 80 √3 / 2
constexpr double ternaryheight = 0.86602540378443864676;     // √3 / 2, the triangle's height

// The point of the components a, b, c: x = (c + a/2) / s, y = (√3/2) a / s
// with s = a + b + c, also where s would overflow. Not finite when s is 0.
void ternarypoint(double a, double b, double c, double &x, double &y);

// Why row r of data has no point: a missing component, or a negative one
// (its proportions would lie outside the triangle); None when it has one.
enum class TernaryGap { None, Missing, Negative };
TernaryGap ternarygap(const TarrayDD &data, int r);

// The first of rows 1..rows of data whose three components are present and
// all 0, or 0 when there is none.
int allzerorow(const TarrayDD &data, int rows);

// The point of every row 1..rows of data in x and y (made with rows + 1
// entries); a row with a gap (ternarygap), or whose components sum to 0,
// has no point and holds the missing value.
void ternarypoints(const TarrayDD &data, int rows, TarrayD &x, TarrayD &y);

// Grid cell (p, q) stands for the point (ternarygridx(q), ternarygridy(p)):
// x from 0 at column 1 to 1 at column N, y from √3/2 at row 1 to 0 at row MM.
double ternarygridx(int q, int N = ternarygridcolumns);
double ternarygridy(int p, int MM = ternarygridrows);

// Fills grd[1..MM][1..N] (made at (MM + 1) x (N + 1) when smaller) with the
// spline through the count distinct points (arrx[i], arry[i], arrz[i]),
// i = 1..count: c0 + cx x + cy y + Σ w_i d_i, d_i the distance to point i,
// whose weights sum to zero against 1, x and y. Cells higher than 0.03 above
// the triangle's upper edges get 0. False, with grd unchanged, when the
// spline's linear system is singular (the points lie on one line).
bool gridspline(TarrayDD &grd, const TarrayD &arrx, const TarrayD &arry, const TarrayD &arrz, int count, int MM,
                int N);

// A map ready to be drawn: the grid and the range of its colour scale.
struct TernaryMap {
    enum Status { Ok, TooFewPoints, Singular };
    Status status = Ok;
    int points = 0; // the distinct points the gridded map went through
    TarrayDD grid;  // [1..MM][1..N]
    double zmin = 0, zmax = 0;
};

// The gridded map of the fourth column of data: the rows with four present
// values and a point, coincident points (x and y within 1e-10) merged into
// the first of them with the mean of their values, the spline through them
// clamped to the smallest and largest of the rows' values. TooFewPoints with
// fewer than 3 distinct points; Singular when they lie on one line.
TernaryMap ternarygridmap(const TarrayDD &data, int rows);

// The density map of the rows with a point (the fourth column is not used):
// at each cell the sum over the points of exp(-d² / (2 h²)) / (π h²), h = 0.08,
// d the distance to the point, not divided by the number of points. The
// range is that of all cells, also those outside the triangle.
TernaryMap ternarydensitymap(const TarrayDD &data, int rows);
