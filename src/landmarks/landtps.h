#pragma once
// The thin-plate spline deformation of one 2D landmark configuration (From)
// onto another (To), apart from the dialog that shows it: the two shapes, the
// solved spline, the principal strains at the landmarks and the whole
// drawing (To landmarks, deformed grid, links, strain crosses, vectors).
// Landmark k of a row is the column pair 2k - 1, 2k.

#include "graph/graphrecord.h"
#include "graph/tpsspline.h"
#include "landmarks/landmarklinks.h"

// One From/To pair with its spline. The spline is to be used only when
// solved is true: a singular system leaves it partly reduced.
struct TpsDeformation {
    int k = 0;
    TarrayD fx, fy, tx, ty; // 1..k
    TpsSpline spline;
    bool solved = false;
};

// The pair of rows M x 2k: From is the mean of every row's landmarks when
// from is 0 (the raw coordinates averaged, no superimposition), else data
// row `from`; To is data row `to`. The spline is solved at once, without a
// message: see tpsrefusal.
TpsDeformation solvetps(const TarrayDD &a, int M, int k, int from, int to);

// Why the pair's spline was not solved, naming its From shape (fromname: the
// row's name, or "Mean shape"): the first two of its landmarks that
// coincide, or else that they lie on one line or nearly coincide.
QString tpsrefusal(const TpsDeformation &d, const QString &fromname);

// The extents of the From and To landmarks together.
struct TpsExtents {
    double xstart = 0, ystart = 0, xend = 0, yend = 0;
};
TpsExtents landmarkextents(const TpsDeformation &d);

// The drawing options of the dialog.
struct TpsOptions {
    int gridlines = 20;      // nodes per direction
    bool vectors = true;     // From -> To displacement
    bool grid = true;        // the deformed grid
    bool expansion = false;  // grid cells coloured by their expansion factor
    bool links = true;       // the landmark links through the To landmarks
    bool strains = false;    // principal strain crosses
    bool extendx = false;    // a grid margin of half the landmarks' width instead of a quarter
    bool extendy = false;
};

// The grid rectangle: the extents widened on each side by a quarter of their
// width (height), or by half with the extension.
void tpsgridrange(const TpsExtents &e, bool extendx, bool extendy, double &xlo, double &xhi, double &ylo,
                  double &yhi);

// The principal strains at the From landmark (x, y): the images of a step
// along x and along y (the spline's Jacobian there), turned and scaled so
// that the x step's image is the unit step along x; the singular values
// w1 >= w2 of that 2 x 2 matrix with their directions u1, u2. False when
// the step has no image length or the decomposition gives no finite values
// (no cross is drawn).
struct TpsStrain {
    double w1 = 0, w2 = 0;
    double u1[2] = {0, 0}, u2[2] = {0, 0};
};
bool tpsstrain(const TpsSpline &s, double x, double y, TpsStrain &strain);

// The whole deformation into the graph, in drawing order: the To landmarks
// as dots (layer 2); the grid over the rectangle of the extents (layer 0,
// colour scale with the expansion factors); the links; the strain crosses
// with their singular values; the vectors (layer 1). Without a solved spline
// only the dots, links and vectors.
void plottpsdeformation(grcontextP grc, const TpsDeformation &d, const TpsExtents &extents, const TpsOptions &o,
                        const LandmarkPolygons &links);
