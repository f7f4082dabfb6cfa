#pragma once
// Interpolation of points with z values onto a regular matrix over the square
// window of boundgridding: inverse distance weighting, the thin-plate spline,
// the multiquadric and ordinary kriging, each of the residuals from a linear
// trend surface that is added back to every estimate, with the leave-one-out
// cross-validation of the same algorithm. No widgets: the dialog runs
// computegridding in its background task.

#include "numlib/records.h"
#include "numlib/semivariogram.h"
#include "spatial/boundgridding.h"

#include <QString>
#include <QStringList>

// The complete rows of an x, y, z selection with the trend
// z = b0 + b1 (x - cx) + b2 (y - cy). The systems of the trend and the splines
// are built on coordinates less their centre (cx, cy): coordinates of UTM size
// would otherwise leave their squares few digits for the points' differences.
struct GriddingPoints {
    int n = 0;
    TarrayD x, y, z; // z: the residual from the trend
    TarrayD zorg;    // z as read
    QStringList names;
    double cx = 0, cy = 0; // the mean of x and of y
    double b0 = 0, b1 = 0, b2 = 0;
    double trend(double px, double py) const { return b0 + b1 * (px - cx) + b2 * (py - cy); }
};

// false with the message for a selection of other than three columns, fewer
// than four complete rows or a trend surface whose normal equations cannot be
// solved.
bool takegriddingpoints(const Tmyarray &selection, GriddingPoints &points, QString &message);

enum GriddingAlgorithm { inversedistance = 0, thinplatespline = 1, multiquadric = 2, ordinarykriging = 3 };

struct GriddingSettings {
    int algorithm = inversedistance;
    int rows = 100, columns = 100;
    int neighbours = 10; // inverse distance weighting: 0 is the nearest point alone
    bool crossvalidate = false;
    SemivarModel model; // kriging
};

struct GriddingResult {
    bool ok = false;
    GridWindow window;
    TarrayDD grd;     // [1..rows][1..columns] at the nodes, trend included
    TarrayDD varians; // kriging standard errors, else 0
    bool crossvalidated = false;
    TarrayD zjack; // [1..n] the estimate of each point from the others, trend included (when crossvalidated)
};

// The message of settings that cannot be computed, empty when they can
// (kriging needs a model with a sill above 0; the grid, and the system of
// kriging and the radial functions, must fit in the memory left).
QString griddingsettingserror(const GriddingSettings &settings, int points);

// The matrix (and the cross-validation when asked). ok is false when a spline
// or kriging system cannot be solved (gaussjordan's message is shown, or for
// kriging with nugget 0 the message that two points share a place) or the
// run was cancelled. Progress goes to the running background task.
GriddingResult computegridding(const GriddingPoints &points, const GriddingSettings &settings);

// Inverse distance estimate at (px, py) from the k nearest of the points
// 1..n other than skip (0: none), weights 1/d; a point at distance 0, or k = 0,
// gives the nearest point's value.
double inversedistanceestimate(const GriddingPoints &points, int k, double px, double py, int skip);
