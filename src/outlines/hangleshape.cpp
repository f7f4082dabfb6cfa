#include "outlines/hangleshape.h"

#include "numlib/arrays.h"
#include "numlib/descriptive.h"
#include "numlib/outlinefourier.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <numbers>

namespace hangleshaping {

constexpr double shapepi = std::numbers::pi;
constexpr int nfft = hanglesamples;

// The tangent angle less the turn of a circle at the samples, from
// harmonics 2..modes + 1 and their conjugates at the negative frequencies.
std::vector<double> deviation(const Hanglecoeffs &coeffs, int modes)
{
    TarrayD data(2 * nfft + 1, 0.0);
    auto put = [&data](int index, Hanglecomplex v) { // index 1..nfft as in the spectrum
        data[2 * index - 1] = v.real();
        data[2 * index] = v.imag();
    };
    for (int p = 0; p < modes; ++p) {
        put(p + 3, coeffs[p]);
        put(nfft - p - 1, std::conj(coeffs[p]));
    }
    hanglefourier(data, nfft, 1);
    std::vector<double> psi(nfft);
    for (int m = 0; m < nfft; ++m)
        psi[m] = data[2 * m + 1];
    return psi;
}

} // namespace hangleshaping

using namespace hangleshaping;

Hangleshape rebuildoutline(const Hanglecoeffs &coeffs, int modes)
{
    const int k = std::clamp(modes, 1, hangleharmonics);
    const std::vector<double> psi = deviation(coeffs, k);
    const double delta = 2 * shapepi / nfft;
    std::vector<double> theta(nfft + 1), c(nfft + 1), s(nfft + 1);
    for (int m = 0; m < nfft; ++m) {
        theta[m] = psi[m] + m * delta;
        c[m] = std::cos(m * delta);
        s[m] = std::sin(m * delta);
    }
    theta[nfft] = theta[0] + 2 * shapepi;
    c[nfft] = c[0];
    s[nfft] = s[0];

    Hangleshape shape;
    std::vector<double> &x = shape.x, &y = shape.y;
    x.assign(nfft + 1, 0.0);
    y.assign(nfft + 1, 0.0);
    for (int round = 0;; ++round) {
        // Each step is an arc of length delta along which the angle changes
        // linearly; xa..yb are the end point's derivatives with respect to
        // adding a cos t + b sin t to the angle.
        double xa = 0, ya = 0, xb = 0, yb = 0;
        for (int j = 1; j <= nfft; ++j) {
            const int i = j - 1;
            const double mu = (theta[i] + theta[j]) / 2;
            double g = 1, e = 0;
            if (theta[j] != theta[i]) {
                const double h = (theta[j] - theta[i]) / 2;
                g = std::sin(h) / h;
                e = (std::cos(h) - g) / h;
            }
            const double cm = std::cos(mu), sm = std::sin(mu);
            x[j] = x[i] + delta * g * cm;
            y[j] = y[i] + delta * g * sm;
            xa += delta / 2 * ((c[j] - c[i]) * e * cm - (c[i] + c[j]) * g * sm);
            ya += delta / 2 * ((c[j] - c[i]) * e * sm + (c[i] + c[j]) * g * cm);
            xb += delta / 2 * ((s[j] - s[i]) * e * cm - (s[i] + s[j]) * g * sm);
            yb += delta / 2 * ((s[j] - s[i]) * e * sm + (s[i] + s[j]) * g * cm);
        }
        const double gx = x[nfft], gy = y[nfft];
        if (gx * gx + gy * gy + 1 == 1) {
            shape.gap = std::hypot(gx, gy);
            break;
        }
        if (round == hangleiterationcap) {
            shape = {{}, {}, 0, noconvergence(hangleiterationcap)};
            return shape;
        }
        const double det = xa * yb - ya * xb;
        // Singular when the two products cancel to within their rounding.
        if (negligible(det, std::fabs(xa * yb) + std::fabs(ya * xb), 4 * DBL_EPSILON)) {
            shape = {{}, {}, 0, QStringLiteral("The outline cannot be closed from these coefficients (singular system)")};
            return shape;
        }
        const double a = -(gx * yb - gy * xb) / det, b = -(gy * xa - ya * gx) / det;
        const double f = std::min(1.0, std::hypot(gx, gy) / ((a * a + b * b) * shapepi + 2 * std::fabs(a * b)));
        for (int m = 0; m <= nfft; ++m)
            theta[m] += f * a * c[m] + f * b * s[m];
    }
    double mx = 0, my = 0;
    for (int m = 0; m < nfft; ++m) {
        mx += x[m];
        my += y[m];
    }
    mx /= nfft;
    my /= nfft;
    for (int m = 0; m < nfft; ++m) {
        x[m] -= mx;
        y[m] -= my;
    }
    x[nfft] = x[0];
    y[nfft] = y[0];
    return shape;
}
