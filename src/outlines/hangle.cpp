/*
 * Computes the tangent angle of a closed outline at equal arc-length steps and its Fourier
 * coefficients. tangentangle drops repeated points, smooths the rest, gives each point a tangent,
 * joins neighbours by fitted curves and samples the result; hanglespectrum removes the steady turn
 * from these samples and transforms them. shiftstart moves the starting point on the coefficients
 * alone. Messages go to the caller's Hanglelog, whose flags persist, so a once-only message
 * appears once for all outlines sharing a log.
 */
#include "outlines/hangle.h"

#include "numlib/arrays.h"
#include "numlib/outlinefourier.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace hangleoutline {

using platform::MsgKind;
constexpr double outlinepi = std::numbers::pi;

// Five-point Gauss-Lobatto nodes and weights on [0, 1].
const double lobattonode[5] = {0, (1 - std::sqrt(3.0 / 7)) / 2, 0.5, (1 + std::sqrt(3.0 / 7)) / 2, 1};
constexpr double lobattoweight[5] = {0.05, 49.0 / 180, 16.0 / 45, 49.0 / 180, 0.05};

// One segment's curve: the tangent angle runs from a0 to a1 (relative to the
// chord) less the curvature term d times t(1 - t)/2.
double curveangle(double a0, double a1, double d, double t)
{
    return a0 * (1 - t) + a1 * t - d * t * (1 - t) / 2;
}

// Cyclic filter 1/4, 1/2, 1/4 over the points, passes times.
void smooth(std::vector<double> &x, std::vector<double> &y, int passes)
{
    const int n = int(x.size());
    std::vector<double> xs(n), ys(n);
    for (int pass = 0; pass < passes; ++pass) {
        for (int j = 0; j < n; ++j) {
            const int before = (j + n - 1) % n, after = (j + 1) % n;
            // The new coordinates come from the old arrays only, which are swapped after the pass:
            // x values 0, 4, 0 become 1, 2, 1.
            xs[j] = (x[j] + (x[before] + x[after]) / 2) / 2;
            ys[j] = (y[j] + (y[before] + y[after]) / 2) / 2;
        }
        x.swap(xs);
        y.swap(ys);
    }
}

// The curvature term that makes the curve end on the chord's far end, by
// Newton's method; the chord length ds becomes the curve's length when that
// is positive and finite.
double fitcurvature(double a0, double a1, double &ds, Hanglelog &log)
{
    // For small angles the mean of the curve angle must be zero, and t(1 - t)/2 averages 1/12: a0
    // = 0.1 and a1 = 0.3 average 0.2, so d starts at 2.4.
    double d = 6 * (a0 + a1);
    for (int round = 0;; ++round) {
        double s = 0, deriv = 0;
        for (int i = 0; i < 5; ++i) {
            const double t = lobattonode[i], q = t * (1 - t) / 2, phi = curveangle(a0, a1, d, t);
            s += lobattoweight[i] * std::sin(phi);
            deriv -= lobattoweight[i] * q * std::cos(phi);
        }
        if (s * s + 1 == 1)
            break;
        if (round == hangleiterationcap) {
            log.capreached(log.curvecapped, hangleiterationcap);
            break;
        }
        // The factor limits the change of d to 124 times |deriv|, so a small derivative cannot
        // throw the iteration far off.
        d -= s / deriv * std::min(1.0, 124 * deriv * deriv / std::fabs(s));
    }
    double c = 0;
    for (int i = 0; i < 5; ++i)
        c += lobattoweight[i] * std::cos(curveangle(a0, a1, d, lobattonode[i]));
    // c is the mean cosine, the chord covered per unit of curve, so a c of 0.5 doubles the length.
    const double length = ds / c;
    if (std::isfinite(length) && length > 0)
        ds = length;
    return d;
}

Hanglecomplex unitpower(Hanglecomplex w, int n)
{
    return std::polar(std::pow(std::abs(w), n), n * std::arg(w));
}

} // namespace hangleoutline

using namespace hangleoutline;

void Hanglelog::once(bool &flag, const QString &text, platform::MsgKind kind)
{
    if (!flag)
        add(text, kind);
    flag = true;
}

void Hanglelog::capreached(bool &flag, int cap)
{
    once(flag, noconvergence(cap), MsgKind::Warning);
}

QString noconvergence(int cap)
{
    return QStringLiteral("No convergence after %1 iterations").arg(cap);
}

Outlinepoints distinctoutlinepoints(const std::vector<double> &values)
{
    Outlinepoints p;
    // A trailing x without its y is ignored. Comparing with the last kept point reduces a run of
    // equal points to one.
    for (size_t i = 0; i + 1 < values.size(); i += 2) {
        const double x = values[i], y = values[i + 1];
        if (!p.x.empty() && x == p.x.back() && y == p.y.back()) {
            p.repeatinside = true;
            continue;
        }
        p.x.push_back(x);
        p.y.push_back(y);
    }
    if (p.x.size() > 1 && p.x.back() == p.x.front() && p.y.back() == p.y.front()) {
        p.repeatsfirst = true;
        p.x.pop_back();
        p.y.pop_back();
    }
    return p;
}

int hanglesmoothpasses(int requested, int distinct)
{
    if (requested <= 0)
        return 0;
    // 2048 distinct points have density 2 and get at least 8 passes, even if 5 were requested;
    // 1024 points need only 2.
    const double density = double(distinct) / hanglesamples;
    return std::max(requested, int(2 * density * density));
}

std::vector<double> tangentangle(const std::vector<double> &values, const QString &rowname, int smoothing,
                                 Hanglelog &log)
{
    const QString duplicate = QStringLiteral("Warning: Have discarded duplicate of point");
    Outlinepoints p = distinctoutlinepoints(values);
    if (p.repeatinside)
        log.once(log.duplicatewarned, duplicate, MsgKind::Warning);
    if (p.repeatsfirst)
        log.add(duplicate, MsgKind::Warning);
    const int nm = p.count(), n = nm + 1;
    smooth(p.x, p.y, hanglesmoothpasses(smoothing, nm));

    // Points 1..n with point n closing on point 1; chord j ends at point j,
    // chord 1 being the closing one from point nm.
    TarrayD x(n + 1), y(n + 1), chordangle(n + 1), chordlength(n + 1), pointangle(n + 1), arclength(n + 1),
        curvature(n + 1);
    for (int i = 1; i <= nm; ++i) {
        x[i] = p.x[i - 1];
        y[i] = p.y[i - 1];
    }
    x[n] = x[1];
    y[n] = y[1];
    double dx = x[1] - x[nm], dy = y[1] - y[nm];
    chordlength[1] = std::hypot(dx, dy);
    chordangle[1] = std::atan2(dy, dx);
    double px = dx / chordlength[1], py = dy / chordlength[1];
    for (int j = 2; j <= n; ++j) {
        const int i = j - 1;
        dx = x[j] - x[i];
        dy = y[j] - y[i];
        chordlength[j] = std::hypot(dx, dy);
        const double ux = dx / chordlength[j], uy = dy / chordlength[j];
        const double norm = px * px + py * py;
        const double c = (ux * px + uy * py) / norm, s = (uy * px - ux * py) / norm;
        if (c < 0)
            log.once(log.anglewarned, QStringLiteral("Warning: Angle between segments exceeds 90 degrees, row ") + rowname,
                     MsgKind::Warning);
        // Adding the signed turn keeps chordangle continuous past pi instead of jumping by 2 pi,
        // which the winding test below relies on.
        const double turn = std::atan2(s, c);
        chordangle[j] = chordangle[i] + turn;
        // This is the tangent of the circle through the point and its two neighbours, leaning
        // towards the shorter chord. Equal chords give half the turn; a quarter turn between
        // chords of 3 and 1 gives pi/4 + atan(0.5), about 1.25 of 1.57.
        double a = chordangle[i] + turn / 2 +
                   std::atan(std::tan(turn / 2) * (chordlength[i] - chordlength[j]) / (chordlength[i] + chordlength[j]));
        // The two bounds keep the tangent within 90 degrees of both chords.
        a = std::max(a, std::max(chordangle[i], chordangle[j]) - outlinepi / 2);
        pointangle[i] = std::min(a, std::min(chordangle[i], chordangle[j]) + outlinepi / 2);
        px = ux;
        py = uy;
    }
    // Point n is point 1 again, so its tangent is the same one plus the total turn.
    pointangle[n] = pointangle[1] + chordangle[n] - chordangle[1];

    arclength[1] = 0;
    for (int j = 2; j <= n; ++j) {
        // The fit can replace chordlength[j] with the curve's length, so it must come after the
        // tangents, which need straight chords, and before the arc length is summed.
        curvature[j - 1] = fitcurvature(pointangle[j - 1] - chordangle[j], pointangle[j] - chordangle[j],
                                        chordlength[j], log);
        arclength[j] = arclength[j - 1] + chordlength[j];
    }

    std::vector<double> angle(hanglesamples);
    const double step = arclength[n] / hanglesamples;
    int k = 2;
    for (int i = 0; i < hanglesamples; ++i) {
        const double s = step * i;
        while (k < n && s >= arclength[k])
            ++k;
        const double t = std::clamp((s - arclength[k - 1]) / chordlength[k], 0.0, 1.0);
        angle[i] = chordangle[k] + curveangle(pointangle[k - 1] - chordangle[k], pointangle[k] - chordangle[k],
                                              curvature[k - 1], t);
    }

    const long winding = std::lround((pointangle[n] - pointangle[1]) / (2 * outlinepi));
    if (std::labs(winding) != 1)
        log.add(QStringLiteral("Error: Approach will fail as this is not a simple loop"), MsgKind::Error);
    // A simple loop traversed clockwise, with y upward, falls by 2 pi; negating its angles makes
    // them rise like the others.
    if (winding == -1)
        for (double &a : angle)
            a = -a;
    return angle;
}

Hanglecoeffs hanglespectrum(const std::vector<double> &angle, int normalisation, Hanglelog &log)
{
    TarrayD data(2 * hanglesamples + 1);
    for (int i = 0; i < hanglesamples; ++i) {
        // A circle leaves a constant here, which goes to frequency 0 together with the outline's
        // orientation; neither reaches the kept harmonics.
        data[2 * i + 1] = angle[i] - 2 * outlinepi / hanglesamples * i;
        data[2 * i + 2] = 0;
    }
    hanglefourier(data, hanglesamples, -1);
    auto frequency = [&data](int f) {
        return Hanglecomplex(data[2 * f + 1], data[2 * f + 2]) / double(hanglesamples);
    };
    Hanglecoeffs c;
    for (int p = 0; p < hangleharmonics; ++p)
        c[p] = frequency(p + hanglefirstharmonic);
    if (normalisation <= 0)
        return c;
    const Hanglecomplex on = frequency(normalisation);
    if (on == 0.0) {
        log.add(QStringLiteral("Warning: Have kept initital starting point because coefficient to be used iz zero"),
                MsgKind::Warning);
        return c;
    }
    // The shift that turns the chosen coefficient to -i |c|.
    const Hanglecomplex ratio = Hanglecomplex(0, -std::abs(on)) / on;
    // w is a root of ratio, so its power at the chosen harmonic gives ratio back. If harmonic 2 is
    // 0.1, ratio is -i and w has angle -pi/4; harmonic 2 then turns by -pi/2 and harmonic 3 by -3
    // pi/4.
    const Hanglecomplex w = std::polar(1.0, std::arg(ratio) / normalisation);
    for (int p = 0; p < hangleharmonics; ++p)
        c[p] *= unitpower(w, p + hanglefirstharmonic);
    return c;
}

void shiftstart(Hanglecoeffs &c, double shift)
{
    // A shift of pi leaves harmonic 2 as it is and reverses the sign of harmonic 3.
    for (int p = 0; p < hangleharmonics; ++p)
        c[p] *= std::polar(1.0, (p + hanglefirstharmonic) * shift);
}
