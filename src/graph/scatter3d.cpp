/*
 * Builds and restyles the objects of a 3D scatter. scatterbox derives the centre, limits and scale
 * from the data, and the frame, ticks and sticks are placed with them. The objects' tags are the
 * state shared between building and restyling: addmarker and addstick write the point number into
 * them, and the set functions read it back to find what to resize, show or hide. Sizes and
 * visibility are therefore set after the objects have been added.
 */
#include "graph/scatter3d.h"

#include "graph/graphaxes.h"
#include "platform/scene3dtext.h"
#include "platform/numberformat.h"

#include <algorithm>
#include <cmath>

using namespace scene3d;

namespace scatter3d {

namespace {

// A marker's solids: one shape, turned by each of the rotations.
struct Marker {
    Shape shape;
    // One solid is added per rotation, in degrees; {{}} is a single unturned solid, not an empty
    // list.
    std::vector<Rotation> rotations;
};

// The names must match exactly, case included. The result points to a static marker, so the caller
// does not own it; an unknown name gives null.
const Marker *markerof(const QString &symbol)
{
    static const Marker sphere{Shape::Sphere, {{}}}, cube{Shape::Cube, {{}}}, diamond{Shape::Cube, {{45, 0, 0}}};
    static const Marker cone{Shape::Cone, {{}}}, invcone{Shape::Cone, {{180, 0, 0}}};
    static const Marker bar{Shape::Cylinder, {{}}}, dash{Shape::Cylinder, {{90, 0, 0}}};
    // A cylinder stands upright until turned, so a plus is one upright and one turned by 90 about
    // z, and a cross is two leaning 45 either way.
    static const Marker plus{Shape::Cylinder, {{}, {0, 0, 90}}}, cross{Shape::Cylinder, {{0, 0, -45}, {0, 0, 45}}};
    static const Marker star{Shape::Cylinder, {{}, {0, 0, 90}, {0, 0, -45}, {0, 0, 45}}};
    static const std::pair<const char *, const Marker *> table[] = {
        {"Dot", &sphere},         {"O", &sphere},           {"Oval", &sphere},       {"Square", &cube},
        {"Fill square", &cube},   {"Diamond", &diamond},    {"Fill diamond", &diamond}, {"Triangle", &cone},
        {"Fill triang", &cone},   {"Inv. triang", &invcone}, {"Fill inv. tri", &invcone}, {"Bar", &bar},
        {"Dash", &dash},          {"Plus", &plus},          {"X", &cross},           {"Star", &star}};
    for (const auto &[name, marker] : table)
        if (symbol == QLatin1String(name))
            return marker;
    return nullptr;
}

// Leaves out sticks (negative tags), the frame (0), lines and texts. linetag equals ovaltag, which
// works because points count from 1: the first oval has tag 1000001. Point numbers must stay below
// 1000000, or a plain marker would be taken for a line or an oval. pointof turns both 1000003 and
// -3 into 3.
bool ismarker(const Object &o) { return o.tag > 0 && o.tag != linetag && o.shape != Shape::Text; }
// The point a marker or stick belongs to.
int pointof(const Object &o) { return o.tag > ovaltag ? o.tag - ovaltag : std::abs(o.tag); }

const double thin = 0.2 * def_size; // frame edges, tick marks, thin sticks and lines


} // namespace

// The z difference is reversed because the scene's Y points down: with cz = 10 and r = 5, z = 15
// gives -1, above the centre.
Vec3 Tbox3d::toscene(double x, double y, double z) const
{
    const double r = boundsphere_radius;
    return {(x - cx) / r, (cz - z) / r, (y - cy) / r};
}

Tbox3d scatterbox(const TarrayD &x, const TarrayD &y, const TarrayD &z)
{
    // Element 0 of the arrays is unused, so a size below 2 means no point at all, and the default
    // box is returned. Arrays of unequal length are read up to the shortest.
    Tbox3d b;
    const std::size_t n = std::min({x.size(), y.size(), z.size()});
    if (n < 2)
        return b;
    // Sets the centre and widened limits of one axis and returns its half-range: values from 0 to
    // 10 give centre 5, limits -0.5 and 10.5, and 5.5 returned.
    auto widened = [n](const TarrayD &v, double &c, double &min2, double &max2) {
        const auto [lo, hi] = std::minmax_element(v.begin() + 1, v.begin() + std::ptrdiff_t(n));
        c = (*lo + *hi) / 2;
        const double half = 1.1 * (*hi - *lo) / 2;
        min2 = c - half, max2 = c + half;
        return std::max(std::fabs(min2 - c), std::fabs(max2 - c));
    };
    const double r = std::max({widened(x, b.cx, b.minx2, b.maxx2), widened(y, b.cy, b.miny2, b.maxy2),
                               widened(z, b.cz, b.minz2, b.maxz2)});
    // Points all at one place give r = 0; the 1 keeps the later divisions by the radius defined.
    b.boundsphere_radius = r > 0 ? r : 1;
    return b;
}

int tickmarks(double x, double boundsphere_radius)
{
    // An axis 11 long with radius 5.5 wants 12 ticks, one 0.5 long wants 0.5 and gets 1. The cap
    // at 1000 is applied before the conversion, so a huge ratio still fits an int.
    const double wanted = x * 6 / boundsphere_radius;
    return wanted >= 1 ? int(std::min(wanted, 1000.0)) : 1;
}

// The test runs after the layout is made, so fewer than two ticks, or none, may remain; the step
// is kept either way for the labels.
AxisTicks axisticks(double min2, double max2, double boundsphere_radius,
                    const std::function<bool(double, double)> &inside)
{
    // Two ticks in the axis's range at least, also on an axis too short
    // for the two ticks a layout needs.
    const TickLayout layout = ticklayoutinside(min2, max2, std::max(2, tickmarks(max2 - min2, boundsphere_radius)));
    AxisTicks ticks{{}, layout.step};
    for (const double t : layout.positions())
        if (inside(t, layout.step))
            ticks.values.push_back(t);
    return ticks;
}

Material pointmaterial(TAlphaColor colour) { return lightMaterial(colour, halfColour(colour)); }

// All solids of one marker carry the same tag, so they are later sized and shown together: "Plus"
// for point 3 adds two solids tagged 3 and returns 2. An unknown symbol adds nothing.
int addmarker(Scene &scene, Vec3 p, const QString &symbol, const Material &m, int i)
{
    const Marker *marker = markerof(symbol);
    if (!marker)
        return 0;
    const int tag = symbol == QLatin1String("Oval") ? i + ovaltag : i;
    for (const Rotation &r : marker->rotations) {
        Object &o = scene.add(marker->shape, tag);
        o.position = p;
        o.material = m;
        o.rotation = r;
    }
    return int(marker->rotations.size());
}

// A cylinder is placed by its middle, so its Y is the mean of the point's height and the floor.
// With cz = 5, minz2 = -0.5, r = 5.5 and z = 10 the top is at -0.91, the floor at 1, the middle at
// 0.05 and the length 1.91. A z below minz2 would make the length negative.
Object &addstick(Scene &scene, const Tbox3d &box, double x, double y, double z, const Material &m, int i)
{
    const double r = box.boundsphere_radius;
    const Vec3 top = box.toscene(x, y, z);
    Object &o = scene.addCylinder({top.x, ((box.cz - z) + (box.cz - box.minz2)) / 2 / r, top.z},
                                  {thin, (z - box.minz2) / r, thin}, m, -i);
    o.visible = false;
    return o;
}

void addframe(Scene &scene, const Tbox3d &box, const QString &xtitle, const QString &ytitle, const QString &ztitle)
{
    const double r = box.boundsphere_radius, floor = box.floor();
    // The box's centre is the scene's origin, so these are signed offsets: left and e are the ends
    // in x, f and b those in y, the scene's depth.
    const double left = (box.minx2 - box.cx) / r, e = (box.maxx2 - box.cx) / r;
    const double f = (box.miny2 - box.cy) / r, b = (box.maxy2 - box.cy) / r;
    const double width = (box.maxx2 - box.minx2) / r, depth = (box.maxy2 - box.miny2) / r;
    const double height = (box.maxz2 - box.minz2) / r;
    const Material frame = lightMaterial(0, 0), text = colourMaterial(colors::Black);
    // The length is given along the upright axis and then turned: 90 about z lays the cylinder
    // along x, 90 about x lays it along the depth.
    auto edge = [&](Vec3 at, double length, Rotation turn) {
        scene.addCylinder(at, {thin, length, thin}, frame).rotation = turn;
    };
    edge({0, floor, f}, width, {0, 0, 90});
    edge({0, floor, b}, width, {0, 0, 90});
    edge({left, floor, 0}, depth, {90, 0, 0});
    edge({e, floor, 0}, depth, {90, 0, 0});
    // The posts are centred at Y = 0 because cz lies midway between minz2 and maxz2.
    for (const Vec3 corner : {Vec3{left, 0, b}, Vec3{left, 0, f}, Vec3{e, 0, b}, Vec3{e, 0, f}})
        edge(corner, height, {});

    // At the default view the near texts' letters are as tall as the 2D
    // graphs' (11 pixels).
    const double k = 0.33 * def_size;
    // Each title and each axis's tick labels are a label group, thinned
    // where the view crowds them: the titles first, so a tick label gives
    // way to a title it would meet.
    auto label = [&](const QString &s, Vec3 at, Rotation turn, TextAlign align, int group) -> Object & {
        Object &o = scene.addText(s, at, {100 * k, 10 * k, 0}, align, text);
        o.rotation = turn;
        o.labelgroup = group;
        return o;
    };
    auto tick = [&](Vec3 at, Rotation turn) {
        scene.addCylinder(at, {thin, def_size, thin}, frame).rotation = turn;
    };
    auto within = [](double lo, double hi) { return [lo, hi](double t, double) { return lo < t && t < hi; }; };
    // Each axis's ticks with their texts, drawn by place(t, text); each text
    // keeps its tick's value and step. The result: how far the letters of
    // the longest reach, in scene units.
    const auto axis = [&](const AxisTicks &ticks, const auto &place) {
        // All texts of an axis are made in one call with their common step, so texts[i] belongs to
        // values[i].
        const QStringList texts = ticklabels(ticks.values, ticks.step);
        double longest = 0;
        for (std::size_t i = 0; i < ticks.values.size(); ++i) {
            Object &o = place(ticks.values[i], texts[qsizetype(i)]);
            o.tickvalue = ticks.values[i];
            o.tickstep = ticks.step;
            longest = std::max(longest, letterBox(o).width() * o.size.x);
        }
        return longest;
    };
    // Strict limits keep ticks off the corners of the frame. Labels go outwards from the front
    // edge, to smaller depth; the tick's centre is half its length out, so that it starts at the
    // edge.
    const double xlabels = axis(axisticks(box.minx2, box.maxx2, r, within(box.minx2, box.maxx2)), [&](double t, const QString &text) -> Object & {
        const double x = (t - box.cx) / r;
        Object &o = label(text, {x, floor, f - 13 * def_size}, {0, 90, 90}, TextAlign::Leading, 4);
        tick({x, floor, f - 0.5 * def_size}, {90, 0, 0});
        return o;
    });
    const double ylabels = axis(axisticks(box.miny2, box.maxy2, r, within(box.miny2, box.maxy2)), [&](double t, const QString &text) -> Object & {
        const double z = (t - box.cy) / r;
        Object &o = label(text, {e + 13 * def_size, floor, z}, {-90, 0, 0}, TextAlign::Leading, 5);
        tick({e + 0.5 * def_size, floor, z}, {0, 0, 90});
        return o;
    });
    // The lowest z label keeps clear of the floor's labels.
    const auto abovefloor = [&box](double t, double step) { return box.minz2 + step <= t && t < box.maxz2; };
    // The z axis stands on the back right post. With minz2 = -0.5 and a step of 2, a tick at 0 is
    // dropped, since 1.5 <= 0 fails, and 2 is the first one drawn.
    const double zlabels = axis(axisticks(box.minz2, box.maxz2, r, abovefloor), [&](double t, const QString &text) -> Object & {
        const double y = (box.cz - t) / r;
        Object &o = label(text, {e + 13 * def_size, y, b}, {}, TextAlign::Leading, 6);
        tick({e + 0.5 * def_size, y, b}, {0, 0, 90});
        return o;
    });
    // The labels' letters start this far inside the box's edge (a label's
    // box, 100 k wide, is centred 13 def_size out). Each title stands beyond
    // the longest label of its axis, and where short labels leave it room
    // at its own place.
    const double inside = 50 * k - 13 * def_size, gap = 3 * def_size;
    // With def_size 0.04, inside is 0.14 and gap 0.12. Outwards is negative here, hence min:
    // labels 0.3 long leave the title at f - 0.4, labels 0.5 long push it to f - 0.48. The other
    // two titles move towards positive x, hence max.
    label(xtitle, {0, floor, std::min(f - 10 * def_size, f + inside - xlabels - gap)}, {-90, 0, 0}, TextAlign::Center, 1);
    label(ytitle, {std::max(e + 9 * def_size, e - inside + ylabels + gap), floor, 0}, {0, 90, 90}, TextAlign::Center, 2);
    label(ztitle, {std::max(e + 9 * def_size, e - inside + zlabels + gap), 0, b}, {0, 0, 90}, TextAlign::Center, 3);
}

// Sizes are set outright, not scaled, so repeated calls do not add up. pointsize is called once
// per solid, thus several times for a star, and must give the same value each time for its solids
// to match.
void setspheresize(Scene &scene, const std::function<double(int)> &pointsize)
{
    for (const auto &item : scene.objects()) {
        Object &o = *item;
        if (!ismarker(o))
            continue;
        const double b = pointsize(pointof(o));
        if (o.shape == Shape::Cylinder)
            o.size = {0.5 * b, 1.1 * b, 0.5 * b};
        else if (o.tag > ovaltag)
            o.size = {0.7 * b, 1.2 * b, 0.7 * b};
        else
            o.size = {b, b, b};
    }
}

void setsticksize(Scene &scene, const std::function<double(int)> &pointsize, bool bars)
{
    for (const auto &item : scene.objects()) {
        Object &o = *item;
        if (o.tag >= 0)
            continue;
        const double w = bars ? pointsize(pointof(o)) : thin;
        // Only the thickness changes; size.y keeps the height that addstick worked out from the
        // data.
        o.size.x = o.size.z = w;
    }
}

// Bubbles shows markers only, Bars sticks only, BubblesSticks both. Frame, texts and lines keep
// their visibility.
void setpointstyle(Scene &scene, Tpointstyle style)
{
    for (const auto &item : scene.objects()) {
        Object &o = *item;
        if (o.tag < 0)
            o.visible = style != Tpointstyle::Bubbles;
        else if (ismarker(o))
            o.visible = style != Tpointstyle::Bars;
    }
}

// Acts on the objects now in the scene; points added later need another call, as addstick leaves
// its stick hidden.
void setpointlook(Scene &scene, const std::function<double(int)> &pointsize, Tpointstyle style)
{
    setspheresize(scene, pointsize);
    setsticksize(scene, pointsize, style == Tpointstyle::Bars);
    setpointstyle(scene, style);
}

// ismarker leaves out linetag, so a later setpointlook does not undo the choice made here.
void showlines(Scene &scene, bool visible)
{
    for (Object *o : scene.withTag(linetag))
        o->visible = visible;
}

} // namespace scatter3d
