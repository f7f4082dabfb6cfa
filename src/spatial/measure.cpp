#include "spatial/measure.h"

#include "numlib/arrays.h"
#include "platform/numberformat.h"

#include <QString>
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

namespace measureimage {

// One decimal; adding 0.0 turns a negative zero into 0.
QString tenth(double v) { return numfmt::floattostr(std::round(v * 10) / 10 + 0.0); }

} // namespace measureimage

CellStore measurecells(const std::vector<Measurepoint> &points)
{
    using measureimage::tenth;
    CellStore cells;
    const int n = int(points.size());
    cells.resize(5, n + 2);
    const char *headers[] = {"#", "x", "y", "angle", "length"};
    for (int c = 0; c < 5; ++c)
        cells.set(c, 0, QString::fromLatin1(headers[c]));
    for (int k = 1; k <= n; ++k) {
        const Measurepoint &p = points[size_t(k - 1)];
        cells.set(0, k, QString::number(k));
        cells.set(1, k, tenth(p.x));
        cells.set(2, k, tenth(p.y));
        if (p.measured()) {
            cells.set(3, k, tenth(p.angle));
            cells.set(4, k, tenth(p.length));
        }
    }
    return cells;
}
