#pragma once
// The unit shapes that all solids of one kind share: a sphere of diameter 1,
// a cube of side 1, and a cone and a cylinder 1 high along Y and 1 across
// (the cone's apex at -Y, the top). Round shapes come in levels of detail,
// chosen by how large they appear, so that their outline stays smooth at any
// size without spending triangles on small ones.

#include "platform/scene3d.h"

#include <cstdint>
#include <vector>

namespace scene3d {

struct UnitShape {
    std::vector<Vec3f> positions, normals;
    std::vector<std::uint32_t> indices; // outward faces wound alike
};

constexpr int shapeDetailLevels = 5;

// The level for a round shape whose radius appears as so many pixels.
int shapeDetail(double pixelradius);
const UnitShape &unitShape(Shape shape, int detail);

} // namespace scene3d
