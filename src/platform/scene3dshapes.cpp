/*
 * Builds triangle meshes for the unit sphere, cylinder, cone and cube and hands them out by shape
 * and level of detail. Each generator places vertices through a Builder and joins them by index,
 * leaving the winding to Builder::triangle, so it need not care which way round it names a face's
 * corners. shapeDetail turns a radius in pixels into a level, and unitShape takes that level and
 * returns the mesh; its first call builds every mesh, later ones only look them up.
 */
#include "platform/scene3dshapes.h"

#include <array>
#include <cmath>
#include <numbers>

namespace scene3d {

namespace {

class Builder {
public:
    UnitShape shape;

    // Brings the normal to unit length, so callers may pass any non-zero direction. A point on a
    // sharp edge must be added once for each face's normal, or the edge would be shaded as if it
    // were round.
    std::uint32_t vertex(Vec3 p, Vec3 n)
    {
        n = normalized(n);
        shape.positions.push_back({float(p.x), float(p.y), float(p.z)});
        shape.normals.push_back({float(n.x), float(n.y), float(n.z)});
        return std::uint32_t(shape.positions.size() - 1);
    }

    // Every unit shape is convex around the origin, so a face is outward
    // when its normal points away from the origin; degenerate faces (at the
    // poles of a sphere) are left out.
    void triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c)
    {
        const Vec3 pa = at(a), pb = at(b), pc = at(c);
        const Vec3 n = cross(pb - pa, pc - pa);
        // The sum of the corners points from the origin to the face's centre, so a negative
        // product means the normal looks inward; swapping two corners reverses it.
        const double turn = dot(n, pa + pb + pc);
        if (length(n) < 1e-9)
            return;
        if (turn < 0)
            std::swap(b, c);
        shape.indices.insert(shape.indices.end(), {a, b, c});
    }

    // The corners must follow one another round the face, because it is split along the diagonal
    // from a to c.
    void quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d)
    {
        triangle(a, b, c);
        triangle(a, c, d);
    }

private:
    Vec3 at(std::uint32_t i) const
    {
        const Vec3f p = shape.positions[i];
        return {p.x, p.y, p.z};
    }
};

Vec3 around(double angle, double radius, double y)
{
    return {radius * std::cos(angle), y, radius * std::sin(angle)};
}

UnitShape sphere(int segments)
{
    Builder b;
    const int rings = segments / 2;
    for (int j = 0; j <= rings; ++j) {
        const double theta = std::numbers::pi * j / rings;
        // The last column repeats the first after a full turn, so k + 1 below needs no wrapping: 8
        // segments give 4 rings, that is 5 rows of 9 vertices.
        for (int i = 0; i <= segments; ++i) {
            const Vec3 p = around(2 * std::numbers::pi * i / segments, 0.5 * std::sin(theta), -0.5 * std::cos(theta));
            b.vertex(p, p);
        }
    }
    const int row = segments + 1;
    for (int j = 0; j < rings; ++j)
        for (int i = 0; i < segments; ++i) {
            const auto k = std::uint32_t(j * row + i);
            b.quad(k, k + 1, k + 1 + row, k + row);
        }
    // A plain return of a member would copy its vectors, hence the explicit move.
    return std::move(b.shape);
}

// A flat disc of radius 0.5 at height y, facing away from the origin.
void disc(Builder &b, int segments, double y)
{
    // The sign of y gives the normal its direction, so y must not be 0.
    const std::uint32_t centre = b.vertex({0, y, 0}, {0, y, 0});
    const std::uint32_t first = centre + 1;
    for (int i = 0; i < segments; ++i)
        b.vertex(around(2 * std::numbers::pi * i / segments, 0.5, y), {0, y, 0});
    for (int i = 0; i < segments; ++i)
        b.triangle(centre, first + i, first + (i + 1) % segments);
}

UnitShape cylinder(int segments)
{
    Builder b;
    for (int i = 0; i <= segments; ++i) {
        const double a = 2 * std::numbers::pi * i / segments;
        b.vertex(around(a, 0.5, -0.5), around(a, 1, 0));
        b.vertex(around(a, 0.5, 0.5), around(a, 1, 0));
    }
    for (int i = 0; i < segments; ++i) {
        // Even indices lie on the rim at -0.5 and odd ones on the rim at 0.5, so segment 1 joins
        // 2, 3, 5 and 4.
        const auto k = std::uint32_t(2 * i);
        b.quad(k, k + 1, k + 3, k + 2);
    }
    disc(b, segments, -0.5);
    disc(b, segments, 0.5);
    return std::move(b.shape);
}

// The side's normal leans towards the apex: (cos, -1/2, sin) is square to
// the slope from the apex (0, -0.5, 0) to the rim at radius 0.5.
UnitShape cone(int segments)
{
    Builder b;
    for (int i = 0; i < segments; ++i) {
        const double a0 = 2 * std::numbers::pi * i / segments, a1 = 2 * std::numbers::pi * (i + 1) / segments;
        const double mid = (a0 + a1) / 2;
        // The surface has no single normal at the tip, so each segment gets its own apex vertex
        // with the normal of its middle.
        const std::uint32_t apex = b.vertex({0, -0.5, 0}, around(mid, 1, -0.5));
        const std::uint32_t r0 = b.vertex(around(a0, 0.5, 0.5), around(a0, 1, -0.5));
        const std::uint32_t r1 = b.vertex(around(a1, 0.5, 0.5), around(a1, 1, -0.5));
        b.triangle(apex, r0, r1);
    }
    disc(b, segments, 0.5);
    return std::move(b.shape);
}

UnitShape cube()
{
    Builder b;
    for (int axis = 0; axis < 3; ++axis)
        for (double side : {-0.5, 0.5}) {
            std::array<std::uint32_t, 4> k{};
            const std::array<std::array<double, 2>, 4> corners{{{-0.5, -0.5}, {0.5, -0.5}, {0.5, 0.5}, {-0.5, 0.5}}};
            for (int c = 0; c < 4; ++c) {
                double p[3], n[3] = {0, 0, 0};
                p[axis] = side;
                // The other two axes follow cyclically: for axis 1 the corners spread over z and
                // x.
                p[(axis + 1) % 3] = corners[c][0];
                p[(axis + 2) % 3] = corners[c][1];
                n[axis] = side;
                k[c] = b.vertex({p[0], p[1], p[2]}, {n[0], n[1], n[2]});
            }
            b.quad(k[0], k[1], k[2], k[3]);
        }
    return std::move(b.shape);
}

int segmentsAt(int detail) { return 8 << detail; }

} // namespace

// n segments stray r (1 - cos(pi / n)) from a circle of radius r: below
// half a pixel up to these radii.
int shapeDetail(double pixelradius)
{
    int level = 0;
    // Doubling the segments cuts the stray to about a quarter, so each limit is 4 times the last:
    // 6, 24, 96, 384. A radius of 30 passes two of them and gets level 2, with 32 segments.
    for (double limit = 6; level < shapeDetailLevels - 1 && pixelradius >= limit; limit *= 4)
        ++level;
    return level;
}

const UnitShape &unitShape(Shape shape, int detail)
{
    using Levels = std::array<UnitShape, shapeDetailLevels>;
    auto levels = [](UnitShape (*make)(int)) {
        Levels l;
        for (int d = 0; d < shapeDetailLevels; ++d)
            l[std::size_t(d)] = make(segmentsAt(d));
        return l;
    };
    // Statics live until the program ends, so the returned references stay valid across calls.
    static const Levels spheres = levels(sphere), cylinders = levels(cylinder), cones = levels(cone);
    static const UnitShape box = cube();
    const auto d = std::size_t(std::clamp(detail, 0, shapeDetailLevels - 1));
    switch (shape) {
    case Shape::Sphere: return spheres[d];
    case Shape::Cylinder: return cylinders[d];
    case Shape::Cone: return cones[d];
    default: return box;
    }
}

} // namespace scene3d
