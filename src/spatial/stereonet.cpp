/*
 * Turns pairs of angles into directions and computes the projections, statistics, plane arcs and
 * density contours of a stereoplot. stereodatum gives a datum in the forms the others take: a unit
 * vector for sphereproject and gridkamb, colatitude and longitude for sphstat, and two plane
 * angles for greatcircle. sphstat's matrix goes on to binghamtest and its mean to meanangles,
 * which undoes the format change of stereodatum. gridkamb looks back from its nodes through
 * spherebproject, and contourgrid traces the result with interpolatelevel and cliplinecircle.
 * Statistics arrays count from 1, data vectors and the grid from 0.
 */
#include "spatial/stereonet.h"

#include "numlib/minimise.h"
#include "numlib/parallel.h"
#include "numlib/rounding.h"
#include "numlib/specfunc.h"
#include "numlib/svd.h"

#include <cfloat>
#include <cmath>
#include <numbers>

namespace stereo {

namespace {

constexpr double Rad = std::numbers::pi / 180.0;

double stereodistance(double ax, double ay, double bx, double by) { return std::hypot(bx - ax, by - ay); }

} // namespace

// Brings the formats to one trend t and plunge p; for a plane these are the upward end of its
// pole, so p is negative. Strike 30, dip 40 gives t = 120 and p = -50, hence colatitude 40
// degrees, dip 140 and rotation 210. A dip above 90 is intended: greatcircle then bends the arc to
// the other side, here towards azimuth 120.
Stereodatum stereodatum(double first, double second, DataFormat format)
{
    double t = first, p = second;
    if (format == DipAzimuthDip) {
        p -= 90;
    } else if (format == StrikeDip) {
        t += 90;
        p -= 90;
    }
    Stereodatum d;
    d.x = std::cos(p * Rad) * std::sin(t * Rad);
    d.y = std::cos(p * Rad) * std::cos(t * Rad);
    d.z = -std::sin(p * Rad);
    d.colat = (p + 90) * Rad;
    d.lon = t * Rad;
    d.dip = 90 - p;
    d.rotation = t < 270 ? t + 90 : t - 270;
    return d;
}

// An upward direction is replaced by its opposite end, so an axis plots at one point whichever end
// is given; a horizontal one keeps its end and falls on the circle of radius 1. A plunge of 45
// degrees lands at 0.707 / 1.707 = 0.414 from the centre in equal angle and 0.707 / sqrt(1.707) =
// 0.541 in equal area.
bool sphereproject(double dcx, double dcy, double dcz, int proj, double &x, double &y)
{
    double vx = dcx, vy = dcy, w = -dcz; // w > 0 for a downward direction
    if (w < 0) {
        vx = -vx;
        vy = -vy;
        w = -w;
    }
    if (w < 0) // only NaN is left here
        return false;
    const double c = proj == EqualAngle ? 1 / (1 + w) : 1 / std::sqrt(1 + w);
    x = c * vx;
    y = c * vy;
    return true;
}

// Inverts the scaling of sphereproject, with z the downward component and b = 1 / c. Points beyond
// the unit circle, such as the corners of the Kamb square, give an upward vector; gridkamb can use
// it because it takes the absolute cosine. At a corner a is 2, and fabs keeps rounding from making
// the root's argument negative.
void spherebproject(double x, double y, int proj, double &dc0, double &dc1, double &dc2)
{
    const double a = x * x + y * y;
    double b, z;
    if (proj == EqualAngle) {
        z = (1 - a) / (1 + a);
        b = z + 1;
    } else {
        b = std::sqrt(std::fabs(2 - a));
        z = 1 - a;
    }
    dc0 = b * x;
    dc1 = b * y;
    dc2 = -z;
}

void sphstat(const TarrayDD &a, int k, bool cond, TarrayD &p, TarrayD &t, int &ifault)
{
    ifault = 0;
    double w = 0, sx = 0, sy = 0, sz = 0, txx = 0, txy = 0, txz = 0, tyy = 0, tyz = 0, tzz = 0, rounding = 0;
    for (int j = 1; j <= k; ++j) {
        const double wj = cond ? a[j][3] : 1;
        const double x = std::sin(a[j][1]) * std::cos(a[j][2]), y = std::sin(a[j][1]) * std::sin(a[j][2]),
                     z = std::cos(a[j][1]);
        w += wj;
        sx += wj * x;
        sy += wj * y;
        sz += wj * z;
        txx += wj * x * x;
        txy += wj * x * y;
        txz += wj * x * z;
        tyy += wj * y * y;
        tyz += wj * y * z;
        tzz += wj * z * z;
        // A unit vector moves by what its two angles carry (a unit in the
        // last place of each covers the degrees' half unit through their
        // conversion) and by the rounding of its sines and cosines.
        rounding += std::fabs(wj) * (2 * (storedrounding(a[j][1]) + storedrounding(a[j][2])) + 8 * DBL_EPSILON);
    }
    p[1] = w;
    // Negated so that a NaN weight sum is refused as well as zero. Only p[1] and ifault are set on
    // this way out; t is not written.
    if (!(std::fabs(w) > 0)) {
        ifault = 2;
        return;
    }
    // Sums within their rounding are 0: directions that cancel have no
    // mean, and a mean on an axis or at the pole lies on it.
    for (double *sum : {&sx, &sy, &sz})
        if (std::fabs(*sum) <= rounding)
            *sum = 0;
    const double r = std::sqrt(sx * sx + sy * sy + sz * sz);
    p[4] = r;
    // With no resultant, the mean angles p[2], p[3] and the direction p[9..11] are not written, so
    // a caller must test for ifault 1 before reading them. The orientation matrix below is still
    // filled.
    if (r == 0) {
        ifault = 1;
        for (int i : {4, 5, 6, 7, 8, 12})
            p[i] = 0;
    } else {
        const double rbar = r / w;
        p[5] = rbar;
        // Kappa uses the limits of the equation at both ends: coth(k) - 1/k is near k/3 for small
        // k and near 1 - 1/k for large k, so rbar 0.95 gives 20. The bisection bracket fits the
        // range between, as 0.007 yields 0.00233, below 0.0025, and 13.5 yields 0.9259, above
        // 0.925; moving a limit means checking the bracket. With ifault 4 kappa is left unset, but
        // the mean is still computed.
        if (rbar > 0.99999999)
            ifault = 4;
        else if (rbar < 0.0025)
            p[12] = 3 * rbar;
        else if (rbar > 0.925)
            p[12] = 1 / (1 - rbar);
        else // coth(kappa) - 1/kappa = rbar, increasing in kappa
            p[12] = bisectroot([rbar](double x) { return 1 / std::tanh(x) - 1 / x - rbar; }, 0.007, 13.5, 1e-8,
                               false);
        p[9] = sx / r;
        p[10] = sy / r;
        p[11] = sz / r;
        p[6] = sx / w;
        p[7] = sy / w;
        p[8] = sz / w;
        // The mean's colatitude and longitude from the sums themselves: a
        // mean 0.005 degrees from the pole keeps its longitude.
        p[2] = std::atan2(std::hypot(sx, sy), sz);
        // atan2 returns -pi to pi; negative values are moved up, so the longitude lies from 0 to 2
        // pi. At a pole both sums are 0 and the longitude is 0.
        p[3] = std::atan2(sy, sx);
        if (p[3] < 0)
            p[3] += 2 * std::numbers::pi;
    }
    t[1] = txx / w;
    t[2] = txy / w;
    t[3] = txz / w;
    t[4] = tyy / w;
    t[5] = tyz / w;
    t[6] = tzz / w;
}

// Inverts the angle shifts of stereodatum: longitude 120 and colatitude 40 degrees give plunge
// -50, then dip 40 and strike 30. As nothing is wrapped, a longitude of 45 gives a strike of -45.
void meanangles(double colat, double lon, DataFormat format, double &first, double &second)
{
    first = lon / Rad;
    second = colat / Rad - 90;
    if (format != TrendPlunge)
        second += 90;
    if (format == StrikeDip)
        first -= 90;
}

Binghamtest binghamtest(const TarrayD &t, int n)
{
    TarrayDD m(4, 4), v(4, 4);
    // Spreads the six stored elements over the symmetric 3 x 3 matrix. Its singular values equal
    // its eigenvalues, since the matrix has no negative ones, and their order does not matter to
    // the sum of squares.
    const int at[3][3] = {{1, 2, 3}, {2, 4, 5}, {3, 5, 6}};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            m[i + 1][j + 1] = t[at[i][j]];
    TarrayD w(4);
    int err = 0;
    svd(m, 3, 3, w, v, err, false, false);
    Binghamtest b;
    b.converged = err == 0;
    // The eigenvalues add up to 1. Equal ones, 1/3 each, give S = 0; directions all on one axis
    // give 1, 0, 0 and S = 5n, so 20 of them reach 100.
    b.s = 7.5 * n * (w[1] * w[1] + w[2] * w[2] + w[3] * w[3] - 1.0 / 3.0);
    b.sstar = b.s * (1 - (0.7380952380952381 - 0.13945578231292516 * b.s + 0.003779289493575208 * b.s * b.s) / n);
    b.sstarshown = b.s <= 30;
    // The upper tail of chi-square with 5 degrees of freedom, both arguments halved. The modified
    // S* is used up to n = 50 and S = 30, otherwise S; for n = 60 and S = 10 the p therefore comes
    // from S although S* is shown.
    b.p = GAMMQ(2.5, (n > 50 || b.s > 30 ? b.s : b.sstar) / 2);
    return b;
}

// Projects the plane's steepest line, with the strike still north-south, and draws the arc through
// that point and the net's north and south ends. place then turns each point clockwise by rotation
// and stores it from index 1.
bool greatcircle(double dip, double rotation, int proj, double radius, TarrayD &xs, TarrayD &ys)
{
    double x = 0, y = 0;
    if (!sphereproject(std::cos(dip * Rad), 0, -std::sin(dip * Rad), proj, x, y))
        return false;
    const double r = -rotation * Rad, cr = std::cos(r), sr = std::sin(r);
    const auto place = [&](int k, double X, double Y) {
        xs[k] = X * cr - Y * sr;
        ys[k] = X * sr + Y * cr;
    };
    if (std::fabs(x) < 1e-12) { // a vertical plane: its strike line through the centre
        xs = TarrayD(3);
        ys = TarrayD(3);
        place(1, 0, -radius);
        place(2, 0, radius);
        return true;
    }
    // c is the signed radius of the circle through (0, 1), (0, -1) and (x, 0), centred at x - c.
    // For x = -0.5 it is -1.25: v = 0 gives -1.25 + 0.75 = -0.5, and v = 1 gives -1.25 * 0.6 +
    // 0.75 = 0. It grows without limit as x nears 0, which is why the vertical plane is handled
    // before.
    const double c = (x * x + 1) / (2 * x);
    xs = TarrayD(62);
    ys = TarrayD(62);
    for (int k = 0; k <= 60; ++k) {
        const double v = (k - 30) / 30.0;
        place(k + 1, radius * (c * std::sqrt(std::max(0.0, 1 - (v / c) * (v / c))) - (c - x)), radius * v);
    }
    return true;
}

Kambgrid gridkamb(const TarrayDD &data, int n, double sigma, int proj, int smoothing, int ngrid)
{
    // f is the share of the hemisphere inside the counting circle, and s the binomial standard
    // deviation of the count in it. For n = 91 and sigma 3, f = 0.09, the expected count is 8.19
    // and s is 2.73, so the expectation is sigma standard deviations.
    const double f = sigma * sigma / (n + sigma * sigma);
    double s = std::sqrt(n * f * (1 - f));
    const double cosa = 1 - f;
    double t = 0;
    // The factors t scale the two area weightings so that a uniform axis contributes f on average,
    // as in a plain count, and s still applies. The exponential has no cut-off and a different
    // spread, so it gets its own s.
    if (smoothing == InverseArea) {
        t = 2 / (1 - cosa);
    } else if (smoothing == InverseAreaSquared) {
        t = 3 / ((1 - cosa) * (1 - cosa));
    } else {
        t = 2 * (n / (sigma * sigma) + 1);
        s = std::sqrt(n * (t / 2 - 1) / (t * t));
    }
    Kambgrid g;
    g.grid = TarrayDD(ngrid, ngrid);
    const double d = 2.0 / (ngrid - 1);
    // Each piece writes only its own row ix of the grid, so the pieces need no lock. The extremes
    // are shared and are found in a plain loop afterwards.
    parallelpieces(ngrid, 10.0 * ngrid * ngrid * n, [&](int ix) {
        for (int iy = 0; iy < ngrid; ++iy) {
            double c0, c1, c2;
            spherebproject(-1 + ix * d, -1 + iy * d, proj, c0, c1, c2);
            double v = 0;
            for (int k = 0; k < n; ++k) {
                const double c = std::fabs(c0 * data[k][0] + c1 * data[k][1] + c2 * data[k][2]);
                if (smoothing == Exponential)
                    v += std::exp(t * (c - 1));
                else if (c >= cosa)
                    v += smoothing == InverseArea ? t * (c - cosa) : t * (c - cosa) * (c - cosa);
            }
            g.grid[ix][iy] = (v - 0.5) / s;
        }
    });
    for (int ix = 0; ix < ngrid; ++ix)
        for (int iy = 0; iy < ngrid; ++iy) {
            g.zmin = std::min(g.zmin, g.grid[ix][iy]);
            g.zmax = std::max(g.zmax, g.grid[ix][iy]);
        }
    return g;
}

bool interpolatelevel(double x1, double y1, double z1, double x2, double y2, double z2, double z, double &x,
                      double &y)
{
    const double d1 = z - z1, d2 = z - z2;
    if (d1 == 0) {
        x = x1;
        y = y1;
        return true;
    }
    if (d2 == 0) {
        x = x2;
        y = y2;
        return false;
    }
    // Both ends on the same side of the level: no crossing. Past this test z1 and z2 differ, so
    // the division is defined; level 2.5 between 1 and 3 gives f = 0.75.
    if ((d1 > 0) == (d2 > 0))
        return false;
    const double f = d1 / (z2 - z1);
    x = x1 + f * (x2 - x1);
    y = y1 + f * (y2 - y1);
    return true;
}

// Solves a t^2 + 2 b t + (x1^2 + y1^2 - r^2) = 0. A line that only touches the circle, or a
// segment no longer than 0.001, counts as a miss and leaves both parameters at -1.
bool linecircleint(double x1, double y1, double x2, double y2, double r, double &t1, double &t2)
{
    t1 = t2 = -1;
    const double dx = x2 - x1, dy = y2 - y1;
    const double b = dx * x1 + dy * y1, a = dx * dx + dy * dy;
    const double disc = b * b - a * (x1 * x1 + y1 * y1 - r * r);
    if (disc <= 0 || std::fabs(a) <= 0.000001)
        return false;
    t1 = (-b - std::sqrt(disc)) / a;
    t2 = (-b + std::sqrt(disc)) / a;
    return true;
}

bool cliplinecircle(double &x1, double &y1, double &x2, double &y2, double r)
{
    // A cheap test first: both ends beyond the same side of the circle's bounding square cannot
    // meet it.
    if ((x1 < -r && x2 < -r) || (x1 > r && x2 > r) || (y1 < -r && y2 < -r) || (y1 > r && y2 > r))
        return false;
    double t1, t2;
    if (!linecircleint(x1, y1, x2, y2, r, t1, t2) || t2 < 0 || t1 > 1)
        return false;
    // The start and direction are copied because x1 and y1 may change before the second cut uses
    // them. With r = 90, the segment (0, 0) to (100, 0) has t1 = -0.9 and t2 = 0.9: the start
    // stays and the end becomes (90, 0).
    const double ax = x1, ay = y1, dx = x2 - x1, dy = y2 - y1;
    if (t1 > 0) {
        x1 = ax + t1 * dx;
        y1 = ay + t1 * dy;
    }
    if (t2 < 1) {
        x2 = ax + t2 * dx;
        y2 = ay + t2 * dy;
    }
    return true;
}

std::vector<Segment> contourgrid(const TarrayDD &grid, int ngrid, double x1, double y1, double x2, double y2,
                                 double level, double r)
{
    std::vector<Segment> out;
    const auto keepclipped = [&](double ax, double ay, double bx, double by) {
        if (cliplinecircle(ax, ay, bx, by, r))
            out.push_back({ax, ay, bx, by});
    };
    const double dx = (x2 - x1) / (ngrid - 1), dy = (y2 - y1) / (ngrid - 1);
    for (int i = 0; i + 1 < ngrid; ++i)
        for (int j = 0; j + 1 < ngrid; ++j) {
            const double x0 = x1 + i * dx, xr = x0 + dx, y0 = y1 + j * dy, yt = y0 + dy;
            const double z00 = grid[i][j], z10 = grid[i + 1][j], z11 = grid[i + 1][j + 1], z01 = grid[i][j + 1];
            double px[5], py[5];
            int bits = 0;
            // The edges are walked round the cell, bottom, right, top, left, with bits 1, 2, 4 and
            // 8. Each edge starts where the last one ended, so a corner exactly on the level is
            // counted once.
            bits |= interpolatelevel(x0, y0, z00, xr, y0, z10, level, px[1], py[1]) ? 1 : 0;
            bits |= interpolatelevel(xr, y0, z10, xr, yt, z11, level, px[2], py[2]) ? 2 : 0;
            bits |= interpolatelevel(xr, yt, z11, x0, yt, z01, level, px[3], py[3]) ? 4 : 0;
            bits |= interpolatelevel(x0, yt, z01, x0, y0, z00, level, px[4], py[4]) ? 8 : 0;
            const auto join = [&](int a, int b) { keepclipped(px[a], py[a], px[b], py[b]); };
            switch (bits) {
            case 3: join(1, 2); break;
            case 5: join(1, 3); break;
            case 6: join(2, 3); break;
            case 9: join(1, 4); break;
            case 10: join(2, 4); break;
            case 12: join(3, 4); break;
            case 15: {
                // All four edges crossed: two pairings are possible, and cross and along are the
                // total lengths of each. The shorter is drawn, and equal lengths take the second.
                const double cross = stereodistance(px[2], py[2], px[3], py[3]) +
                                     stereodistance(px[4], py[4], px[1], py[1]);
                const double along = stereodistance(px[1], py[1], px[2], py[2]) +
                                     stereodistance(px[3], py[3], px[4], py[4]);
                if (cross > along) {
                    join(1, 2);
                    join(3, 4);
                } else {
                    join(2, 3);
                    join(1, 4);
                }
                break;
            }
            default: break;
            }
        }
    return out;
}

} // namespace stereo
