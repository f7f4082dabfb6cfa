#include "spatial/measure.h"

#include "numlib/arrays.h"
#include "numlib/runningrange.h"
#include "platform/resultnumber.h"

#include <QString>
#include <algorithm>
#include <cmath>
#include <numbers>

Measurepoint::Measurepoint(double x_, double y_) : x(x_), y(y_), angle(missingcode), length(missingcode) {}

Measurepoint::Measurepoint(double x_, double y_, double angle_, double length_)
    : x(x_), y(y_), angle(angle_), length(length_)
{
}

bool Measurepoint::measured() const { return !ismissing(angle); }

QPointF canvas_coords(const Imagegeometry &g, QPointF image)
{
    return {image.x() * g.scale + g.left, image.y() * g.scale + g.top};
}

QPointF bitmap_coords(const Imagegeometry &g, QPointF canvas)
{
    return {(canvas.x() - g.left) / g.scale, (canvas.y() - g.top) / g.scale};
}

void measuredrag(QPointF down, QPointF up, double &angle, double &length)
{
    const double dx = up.x() - down.x(), dy = up.y() - down.y();
    angle = std::atan2(-dy, dx) * 180 / std::numbers::pi;
    while (angle < 0)
        angle += 360;
    length = std::sqrt(dx * dx + dy * dy);
}

namespace {

using Field = double Measurepoint::*;

// Whether the table shows a point's field: angle and length once the
// angle is measured, any field not missing (a length of three seeded
// columns is).
bool shown(const Measurepoint &p, Field field)
{
    const bool coordinate = field == &Measurepoint::x || field == &Measurepoint::y;
    return !ismissing(p.*field) && (coordinate || p.measured());
}

std::vector<double> shownvalues(const std::vector<Measurepoint> &points, Field field)
{
    std::vector<double> values;
    for (const Measurepoint &p : points)
        if (shown(p, field))
            values.push_back(p.*field);
    return values;
}

double range(const std::vector<double> &values)
{
    RunningRange r;
    for (const double v : values)
        r.add(v);
    return r.empty() ? 0 : r.hi - r.lo;
}

} // namespace

CellStore measurecells(const std::vector<Measurepoint> &points)
{
    CellStore cells;
    const int n = int(points.size());
    cells.resize(5, n + 2);
    const char *headers[] = {"#", "x", "y", "angle", "length"};
    for (int c = 0; c < 5; ++c)
        cells.set(c, 0, QString::fromLatin1(headers[c]));
    const Field fields[] = {&Measurepoint::x, &Measurepoint::y, &Measurepoint::angle, &Measurepoint::length};
    std::vector<double> values[4];
    for (int c = 0; c < 4; ++c)
        values[c] = shownvalues(points, fields[c]);
    // Coordinates are places: each to the digits of its axis's spread (of
    // the other axis for points on a line). A length is a difference of
    // places, to the digits of the larger spread and at least 4 significant
    // ones in any unit. An angle keeps the digits of a full turn: a tenth
    // of a degree, more for a small one.
    const double xspread = range(values[0]), yspread = range(values[1]);
    const double spreads[] = {xspread > 0 ? xspread : yspread, yspread > 0 ? yspread : xspread, 360,
                              std::max(xspread, yspread)};
    for (int c = 0; c < 4; ++c) {
        const QStringList texts = numfmt::spreadtexts(values[c], spreads[c], 4);
        int next = 0;
        for (int k = 1; k <= n; ++k)
            if (shown(points[size_t(k - 1)], fields[c]))
                cells.set(c + 1, k, texts[next++]);
    }
    for (int k = 1; k <= n; ++k)
        cells.set(0, k, QString::number(k));
    return cells;
}
