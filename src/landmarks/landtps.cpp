/*
 * Warps one landmark shape onto another and draws the result. solvetps fills a TpsDeformation with
 * both shapes and the fitted spline, and its solved flag then decides what can follow: tpsrefusal
 * words a failure, while plottpsdeformation draws the grid and strain crosses only when it is
 * true. The grid rectangle comes from extents the caller passes in, and the strains come from the
 * spline's Jacobian, taken at the From landmarks.
 */
#include "landmarks/landtps.h"

#include "graph/graphUnit.h"
#include "numlib/svd.h"
#include "platform/numberformat.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace {

constexpr TAlphaColor darkred = 0xFF800000u;
// The arm of a strain cross per unit of singular value, in centroid sizes of
// the From shape: the crosses keep their place beside the grid in any unit.
constexpr double strainarm = 0.05;

// Index 0 stays an unused zero so that x[i] and y[i] belong to landmark i. Landmark 3, for
// example, is read from columns 5 and 6.
void rowshape(const TarrayDD &a, int row, int k, TarrayD &x, TarrayD &y)
{
    x.assign(k + 1, 0);
    y.assign(k + 1, 0);
    for (int i = 1; i <= k; ++i) {
        x[i] = a[row][2 * i - 1];
        y[i] = a[row][2 * i];
    }
}

// Sums over the rows before dividing once per landmark. M must be at least 1, since the division
// by M would otherwise give NaN.
void meanshape(const TarrayDD &a, int M, int k, TarrayD &x, TarrayD &y)
{
    x.assign(k + 1, 0);
    y.assign(k + 1, 0);
    for (int i = 1; i <= k; ++i) {
        for (int r = 1; r <= M; ++r) {
            x[i] += a[r][2 * i - 1];
            y[i] += a[r][2 * i];
        }
        x[i] /= M;
        y[i] /= M;
    }
}

// The centroid size of landmarks 1..k: the root of their summed squared
// distances from their centroid.
double centroidsize(const TarrayD &x, const TarrayD &y, int k)
{
    // For landmarks (0, 0) and (6, 8) the centroid is (3, 4), each squared distance is 25 and the
    // size is the root of 50, about 7.07. k must not be 0.
    double cx = 0, cy = 0;
    for (int i = 1; i <= k; ++i) {
        cx += x[i];
        cy += y[i];
    }
    cx /= k;
    cy /= k;
    double ss = 0;
    for (int i = 1; i <= k; ++i)
        ss += (x[i] - cx) * (x[i] - cx) + (y[i] - cy) * (y[i] - cy);
    return std::sqrt(ss);
}

// One arm of a strain cross at (x, y): the line through it along u, w * arm
// long on each side, labelled at its start.
void strainarmline(grcontextP grc, double x, double y, double w, double arm, const double u[2], TAlphaColor colour,
                   const QString &label)
{
    // With a centroid size of 100 the arm is 5, so a singular value of 1.2 reaches 6 to each side
    // of the landmark.
    const double ax = arm * w * u[0], ay = arm * w * u[1];
    addline(grc, x - ax, y - ay, x + ax, y + ay, 1, colour, TStrokeDash::Solid, -1);
    addtext(grc, x - ax, y - ay, 1, colour, label, true);
}

} // namespace

TpsDeformation solvetps(const TarrayDD &a, int M, int k, int from, int to)
{
    TpsDeformation d;
    d.k = k;
    if (from == 0)
        meanshape(a, M, k, d.fx, d.fy);
    else
        rowshape(a, from, k, d.fx, d.fy);
    rowshape(a, to, k, d.tx, d.ty);
    d.solved = fitspline(d.fx, d.fy, d.tx, d.ty, k, d.spline, true);
    return d;
}

QString tpsrefusal(const TpsDeformation &d, const QString &fromname)
{
    // The comparison is exact, so landmarks that differ only in a last digit get the general
    // message below. Call this only for a pair whose solved flag is false, because it returns a
    // refusal in every case.
    const QString head = QStringLiteral("No thin-plate spline from \"%1\": ").arg(fromname);
    for (int i = 1; i <= d.k; ++i)
        for (int j = i + 1; j <= d.k; ++j)
            if (d.fx[i] == d.fx[j] && d.fy[i] == d.fy[j])
                return head + QStringLiteral("its landmarks %1 and %2 coincide").arg(i).arg(j);
    return head + QStringLiteral("its landmarks lie on one line or nearly coincide");
}

TpsExtents landmarkextents(const TpsDeformation &d)
{
    // Starting from reversed infinities lets the first landmark set all four bounds. With k = 0
    // they stay infinite.
    constexpr double far = std::numeric_limits<double>::infinity();
    TpsExtents e{far, far, -far, -far};
    for (const auto &[x, y] : {std::pair(&d.fx, &d.fy), std::pair(&d.tx, &d.ty)})
        for (int i = 1; i <= d.k; ++i) {
            e.xstart = std::min(e.xstart, (*x)[i]);
            e.xend = std::max(e.xend, (*x)[i]);
            e.ystart = std::min(e.ystart, (*y)[i]);
            e.yend = std::max(e.yend, (*y)[i]);
        }
    return e;
}

void tpsgridrange(const TpsExtents &e, bool extendx, bool extendy, double &xlo, double &xhi, double &ylo,
                  double &yhi)
{
    // The factor counts from the opposite edge, so 1.25 leaves a quarter on each side: extents 0
    // to 10 become -2.5 to 12.5, or -5 to 15 when extended.
    const double gx = extendx ? 1.5 : 1.25, gy = extendy ? 1.5 : 1.25;
    xlo = e.xend - gx * (e.xend - e.xstart);
    xhi = e.xstart + gx * (e.xend - e.xstart);
    ylo = e.yend - gy * (e.yend - e.ystart);
    yhi = e.ystart + gy * (e.yend - e.ystart);
}

bool tpsstrain(const TpsSpline &s, double x, double y, TpsStrain &strain)
{
    // The images of steps along x and y: the columns of the Jacobian, in
    // its largest entry (G below is free of their common length), so that
    // no unit of either shape underflows them.
    double J[2][2];
    s.jacobian(x, y, J);
    const double big = std::max({std::fabs(J[0][0]), std::fabs(J[0][1]), std::fabs(J[1][0]), std::fabs(J[1][1])});
    const double dx = J[0][0] / big, dy = J[1][0] / big, ex = J[0][1] / big, ey = J[1][1] / big;
    const double len2 = dx * dx + dy * dy;
    // Written as a negation so that NaN is refused too: an all-zero Jacobian makes big 0 and the
    // quotients above NaN.
    if (!(len2 > 0))
        return false;
    TarrayDD G(3, 3), V(3, 3);
    TarrayD w(3, 0);
    // The second column is the y step's image in the frame of the x step's image: their dot and
    // cross products over the squared length. Images (2, 0) and (1, 1) give the column (0.5, 0.5).
    // A pure rotation with uniform scaling gives the identity, so both strains are 1.
    G[1][1] = 1;
    G[2][1] = 0;
    G[1][2] = (dx * ex + dy * ey) / len2;
    G[2][2] = (dx * ey - dy * ex) / len2;
    int err = 0;
    svd(G, 2, 2, w, V, err, false, false);
    // The order of the singular values is not relied on. The columns of G, which now hold the
    // directions, are picked by the same indices, so each value keeps its own direction.
    int first = 1, second = 2;
    if (w[2] > w[1])
        std::swap(first, second);
    strain = {w[first], w[second], {G[1][first], G[2][first]}, {G[1][second], G[2][second]}};
    for (const double v : {strain.w1, strain.w2, strain.u1[0], strain.u1[1], strain.u2[0], strain.u2[1]})
        if (!std::isfinite(v))
            return false;
    return true;
}

void plottpsdeformation(grcontextP grc, const TpsDeformation &d, const TpsExtents &extents, const TpsOptions &o,
                        const LandmarkPolygons &links)
{
    plotxydots(grc, d.tx, d.ty, colors::Black, false);
    // Cleared before the optional grid, so that a true left by an earlier drawing does not carry
    // over.
    grc->colorscale = false;
    if (o.grid && d.solved) {
        double xlo, xhi, ylo, yhi;
        tpsgridrange(extents, o.extendx, o.extendy, xlo, xhi, ylo, yhi);
        plottpsgrid(grc, d.spline, o.expansion, xlo, ylo, xhi, yhi, o.gridlines);
    }
    if (o.links)
        plotlandmarklinks(grc, links, d.tx, d.ty, d.k);
    if (o.strains && d.solved) {
        // The strains are evaluated at the From landmarks, where the spline takes its input, but
        // the crosses are drawn at the matching To landmarks.
        const double arm = strainarm * centroidsize(d.fx, d.fy, d.k);
        for (int i = 1; i <= d.k; ++i) {
            TpsStrain s;
            // Only this landmark goes without a cross; the others are still drawn.
            if (!tpsstrain(d.spline, d.fx[i], d.fy[i], s))
                continue;
            strainarmline(grc, d.tx[i], d.ty[i], s.w1, arm, s.u1, colors::Black, numfmt::gen(s.w1, 4, 2));
            strainarmline(grc, d.tx[i], d.ty[i], s.w2, arm, s.u2, darkred, numfmt::gen(s.w2, 3, 2));
        }
    }
    if (o.vectors)
        for (int i = 1; i <= d.k; ++i)
            addline(grc, d.fx[i], d.fy[i], d.tx[i], d.ty[i], 1, colors::Black, TStrokeDash::Solid, -1);
}
