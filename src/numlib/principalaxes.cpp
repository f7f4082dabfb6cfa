#include "numlib/principalaxes.h"

#include "numlib/eigen.h"

#include <array>
#include <cmath>

namespace {

// The eigenvectors of the covariance matrix (divisor n - 1) of the given
// coordinates, in descending order of eigenvalue, each eigenvalue made
// non-negative together with its column; d receives the eigenvalues.
TarrayDD principalDirections(const std::array<const TarrayD *, 3> &coords, int dim, int n, TarrayD &d)
{
    TarrayD mean(dim + 1);
    for (int a = 1; a <= dim; ++a) {
        double s = 0;
        for (int i = 1; i <= n; ++i)
            s += (*coords[a - 1])[i];
        mean[a] = s / n;
    }
    TarrayDD c(dim + 1, dim + 1);
    for (int a = 1; a <= dim; ++a)
        for (int b = 1; b <= dim; ++b) {
            double s = 0;
            for (int i = 1; i <= n; ++i)
                s += ((*coords[a - 1])[i] - mean[a]) * ((*coords[b - 1])[i] - mean[b]);
            c[a][b] = s / (n - 1);
        }
    d.assign(dim + 1, 0.0);
    TarrayDD v(dim + 1, dim + 1);
    int nrot = 0;
    jacobieigen(c, dim, d, v, nrot, false);
    eigsort(d, v, dim);
    for (int j = 1; j <= dim; ++j)
        if (d[j] < 0) {
            d[j] = -d[j];
            for (int i = 1; i <= dim; ++i)
                v[i][j] = -v[i][j];
        }
    return v;
}

} // namespace

void principalaxes2d(TarrayD &x, TarrayD &y, int n)
{
    TarrayD d;
    const TarrayDD v = principalDirections({&x, &y, nullptr}, 2, n, d);
    // With equal spread in every direction (identical points, or a square)
    // there is no major axis to turn onto x: the points stay as they are.
    const double theta = d[1] == d[2] ? 0.0 : std::atan2(v[2][1], v[1][1]);
    const double c = std::cos(theta), s = std::sin(theta);
    for (int i = 1; i <= n; ++i) {
        const double xi = x[i], yi = y[i];
        x[i] = c * xi + s * yi;
        y[i] = -s * xi + c * yi;
    }
}

void principalaxes3d(TarrayD &x, TarrayD &y, TarrayD &z, int n)
{
    TarrayD d;
    const TarrayDD v = principalDirections({&x, &y, &z}, 3, n, d);
    for (int i = 1; i <= n; ++i) {
        const double xi = x[i], yi = y[i], zi = z[i];
        x[i] = v[1][1] * xi + v[2][1] * yi + v[3][1] * zi;
        y[i] = v[1][2] * xi + v[2][2] * yi + v[3][2] * zi;
        z[i] = v[1][3] * xi + v[2][3] * yi + v[3][3] * zi;
    }
}
