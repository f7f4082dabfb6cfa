#pragma once
// The scene of the program's 3D views: lit solids, lines, texts and meshes
// seen through a perspective camera. The scene is plain data; Renderer
// (scene3drender.h) draws it into an image and SceneView (scene3dview.h)
// shows it in a window.
//
// Scene axes: X points right, Y points down and Z away from the viewer of
// the default view, so data plotted "up" goes to negative Y. Sizes and
// positions are in scene units. Every object is a unit shape centred on the
// origin, stretched by its size (width along X, height along Y, depth along
// Z), turned by its rotation and moved to its position.

#include "platform/colors.h"

#include <QFont>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace scene3d {

struct Vec3 {
    double x = 0, y = 0, z = 0;
};

inline Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vec3 operator*(Vec3 a, double s) { return {a.x * s, a.y * s, a.z * s}; }
inline double dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vec3 cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
double length(Vec3 a);
// a scaled to length 1; the zero vector stays zero.
Vec3 normalized(Vec3 a);

// Vertex data of meshes is kept in single precision.
struct Vec3f {
    float x = 0, y = 0, z = 0;
};
inline Vec3 toVec3(Vec3f v) { return {v.x, v.y, v.z}; }

// Turns in degrees about the scene's X, Y and Z axes, applied in this order.
// Positive angles turn Y towards Z (about X), Z towards X (about Y) and X
// towards Y (about Z).
struct Rotation {
    double x = 0, y = 0, z = 0;
};

// An affine map: a 3 x 3 linear part and a translation.
struct Transform {
    double m[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    Vec3 t;

    Vec3 apply(Vec3 p) const;
    Vec3 applyLinear(Vec3 v) const;
};

Transform operator*(const Transform &a, const Transform &b);
Transform rotationTransform(const Rotation &r);
Transform scaleTransform(Vec3 s);
Transform translation(Vec3 t);

// The rotation that turns an object's -Y axis (the top of an upright
// cylinder, the apex of a cone) along the direction d: first about X, then
// about Y. A zero d gives no rotation.
Rotation alongDirection(Vec3 d);

// Surface colours. The alpha bytes of the colours are not used: an object's
// opacity makes it translucent. A lit material shows
// ambient x ambient light + diffuse x light colour x cos(angle to the light);
// an unlit one shows its diffuse colour. A colour ramp (the entries from the
// lowest to the highest value) colours a mesh by its ramp coordinates, and
// the material's colours then tint the ramp colours.
struct Material {
    TAlphaColor ambient = colors::Black;
    TAlphaColor diffuse = colors::White;
    bool lit = true;
    std::shared_ptr<const std::vector<TAlphaColor>> ramp;
};

Material lightMaterial(TAlphaColor diffuse, TAlphaColor ambient);
Material colourMaterial(TAlphaColor colour);
// diffuse with its red, green and blue bytes halved: the usual ambient part
// of a coloured solid.
TAlphaColor halfColour(TAlphaColor diffuse);

// Triangles from a vertex buffer and an index buffer (three indices per
// triangle). Optional per-vertex data: normals (else computed by prepare),
// colours (the vertex colours tint the material) and ramp coordinates from 0
// to 1 (read when the material has a ramp).
struct Mesh {
    std::vector<Vec3f> positions;
    std::vector<Vec3f> normals;
    std::vector<TAlphaColor> colours;
    std::vector<float> rampcoords;
    std::vector<std::uint32_t> indices;

    // Call after filling or changing the buffers (the renderer leaves out a
    // mesh that was changed and not prepared again): drops triangles with an
    // index outside the vertex buffer, and per-vertex data of another length
    // than the vertex buffer, computes the normals unless every vertex has
    // one (after moving vertices, clear the normals first) and finds the
    // bounds.
    void prepare();
    // Normals from the faces: each vertex gets the area-weighted mean of the
    // normals of its triangles, so a vertex used by one flat cell gets the
    // cell's normal.
    void computeNormals();
    void clear();

    Vec3f boundsmin, boundsmax; // set by prepare
    std::size_t preparedvertices = 0;
};

enum class Shape { Sphere, Cube, Cone, Cylinder, Mesh, Lines, Text };
enum class TextAlign { Leading, Center, Trailing };

struct Object {
    Shape shape = Shape::Sphere;
    int tag = 0;
    Vec3 position;
    Vec3 size{1, 1, 1};
    Rotation rotation;
    Material material;
    double opacity = 1; // below 1: blended over what lies behind
    bool visible = true;
    bool twosided = false; // drawn from both sides, both lit alike

    // Shape::Mesh. With fittosize the mesh's bounds are stretched to fill
    // size (a flat extent stays flat), else size scales the mesh's own units.
    std::shared_ptr<Mesh> mesh;
    bool fittosize = false;

    // Shape::Lines: point pairs in object units, drawn linewidth pixels wide
    // in the material's diffuse colour, unlit.
    std::vector<Vec3> segments;
    double linewidth = 1;

    // Shape::Text: a flat text in the object's XY plane, read along +X and
    // facing -Z (from behind it is not seen, or reads mirrored when
    // twosided), placed in a box of size.x by size.y; the letters are
    // fontscale x the box height high.
    // Texts are blended over the scene after the opaque objects.
    QString text;
    TextAlign align = TextAlign::Leading;
    QFont font;
    double fontscale = 0.8;
    // Texts of one label group (an axis's tick labels, in order along the
    // axis) are thinned on the screen as a 2D axis's labels are: where two
    // would meet, only every second (third, ...) one is drawn, and one that
    // would meet a text drawn before it is left out. 0: always drawn.
    int labelgroup = 0;
    // A tick label's value on its axis and the step between the axis's
    // ticks; step 0 for any other text.
    double tickvalue = 0, tickstep = 0;

    // The map from the object's unit shape to the scene.
    Transform transform() const;
};

// A perspective camera; its field of view is the vertical angle in degrees.
// The screen's up is `up` as far as the viewing direction allows.
struct Camera {
    Vec3 position{0, 0, -5};
    Vec3 target;
    double fieldofview = 45;
    Vec3 up{0, -1, 0};
};

// A directional light shining along its own +Z axis turned by rotation.
struct Light {
    TAlphaColor colour = colors::White;
    Rotation rotation;
    bool enabled = true;

    Vec3 direction() const;
};

// A camera circling its target: azimuth and elevation in degrees, distance in
// scene units. Azimuth -90 with elevation 0 looks along +Z; a higher
// elevation looks from above.
struct Orbit {
    double azimuth = -90;
    double elevation = 20;
    double distance = 4;
    Vec3 target;
};

// X = -D cos(el) cos(az), Y = -D sin(el), Z = D cos(el) sin(az), from the target.
Vec3 orbitPosition(const Orbit &orbit);
// The screen's up for a camera on the orbit: the way of rising elevation,
// which the scene's -Y gives only away from straight above and below.
Vec3 orbitUp(const Orbit &orbit);

class Scene {
public:
    Camera camera;
    Light light;
    TAlphaColor ambientlight = colors::White;
    TAlphaColor background = colors::White;

    Object &add(Shape shape, int tag = 0);
    Object &addSphere(Vec3 position, Vec3 size, const Material &material, int tag = 0);
    Object &addCube(Vec3 position, Vec3 size, const Material &material, int tag = 0);
    Object &addCone(Vec3 position, Vec3 size, const Material &material, int tag = 0);
    Object &addCylinder(Vec3 position, Vec3 size, const Material &material, int tag = 0);
    // A cylinder of the given diameter from a to b.
    Object &addStick(Vec3 a, Vec3 b, double diameter, const Material &material, int tag = 0);
    Object &addLines(std::vector<Vec3> segments, TAlphaColor colour, int tag = 0);
    Object &addText(const QString &text, Vec3 position, Vec3 size, TextAlign align, const Material &material,
                    int tag = 0);
    Object &addMesh(std::shared_ptr<Mesh> mesh, const Material &material, int tag = 0);

    // Objects stay where they are (references stay valid) until removed.
    const std::vector<std::unique_ptr<Object>> &objects() const { return items; }
    std::size_t count() const { return items.size(); }
    std::vector<Object *> withTag(int tag);
    std::vector<const Object *> withTag(int tag) const;
    std::size_t removeTagged(int tag);
    std::size_t removeIf(const std::function<bool(const Object &)> &pred);
    void clear();

private:
    std::vector<std::unique_ptr<Object>> items;
};

// Lays o (a cylinder or cone) along the segment from a to b: centred on its
// middle, height the segment's length, turned by alongDirection(b - a).
void placeStick(Object &o, Vec3 a, Vec3 b);

// Point pairs of a grid in the unit square of the XY plane (-0.5 to 0.5),
// with the given number of cells across and down, border included.
std::vector<Vec3> gridSegments(int cellsx, int cellsy);

} // namespace scene3d
