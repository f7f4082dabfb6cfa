#include "app/boxcox.h"

#include "table/cellwrites.h"
#include "table/maindata.h"
#include "platform/modal.h"
#include "platform/numberformat.h"

#include <QtGlobal>
#include <algorithm>
#include <cmath>

namespace {

constexpr double golden = 1.618034;

// |a| with the sign of b.
double signOf(double a, double b) { return b >= 0 ? std::fabs(a) : -std::fabs(a); }

bool numeric(const Tcolumn &c) { return !c.vec.empty(); }

} // namespace

BoxcoxSample boxcoxsample(const Tcolumns &columns)
{
    BoxcoxSample s;
    s.vec.push_back(0);
    for (const Tcolumn &c : columns.columnlist)
        if (numeric(c))
            for (int i = 1; i <= c.nall; ++i)
                if (!ismissing(c.vec[i])) {
                    s.vec.push_back(c.vec[i]);
                    s.minval = std::min(s.minval, c.vec[i]);
                }
    s.N = static_cast<int>(s.vec.size()) - 1;
    for (int i = 1; i <= s.N; ++i)
        s.vec[i] = s.shift(s.vec[i]);
    return s;
}

double boxcoxvalue(double x, double lambda) { return lambda == 0 ? std::log(x) : (std::pow(x, lambda) - 1) / lambda; }

double boxcoxfunc(const BoxcoxSample &sample, double lambda, TarrayD &tvec)
{
    if (lambda <= -4 || lambda >= 4)
        return boxcoxpenalty;
    const int n = sample.N;
    double sum = 0, sumlog = 0;
    for (int i = 1; i <= n; ++i) {
        tvec[i] = boxcoxvalue(sample.vec[i], lambda);
        sum += tvec[i];
        sumlog += std::log(sample.vec[i]);
    }
    const double m = sum / n;
    double ss = 0;
    for (int i = 1; i <= n; ++i)
        ss += (tvec[i] - m) * (tvec[i] - m);
    const double s2 = ss / (n - 1);
    const double f = -(-(n / 2.0) * std::log(s2) + (lambda - 1) * sumlog);
    return std::isfinite(f) ? f : boxcoxpenalty;
}

void mnbrak(const std::function<double(double)> &func, double &ax, double &bx, double &cx, double &fa, double &fb,
            double &fc)
{
    fa = func(ax);
    fb = func(bx);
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

double brent(const std::function<double(double)> &func, double ax, double bx, double cx, double tol, double &xmin)
{
    constexpr double cgold = 0.381966;
    double a = std::min(ax, cx), b = std::max(ax, cx);
    double x = bx, w = bx, v = bx;
    double fx = func(x), fw = fx, fv = fx;
    double d = 0, e = 0;
    for (int iter = 1; iter <= 100; ++iter) {
        const double xm = (a + b) / 2;
        const double tol1 = tol * std::fabs(x) + 1e-10, tol2 = 2 * tol1;
        if (std::fabs(x - xm) <= tol2 - (b - a) / 2) {
            xmin = x;
            return fx;
        }
        bool goldenStep = true;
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
    qWarning("pause in routine BRENT - too many iterations");
    xmin = x;
    return fx;
}

double optimizelambda(const BoxcoxSample &sample, double &fmin)
{
    TarrayD tvec(sample.N + 1, 0.0);
    const auto func = [&](double lambda) { return boxcoxfunc(sample, lambda, tvec); };
    double ax = -4, bx = 0, cx = 0, fa = 0, fb = 0, fc = 0;
    mnbrak(func, ax, bx, cx, fa, fb, fc);
    double xmin = 0;
    fmin = brent(func, ax, bx, cx, 1e-6, xmin);
    return xmin;
}

bool boxcoxtransform(TmainData &data, const Tcolumns &columns, const BoxcoxSample &sample, double lambda)
{
    CellWrites writes;
    for (const Tcolumn &c : columns.columnlist) {
        if (!numeric(c))
            continue;
        for (int i = 1; i <= c.nall; ++i) {
            if (ismissing(c.vec[i]))
                continue;
            const int row = c.firstrow + i - 1;
            const double y = boxcoxvalue(sample.shift(c.vec[i]), lambda);
            if (!std::isfinite(y)) {
                platform::showError(QStringLiteral("Numerical overflow in the transformation of row %1 column %2")
                                        .arg(data.MainGrid.cell(3, row), c.name));
                return false;
            }
            writes.add(c.colnum, row, numfmt::floattostr(y));
        }
    }
    return writes.apply(data);
}
