#include "platform/scene3drender.h"

#include "platform/scene3dshapes.h"
#include "platform/scene3dtext.h"

#include <QFileInfo>
#include <QImageWriter>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <unordered_set>

namespace scene3d {

namespace {

// Screen positions are fixed-point numbers with 8 bits of fraction, so
// coverage is decided exactly and neighbouring triangles share their edges
// without gaps or double pixels.
constexpr int subpixelBits = 8;
constexpr std::int64_t subpixel = std::int64_t(1) << subpixelBits;
constexpr std::int64_t halfpixel = subpixel / 2;
// Triangles reaching further than this beyond the image are clipped, which
// keeps every fixed-point product within 64 bits.
constexpr double guardBand = 2048;
// Cylinders of a smaller radius in pixels are drawn as bands.
constexpr double thinCylinder = 1;

enum Outside : std::uint32_t {
    nearPlane = 1,
    leftPlane = 2,
    rightPlane = 4,
    topPlane = 8,
    bottomPlane = 16,
    nowhere = 32 // not a finite point: its triangles are left out
};

// A vertex after transformation: fixed-point screen position, inverse depth,
// up to four attributes (a colour; or a ramp coordinate and a shading; or
// text coordinates) and the planes of the view it lies outside.
struct ScreenVertex {
    std::int32_t x = 0, y = 0;
    float iz = 0;
    float a[4] = {0, 0, 0, 0};
    std::uint32_t outside = 0;
};

// A vertex in view space, for clipping.
struct ViewVertex {
    double x, y, z;
    float a[4];
};

struct Target {
    std::uint32_t *pixels = nullptr;
    qsizetype stride = 0; // pixels per image line
    float *depth = nullptr;
    int width = 0, height = 0;
};

inline std::uint32_t channel(float v) { return v > 0 ? (v < 255 ? std::uint32_t(v + 0.5f) : 255u) : 0u; }
inline std::uint32_t pack(float r, float g, float b)
{
    return 0xFF000000u | channel(r) << 16 | channel(g) << 8 | channel(b);
}
// Rounds to the nearest integer, halves away from zero.
inline std::int32_t rounded(float v) { return std::int32_t(v >= 0 ? v + 0.5f : v - 0.5f); }

inline float red(std::uint32_t c) { return float((c >> 16) & 0xFF); }
inline float green(std::uint32_t c) { return float((c >> 8) & 0xFF); }
inline float blue(std::uint32_t c) { return float(c & 0xFF); }

inline void blendOver(std::uint32_t &dst, float r, float g, float b, float alpha)
{
    const float keep = 1 - alpha;
    dst = pack(r * alpha + red(dst) * keep, g * alpha + green(dst) * keep, b * alpha + blue(dst) * keep);
}

// Attributes across a triangle from its perspective-correct barycentric
// weights b1 and b2 (of its second and third vertex).
struct Interpolation {
    float base[4], d1[4], d2[4];

    void set(const ScreenVertex &a, const ScreenVertex &b, const ScreenVertex &c)
    {
        for (int k = 0; k < 4; ++k) {
            base[k] = a.a[k];
            d1[k] = b.a[k] - a.a[k];
            d2[k] = c.a[k] - a.a[k];
        }
    }
    float at(int k, float b1, float b2) const { return base[k] + b1 * d1[k] + b2 * d2[k]; }
};

// Colour from the vertices' colours.
struct ColourShader {
    Interpolation v;
    float alpha = 1;

    std::uint32_t colour(float b1, float b2) const { return pack(v.at(0, b1, b2), v.at(1, b1, b2), v.at(2, b1, b2)); }
    void blend(float b1, float b2, std::uint32_t &dst) const
    {
        blendOver(dst, v.at(0, b1, b2), v.at(1, b1, b2), v.at(2, b1, b2), alpha);
    }
};

// Colour from a colour ramp at the interpolated ramp coordinate, shaded.
struct RampShader {
    Interpolation v;
    const TAlphaColor *ramp = nullptr;
    int count = 0;
    float alpha = 1;

    TAlphaColor texel(float b1, float b2) const
    {
        const float i = v.at(0, b1, b2) * float(count);
        return ramp[i > 0 ? (i < float(count - 1) ? int(i) : count - 1) : 0];
    }
    std::uint32_t colour(float b1, float b2) const
    {
        const TAlphaColor c = texel(b1, b2);
        return pack(red(c) * v.at(1, b1, b2), green(c) * v.at(2, b1, b2), blue(c) * v.at(3, b1, b2));
    }
    void blend(float b1, float b2, std::uint32_t &dst) const
    {
        const TAlphaColor c = texel(b1, b2);
        blendOver(dst, red(c) * v.at(1, b1, b2), green(c) * v.at(2, b1, b2), blue(c) * v.at(3, b1, b2), alpha);
    }
};

// A text's colour where its mask covers the face.
struct MaskShader {
    Interpolation v;
    const TextMask *mask = nullptr;
    float r = 0, g = 0, b = 0, alpha = 1;

    float coverage(float b1, float b2) const
    {
        const float u = v.at(0, b1, b2) * float(mask->width) - 0.5f;
        const float w = v.at(1, b1, b2) * float(mask->height) - 0.5f;
        const float fu = std::floor(u), fw = std::floor(w);
        const int x = int(fu), y = int(fw);
        const float tu = u - fu, tw = w - fw;
        auto at = [this](int px, int py) -> float {
            if (px < 0 || py < 0 || px >= mask->width || py >= mask->height)
                return 0;
            return mask->coverage[std::size_t(py) * std::size_t(mask->width) + std::size_t(px)];
        };
        const float top = at(x, y) * (1 - tu) + at(x + 1, y) * tu;
        const float bottom = at(x, y + 1) * (1 - tu) + at(x + 1, y + 1) * tu;
        return (top * (1 - tw) + bottom * tw) / 255;
    }
    void blend(float b1, float b2, std::uint32_t &dst) const
    {
        const float c = coverage(b1, b2);
        if (c > 0)
            blendOver(dst, r, g, b, alpha * c);
    }
};

// Fills the pixels whose centres lie inside the triangle (a, b, c), which
// turns positively on the screen with twice its area given, where it is
// nearer than what the depth buffer holds. An opaque fill writes the colour
// and the depth; a blended fill mixes the colour in and leaves the depth.
template <class Shader, bool Blend>
void fill(const Target &t, const ScreenVertex &a, const ScreenVertex &b, const ScreenVertex &c, std::int64_t area,
          const Shader &s)
{
    const std::int64_t minx = std::min({a.x, b.x, c.x}), maxx = std::max({a.x, b.x, c.x});
    const std::int64_t miny = std::min({a.y, b.y, c.y}), maxy = std::max({a.y, b.y, c.y});
    const int px0 = int(std::max<std::int64_t>(0, (minx - halfpixel + subpixel - 1) >> subpixelBits));
    const int px1 = int(std::min<std::int64_t>(t.width - 1, (maxx - halfpixel) >> subpixelBits));
    const int py0 = int(std::max<std::int64_t>(0, (miny - halfpixel + subpixel - 1) >> subpixelBits));
    const int py1 = int(std::min<std::int64_t>(t.height - 1, (maxy - halfpixel) >> subpixelBits));
    if (px0 > px1 || py0 > py1)
        return;

    // Edge functions at the first pixel centre, and their steps. A pixel
    // centre on an edge belongs to one of the two triangles sharing it.
    const std::int64_t sx = std::int64_t(px0) * subpixel + halfpixel, sy = std::int64_t(py0) * subpixel + halfpixel;
    struct Edge {
        std::int64_t row, stepx, stepy;
    };
    auto edge = [&](const ScreenVertex &p, const ScreenVertex &q) {
        const std::int64_t dx = std::int64_t(q.x) - p.x, dy = std::int64_t(q.y) - p.y;
        const bool owned = dy > 0 || (dy == 0 && dx > 0);
        return Edge{dx * (sy - p.y) - dy * (sx - p.x) - (owned ? 0 : 1), -dy * subpixel, dx * subpixel};
    };
    Edge e0 = edge(b, c), e1 = edge(c, a), e2 = edge(a, b);

    const float inverseArea = 1.0f / float(area);
    const float iz0 = a.iz, diz1 = b.iz - a.iz, diz2 = c.iz - a.iz;
    // Wide triangles find each row's run of covered pixels from the edges;
    // narrow ones test every pixel of their box.
    const bool runs = px1 - px0 >= 8;
    for (int py = py0; py <= py1; ++py) {
        float *depth = t.depth + std::ptrdiff_t(py) * t.width;
        std::uint32_t *pixel = t.pixels + std::ptrdiff_t(py) * t.stride;
        std::int64_t w0 = e0.row, w1 = e1.row, w2 = e2.row;
        int first = px0, last = px1;
        if (runs) {
            std::int64_t lo = 0, hi = px1 - px0;
            for (const Edge *e : {&e0, &e1, &e2}) {
                if (e->stepx > 0 && e->row < 0)
                    lo = std::max(lo, (-e->row + e->stepx - 1) / e->stepx);
                else if (e->stepx < 0)
                    hi = std::min(hi, e->row < 0 ? -1 : e->row / -e->stepx);
                else if (e->stepx == 0 && e->row < 0)
                    hi = -1;
            }
            first = px0 + int(lo), last = lo <= hi ? px0 + int(hi) : px0 - 1;
            w0 += lo * e0.stepx, w1 += lo * e1.stepx, w2 += lo * e2.stepx;
        }
        for (int px = first; px <= last; ++px) {
            if ((w0 | w1 | w2) >= 0) {
                const float l1 = float(w1) * inverseArea, l2 = float(w2) * inverseArea;
                const float iz = iz0 + l1 * diz1 + l2 * diz2;
                if (iz > depth[px]) {
                    const float z = 1 / iz;
                    const float b1 = l1 * b.iz * z, b2 = l2 * c.iz * z;
                    if constexpr (Blend) {
                        s.blend(b1, b2, pixel[px]);
                    } else {
                        pixel[px] = s.colour(b1, b2);
                        depth[px] = iz;
                    }
                }
            }
            w0 += e0.stepx, w1 += e1.stepx, w2 += e2.stepx;
        }
        e0.row += e0.stepy, e1.row += e1.stepy, e2.row += e2.stepy;
    }
}

// Which faces are drawn: all, or only those whose vertices turn one way on
// the screen (the outside of a solid as the camera sees it; the other way
// for a mirrored solid).
enum class Faces { All, Front, FrontMirrored };

template <class Shader, bool Blend>
void triangle(const Target &t, const ScreenVertex *a, const ScreenVertex *b, const ScreenVertex *c, Faces faces,
              Shader &s)
{
    const std::int64_t area = (std::int64_t(b->x) - a->x) * (std::int64_t(c->y) - a->y) -
                              (std::int64_t(b->y) - a->y) * (std::int64_t(c->x) - a->x);
    if (area == 0 || (faces == Faces::Front && area > 0) || (faces == Faces::FrontMirrored && area < 0))
        return;
    if (area < 0)
        std::swap(b, c);
    s.v.set(*a, *b, *c);
    fill<Shader, Blend>(t, *a, *b, *c, area < 0 ? -area : area, s);
}

// The shape's source data for the vertex and triangle stages.
struct Geometry {
    const Vec3f *positions = nullptr;
    const Vec3f *normals = nullptr;
    std::size_t count = 0;
    const std::uint32_t *indices = nullptr;
    std::size_t indexcount = 0;
    const TAlphaColor *colours = nullptr;
    const float *rampcoords = nullptr;
};

// A transform in single precision for the per-vertex work.
struct TransformF {
    float m[3][3], t[3];

    explicit TransformF(const Transform &d)
    {
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j)
                m[i][j] = float(d.m[i][j]);
        }
        t[0] = float(d.t.x), t[1] = float(d.t.y), t[2] = float(d.t.z);
    }
    void apply(const Vec3f &p, float &x, float &y, float &z) const
    {
        x = m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z + t[0];
        y = m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z + t[1];
        z = m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z + t[2];
    }
};

double determinant(const Transform &a)
{
    const auto &m = a.m;
    return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
           m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
}

// The map of normals: the cofactor matrix of the linear part, which stays
// finite for flattened objects and is turned round for mirrored ones.
Transform normalTransform(const Transform &a)
{
    const auto &m = a.m;
    Transform n;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            const int i1 = (i + 1) % 3, i2 = (i + 2) % 3, j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            n.m[i][j] = m[i1][j1] * m[i2][j2] - m[i1][j2] * m[i2][j1];
        }
    if (determinant(a) < 0)
        for (auto &row : n.m)
            for (double &v : row)
                v = -v;
    return n;
}

// A material's colours under the scene's lights, as 0 to 255 per channel.
struct Shading {
    float ambient[3], diffuse[3];
    bool lit = true, twosided = false;
};

float byte(TAlphaColor c, int k) { return float((c >> (16 - 8 * k)) & 0xFF); }

Shading shading(const Scene &scene, const Material &m, bool twosided)
{
    Shading s;
    s.lit = m.lit;
    s.twosided = twosided;
    for (int k = 0; k < 3; ++k) {
        if (m.lit) {
            s.ambient[k] = byte(m.ambient, k) * byte(scene.ambientlight, k) / 255;
            s.diffuse[k] = scene.light.enabled ? byte(m.diffuse, k) * byte(scene.light.colour, k) / 255 : 0;
        } else {
            s.ambient[k] = byte(m.diffuse, k);
            s.diffuse[k] = 0;
        }
    }
    return s;
}

const TAlphaColor *usableRamp(const Object &o)
{
    const auto &ramp = o.material.ramp;
    return ramp && !ramp->empty() && o.mesh && !o.mesh->rampcoords.empty() ? ramp->data() : nullptr;
}

} // namespace

struct Renderer::Impl {
    const Scene *scene = nullptr;
    Target target;
    std::vector<float> depth;
    std::vector<ScreenVertex> vertices;
    struct Queued {
        double depth;
        std::size_t order;
        const Object *object;
    };
    std::vector<Queued> opaque, blended;
    TextMasks masks;
    std::vector<DrawnText> drawntexts;
    std::unordered_set<const Object *> thinned;

    // The view: the scene in camera axes (X right, Y down, Z ahead).
    Transform view;
    double focal = 1, cx = 0, cy = 0, nearz = 1e-3;
    float kleft = 0, kright = 0, ktop = 0, kbottom = 0;
    Vec3 tolight;

    void begin(const Scene &s, QImage &image);
    void draw(const Object &o, bool blend);
    void drawSolid(const Object &o, const Transform &mv, bool blend);
    void drawMesh(const Object &o, const Transform &mv, bool blend);
    void drawText(const Object &o, const Transform &mv);
    bool textExtent(const Object &o, DrawnText &drawn) const;
    void thinLabels();
    void drawLines(const Object &o, const Transform &mv, bool blend);
    void drawThinCylinder(const Object &o, const Transform &mv, double pixelradius, bool blend);
    void drawBand(Vec3 p, Vec3 q, float half, const float (&colour)[3], ColourShader &s, bool blend);
    bool culled(const Object &o, const Transform &mv) const;

    template <bool Ramp>
    void transformVertices(const Geometry &g, const Transform &mv, const Shading &sh);
    void toScreen(float x, float y, float z, ScreenVertex &v) const;
    template <class Shader, bool Blend>
    void drawTriangles(const Geometry &g, const Transform &mv, Faces faces, Shader &s);
    template <class Shader, bool Blend>
    void clipTriangle(const Geometry &g, const Transform &mv, const std::uint32_t *index, std::uint32_t planes,
                      Faces faces, Shader &s);
    template <class Shader>
    void drawTriangles(const Geometry &g, const Transform &mv, Faces faces, Shader &s, bool blend)
    {
        if (blend)
            drawTriangles<Shader, true>(g, mv, faces, s);
        else
            drawTriangles<Shader, false>(g, mv, faces, s);
    }
};

void Renderer::Impl::begin(const Scene &s, QImage &image)
{
    scene = &s;
    const int w = image.width(), h = image.height();
    image.fill(QColor::fromRgb(s.background | 0xFF000000u));
    depth.assign(std::size_t(w) * std::size_t(h), 0.0f);
    target = {reinterpret_cast<std::uint32_t *>(image.bits()), image.bytesPerLine() / 4, depth.data(), w, h};

    const Vec3 eye = s.camera.position;
    Vec3 ahead = normalized(s.camera.target - eye);
    if (length(ahead) == 0)
        ahead = {0, 0, 1};
    Vec3 right = cross(s.camera.up * -1, ahead);
    right = length(right) < 1e-12 ? Vec3{1, 0, 0} : normalized(right);
    const Vec3 down = cross(ahead, right);
    const Vec3 rows[3] = {right, down, ahead};
    for (int i = 0; i < 3; ++i) {
        view.m[i][0] = rows[i].x, view.m[i][1] = rows[i].y, view.m[i][2] = rows[i].z;
    }
    view.t = view.applyLinear(eye) * -1;

    const double fov = std::clamp(s.camera.fieldofview, 1.0, 179.0) * std::acos(-1.0) / 180;
    focal = h / 2.0 / std::tan(fov / 2);
    cx = w / 2.0, cy = h / 2.0;
    nearz = std::max(1e-6, 1e-3 * length(s.camera.target - eye));
    kleft = float((-guardBand - cx) / focal), kright = float((w + guardBand - cx) / focal);
    ktop = float((-guardBand - cy) / focal), kbottom = float((h + guardBand - cy) / focal);
    tolight = view.applyLinear(s.light.direction()) * -1;
    masks.trim();
}

void Renderer::Impl::toScreen(float x, float y, float z, ScreenVertex &v) const
{
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z)) {
        v.outside = nowhere;
        return;
    }
    std::uint32_t out = 0;
    if (z < nearz)
        out |= nearPlane;
    if (x < kleft * z)
        out |= leftPlane;
    if (x > kright * z)
        out |= rightPlane;
    if (y < ktop * z)
        out |= topPlane;
    if (y > kbottom * z)
        out |= bottomPlane;
    v.outside = out;
    if (out)
        return;
    const float iz = 1 / z, f = float(focal) * iz;
    v.iz = iz;
    v.x = rounded((float(cx) + x * f) * float(subpixel));
    v.y = rounded((float(cy) + y * f) * float(subpixel));
}

// Positions on the screen and colours (or ramp coordinates and shading) of
// every vertex, lit per vertex.
template <bool Ramp>
void Renderer::Impl::transformVertices(const Geometry &g, const Transform &mv, const Shading &sh)
{
    if (vertices.size() < g.count)
        vertices.resize(g.count);
    const TransformF m(mv), n(normalTransform(mv));
    const float lx = float(tolight.x), ly = float(tolight.y), lz = float(tolight.z);
    const float scale = Ramp ? 1.0f / 255 : 1.0f;
    for (std::size_t i = 0; i < g.count; ++i) {
        ScreenVertex &v = vertices[i];
        float x, y, z;
        m.apply(g.positions[i], x, y, z);
        toScreen(x, y, z, v);
        float c[3] = {sh.ambient[0], sh.ambient[1], sh.ambient[2]};
        if (sh.lit) {
            float nx, ny, nz;
            const Vec3f &s = g.normals[i];
            nx = n.m[0][0] * s.x + n.m[0][1] * s.y + n.m[0][2] * s.z;
            ny = n.m[1][0] * s.x + n.m[1][1] * s.y + n.m[1][2] * s.z;
            nz = n.m[2][0] * s.x + n.m[2][1] * s.y + n.m[2][2] * s.z;
            const float len2 = nx * nx + ny * ny + nz * nz;
            float cosine = len2 > 0 ? (nx * lx + ny * ly + nz * lz) / std::sqrt(len2) : 0;
            cosine = sh.twosided ? std::fabs(cosine) : std::max(cosine, 0.0f);
            for (int k = 0; k < 3; ++k)
                c[k] += sh.diffuse[k] * cosine;
        }
        if (g.colours) {
            const TAlphaColor t = g.colours[i];
            c[0] *= red(t) / 255, c[1] *= green(t) / 255, c[2] *= blue(t) / 255;
        }
        if constexpr (Ramp) {
            v.a[0] = g.rampcoords[i];
            v.a[1] = c[0] * scale, v.a[2] = c[1] * scale, v.a[3] = c[2] * scale;
        } else {
            v.a[0] = c[0], v.a[1] = c[1], v.a[2] = c[2];
        }
    }
}

template <class Shader, bool Blend>
void Renderer::Impl::drawTriangles(const Geometry &g, const Transform &mv, Faces faces, Shader &s)
{
    const std::size_t n = g.count;
    for (std::size_t i = 0; i + 2 < g.indexcount; i += 3) {
        const std::uint32_t *k = g.indices + i;
        if (k[0] >= n || k[1] >= n || k[2] >= n)
            continue;
        const ScreenVertex &a = vertices[k[0]], &b = vertices[k[1]], &c = vertices[k[2]];
        const std::uint32_t planes = a.outside | b.outside | c.outside;
        if ((a.outside & b.outside & c.outside) || (planes & nowhere))
            continue;
        if (planes)
            clipTriangle<Shader, Blend>(g, mv, k, planes, faces, s);
        else
            triangle<Shader, Blend>(target, &a, &b, &c, faces, s);
    }
}

// A triangle crossing the near plane or the guard band: cut in view space,
// projected again and drawn as a fan.
template <class Shader, bool Blend>
void Renderer::Impl::clipTriangle(const Geometry &g, const Transform &mv, const std::uint32_t *index,
                                  std::uint32_t planes, Faces faces, Shader &s)
{
    constexpr int most = 9;
    ViewVertex poly[most], next[most];
    int count = 3;
    for (int j = 0; j < 3; ++j) {
        ViewVertex &v = poly[j];
        const Vec3 p = mv.apply(toVec3(g.positions[index[j]]));
        v.x = p.x, v.y = p.y, v.z = p.z;
        std::copy_n(vertices[index[j]].a, 4, v.a);
    }
    auto distance = [this](std::uint32_t plane, const ViewVertex &v) -> double {
        switch (plane) {
        case nearPlane: return v.z - nearz;
        case leftPlane: return v.x - kleft * v.z;
        case rightPlane: return kright * v.z - v.x;
        case topPlane: return v.y - ktop * v.z;
        default: return kbottom * v.z - v.y;
        }
    };
    for (std::uint32_t plane = nearPlane; plane <= bottomPlane && count >= 3; plane <<= 1) {
        if (!(planes & plane))
            continue;
        int kept = 0;
        for (int j = 0; j < count; ++j) {
            const ViewVertex &p = poly[j], &q = poly[(j + 1) % count];
            const double dp = distance(plane, p), dq = distance(plane, q);
            if (dp >= 0)
                next[kept++] = p;
            if ((dp >= 0) != (dq >= 0) && kept < most) {
                const double t = dp / (dp - dq);
                ViewVertex &r = next[kept++];
                r.x = p.x + t * (q.x - p.x), r.y = p.y + t * (q.y - p.y), r.z = p.z + t * (q.z - p.z);
                for (int k = 0; k < 4; ++k)
                    r.a[k] = p.a[k] + float(t) * (q.a[k] - p.a[k]);
            }
        }
        std::copy_n(next, kept, poly);
        count = kept;
    }
    if (count < 3)
        return;
    ScreenVertex screen[most];
    for (int j = 0; j < count; ++j) {
        // Points cut at a plane can round to just outside it: they are held
        // at the guard band.
        const ViewVertex &v = poly[j];
        const double z = std::max(v.z, nearz), f = focal / z;
        auto fixed = [](double at, double extent) {
            return std::int32_t(std::lround(std::clamp(at, -guardBand, extent + guardBand) * double(subpixel)));
        };
        screen[j].iz = float(1 / z);
        screen[j].x = fixed(cx + v.x * f, target.width);
        screen[j].y = fixed(cy + v.y * f, target.height);
        std::copy_n(v.a, 4, screen[j].a);
    }
    for (int j = 1; j + 1 < count; ++j)
        triangle<Shader, Blend>(target, &screen[0], &screen[j], &screen[j + 1], faces, s);
}

// Whether the object lies wholly behind the near plane or beside the view,
// judged by the sphere around its box.
bool Renderer::Impl::culled(const Object &o, const Transform &mv) const
{
    Vec3 lo{-0.5, -0.5, -0.5}, hi{0.5, 0.5, 0.5};
    if (o.shape == Shape::Mesh)
        lo = toVec3(o.mesh->boundsmin), hi = toVec3(o.mesh->boundsmax);
    else if (o.shape == Shape::Lines && !o.segments.empty()) {
        lo = hi = o.segments.front();
        for (const Vec3 &p : o.segments) {
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
        }
    }
    const Vec3 c = mv.apply((lo + hi) * 0.5), half = (hi - lo) * 0.5;
    auto column = [&mv](int j) { return length({mv.m[0][j], mv.m[1][j], mv.m[2][j]}); };
    double r = half.x * column(0) + half.y * column(1) + half.z * column(2);
    if (o.shape == Shape::Lines)
        r += o.linewidth * std::max(c.z, nearz) / focal;
    if (c.z + r < nearz)
        return true;
    const Vec3 sides[4] = {normalized({focal, 0, cx}), normalized({-focal, 0, target.width - cx}),
                           normalized({0, focal, cy}), normalized({0, -focal, target.height - cy})};
    return std::any_of(std::begin(sides), std::end(sides), [&](Vec3 n) { return dot(n, c) < -r; });
}

void Renderer::Impl::draw(const Object &o, bool blend)
{
    const Transform mv = view * o.transform();
    if (culled(o, mv))
        return;
    switch (o.shape) {
    case Shape::Mesh: drawMesh(o, mv, blend); break;
    case Shape::Text: drawText(o, mv); break;
    case Shape::Lines: drawLines(o, mv, blend); break;
    default: drawSolid(o, mv, blend); break;
    }
}

void Renderer::Impl::drawSolid(const Object &o, const Transform &mv, bool blend)
{
    // The level of detail follows the radius of the round cross-section.
    auto column = [&mv](int j) { return length({mv.m[0][j], mv.m[1][j], mv.m[2][j]}); };
    double radius = 0.5 * std::max(column(0), column(2));
    if (o.shape == Shape::Sphere)
        radius = std::max(radius, 0.5 * column(1));
    const double z = std::max(mv.t.z, nearz), pixelradius = focal * radius / z;
    if (o.shape == Shape::Cylinder && pixelradius < thinCylinder)
        return drawThinCylinder(o, mv, pixelradius, blend);
    const UnitShape &u = unitShape(o.shape, shapeDetail(pixelradius));
    Geometry g;
    g.positions = u.positions.data(), g.normals = u.normals.data(), g.count = u.positions.size();
    g.indices = u.indices.data(), g.indexcount = u.indices.size();
    transformVertices<false>(g, mv, shading(*scene, o.material, false));
    ColourShader s;
    s.alpha = float(o.opacity);
    const Faces faces = determinant(mv) < 0 ? Faces::FrontMirrored : Faces::Front;
    drawTriangles(g, mv, faces, s, blend);
}

void Renderer::Impl::drawMesh(const Object &o, const Transform &mv, bool blend)
{
    const Mesh &mesh = *o.mesh;
    Geometry g;
    g.positions = mesh.positions.data(), g.normals = mesh.normals.data(), g.count = mesh.positions.size();
    g.indices = mesh.indices.data(), g.indexcount = mesh.indices.size();
    g.colours = mesh.colours.empty() ? nullptr : mesh.colours.data();
    g.rampcoords = mesh.rampcoords.empty() ? nullptr : mesh.rampcoords.data();
    const Shading sh = shading(*scene, o.material, o.twosided);
    const Faces faces = o.twosided ? Faces::All : determinant(mv) < 0 ? Faces::FrontMirrored : Faces::Front;
    if (const TAlphaColor *ramp = usableRamp(o)) {
        transformVertices<true>(g, mv, sh);
        RampShader s;
        s.ramp = ramp, s.count = int(o.material.ramp->size()), s.alpha = float(o.opacity);
        drawTriangles(g, mv, faces, s, blend);
    } else {
        transformVertices<false>(g, mv, sh);
        ColourShader s;
        s.alpha = float(o.opacity);
        drawTriangles(g, mv, faces, s, blend);
    }
}

namespace {

bool drawable(const Object &o)
{
    if (!o.visible || o.opacity <= 0)
        return false;
    if (o.shape == Shape::Mesh)
        return o.mesh && o.mesh->preparedvertices == o.mesh->positions.size() &&
               o.mesh->normals.size() == o.mesh->positions.size() &&
               (o.mesh->colours.empty() || o.mesh->colours.size() == o.mesh->positions.size()) &&
               (o.mesh->rampcoords.empty() || o.mesh->rampcoords.size() == o.mesh->positions.size());
    return true;
}

// Whether the quadrilaterals stand more than a pixel apart along a normal
// of one of a's edges.
bool separated(const std::array<QPointF, 4> &a, const std::array<QPointF, 4> &b)
{
    for (std::size_t k = 0; k < 4; ++k) {
        const QPointF edge = a[(k + 1) % 4] - a[k];
        const double length = std::hypot(edge.x(), edge.y());
        if (!(length > 0))
            continue;
        const QPointF normal(-edge.y() / length, edge.x() / length);
        const auto along = [&](const QPointF &p) { return normal.x() * p.x() + normal.y() * p.y(); };
        double alo = HUGE_VAL, ahi = -HUGE_VAL, blo = HUGE_VAL, bhi = -HUGE_VAL;
        for (std::size_t j = 0; j < 4; ++j) {
            alo = std::min(alo, along(a[j])), ahi = std::max(ahi, along(a[j]));
            blo = std::min(blo, along(b[j])), bhi = std::max(bhi, along(b[j]));
        }
        if (blo > ahi + 1 || alo > bhi + 1)
            return true;
    }
    return false;
}

} // namespace

// Two convex boxes are apart when a line along one's edge holds them apart;
// the extents decide at once for texts far from each other.
bool meet(const DrawnText &a, const DrawnText &b)
{
    return a.extent.adjusted(-1, -1, 1, 1).intersects(b.extent) && !separated(a.outline, b.outline) &&
           !separated(b.outline, a.outline);
}

// The extent of a text's letters on the screen; false when the text is not
// drawn (empty, hidden, seen from behind, or not wholly in front of the camera).
bool Renderer::Impl::textExtent(const Object &o, DrawnText &drawn) const
{
    if (o.shape != Shape::Text || o.text.isEmpty() || !drawable(o))
        return false;
    const Transform mv = view * o.transform();
    const QRectF box = letterBox(o);
    std::array<QPointF, 4> &corner = drawn.outline;
    const QPointF unit[4] = {box.topLeft(), box.topRight(), box.bottomRight(), box.bottomLeft()};
    for (std::size_t k = 0; k < 4; ++k) {
        const Vec3 p = mv.apply({unit[k].x(), unit[k].y(), 0});
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || p.z < nearz)
            return false;
        corner[k] = {cx + p.x * focal / p.z, cy + p.y * focal / p.z};
    }
    // The face turns as drawText's front face does (screen y runs down).
    const double area = (corner[1].x() - corner[0].x()) * (corner[2].y() - corner[0].y()) -
                        (corner[1].y() - corner[0].y()) * (corner[2].x() - corner[0].x());
    if (!o.twosided && (o.size.x * o.size.y < 0 ? area >= 0 : area <= 0))
        return false;
    double left = corner[0].x(), right = left, top = corner[0].y(), bottom = top;
    for (const QPointF &c : corner) {
        left = std::min(left, c.x()), right = std::max(right, c.x());
        top = std::min(top, c.y()), bottom = std::max(bottom, c.y());
    }
    drawn.object = &o;
    drawn.extent = QRectF(QPointF(left, top), QPointF(right, bottom));
    return true;
}

// Decides which texts this frame draws: every text outside a label group,
// then each group thinned to every k-th label for the smallest k at which
// its labels keep apart, less those that would meet a text already kept.
// Letters turned or seen in perspective keep apart by their slanted boxes,
// not by the extents round them: labels of many digits, slanted, still
// stand side by side.
void Renderer::Impl::thinLabels()
{
    thinned.clear();
    drawntexts.clear();
    std::map<int, std::vector<DrawnText>> groups;
    for (const auto &item : scene->objects()) {
        DrawnText drawn;
        if (!textExtent(*item, drawn))
            continue;
        if (item->labelgroup == 0)
            drawntexts.push_back(drawn);
        else
            groups[item->labelgroup].push_back(drawn);
    }
    auto apart = [](const std::vector<DrawnText> &labels, std::size_t step) {
        for (std::size_t i = 0; i < labels.size(); i += step)
            for (std::size_t j = i + step; j < labels.size(); j += step)
                if (meet(labels[i], labels[j]))
                    return false;
        return true;
    };
    // The groups of fewest labels first: an axis of two ticks keeps its
    // labels before one of ten gives up a label it can spare.
    std::vector<const std::vector<DrawnText> *> order;
    for (const auto &group : groups)
        order.push_back(&group.second);
    std::stable_sort(order.begin(), order.end(), [](auto *a, auto *b) { return a->size() < b->size(); });
    for (const std::vector<DrawnText> *group : order) {
        const std::vector<DrawnText> &labels = *group;
        std::size_t step = 1;
        while (step < labels.size() && !apart(labels, step))
            ++step;
        const std::size_t before = drawntexts.size();
        for (std::size_t i = 0; i < labels.size(); ++i) {
            const bool clear = i % step == 0 &&
                               std::none_of(drawntexts.begin(), drawntexts.begin() + std::ptrdiff_t(before),
                                            [&](const DrawnText &t) { return meet(t, labels[i]); });
            if (clear)
                drawntexts.push_back(labels[i]);
            else
                thinned.insert(labels[i].object);
        }
    }
}

void Renderer::Impl::drawText(const Object &o, const Transform &mv)
{
    if (o.text.isEmpty() || thinned.count(&o))
        return;
    static const Vec3f corners[4] = {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}};
    static const Vec3f facing[4] = {{0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {0, 0, -1}};
    static const std::uint32_t quad[6] = {0, 1, 2, 0, 2, 3};
    static const float u[4] = {0, 1, 1, 0}, v[4] = {0, 0, 1, 1};
    Geometry g;
    g.positions = corners, g.normals = facing, g.count = 4, g.indices = quad, g.indexcount = 6;
    transformVertices<false>(g, mv, shading(*scene, o.material, true));
    MaskShader s;
    s.r = vertices[0].a[0], s.g = vertices[0].a[1], s.b = vertices[0].a[2];
    s.alpha = float(std::min(o.opacity, 1.0));
    for (int k = 0; k < 4; ++k)
        vertices[std::size_t(k)].a[0] = u[k], vertices[std::size_t(k)].a[1] = v[k];
    const double height = length({mv.m[0][1], mv.m[1][1], mv.m[2][1]});
    s.mask = &masks.mask(o, focal * height / std::max(mv.t.z, nearz));
    // Seen from the front the face turns clockwise on the screen, the other
    // way in a box of negative width or height.
    const Faces front = o.size.x * o.size.y < 0 ? Faces::Front : Faces::FrontMirrored;
    drawTriangles<MaskShader, true>(g, mv, o.twosided ? Faces::All : front, s);
}

// Each segment, cut to the view, is drawn as a band linewidth pixels wide.
void Renderer::Impl::drawLines(const Object &o, const Transform &mv, bool blend)
{
    const Shading sh = shading(*scene, colourMaterial(o.material.diffuse), false);
    ColourShader s;
    s.alpha = float(o.opacity);
    const float half = float(std::max(o.linewidth, 0.5) / 2);
    for (std::size_t i = 0; i + 1 < o.segments.size(); i += 2)
        drawBand(mv.apply(o.segments[i]), mv.apply(o.segments[i + 1]), half, sh.ambient, s, blend);
}

// A cylinder thinner than a couple of pixels shows no shading across its
// width: it is drawn as a band along its axis, in the colour of its side
// that faces the camera.
void Renderer::Impl::drawThinCylinder(const Object &o, const Transform &mv, double pixelradius, bool blend)
{
    const Vec3 a = mv.apply({0, -0.5, 0}), b = mv.apply({0, 0.5, 0});
    const Vec3 axis = normalized(b - a), toeye = normalized((a + b) * -0.5);
    Vec3 facing = normalized(toeye - axis * dot(toeye, axis));
    if (length(facing) == 0)
        facing = toeye;
    const Shading sh = shading(*scene, o.material, false);
    const float cosine = sh.lit ? float(std::max(dot(facing, tolight), 0.0)) : 0.0f;
    float colour[3];
    for (int k = 0; k < 3; ++k)
        colour[k] = sh.ambient[k] + sh.diffuse[k] * cosine;
    ColourShader s;
    s.alpha = float(o.opacity);
    drawBand(a, b, float(std::max(pixelradius, 0.5)), colour, s, blend);
}

// The segment from p to q (view space), cut to the view, as a band 2 half
// pixels wide and as long, with square ends.
void Renderer::Impl::drawBand(Vec3 p, Vec3 q, float half, const float (&colour)[3], ColourShader &s, bool blend)
{
    if (!std::isfinite(dot(p, p)) || !std::isfinite(dot(q, q)))
        return;
    const float bounds[5][4] = {{0, 0, 1, -float(nearz)}, {1, 0, -kleft, 0}, {-1, 0, kright, 0},
                                {0, 1, -ktop, 0},        {0, -1, kbottom, 0}};
    double t0 = 0, t1 = 1;
    for (const auto &b : bounds) {
        const double dp = b[0] * p.x + b[1] * p.y + b[2] * p.z + b[3];
        const double dq = b[0] * q.x + b[1] * q.y + b[2] * q.z + b[3];
        if (dp < 0 && dq < 0)
            t1 = -1;
        else if (dp < 0)
            t0 = std::max(t0, dp / (dp - dq));
        else if (dq < 0)
            t1 = std::min(t1, dp / (dp - dq));
    }
    if (t0 > t1)
        return;
    const Vec3 a = p + (q - p) * t0, b = p + (q - p) * t1;
    const double za = std::max(a.z, nearz), zb = std::max(b.z, nearz);
    const float ax = float(cx + focal * a.x / za), ay = float(cy + focal * a.y / za);
    const float bx = float(cx + focal * b.x / zb), by = float(cy + focal * b.y / zb);
    float dx = bx - ax, dy = by - ay;
    const float len = std::hypot(dx, dy);
    if (len > 0)
        dx = dx / len * half, dy = dy / len * half;
    else
        dx = half, dy = 0;
    ScreenVertex band[4];
    const float xs[4] = {ax - dx - dy, bx + dx - dy, bx + dx + dy, ax - dx + dy};
    const float ys[4] = {ay - dy + dx, by + dy + dx, by + dy - dx, ay - dy - dx};
    for (int k = 0; k < 4; ++k) {
        band[k].x = rounded(xs[k] * float(subpixel));
        band[k].y = rounded(ys[k] * float(subpixel));
        band[k].iz = float(1 / (k == 0 || k == 3 ? za : zb));
        std::copy_n(colour, 3, band[k].a);
    }
    if (blend) {
        triangle<ColourShader, true>(target, &band[0], &band[1], &band[2], Faces::All, s);
        triangle<ColourShader, true>(target, &band[0], &band[2], &band[3], Faces::All, s);
    } else {
        triangle<ColourShader, false>(target, &band[0], &band[1], &band[2], Faces::All, s);
        triangle<ColourShader, false>(target, &band[0], &band[2], &band[3], Faces::All, s);
    }
}

Renderer::Renderer() : d(std::make_unique<Impl>()) {}
Renderer::~Renderer() = default;

namespace {

bool blended(const Object &o) { return o.opacity < 1 || o.shape == Shape::Text; }

} // namespace

void Renderer::render(const Scene &scene, QImage &image)
{
    if (image.isNull())
        return;
    if (image.format() != QImage::Format_RGB32 && image.format() != QImage::Format_ARGB32 &&
        image.format() != QImage::Format_ARGB32_Premultiplied)
        image.convertTo(QImage::Format_RGB32);
    d->begin(scene, image);
    d->opaque.clear();
    d->blended.clear();
    for (const auto &item : scene.objects()) {
        const Object &o = *item;
        if (!drawable(o))
            continue;
        auto &list = blended(o) ? d->blended : d->opaque;
        const double z = d->view.apply(o.position).z;
        list.push_back({std::isnan(z) ? 0 : z, list.size(), &o});
    }
    // Opaque objects nearest first, so hidden pixels fail the depth test
    // before they are shaded; blended ones farthest first. Objects at equal
    // depth keep the scene's order.
    auto order = [](auto nearer) {
        return [nearer](const Impl::Queued &a, const Impl::Queued &b) {
            return a.depth != b.depth ? nearer(a.depth, b.depth) : a.order < b.order;
        };
    };
    d->thinLabels();
    std::sort(d->opaque.begin(), d->opaque.end(), order(std::less<double>()));
    std::sort(d->blended.begin(), d->blended.end(), order(std::greater<double>()));
    for (const Impl::Queued &q : d->opaque)
        d->draw(*q.object, false);
    for (const Impl::Queued &q : d->blended)
        d->draw(*q.object, true);
}

const std::vector<DrawnText> &Renderer::drawnTexts() const { return d->drawntexts; }

QImage Renderer::render(const Scene &scene, QSize size)
{
    QImage image(size.expandedTo({1, 1}), QImage::Format_RGB32);
    render(scene, image);
    return image;
}

bool saveImage(const QImage &image, const QString &fileName, QString *error)
{
    QByteArray format = QFileInfo(fileName).suffix().toLower().toLatin1();
    if (format.isEmpty()) {
        format = "jpg";
    } else if (!QImageWriter::supportedImageFormats().contains(format)) {
        // A JPG under a name that promises an SVG or PDF would be a broken file.
        if (error)
            *error = QStringLiteral("Unknown image type \"%1\": use .jpg, .png, .bmp or .tif")
                         .arg(QString::fromLatin1(format));
        return false;
    }
    QImageWriter writer(fileName, format);
    if (writer.write(image))
        return true;
    if (error)
        *error = writer.errorString();
    return false;
}

} // namespace scene3d
