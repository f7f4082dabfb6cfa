/*
 * Does the geometry and bookkeeping of a 3D scene: composes affine maps, prepares mesh buffers,
 * places a camera on an orbit and keeps the list of objects. The Scene's add methods fill in an
 * Object, and Object::transform later turns its size, rotation and position into one map. A mesh
 * fitted to a size must be prepared before that, as its bounds are read there. Angles are held in
 * degrees and become radians where a sine or cosine is taken.
 */
#include "platform/scene3d.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace scene3d {

namespace {

constexpr double degree = std::numbers::pi / 180;

} // namespace

double length(Vec3 a) { return std::sqrt(dot(a, a)); }

Vec3 normalized(Vec3 a)
{
    const double l = length(a);
    // A zero vector has no direction, and dividing by its length would give NaN.
    return l > 0 ? a * (1 / l) : Vec3{};
}

Vec3 Transform::applyLinear(Vec3 v) const
{
    return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z, m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
            m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
}

Vec3 Transform::apply(Vec3 p) const { return applyLinear(p) + t; }

Transform operator*(const Transform &a, const Transform &b)
{
    // a * b applies b first: translating by 1 after scaling by 2 takes x = 1 to 3, while the other
    // order gives 4.
    Transform r;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r.m[i][j] = a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j];
    r.t = a.apply(b.t);
    return r;
}

Transform rotationTransform(const Rotation &r)
{
    if (r.x == 0 && r.y == 0 && r.z == 0)
        return {};
    const double cx = std::cos(r.x * degree), sx = std::sin(r.x * degree);
    const double cy = std::cos(r.y * degree), sy = std::sin(r.y * degree);
    const double cz = std::cos(r.z * degree), sz = std::sin(r.z * degree);
    Transform rx, ry, rz;
    rx.m[1][1] = cx, rx.m[1][2] = -sx, rx.m[2][1] = sx, rx.m[2][2] = cx;
    ry.m[0][0] = cy, ry.m[0][2] = sy, ry.m[2][0] = -sy, ry.m[2][2] = cy;
    rz.m[0][0] = cz, rz.m[0][1] = -sz, rz.m[1][0] = sz, rz.m[1][1] = cz;
    // The rightmost factor acts first, so the turns go X, Y, Z; alongDirection relies on this.
    return rz * ry * rx;
}

Transform scaleTransform(Vec3 s)
{
    Transform r;
    r.m[0][0] = s.x, r.m[1][1] = s.y, r.m[2][2] = s.z;
    return r;
}

Transform translation(Vec3 t)
{
    Transform r;
    r.t = t;
    return r;
}

// In the data axes of the 3D views (x = X, y = Z, z = -Y) this is the turn
// of 90 - atan2(dy, dx) degrees about Y after -arccos(dz / L) about X.
Rotation alongDirection(Vec3 d)
{
    const double l = length(d);
    if (l == 0)
        return {};
    // Rounding can push the quotient just past 1, where acos gives NaN.
    const double up = std::clamp(-d.y / l, -1.0, 1.0);
    // For d = (1, 0, 0) the turns are -90 about X, which takes -Y to +Z, and 90 about Y, which
    // takes +Z to +X.
    return {-std::acos(up) / degree, 90 - std::atan2(d.z, d.x) / degree, 0};
}

Material lightMaterial(TAlphaColor diffuse, TAlphaColor ambient)
{
    Material m;
    m.diffuse = diffuse;
    m.ambient = ambient;
    return m;
}

Material colourMaterial(TAlphaColor colour)
{
    Material m;
    m.diffuse = colour;
    m.lit = false;
    return m;
}

TAlphaColor halfColour(TAlphaColor c)
{
    // The alpha byte comes out 0, and each half is rounded down: 0xFF8041 gives 0x7F4020.
    const TAlphaColor r = ((c >> 16) & 0xFF) / 2, g = ((c >> 8) & 0xFF) / 2, b = (c & 0xFF) / 2;
    return (r << 16) | (g << 8) | b;
}

void Mesh::computeNormals()
{
    // Indices are used unchecked here, so prepare drops the bad ones first; a vertex in no
    // triangle ends with a zero normal.
    std::vector<Vec3> sum(positions.size());
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        const std::uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
        const Vec3 pa = toVec3(positions[a]);
        const Vec3 n = cross(toVec3(positions[b]) - pa, toVec3(positions[c]) - pa); // twice the area
        sum[a] = sum[a] + n, sum[b] = sum[b] + n, sum[c] = sum[c] + n;
    }
    normals.resize(positions.size());
    for (std::size_t i = 0; i < sum.size(); ++i) {
        const Vec3 n = normalized(sum[i]);
        normals[i] = {float(n.x), float(n.y), float(n.z)};
    }
}

void Mesh::prepare()
{
    indices.resize(indices.size() / 3 * 3);
    std::size_t kept = 0;
    for (std::size_t i = 0; i < indices.size(); i += 3)
        if (indices[i] < positions.size() && indices[i + 1] < positions.size() && indices[i + 2] < positions.size()) {
            // Kept triangles close up towards the front in their old order; kept never passes i,
            // so no unread triangle is overwritten.
            std::copy_n(indices.begin() + std::ptrdiff_t(i), 3, indices.begin() + std::ptrdiff_t(kept));
            kept += 3;
        }
    indices.resize(kept);
    if (normals.size() != positions.size())
        computeNormals();
    if (!colours.empty() && colours.size() != positions.size())
        colours.clear();
    if (!rampcoords.empty() && rampcoords.size() != positions.size())
        rampcoords.clear();
    // Starting from a real vertex keeps the origin out of the bounds of a mesh that lies away from
    // it.
    boundsmin = boundsmax = positions.empty() ? Vec3f{} : positions.front();
    for (const Vec3f &p : positions) {
        boundsmin = {std::min(boundsmin.x, p.x), std::min(boundsmin.y, p.y), std::min(boundsmin.z, p.z)};
        boundsmax = {std::max(boundsmax.x, p.x), std::max(boundsmax.y, p.y), std::max(boundsmax.z, p.z)};
    }
    preparedvertices = positions.size();
}

void Mesh::clear() { *this = Mesh(); }

Transform Object::transform() const
{
    Transform shape = scaleTransform(size);
    if (this->shape == Shape::Mesh && fittosize && mesh) {
        const Vec3 lo = toVec3(mesh->boundsmin), hi = toVec3(mesh->boundsmax);
        const Vec3 extent = hi - lo;
        // A flat extent gets scale 0 instead of a division by zero.
        auto fit = [](double want, double have) { return have > 0 ? want / have : 0.0; };
        // The mesh's middle goes to the origin before scaling: with x from 2 to 6 and size.x 2, it
        // moves by -4 and scales by 0.5, to end from -1 to 1.
        shape = scaleTransform({fit(size.x, extent.x), fit(size.y, extent.y), fit(size.z, extent.z)}) *
                translation((lo + hi) * -0.5);
    }
    return translation(position) * rotationTransform(rotation) * shape;
}

Vec3 Light::direction() const { return rotationTransform(rotation).applyLinear({0, 0, 1}); }

Vec3 orbitPosition(const Orbit &o)
{
    const double d = o.distance, az = o.azimuth * degree, el = o.elevation * degree;
    // With azimuth -90, elevation 0 and distance 4 the offset is (0, 0, -4), so the camera looks
    // along +Z.
    return o.target + Vec3{-d * std::cos(el) * std::cos(az), -d * std::sin(el), d * std::cos(el) * std::sin(az)};
}

Vec3 orbitUp(const Orbit &o)
{
    const double az = o.azimuth * degree, el = o.elevation * degree;
    // This is the derivative of the position by elevation, divided by the distance. It has length
    // 1 and stays at right angles to the view even straight above the target, where the scene's -Y
    // would be parallel to it.
    return {std::sin(el) * std::cos(az), -std::cos(el), -std::sin(el) * std::sin(az)};
}

Object &Scene::add(Shape shape, int tag)
{
    items.push_back(std::make_unique<Object>());
    Object &o = *items.back();
    o.shape = shape;
    o.tag = tag;
    return o;
}

namespace {

Object &solid(Scene &s, Shape shape, Vec3 position, Vec3 size, const Material &material, int tag)
{
    Object &o = s.add(shape, tag);
    o.position = position;
    o.size = size;
    o.material = material;
    return o;
}

} // namespace

Object &Scene::addSphere(Vec3 p, Vec3 s, const Material &m, int tag) { return solid(*this, Shape::Sphere, p, s, m, tag); }
Object &Scene::addCube(Vec3 p, Vec3 s, const Material &m, int tag) { return solid(*this, Shape::Cube, p, s, m, tag); }
Object &Scene::addCone(Vec3 p, Vec3 s, const Material &m, int tag) { return solid(*this, Shape::Cone, p, s, m, tag); }
Object &Scene::addCylinder(Vec3 p, Vec3 s, const Material &m, int tag)
{
    return solid(*this, Shape::Cylinder, p, s, m, tag);
}

Object &Scene::addStick(Vec3 a, Vec3 b, double diameter, const Material &m, int tag)
{
    // The height of 1 and the zero position are placeholders that placeStick overwrites.
    Object &o = solid(*this, Shape::Cylinder, {}, {diameter, 1, diameter}, m, tag);
    placeStick(o, a, b);
    return o;
}

Object &Scene::addLines(std::vector<Vec3> segments, TAlphaColor colour, int tag)
{
    Object &o = add(Shape::Lines, tag);
    o.segments = std::move(segments);
    o.material = colourMaterial(colour);
    return o;
}

Object &Scene::addText(const QString &text, Vec3 position, Vec3 size, TextAlign align, const Material &m, int tag)
{
    Object &o = solid(*this, Shape::Text, position, size, m, tag);
    o.text = text;
    o.align = align;
    return o;
}

Object &Scene::addMesh(std::shared_ptr<Mesh> mesh, const Material &m, int tag)
{
    // size stays 1 in each direction, so the mesh keeps its own units until the caller changes it;
    // the mesh is shared, not copied.
    Object &o = add(Shape::Mesh, tag);
    o.mesh = std::move(mesh);
    o.material = m;
    return o;
}

std::vector<const Object *> Scene::withTag(int tag) const
{
    std::vector<const Object *> found;
    for (const auto &o : items)
        if (o->tag == tag)
            found.push_back(o.get());
    return found;
}

// The objects are the scene's own, so a scene that may change may change them.
std::vector<Object *> Scene::withTag(int tag)
{
    std::vector<Object *> found;
    for (const Object *o : std::as_const(*this).withTag(tag))
        found.push_back(const_cast<Object *>(o));
    return found;
}

std::size_t Scene::removeIf(const std::function<bool(const Object &)> &pred)
{
    const std::size_t before = items.size();
    // Removal destroys the objects, so pointers to them, such as those from withTag, must not be
    // used afterwards.
    std::erase_if(items, [&](const std::unique_ptr<Object> &o) { return pred(*o); });
    return before - items.size();
}

std::size_t Scene::removeTagged(int tag)
{
    return removeIf([tag](const Object &o) { return o.tag == tag; });
}

void Scene::clear() { items.clear(); }

void placeStick(Object &o, Vec3 a, Vec3 b)
{
    o.position = (a + b) * 0.5;
    // Only the height is set, so the diameters in size.x and size.z stay; with a equal to b it is
    // 0 and there is no turn.
    o.size.y = length(b - a);
    o.rotation = alongDirection(b - a);
}

std::vector<Vec3> gridSegments(int cellsx, int cellsy)
{
    // A count of 0 would divide by zero and a negative one give no lines, so both become one cell.
    cellsx = std::max(cellsx, 1);
    cellsy = std::max(cellsy, 1);
    std::vector<Vec3> s;
    // Two points for each of the cellsx + 1 and cellsy + 1 lines: 2 by 3 cells make 7 lines and 14
    // points.
    s.reserve(2 * std::size_t(cellsx + cellsy + 2));
    for (int i = 0; i <= cellsx; ++i) {
        const double x = -0.5 + double(i) / cellsx;
        s.push_back({x, -0.5, 0});
        s.push_back({x, 0.5, 0});
    }
    for (int j = 0; j <= cellsy; ++j) {
        const double y = -0.5 + double(j) / cellsy;
        s.push_back({-0.5, y, 0});
        s.push_back({0.5, y, 0});
    }
    return s;
}

} // namespace scene3d
