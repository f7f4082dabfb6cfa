/*
 * Fills the bordered system of a radial-basis surface and evaluates the surface from its solution;
 * points, their order and phi must be the same in both steps.
 */
#include "numlib/radialspline.h"

#include <cmath>

namespace {

double radialdistance(double x1, double y1, double x2, double y2)
{
    return std::sqrt((x1 - x2) * (x1 - x2) + (y1 - y2) * (y1 - y2));
}

} // namespace

double radialbasis(RadialBasis phi, double r)
{
    if (phi == RadialBasis::linear)
        return r;
    // The limit at r = 0, where 0 times log(0) would give NaN.
    return r > 0 ? r * r * std::log(r) : 0;
}

void radialsystem(const TarrayD &x, const TarrayD &y, const TarrayD &z, int n, RadialBasis phi, TarrayDD &A,
                  TarrayD &rhs)
{
    // The diagonal keeps this zero because phi(0) is 0 for both bases, and so does the 3 x 3
    // corner.
    A = TarrayDD(n + 4, n + 4, 0.0);
    rhs.assign(n + 4, 0);
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j < i; ++j)
            A[i][j] = A[j][i] = radialbasis(phi, radialdistance(x[i], y[i], x[j], y[j]));
        A[i][n + 1] = A[n + 1][i] = 1;
        A[i][n + 2] = A[n + 2][i] = x[i];
        A[i][n + 3] = A[n + 3][i] = y[i];
        rhs[i] = z[i];
    }
}

double radialvalue(const TarrayD &x, const TarrayD &y, int n, RadialBasis phi, const TarrayD &w, double px,
                   double py)
{
    double v = w[n + 1] + w[n + 2] * px + w[n + 3] * py;
    for (int k = 1; k <= n; ++k)
        v += w[k] * radialbasis(phi, radialdistance(px, py, x[k], y[k]));
    return v;
}
