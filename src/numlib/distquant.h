#pragma once
// Distance builders for measured and counted variables, with their
// similarity twins, and the geographical distance between coordinate pairs.
// The contract shared by all builders is described in distances.h.

#include "numlib/arrays.h"

#include <QString>

// Euclidean, Manhattan and Mahalanobis always show their message. With
// missing values they scale the sum over the m common known columns up to
// all ncols columns (ncols / m).
void disteuclidean(const TarrayDD &data, TarrayDD &dist, int nrows, int ncols, int &err);
void distmanhattan(const TarrayDD &data, TarrayDD &dist, int nrows, int ncols, int &err);
// Over the covariance matrix of all rows, inverted; an inversion failure
// is reported by the inversion.
void distmahalanobis(const TarrayDD &data, TarrayDD &dist, int nrows, int ncols, int &err);
// Mean of |difference| / column range over the common known columns.
void distgower(const TarrayDD &data, TarrayDD &dist, int nrows, int ncols, int &err, bool silent);

// Measures of counts or abundances: they refuse a negative value
// ("Negative counts are not allowed ...") and otherwise fail only when the
// matrix does not fit in memory.
void distbraycurtis(const TarrayDD &data, TarrayDD &dist, int nrows, int ncols, int &err, bool silent);
void disthorn(const TarrayDD &data, TarrayDD &dist, int nrows, int ncols, int &err, bool silent);
// The Morisita-Horn form.
void distmorisita(const TarrayDD &data, TarrayDD &dist, int nrows, int ncols, int &err, bool silent);

// These fail only when the matrix does not fit in memory.
void distcosine(const TarrayDD &data, TarrayDD &dist, int nrows, int ncols, int &err, bool silent);
void distchord(const TarrayDD &data, TarrayDD &dist, int nrows, int ncols, int &err, bool silent);
// 1 - Pearson's r between the rows.
void distcorrelation(const TarrayDD &data, TarrayDD &dist, int nrows, int ncols, int &err, bool silent);
// 1 - Spearman's rs between the rows, a missing value replaced by its row's mean.
void distrho(const TarrayDD &data, TarrayDD &dist, int nrows, int ncols, int &err, bool silent);

// Why a latitude and longitude in degrees name no place, as the end of a
// sentence that begins with the row ("has the latitude 151.2, outside -90 to
// 90 degrees ..."); empty when they do: a latitude beyond the poles, or a
// longitude more than a turn from the meridian.
QString offtheglobe(double lat, double lon);

// Geodesic distance in metres on the WGS84 ellipsoid between rows holding
// latitude (column 1) and longitude (column 2) in decimal degrees. Too few
// columns, a missing coordinate, a latitude outside +-90 or a longitude
// outside +-360 (naming the first such row) refuse the whole matrix with a
// message. A pair whose iteration does not settle (nearly antipodal points)
// gets NaN and sets err; the other pairs are still computed, and one
// message names the pairs left NA.
void distgeographic(const TarrayDD &data, TarrayDD &dist, int nrows, int ncols, int &err);

// Similarity twins: -d for Euclidean, Manhattan, Mahalanobis, Gower and
// chord, 1 - d for the others.
void simeuclidean(const TarrayDD &data, TarrayDD &dist, int nrows, int ncols, int &err);
void simmanhattan(const TarrayDD &data, TarrayDD &dist, int nrows, int ncols, int &err);
void simmahalanobis(const TarrayDD &data, TarrayDD &dist, int nrows, int ncols, int &err);
void simgower(const TarrayDD &data, TarrayDD &dist, int nrows, int ncols, int &err, bool silent);
void simbraycurtis(const TarrayDD &data, TarrayDD &dist, int nrows, int ncols, int &err, bool silent);
void simcosine(const TarrayDD &data, TarrayDD &dist, int nrows, int ncols, int &err, bool silent);
void simchord(const TarrayDD &data, TarrayDD &dist, int nrows, int ncols, int &err, bool silent);
void simhorn(const TarrayDD &data, TarrayDD &dist, int nrows, int ncols, int &err, bool silent);
void simmorisita(const TarrayDD &data, TarrayDD &dist, int nrows, int ncols, int &err, bool silent);
void simcorrelation(const TarrayDD &data, TarrayDD &dist, int nrows, int ncols, int &err, bool silent);
void simrho(const TarrayDD &data, TarrayDD &dist, int nrows, int ncols, int &err, bool silent);
