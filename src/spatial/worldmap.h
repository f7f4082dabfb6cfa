#pragma once
// The world's land and country outlines that the map window draws, from
// Natural Earth (public domain; 1:110m land and 1:50m countries, version
// 4.1.0), converted by tools/naturalearth2vurn.py into the compact file
// worldmap.vmap compiled in as a resource. Coordinates are kept in Web
// Mercator world units: x from 0 at 180 W to 1 at 180 E, y from 0 at the
// top (85.05 N) to 1 at the bottom, so a map at zoom z multiplies them by
// 256 * 2^z pixels.

#include <QByteArray>
#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <optional>
#include <vector>

// Web Mercator of a latitude and longitude (degrees), latitudes beyond
// +-85.0511 held at the edge; and back.
QPointF mercator(double lat, double lon);
double mercatorlatitude(double y);

// A polygon: its outer ring and any holes, and their bounds.
struct Worldpolygon {
    std::vector<QPolygonF> rings;
    QRectF bounds;
};

struct Worldmap {
    std::vector<Worldpolygon> land;      // 1:110m land
    std::vector<Worldpolygon> countries; // 1:50m countries
};

// The outlines from a map file's bytes (compressed as qCompress does);
// nothing when the file is damaged.
std::optional<Worldmap> readworldmap(const QByteArray &compressed);
// The compiled-in map, read once; empty layers if it cannot be read.
const Worldmap &worldmap();
