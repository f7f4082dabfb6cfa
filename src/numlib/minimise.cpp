/*
 * Finds minima and roots of a function of one variable from its values alone, without derivatives.
 * mnbrak walks downhill until three points enclose a minimum, and its ax, bx and cx are what brent
 * needs to narrow that minimum down; bisectroot stands apart and needs a change of sign instead.
 * Nothing is kept between calls.
 */
#include "numlib/minimise.h"

#include <QtGlobal>
#include <algorithm>
#include <cmath>

namespace {

constexpr double golden = 1.618034;

// |a| with the sign of b.
double signOf(double a, double b) { return b >= 0 ? std::fabs(a) : -std::fabs(a); }

} // namespace

void mnbrak(const std::function<double(double)> &func, double &ax, double &bx, double &cx, double &fa, double &fb,
            double &fc)
{
    fa = func(ax);
    fb = func(bx);
    // Orders the points so that a to b runs downhill; the bracket may therefore come out
    // descending, which brent allows for by sorting its ends.
    if (fb > fa) {
        std::swap(ax, bx);
        std::swap(fa, fb);
    }
    cx = bx + golden * (bx - ax);
    fc = func(cx);
    // A function that never rises (a constant penalty) would send the
    // bracket off to infinity: the search ends there.
    while (fb >= fc && std::isfinite(cx)) {
        const double r = (bx - ax) * (fb - fc);
        const double q = (bx - cx) * (fb - fa);
        // The turning point of the parabola through the three points, with the denominator held at
        // 2e-20 or more in size. For (x - 3)^2 from 0 and 1, cx is 2.618 and u is 3; the loop then
        // ends with the bracket 2.618, 3, 3.618.
        double u = bx - ((bx - cx) * q - (bx - ax) * r) / (2 * signOf(std::max(std::fabs(q - r), 1e-20), q - r));
        const double ulim = bx + 100 * (cx - bx);
        double fu;
        if ((bx - u) * (u - cx) > 0) {
            fu = func(u);
            if (fu < fc) {
                ax = bx;
                bx = u;
                fa = fb;
                fb = fu;
                return;
            }
            if (fu > fb) {
                cx = u;
                fc = fu;
                return;
            }
            u = cx + golden * (cx - bx);
            fu = func(u);
        } else if ((cx - u) * (u - ulim) > 0) {
            fu = func(u);
            if (fu < fc) {
                bx = cx;
                cx = u;
                u = cx + golden * (cx - bx);
                fb = fc;
                fc = fu;
                fu = func(u);
            }
        } else if ((u - ulim) * (ulim - cx) >= 0) {
            u = ulim;
            fu = func(u);
        } else {
            u = cx + golden * (cx - bx);
            fu = func(u);
        }
        ax = bx;
        bx = cx;
        cx = u;
        fa = fb;
        fb = fc;
        fc = fu;
    }
}

double brent(const std::function<double(double)> &func, double ax, double bx, double cx, double tol, double &xmin,
             double zeps, bool *exhausted)
{
    if (exhausted)
        *exhausted = false;
    constexpr double cgold = 0.381966;
    double a = std::min(ax, cx), b = std::max(ax, cx);
    double x = bx, w = bx, v = bx;
    double fx = func(x), fw = fx, fv = fx;
    double d = 0, e = 0;
    for (int iter = 1; iter <= 100; ++iter) {
        const double xm = (a + b) / 2;
        const double tol1 = tol * std::fabs(x) + zeps, tol2 = 2 * tol1;
        // Holds once the farther of a and b lies within tol2 of x.
        if (std::fabs(x - xm) <= tol2 - (b - a) / 2) {
            xmin = x;
            return fx;
        }
        bool goldenStep = true;
        // A parabolic step must be shorter than half the step before last (etemp) and land inside
        // (a, b), which forces the steps to shrink; otherwise the larger part is cut by golden
        // section.
        if (std::fabs(e) > tol1) {
            const double r = (x - w) * (fx - fv);
            double q = (x - v) * (fx - fw);
            double p = (x - v) * q - (x - w) * r;
            q = 2 * (q - r);
            if (q > 0)
                p = -p;
            q = std::fabs(q);
            const double etemp = e;
            e = d;
            if (!(std::fabs(p) >= std::fabs(q * etemp / 2) || p <= q * (a - x) || p >= q * (b - x))) {
                goldenStep = false;
                d = p / q;
                const double u = x + d;
                if (u - a < tol2 || b - u < tol2)
                    d = signOf(tol1, xm - x);
            }
        }
        if (goldenStep) {
            e = x >= xm ? a - x : b - x;
            d = cgold * e;
        }
        // Probes stay at least tol1 away from x, since closer values may differ by rounding alone.
        const double u = std::fabs(d) >= tol1 ? x + d : x + signOf(tol1, d);
        const double fu = func(u);
        if (fu <= fx) {
            (u >= x ? a : b) = x;
            v = w;
            fv = fw;
            w = x;
            fw = fx;
            x = u;
            fx = fu;
        } else {
            (u < x ? a : b) = u;
            if (fu <= fw || w == x) {
                v = w;
                fv = fw;
                w = u;
                fw = fu;
            } else if (fu <= fv || v == x || v == w) {
                v = u;
                fv = fu;
            }
        }
    }
    if (exhausted)
        *exhausted = true;
    else
        qWarning("pause in routine BRENT - too many iterations");
    xmin = x;
    return fx;
}

double bisectroot(const std::function<double(double)> &f, double x1, double x2, double xacc, bool zeroisbelow)
{
    const double f1 = f(x1), f2 = f(x2);
    if (f1 * f2 >= 0)
        return 0;
    // root stays on the side where f is below 0 and step points to the other end. For f = x - 3 on
    // 0..8 and xacc below 1, the probes are 4, 2 and 3; the result is 2, or 3 with zeroisbelow.
    double root = f1 < 0 ? x1 : x2;
    double step = f1 < 0 ? x2 - x1 : x1 - x2;
    for (int j = 0; j < 100; ++j) {
        step /= 2;
        const double probe = root + step, value = f(probe);
        if (value < 0 || (zeroisbelow && value == 0))
            root = probe;
        if (std::fabs(step) < xacc || value == 0)
            break;
    }
    return root;
}
