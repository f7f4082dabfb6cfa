#pragma once
// What the map window puts on the map from the selection (latitude in
// column 1, longitude in column 2, decimal degrees): with two columns a
// marker per row in the row's symbol and the chosen colour; with three a
// circle per row of the radius in column 3 (kilometres) in the row's colour;
// or per group of the first group column a polygon or a line through its
// rows. Rows with a missing latitude or longitude are left out.

#include "graph/graphrecord.h"
#include "numlib/records.h"

#include <QString>
#include <vector>

enum class Mapmode { points, polygons, lines };

struct Mapposition {
    double lat, lon;
};

struct Mapmarker {
    Mapposition at;
    otype kind; // the row's symbol, a dot for one that is not a shape
    TAlphaColor colour;
    QString title; // the row name
};

struct Mapcircle {
    Mapposition centre;
    int radius; // metres
    TAlphaColor colour;
    QString name;
    std::vector<Mapposition> outline; // 72 points, not closed
};

struct Mapshape {
    std::vector<Mapposition> points; // in row order, not closed
    TAlphaColor colour;
};

struct Mapcontent {
    std::vector<Mapmarker> markers;
    std::vector<Mapcircle> circles;
    std::vector<Mapshape> polygons, lines;
};

// The ground circle of a radius in metres on a sphere of 6371 km: npoints
// points at equal bearings from north.
std::vector<Mapposition> groundcircle(Mapposition centre, double radius, int npoints = 72);

Mapcontent mapcontent(const Tmyarray &selection, Mapmode mode, TAlphaColor pointcolour);
