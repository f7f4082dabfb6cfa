#pragma once
// The scene of a 3D scatter: each point a small lit solid shaped after its
// row symbol, optionally on a stick from the floor, inside a box frame whose
// floor and back edges carry the axes' ticks, tick labels and titles. Shared
// by the 3D views that show rows as points in space.
//
// A data point (x, y, z) lies at scene position ((x - cx) / r, (cz - z) / r,
// (y - cy) / r): data z is up (the scene's Y points down) and data y is
// depth. Objects carry tags by which the views find them again: the solids
// of point i are tagged i (an "Oval" sphere i + ovaltag), its stick -i, line
// segments between points linetag, the frame, ticks and texts 0.

#include "numlib/arrays.h"
#include "platform/scene3d.h"

#include <QString>
#include <functional>

namespace scatter3d {

constexpr double def_size = 0.04; // base object size in scene units
constexpr int ovaltag = 1000000;  // added to the point's number
constexpr int linetag = 1000000;

// The box about the data: the centre of the data's range on each axis, the
// ranges widened by 10 % about their centres, and the scale r
// (boundsphere_radius: data units per scene unit).
struct Tbox3d {
    double cx = 0, cy = 0, cz = 0;
    double minx2 = 0, maxx2 = 0, miny2 = 0, maxy2 = 0, minz2 = 0, maxz2 = 0;
    double boundsphere_radius = 1;

    scene3d::Vec3 toscene(double x, double y, double z) const;
    double floor() const { return (cz - minz2) / boundsphere_radius; }
};

// The box of points 1 to n of x, y and z; r is the largest widened
// half-range, 1 when every point lies at one place.
Tbox3d scatterbox(const TarrayD &x, const TarrayD &y, const TarrayD &z);

// The number of ticks wanted on an axis x data units long: 6 per scene
// unit, at least 1.
int tickmarks(double x, double boundsphere_radius);

// The tick values of the axis from min2 to max2 (ticklayoutinside, two
// ticks wanted at least) and their step; inside is the test a tick value
// must pass to be drawn, given the step.
struct AxisTicks {
    std::vector<double> values;
    double step = 0;
};
AxisTicks axisticks(double min2, double max2, double boundsphere_radius,
                    const std::function<bool(double t, double step)> &inside);

// The solid material of a point: its colour as diffuse, half of it as ambient.
scene3d::Material pointmaterial(TAlphaColor colour);

// The marker of point i at scene position p, shaped after its symbol;
// returns the number of solids added (none for a name that is not one of the
// sixteen point symbols). Sizes come from setspheresize.
int addmarker(scene3d::Scene &scene, scene3d::Vec3 p, const QString &symbol, const scene3d::Material &m, int i);

// The stick of point i from the floor up to (x, y, z), hidden; its width
// comes from setsticksize.
scene3d::Object &addstick(scene3d::Scene &scene, const Tbox3d &box, double x, double y, double z,
                          const scene3d::Material &m, int i);

// The frame of the box floor's four edges and its four posts, with ticks,
// tick labels and the three axis titles (x, y and z).
void addframe(scene3d::Scene &scene, const Tbox3d &box, const QString &xtitle, const QString &ytitle,
              const QString &ztitle);

// Marker sizes from each point's size b (pointsize(i)): spheres, cubes and
// cones b across, "Oval" spheres 0.7 b wide and deep and 1.2 b high, marker
// cylinders 0.5 b across and 1.1 b high.
void setspheresize(scene3d::Scene &scene, const std::function<double(int i)> &pointsize);
// Stick widths: as thick as the point's size as bars, else 0.2 def_size.
void setsticksize(scene3d::Scene &scene, const std::function<double(int i)> &pointsize, bool bars);

// What the points are drawn as: markers, markers on sticks, or bars only.
enum class Tpointstyle { Bubbles, BubblesSticks, Bars };
void setpointstyle(scene3d::Scene &scene, Tpointstyle style);
// Shows or hides the objects tagged linetag.
void showlines(scene3d::Scene &scene, bool visible);
// What the size track and the type choice of a view set: marker sizes,
// stick widths and which of markers and sticks show.
void setpointlook(scene3d::Scene &scene, const std::function<double(int i)> &pointsize, Tpointstyle style);

} // namespace scatter3d
