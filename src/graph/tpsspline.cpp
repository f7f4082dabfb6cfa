#include "graph/tpsspline.h"

#include "numlib/linsolve.h"
#include "numlib/parallel.h"

#include <algorithm>
#include <cmath>

namespace {

// U(r) = r^2 ln r from the squared distance: r^2 ln r^2 / 2, 0 at r = 0.
double kernelU(double r2) { return r2 > 0 ? 0.5 * r2 * std::log(r2) : 0; }

} // namespace

void TpsSpline::map(double px, double py, double &X, double &Y) const
{
    X = constant(1) + linear(1, 1) * px + linear(1, 2) * py;
    Y = constant(2) + linear(2, 1) * px + linear(2, 2) * py;
    for (int k = 1; k <= n; ++k) {
        const double dx = px - x[k], dy = py - y[k];
        const double u = kernelU(dx * dx + dy * dy);
        X += W[k][1] * u;
        Y += W[k][2] * u;
    }
}

// dU/dx = (x - xk)(ln r^2 + 1), likewise in y.
void TpsSpline::jacobian(double px, double py, double J[2][2]) const
{
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 2; ++c)
            J[r][c] = linear(r + 1, c + 1);
    for (int k = 1; k <= n; ++k) {
        const double dx = px - x[k], dy = py - y[k], d2 = dx * dx + dy * dy;
        if (d2 == 0)
            continue;
        const double g = std::log(d2) + 1;
        J[0][0] += W[k][1] * dx * g;
        J[0][1] += W[k][1] * dy * g;
        J[1][0] += W[k][2] * dx * g;
        J[1][1] += W[k][2] * dy * g;
    }
}

double TpsSpline::expansion(double px, double py) const
{
    double J[2][2];
    jacobian(px, py, J);
    return std::fabs(J[0][0] * J[1][1] - J[1][0] * J[0][1]);
}

namespace {

// The bordered system of the reference landmarks 1..n, order n + 3. Its
// rows are written on the cores, which also spreads the first touch of a
// large system's pages.
TarrayDD tpssystem(const TarrayD &rx, const TarrayD &ry, int n)
{
    const int size = n + 3;
    TarrayDD L(size + 1, size + 1, Uninitialized{});
    constexpr int rowsPerPiece = 64;
    parallelpieces(size / rowsPerPiece + 1, 30.0 * size * size, [&](int piece) {
        const int last = std::min(size, (piece + 1) * rowsPerPiece - 1);
        for (int i = piece * rowsPerPiece; i <= last; ++i) {
            double *row = L.data() + size_t(i) * size_t(size + 1);
            std::fill_n(row, size + 1, 0.0);
            if (i == 0)
                continue;
            if (i > n) {
                const TarrayD *border = i == n + 2 ? &rx : &ry;
                for (int j = 1; j <= n; ++j)
                    row[j] = i == n + 1 ? 1 : (*border)[j];
                continue;
            }
            for (int j = 1; j <= n; ++j) {
                const double dx = rx[i] - rx[j], dy = ry[i] - ry[j];
                row[j] = kernelU(dx * dx + dy * dy);
            }
            row[n + 1] = 1;
            row[n + 2] = rx[i];
            row[n + 3] = ry[i];
        }
    });
    return L;
}

void setreference(TpsSpline &s, const TarrayD &rx, const TarrayD &ry, int n)
{
    s.n = n;
    s.x.assign(rx.begin(), rx.begin() + n + 1);
    s.y.assign(ry.begin(), ry.begin() + n + 1);
    s.W = TarrayDD(n + 4, 3);
}

} // namespace

bool fitspline(const TarrayD &rx, const TarrayD &ry, const TarrayD &tx, const TarrayD &ty, int n, TpsSpline &s)
{
    TarrayDD L = tpssystem(rx, ry, n);
    setreference(s, rx, ry, n);
    for (int i = 1; i <= n; ++i) {
        s.W[i][1] = tx[i];
        s.W[i][2] = ty[i];
    }
    int err = 0;
    gaussjordan(L, n + 3, s.W, 2, err, false);
    return err == 0;
}

bool factorspline(const TarrayD &rx, const TarrayD &ry, int n, TpsFactor &f)
{
    f = TpsFactor();
    if (n < 3)
        return false;
    const int size = n + 3;
    f.lu = tpssystem(rx, ry, n);
    double largest = 0;
    for (int i = 1; i <= size; ++i)
        for (int j = 1; j <= size; ++j)
            largest = std::max(largest, std::fabs(f.lu[i][j]));
    double parity;
    f.index.assign(size + 1, 0);
    if (!ludecomp(f.lu, size, f.index, parity))
        return false;
    for (int i = 1; i <= size; ++i)
        if (!(std::fabs(f.lu[i][i]) > size * 0x1p-52 * largest))
            return false;
    setreference(f.reference, rx, ry, n);
    f.solved = true;
    return true;
}

void splinefromfactor(const TpsFactor &f, const TarrayD &tx, const TarrayD &ty, TpsSpline &s)
{
    const int n = f.reference.n, size = n + 3;
    s = f.reference;
    TarrayD b(size + 1, 0);
    for (int c = 1; c <= 2; ++c) {
        const TarrayD &t = c == 1 ? tx : ty;
        std::fill(b.begin(), b.end(), 0.0);
        std::copy_n(t.begin() + 1, n, b.begin() + 1);
        lubksb(f.lu, size, f.index, b);
        for (int i = 1; i <= size; ++i)
            s.W[i][c] = b[i];
    }
}
