#include "graph/graphtps.h"

#include "graph/graphrows.h"
#include "graph/graphseries.h"
#include "numlib/linsolve.h"

#include <algorithm>
#include <cmath>
#include <vector>

using namespace graphrows;

namespace {

constexpr TAlphaColor blue = 0xFF0000FFu;
constexpr TAlphaColor grey = 0xFF808080u;

// U(r) = r^2 ln r from the squared distance: r^2 ln r^2 / 2, 0 at r = 0.
double kernelU(double r2) { return r2 > 0 ? 0.5 * r2 * std::log(r2) : 0; }

// The fitted spline: weights w[k] of the landmarks (k = 1..n) and the affine
// part a + b x + c y, each a pair for the two output coordinates.
struct Spline {
    int n = 0;
    const TarrayD *x = nullptr, *y = nullptr; // the reference landmarks
    TarrayDD W;                               // rows 1..n+3, columns 1..2

    void map(double px, double py, double &X, double &Y) const
    {
        X = W[n + 1][1] + W[n + 2][1] * px + W[n + 3][1] * py;
        Y = W[n + 1][2] + W[n + 2][2] * px + W[n + 3][2] * py;
        for (int k = 1; k <= n; ++k) {
            const double dx = px - (*x)[k], dy = py - (*y)[k];
            const double u = kernelU(dx * dx + dy * dy);
            X += W[k][1] * u;
            Y += W[k][2] * u;
        }
    }

    // |det J| of the mapping at p; dU/dx = (x - xk)(ln r^2 + 1).
    double expansion(double px, double py) const
    {
        double j11 = W[n + 2][1], j12 = W[n + 3][1], j21 = W[n + 2][2], j22 = W[n + 3][2];
        for (int k = 1; k <= n; ++k) {
            const double dx = px - (*x)[k], dy = py - (*y)[k], d2 = dx * dx + dy * dy;
            if (d2 == 0)
                continue;
            const double g = std::log(d2) + 1;
            j11 += W[k][1] * dx * g;
            j12 += W[k][1] * dy * g;
            j21 += W[k][2] * dx * g;
            j22 += W[k][2] * dy * g;
        }
        return std::fabs(j11 * j22 - j21 * j12);
    }
};

// Solves the spline's system; false (after the solver's message) when it is
// singular.
bool fitspline(const TarrayD &rx, const TarrayD &ry, const TarrayD &tx, const TarrayD &ty, int n, Spline &s)
{
    const int size = n + 3;
    TarrayDD L(size + 1, size + 1);
    s.W = TarrayDD(size + 1, 3);
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= n; ++j) {
            const double dx = rx[i] - rx[j], dy = ry[i] - ry[j];
            L[i][j] = kernelU(dx * dx + dy * dy);
        }
        L[n + 1][i] = L[i][n + 1] = 1;
        L[n + 2][i] = L[i][n + 2] = rx[i];
        L[n + 3][i] = L[i][n + 3] = ry[i];
        s.W[i][1] = tx[i];
        s.W[i][2] = ty[i];
    }
    int err = 0;
    gaussjordan(L, size, s.W, 2, err, false);
    s.n = n;
    s.x = &rx;
    s.y = &ry;
    return err == 0;
}

} // namespace

void plottpsgrid(grcontextP grc, const TarrayD &rx, const TarrayD &ry, const TarrayD &tx, const TarrayD &ty, int n,
                 bool expansion, double &xstart, double &ystart, double &xend, double &yend, int G)
{
    grc->colorscale = false;
    if (G < 2 || G > maxtpsgrid || n < 3 || rows(rx) < n || rows(ry) < n || rows(tx) < n || rows(ty) < n)
        return;
    Spline spline;
    if (!fitspline(rx, ry, tx, ty, n, spline))
        return;
    const double dx = (xend - xstart) / (G - 1), dy = (yend - ystart) / (G - 1);
    const size_t nodes = static_cast<size_t>(G) * G;
    std::vector<double> X(nodes), Y(nodes), E(nodes, 0);
    auto at = [G](int i, int j) { return static_cast<size_t>(i) * G + j; };
    for (int i = 0; i < G; ++i)
        for (int j = 0; j < G; ++j)
            spline.map(xstart + i * dx, ystart + j * dy, X[at(i, j)], Y[at(i, j)]);
    if (expansion) {
        for (int i = 0; i < G; ++i)
            for (int j = 0; j < G; ++j)
                E[at(i, j)] = spline.expansion(xstart + i * dx + dx / 2, ystart + j * dy + dy / 2);
        const auto [lo, hi] = std::minmax_element(E.begin(), E.end());
        grc->colorscalemin = *lo;
        grc->colorscalemax = *hi;
        grc->colorscale = true;
    }
    for (int i = 0; i + 1 < G; ++i)
        for (int j = 0; j + 1 < G; ++j) {
            const size_t c[4] = {at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1)};
            grobject &o = addpolygonobject(grc, {X[c[0]], X[c[1]], X[c[2]], X[c[3]]},
                                           {Y[c[0]], Y[c[1]], Y[c[2]], Y[c[3]]}, 0, blue);
            o.colormapped = true;
            o.fillValue = E[c[0]];
            o.fillColor = expansion ? grey : 0;
            o.force_nofill = !expansion;
        }
}
