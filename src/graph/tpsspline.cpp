#include "graph/tpsspline.h"

#include "numlib/linsolve.h"
#include "numlib/parallel.h"

#include <algorithm>
#include <cmath>

namespace {

// U(r) = r^2 ln r from the squared distance: r^2 ln r^2 / 2, 0 at r = 0.
double kernelU(double r2) { return r2 > 0 ? 0.5 * r2 * std::log(r2) : 0; }

} // namespace

double TpsSpline::constant(int c) const
{
    // U(d / unit) = U(d) / unit^2 - ln(unit) (d / unit)^2, and the weights'
    // sums against 1, x and y being 0, sum w_k |p - r_k|^2 is
    // sum w_k |r_k|^2 whatever p.
    double bent = 0;
    for (int k = 1; k <= n; ++k)
        bent += W[k][c] * (x[k] * x[k] + y[k] * y[k]);
    return (c == 1 ? tx : ty) + W[n + 1][c] - linear(c, 1) * cx - linear(c, 2) * cy - std::log(unit) * bent;
}

void TpsSpline::map(double px, double py, double &X, double &Y) const
{
    const double u = (px - cx) / unit, v = (py - cy) / unit;
    X = W[n + 1][1] + W[n + 2][1] * u + W[n + 3][1] * v;
    Y = W[n + 1][2] + W[n + 2][2] * u + W[n + 3][2] * v;
    for (int k = 1; k <= n; ++k) {
        const double dx = u - x[k], dy = v - y[k];
        const double w = kernelU(dx * dx + dy * dy);
        X += W[k][1] * w;
        Y += W[k][2] * w;
    }
    X += tx;
    Y += ty;
}

// dU/dx = (x - xk)(ln r^2 + 1), likewise in y.
void TpsSpline::jacobian(double px, double py, double J[2][2]) const
{
    const double u = (px - cx) / unit, v = (py - cy) / unit;
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 2; ++c)
            J[r][c] = W[n + 2 + c][r + 1];
    for (int k = 1; k <= n; ++k) {
        const double dx = u - x[k], dy = v - y[k], d2 = dx * dx + dy * dy;
        if (d2 == 0)
            continue;
        const double g = std::log(d2) + 1;
        J[0][0] += W[k][1] * dx * g;
        J[0][1] += W[k][1] * dy * g;
        J[1][0] += W[k][2] * dx * g;
        J[1][1] += W[k][2] * dy * g;
    }
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 2; ++c)
            J[r][c] /= unit;
}

double TpsSpline::expansion(double px, double py) const
{
    double J[2][2];
    jacobian(px, py, J);
    return std::fabs(J[0][0] * J[1][1] - J[1][0] * J[0][1]);
}

namespace {

// The middle of the range of v[1..n].
double midrange(const TarrayD &v, int n)
{
    if (n < 1)
        return 0;
    const auto [lo, hi] = std::minmax_element(v.begin() + 1, v.begin() + n + 1);
    return *lo / 2 + *hi / 2;
}

// The reference landmarks in the spline's frame, its weights not set.
TpsSpline framed(const TarrayD &rx, const TarrayD &ry, int n)
{
    TpsSpline s;
    s.n = n;
    s.W = TarrayDD(n + 4, 3);
    s.x.assign(size_t(n) + 1, 0);
    s.y.assign(size_t(n) + 1, 0);
    if (n < 1)
        return s;
    s.cx = midrange(rx, n);
    s.cy = midrange(ry, n);
    double extent = 0;
    for (int k = 1; k <= n; ++k)
        extent = std::max({extent, std::fabs(rx[k] - s.cx), std::fabs(ry[k] - s.cy)});
    if (extent > 0 && std::isfinite(extent))
        s.unit = std::ldexp(1.0, std::ilogb(extent));
    for (int k = 1; k <= n; ++k) {
        s.x[k] = (rx[k] - s.cx) / s.unit;
        s.y[k] = (ry[k] - s.cy) / s.unit;
    }
    return s;
}

// The bordered system of the framed reference landmarks 1..n, order n + 3.
// Its rows are written on the cores, which also spreads the first touch of a
// large system's pages.
TarrayDD tpssystem(const TpsSpline &s)
{
    const int n = s.n, size = n + 3;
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
                const TarrayD *border = i == n + 2 ? &s.x : &s.y;
                for (int j = 1; j <= n; ++j)
                    row[j] = i == n + 1 ? 1 : (*border)[j];
                continue;
            }
            for (int j = 1; j <= n; ++j) {
                const double dx = s.x[i] - s.x[j], dy = s.y[i] - s.y[j];
                row[j] = kernelU(dx * dx + dy * dy);
            }
            row[n + 1] = 1;
            row[n + 2] = s.x[i];
            row[n + 3] = s.y[i];
        }
    });
    return L;
}

// The target less its centre into rows 1..n of W (the rest 0), the centre
// into the spline.
void settarget(TpsSpline &s, const TarrayD &tx, const TarrayD &ty)
{
    const int n = s.n;
    s.tx = midrange(tx, n);
    s.ty = midrange(ty, n);
    for (int i = 1; i <= n + 3; ++i) {
        s.W[i][1] = i <= n ? tx[i] - s.tx : 0;
        s.W[i][2] = i <= n ? ty[i] - s.ty : 0;
    }
}

} // namespace

bool fitspline(const TarrayD &rx, const TarrayD &ry, const TarrayD &tx, const TarrayD &ty, int n, TpsSpline &s,
               bool silent)
{
    s = framed(rx, ry, n);
    TarrayDD L = tpssystem(s);
    settarget(s, tx, ty);
    int err = 0;
    gaussjordan(L, n + 3, s.W, 2, err, silent);
    return err == 0;
}

bool factorspline(const TarrayD &rx, const TarrayD &ry, int n, TpsFactor &f)
{
    f = TpsFactor();
    if (n < 3)
        return false;
    const int size = n + 3;
    f.reference = framed(rx, ry, n);
    f.lu = tpssystem(f.reference);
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
    f.solved = true;
    return true;
}

void splinefromfactor(const TpsFactor &f, const TarrayD &tx, const TarrayD &ty, TpsSpline &s)
{
    const int size = f.reference.n + 3;
    s = f.reference;
    settarget(s, tx, ty);
    TarrayD b(size + 1, 0);
    for (int c = 1; c <= 2; ++c) {
        for (int i = 1; i <= size; ++i)
            b[i] = s.W[i][c];
        lubksb(f.lu, size, f.index, b);
        for (int i = 1; i <= size; ++i)
            s.W[i][c] = b[i];
    }
}
