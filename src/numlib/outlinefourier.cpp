/*
 * Turns a closed outline into Fourier coefficients and back. efacentroid reduces the points to
 * segments, efacoeffs sums over those segments for each harmonic, efanormalize rewrites the
 * coefficients in place, and efareconstruct evaluates the series. No state is kept between calls,
 * so all passes through the caller's vectors. hanglefourier stands apart and hands its data to the
 * shared radix-2 transform.
 */
#include "numlib/outlinefourier.h"

#include "numlib/fourierkernel.h"
#include "numlib/numericmessage.h"

#include <cmath>
#include <numbers>

void efacentroid(int n, const TarrayD &x, const TarrayD &y, TarrayD &dx, TarrayD &dy, double &cx, double &cy,
                 double &x1, double &y1)
{
    if (n < 1) {
        cx = cy = x1 = y1 = 0;
        return;
    }
    x1 = x[1];
    y1 = y[1];
    cx = 0;
    cy = 0;
    for (int i = 1; i <= n - 1; ++i) {
        dx[i] = x[i + 1] - x[i];
        dy[i] = y[i + 1] - y[i];
        cx += x[i];
        cy += y[i];
    }
    // The closing segment wraps to point 1; a lone point gives a segment of length 0, which
    // efacoeffs rejects.
    dx[n] = x[1] - x[n];
    dy[n] = y[1] - y[n];
    cx = (cx + x[n]) / n;
    cy = (cy + y[n]) / n;
}

void efacoeffs(int, int n, const TarrayD &dx, const TarrayD &dy, int nharm, double x0, double y0, TarrayD &a,
               TarrayD &b, TarrayD &c, TarrayD &d, double &A0, double &C0, double &T, TarrayD &ux, TarrayD &uy,
               TarrayD &dt, int &err)
{
    err = 0;
    A0 = 0;
    C0 = 0;
    double tprev = 0, sx = 0, sy = 0, xi = 0, delta = 0;
    for (int p = 1; p <= n; ++p) {
        dt[p] = std::sqrt(dx[p] * dx[p] + dy[p] * dy[p]);
        // The directions divide by this length. An outline that repeats its first point at the end
        // also stops here, through its closing segment.
        if (dt[p] == 0) {
            shownumericerror(QStringLiteral("Consecutive points identical - can not compute"));
            err = 1;
            return;
        }
        ux[p] = dx[p] / dt[p];
        uy[p] = dy[p] / dt[p];
        const double tp = tprev + dt[p];
        if (p > 1) {
            // At arc length t on segment p, x less its start is ux[p] t + xi, which must equal sx
            // at t = tprev; hence sx and tprev advance only after use.
            xi = sx - ux[p] * tprev;
            delta = sy - uy[p] * tprev;
        }
        A0 += ux[p] * 0.5 * (tp * tp - tprev * tprev) + xi * dt[p];
        C0 += uy[p] * 0.5 * (tp * tp - tprev * tprev) + delta * dt[p];
        sx += dx[p];
        sy += dy[p];
        tprev = tp;
    }
    T = tprev;
    if (T > 0) {
        A0 = x0 + A0 / T;
        C0 = y0 + C0 / T;
    }
    for (int h = 1; h <= nharm; ++h) {
        const double omega = h * 2 * std::numbers::pi / T;
        double phi0 = 0, Sa = 0, Sb = 0, Sc = 0, Sd = 0;
        for (int p = 1; p <= n; ++p) {
            const double phi1 = phi0 + dt[p] * omega;
            const double dcos = std::cos(phi1) - std::cos(phi0), dsin = std::sin(phi1) - std::sin(phi0);
            Sa += ux[p] * dcos;
            Sb += ux[p] * dsin;
            Sc += uy[p] * dcos;
            Sd += uy[p] * dsin;
            phi0 = phi1;
        }
        // For the unit square from (0, 0) by way of (1, 0), T = 4 and h = 1 give Sa = -2 and q =
        // 4.93, so a[1] = -0.405.
        const double q = omega * h * std::numbers::pi;
        a[h] = Sa / q;
        b[h] = Sb / q;
        c[h] = Sc / q;
        d[h] = Sd / q;
    }
}

void efanormalize(int nharm, TarrayD &a, TarrayD &b, TarrayD &c, TarrayD &d, int &sizeflag, int &rotflag, int &startflag,
                  double &size, double &psi, double &theta, double &A0, double &C0)
{
    const double a1 = a[1], b1 = b[1], c1 = c[1], d1 = d[1];
    // The phase where the first ellipse is farthest from its centre: a1 = 0, b1 = 2, c1 = 1, d1 =
    // 0 give pi / 2, then size 2 and psi1 0.
    const double theta1 = 0.5 * std::atan2(2 * (a1 * b1 + c1 * d1), a1 * a1 + c1 * c1 - b1 * b1 - d1 * d1);
    const double astar = std::cos(theta1) * a1 + std::sin(theta1) * b1;
    const double cstar = std::cos(theta1) * c1 + std::sin(theta1) * d1;
    const double psi1 = std::atan2(cstar, astar);
    double E = std::sqrt(astar * astar + cstar * cstar);
    if (E == 0 || sizeflag == 0)
        E = 1;
    const double ps = rotflag != 0 ? psi1 : 0.0;
    const double th = startflag != 0 ? theta1 : 0.0;
    const double cpsi = std::cos(ps), spsi = std::sin(ps);
    for (int h = 1; h <= nharm; ++h) {
        // Harmonic h runs h times as fast, so its phase shifts by h th. P, Q, R and U hold the
        // rotated terms before a[h] to d[h] are overwritten.
        const double ch = std::cos(h * th), sh = std::sin(h * th);
        const double P = a[h] * cpsi + c[h] * spsi, Q = b[h] * cpsi + d[h] * spsi;
        const double R = c[h] * cpsi - a[h] * spsi, U = d[h] * cpsi - b[h] * spsi;
        a[h] = (ch * P + sh * Q) / E;
        b[h] = (ch * Q - sh * P) / E;
        c[h] = (ch * R + sh * U) / E;
        d[h] = (ch * U - sh * R) / E;
    }
    const double oldA0 = A0;
    A0 = (cpsi * oldA0 + spsi * C0) / E;
    C0 = (-spsi * oldA0 + cpsi * C0) / E;
    size = E;
    psi = ps;
    theta = th;
}

void efareconstruct(int nharm, const TarrayD &a, const TarrayD &b, const TarrayD &c, const TarrayD &d, double A0,
                    double C0, int npts, TarrayD &x, TarrayD &y)
{
    for (int i = 1; i <= npts; ++i) {
        // The last point stops one step short of the first: npts = 4 gives 0, 90, 180 and 270
        // degrees.
        const double u = (i - 1) * 2 * std::numbers::pi / npts;
        double xi = A0, yi = C0, angle = 0;
        for (int h = 1; h <= nharm; ++h) {
            angle += u;
            const double ca = std::cos(angle), sa = std::sin(angle);
            xi += a[h] * ca + b[h] * sa;
            yi += c[h] * ca + d[h] * sa;
        }
        x[i] = xi;
        y[i] = yi;
    }
}

void hanglefourier(TarrayD &data, int nn, int isign) { radix2fft(data, nn, isign, 2 * std::numbers::pi); }
