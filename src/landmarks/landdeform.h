#pragma once
// The 2D deformation plot of the landmark analyses: the mean shape moved
// along a direction of displacement (a component, a regression slope) by a
// score, drawn as dots with the landmark links, the thin-plate spline grid
// that takes the mean shape onto the moved one and the displacement
// vectors. The spline's system of the mean shape is factorised once per
// result (TpsFactor), so a new score costs a back substitution and the grid.
// Landmark k is the coordinate pair 2k - 1, 2k; a last odd coordinate is
// left out.

#include "graph/graphrecord.h"
#include "graph/tpsspline.h"
#include "landmarks/landmarklinks.h"
#include "platform/colors.h"

#include <functional>

// The mean shape (mx, my) and the moved shape (tx, ty), landmarks 1..n.
struct Landshape2d {
    int n = 0;
    TarrayD mx, my, tx, ty;
};

// meanshape[1..N]; the moved coordinate j is meanshape[j] + s displacement(j).
Landshape2d deformedshape2d(const TarrayD &meanshape, int N, double s, const std::function<double(int j)> &displacement);

struct Deformoptions2d {
    bool vectors = true;   // mean -> moved landmark lines
    bool grid = true;      // the deformed grid
    bool expansion = false; // grid cells coloured by their expansion factor
    bool links = true;     // the landmark links through the moved landmarks
    int gridlines = 20;    // nodes per direction
    double vectorwidth = 3;
    TAlphaColor vectorcolor = colors::Black;
};

// The rectangle the grid is laid over.
struct Gridrectangle {
    double xstart = 0, ystart = 0, xend = 0, yend = 0;
};

// The whole plot into the cleared, scaled graph: the moved landmarks as
// black dots, the links, the grid over rect and the vectors. With first (the
// first drawing after a computation) rect becomes the graph's rounded extent
// of the dots and links, whether the grid is shown or not. The grid needs
// the mean shape's solved factor; without one it is left out.
void plotdeformation2d(grcontextP grc, const Landshape2d &shape, const TpsFactor &meanfactor,
                       const Deformoptions2d &o, const LandmarkPolygons &links, bool first, Gridrectangle &rect);
