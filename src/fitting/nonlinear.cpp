#include "fitting/nonlinear.h"

#include "linear/polynomial.h"
#include "numlib/descriptive.h"
#include "numlib/designfit.h"
#include "numlib/geometry.h"
#include "numlib/minimise.h"
#include "platform/resultnumber.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>

namespace nonlinearfitting {


const QString nonlinearCalculationFailed = QStringLiteral("Calculation failed - undefined value (division by zero or overflow)");
const QString nonlinearNotConverged = QStringLiteral("The fit did not converge: the curve lies farther from the data than their mean");

const NonlinearModelText nonlinearmodeltexts[curvemodel::NonlinearCount] = {
    {"Linear", "with slope, intercept", "y = ax + b"},
    {"Quadratic", "2nd order polynomial", "y = ax² + bx + c"},
    {"Power", "Allometric equation", "y = ax^b + c"},
    {"Exponential", "Increase or decay", "y = ae^(bx) + c"},
    {"von Bertalanffy", "Growth model", "y = a(1 − be^(−cx))"},
    {"Michaelis", "Michaelis-Menten", "y = ax/(b + x)"},
    {"Logistic", "Sigmoidal", "y = a/(1 + be^(−cx))"},
    {"Gompertz", "Growth model", "y = ae^(be^(cx))"},
    {"Gaussian", "Normal distribution", "y = ae^(−(x−b)²/(2c²))"},
    {"Hill", "Hill's sigmoidal", "y = d + (a − d)/(1 + (x/b)^c)"},
};

// The data's extremes, which the start values of the full data and of every
// resample take.
struct NonlinearExtremes {
    double minx, maxx, miny, maxy;
};

NonlinearExtremes nonlinearextremes(const TarrayD &x, const TarrayD &y, int n)
{
    const auto [lx, hx] = std::minmax_element(x.begin() + 1, x.begin() + n + 1);
    const auto [ly, hy] = std::minmax_element(y.begin() + 1, y.begin() + n + 1);
    return {*lx, *hx, *ly, *hy};
}

// The working coordinates of a fit: x' = (x - x0)/xs and y' = (y - y0)/ys,
// so that the start values' offsets, the quadratic's pivot threshold and the
// minimiser's tolerances see numbers of order one whatever the data's units
// (years, moles per litre) and origin (pressures in Pa, absorbances on a
// baseline). x is shifted only where the model's form allows it: a power of
// x, a ratio with x and a fit through the origin keep x = 0; y only where
// the model holds a constant that takes the shift up. The scales are powers
// of two, so scaling itself rounds nothing.
struct NonlinearFrame {
    double x0 = 0, xs = 1, y0 = 0, ys = 1;
};

bool nonlinearshiftsx(int model, bool zero)
{
    using namespace curvemodel;
    switch (model) {
    case Linear:
    case Quadratic: return !zero;
    case Power:
    case Michaelis:
    case Hill: return false;
    default: return true;
    }
}

// Whether a nonlinear model holds an additive constant (the von Bertalanffy
// a, the Hill d), so that y moved is the same curve moved. The line and the
// quadratic are solved directly, about the mean of y.
bool nonlinearshiftsy(int model, bool zero)
{
    using namespace curvemodel;
    switch (model) {
    case Power:
    case Exponential:
    case Hill: return !zero;
    case Bertalanffy: return true;
    default: return false;
    }
}

double nonlinearpowerof2(double spread) { return spread > 0 && std::isfinite(spread) ? std::ldexp(1.0, std::ilogb(spread)) : 1.0; }

NonlinearFrame nonlinearframe(const NonlinearExtremes &e, int model, bool zero)
{
    NonlinearFrame f;
    if (nonlinearshiftsx(model, zero)) {
        f.x0 = (e.minx + e.maxx) / 2;
        f.xs = nonlinearpowerof2((e.maxx - e.minx) / 2);
    } else {
        f.xs = nonlinearpowerof2(std::max(std::abs(e.minx), std::abs(e.maxx)));
    }
    // y moved to lie from one range above 0 to two: positive, as the start
    // values' logarithms need, and the same at any origin of y.
    const double range = e.maxy - e.miny, y0 = e.miny - range;
    if (nonlinearshiftsy(model, zero) && range > 0 && std::isfinite(y0)) {
        f.y0 = y0;
        f.ys = nonlinearpowerof2(range);
    } else {
        f.ys = nonlinearpowerof2(std::max(std::abs(e.miny), std::abs(e.maxy)));
    }
    return f;
}

void nonlinearintoframe(const NonlinearFrame &f, const TarrayD &x, const TarrayD &y, int n, TarrayD &fx, TarrayD &fy)
{
    fx.assign(n + 1, 0.0);
    fy.assign(n + 1, 0.0);
    for (int i = 1; i <= n; ++i) {
        fx[i] = (x[i] - f.x0) / f.xs;
        fy[i] = (y[i] - f.y0) / f.ys;
    }
}

// The parameters p = (a, b, c, d) fitted in the frame, as the model's
// parameters in the data's own units.
void nonlinearoutofframe(const NonlinearFrame &f, int model, double p[4])
{
    using namespace curvemodel;
    const double a = p[0], b = p[1], c = p[2], x0 = f.x0, xs = f.xs, y0 = f.y0, ys = f.ys;
    switch (model) {
    case Linear:
        p[0] = ys * a / xs;
        p[1] = ys * (b - a * x0 / xs) + y0;
        break;
    case Quadratic: {
        const double A = a / (xs * xs), B = b / xs;
        p[0] = ys * A;
        p[1] = ys * (B - 2 * A * x0);
        p[2] = ys * (c - B * x0 + A * x0 * x0) + y0;
        break;
    }
    case Power:
        p[0] = ys * a * std::pow(xs, -b);
        p[2] = ys * c + y0;
        break;
    case Exponential:
        p[1] = b / xs;
        p[0] = ys * a * std::exp(-p[1] * x0);
        p[2] = ys * c + y0;
        break;
    case Bertalanffy:
        // a (1 - b e^(-cx)) moved by y0: the asymptote moves, a b stays.
        p[0] = ys * a + y0;
        p[2] = c / xs;
        p[1] = (y0 == 0 ? b : ys * a * b / p[0]) * std::exp(p[2] * x0);
        break;
    case Logistic:
        p[0] = ys * a;
        p[2] = c / xs;
        p[1] = b * std::exp(p[2] * x0);
        break;
    case Gompertz:
        p[0] = ys * a;
        p[2] = c / xs;
        p[1] = b * std::exp(-p[2] * x0);
        break;
    case Michaelis:
        p[0] = ys * a;
        p[1] = xs * b;
        break;
    case Gaussian:
        p[0] = ys * a;
        p[1] = x0 + xs * b;
        p[2] = xs * c;
        break;
    case Hill:
        p[0] = ys * a + y0;
        p[1] = xs * b;
        p[3] = ys * p[3] + y0;
        break;
    default: break;
    }
}

enum class NonlinearStart { Ok, Refused, Failed, Undefined };

// The unweighted straight line Y = intercept + slope X; Undefined when a
// transformed value is not finite, Failed when the line cannot be fitted.
NonlinearStart nonlinearline(const TarrayD &X, const TarrayD &Y, int n, bool zero, double &intercept, double &slope)
{
    for (int i = 1; i <= n; ++i)
        if (!std::isfinite(X[i]) || !std::isfinite(Y[i]))
            return NonlinearStart::Undefined;
    double siga, sigb, chi2, q;
    bool err = false;
    linefit(X, Y, n, {}, 0, intercept, slope, siga, sigb, chi2, q, zero, err);
    return err ? NonlinearStart::Failed : NonlinearStart::Ok;
}

// The quadratic a x^2 + b x + c (c = 0 with zero) by least squares
// (designfit).
bool nonlinearquadratic(const TarrayD &x, const TarrayD &y, int n, bool zero, double p[4], bool quiet)
{
    // Through the origin the design is x and x^2 alone.
    const int ma = zero ? 2 : 3;
    TarrayDD design(n + 1, ma + 1);
    for (int j = 1; j <= n; ++j) {
        if (!zero)
            design[j][1] = 1;
        design[j][ma - 1] = x[j];
        design[j][ma] = x[j] * x[j];
    }
    const DesignFit fit = designfit(design, n, ma, y, quiet);
    if (!fit.converged)
        return false;
    p[0] = fit.coef[ma];
    p[1] = fit.coef[ma - 1];
    p[2] = zero ? 0 : fit.coef[1];
    return true;
}

bool nonlinearany(const TarrayD &v, int n, const std::function<bool(double)> &test)
{
    return std::any_of(v.begin() + 1, v.begin() + n + 1, test);
}

NonlinearStart nonlinearrefuse(QString &message, const char *text)
{
    message = QString::fromLatin1(text);
    return NonlinearStart::Refused;
}

// The data the model cannot take, judged on the data themselves (the frame
// moves y); Ok when it takes them.
NonlinearStart nonlinearrefusal(const TarrayD &x, const TarrayD &y, int n, int model, QString &message)
{
    using namespace curvemodel;
    auto negative = [](double v) { return v < 0; };
    auto notpositive = [](double v) { return v <= 0; };
    switch (model) {
    case Power:
        if (nonlinearany(x, n, negative) || nonlinearany(y, n, negative))
            return nonlinearrefuse(message, "Negative values not accepted for this equation");
        break;
    case Exponential:
    case Logistic:
    case Gompertz:
        if (nonlinearany(y, n, negative))
            return nonlinearrefuse(message, "Negative y values not accepted for this equation");
        break;
    case Michaelis:
        if (nonlinearany(x, n, [](double v) { return v == 0; }))
            return nonlinearrefuse(message, "Cannot fit x=0 values");
        break;
    case Hill:
        if (nonlinearany(x, n, notpositive) || nonlinearany(y, n, notpositive))
            return nonlinearrefuse(message, "Negative or zero values not accepted for this equation");
        break;
    default: break;
    }
    return NonlinearStart::Ok;
}

// The start of a e^(bx) + c (power: a x^b + c) in the frame: for each b the
// least-squares a and c are a straight line of y on e^(bx), so b is the one
// whose line leaves the least residual sum of squares, searched on a grid of
// rates (exponents) from 1/256 to 64 of either sign and refined by Brent's
// method between the grid's neighbours. Unlike a line through log(y), it
// sees the constant: y far above 0 is a shift, not a flat curve.
NonlinearStart baselinestart(const TarrayD &x, const TarrayD &y, int n, bool power, double p[4])
{
    struct Line {
        double rss = std::numeric_limits<double>::infinity(), a = 0, c = 0;
    };
    TarrayD f(n + 1);
    double ybar = 0;
    for (int i = 1; i <= n; ++i)
        ybar += y[i] / n;
    auto line = [&](double b) {
        Line l;
        double fbar = 0;
        for (int i = 1; i <= n; ++i) {
            f[i] = power ? std::pow(x[i], b) : std::exp(b * x[i]);
            if (!std::isfinite(f[i]))
                return l;
            fbar += f[i] / n;
        }
        double sff = 0, sfy = 0;
        for (int i = 1; i <= n; ++i) {
            sff += (f[i] - fbar) * (f[i] - fbar);
            sfy += (f[i] - fbar) * (y[i] - ybar);
        }
        if (!(sff > 0) || !std::isfinite(sff))
            return l;
        l.a = sfy / sff;
        l.c = ybar - l.a * fbar;
        l.rss = 0;
        for (int i = 1; i <= n; ++i)
            l.rss += (y[i] - l.a * f[i] - l.c) * (y[i] - l.a * f[i] - l.c);
        return l;
    };
    // b = sign 2^t, t on a grid of quarter steps.
    constexpr double tlo = -8, thi = 6, step = 0.25;
    double best = std::numeric_limits<double>::infinity(), bestt = 0, bestsign = 1;
    for (const double sign : {-1.0, 1.0})
        for (double t = tlo; t <= thi; t += step) {
            const double rss = line(sign * std::exp2(t)).rss;
            if (rss < best) {
                best = rss;
                bestt = t;
                bestsign = sign;
            }
        }
    if (!std::isfinite(best))
        return NonlinearStart::Undefined;
    // A start needs no more than Brent's method finds by its limit.
    double t = bestt;
    bool exhausted = false;
    const auto rssat = [&](double u) { return line(bestsign * std::exp2(u)).rss; };
    brent(rssat, bestt - step, bestt, bestt + step, 1e-4, t, 1e-10, &exhausted);
    if (!(line(bestsign * std::exp2(t)).rss <= best))
        t = bestt;
    const Line l = line(bestsign * std::exp2(t));
    p[0] = l.a;
    p[1] = bestsign * std::exp2(t);
    p[2] = l.c;
    return NonlinearStart::Ok;
}

NonlinearStart michaelisstart(const TarrayD &x, const TarrayD &y, int n, double p[4])
{
    double ubar = 0, vbar = 0;
    for (int i = 1; i <= n; ++i) {
        ubar += y[i] / x[i];
        vbar += y[i];
    }
    ubar /= n;
    vbar /= n;
    double suu = 0, svv = 0, suv = 0;
    for (int i = 1; i <= n; ++i) {
        const double du = y[i] / x[i] - ubar, dv = y[i] - vbar;
        suu += du * du;
        svv += dv * dv;
        suv += du * dv;
    }
    const double denominator = vbar * suu - ubar * suv;
    if (denominator == 0)
        return NonlinearStart::Undefined;
    p[1] = (ubar * svv - vbar * suv) / denominator;
    p[0] = vbar + p[1] * ubar;
    return NonlinearStart::Ok;
}

// fullb: the b of the full data's fit, about which a resample takes its
// Gaussian width (divided by m); null for the full data (divided by m - 1).
NonlinearStart gaussianstart(const TarrayD &x, const TarrayD &y, int n, const NonlinearExtremes &e, const double *fullb, double p[4])
{
    double sy = 0, sxy = 0;
    for (int i = 1; i <= n; ++i) {
        sy += y[i];
        sxy += x[i] * y[i];
    }
    if (sy == 0 || !nonlinearany(y, n, [](double v) { return v > 0; }))
        return NonlinearStart::Undefined;
    p[0] = e.maxy;
    p[1] = sxy / sy;
    const double centre = fullb ? *fullb : p[1];
    double ss = 0;
    int m = 0;
    for (int i = 1; i <= n; ++i)
        if (y[i] > 0) {
            ss += (x[i] - centre) * (x[i] - centre);
            ++m;
        }
    p[2] = std::sqrt(ss / (fullb ? m : m - 1));
    return NonlinearStart::Ok;
}

// The start values p = (a, b, c, d) of the model, and for the linear and
// quadratic models the final fit, from data the model takes.
NonlinearStart nonlinearstartvalues(const TarrayD &x, const TarrayD &y, int n, int model, bool zero, const NonlinearExtremes &e,
                  const double *fullb, double p[4], bool quiet)
{
    using namespace curvemodel;
    std::fill(p, p + 4, 0.0);
    TarrayD X(n + 1), Y(n + 1);
    double intercept = 0, slope = 0;
    auto line = [&](auto tx, auto ty, bool origin = false) {
        for (int i = 1; i <= n; ++i) {
            X[i] = tx(x[i]);
            Y[i] = ty(y[i]);
        }
        return nonlinearline(X, Y, n, origin, intercept, slope);
    };
    auto same = [](double v) { return v; };
    auto scaledx = [&](double v) { return v / e.maxx; };
    const double top = 1.001 * e.maxy;
    NonlinearStart s = NonlinearStart::Ok;
    switch (model) {
    case Linear:
        s = line(same, same, zero);
        p[0] = slope;
        p[1] = zero ? 0 : intercept;
        break;
    case Quadratic:
        s = nonlinearquadratic(x, y, n, zero, p, quiet) ? NonlinearStart::Ok : NonlinearStart::Failed;
        break;
    case Power:
        if (!zero) {
            s = baselinestart(x, y, n, true, p);
            break;
        }
        s = line([](double v) { return std::log(v + 1e-9); }, [](double v) { return std::log(v + 1e-9); });
        p[0] = std::exp(intercept);
        p[1] = slope;
        break;
    case Exponential:
        if (!zero) {
            s = baselinestart(x, y, n, false, p);
            break;
        }
        s = line(same, [](double v) { return std::log(v + 1e-9); });
        p[0] = std::exp(intercept);
        p[1] = slope;
        break;
    case Bertalanffy: {
        // a (1 - b e^(-cx)) is A e^(Bx) + C with a = C, b = -A/C, c = -B.
        double q[4];
        s = baselinestart(x, y, n, false, q);
        p[0] = q[2];
        p[1] = -q[0] / q[2];
        p[2] = -q[1];
        break;
    }
    case Michaelis:
        s = michaelisstart(x, y, n, p);
        break;
    case Logistic:
        s = line(scaledx, [&](double v) { return std::log(top / (v + 1e-6) - 1); });
        p[0] = top;
        p[1] = std::exp(intercept);
        p[2] = -slope / e.maxx;
        break;
    case Gompertz:
        s = line(scaledx, [&](double v) { return std::log(-std::log(v / top + 1e-9)); });
        p[0] = top;
        p[1] = -std::exp(intercept);
        p[2] = slope / e.maxx;
        break;
    case Gaussian:
        s = gaussianstart(x, y, n, e, fullb, p);
        break;
    case Hill: {
        const double range = e.maxy - e.miny;
        s = line([](double v) { return std::log(v); }, [&](double v) {
            const double P = (v - 0.999 * e.miny) / range, Q = (v - 1.001 * e.miny) / range;
            return std::log(P / (1 - Q));
        });
        p[3] = zero ? 0 : e.miny;
        p[1] = std::exp(-intercept / slope);
        p[2] = slope;
        p[0] = range + p[3];
        break;
    }
    default: return NonlinearStart::Failed;
    }
    if (s == NonlinearStart::Ok && !std::all_of(p, p + 4, [](double v) { return std::isfinite(v); }))
        return NonlinearStart::Undefined;
    return s;
}

// The flag handed to the minimiser: "Zero constant" where the model has a
// constant to drop.
bool nonlinearminimiserflag(int model, bool zero)
{
    return zero && (model == curvemodel::Power || model == curvemodel::Exponential || model == curvemodel::Hill);
}

// Fits p from its start values; returns lmdif's outcome.
int nonlinearrefit(const TarrayD &x, const TarrayD &y, int n, int model, bool zero, double p[4])
{
    if (model == curvemodel::Linear || model == curvemodel::Quadratic)
        return 1;
    double par[4];
    std::copy_n(p, 4, par);
    const int info = lmmin(nonlinearparametercount(model, zero), par, x, y, n, model, nonlinearminimiserflag(model, zero));
    std::copy_n(par, 4, p);
    if (zero && (model == curvemodel::Power || model == curvemodel::Exponential))
        p[2] = 0;
    return info;
}

NonlinearExtremes nonlinearframeextremes(const NonlinearFrame &f, const NonlinearExtremes &e)
{
    return {(e.minx - f.x0) / f.xs, (e.maxx - f.x0) / f.xs, (e.miny - f.y0) / f.ys, (e.maxy - f.y0) / f.ys};
}

struct NonlinearOutcome {
    NonlinearStart start = NonlinearStart::Failed;
    int info = 0; // lmdif's outcome, 1 for the linear models
};

// Start values and fit in the frame, p = (a, b, c, d) mapped back to the
// data's units, the model in u = x - centre; e the extremes the start values
// take, fullb the Gaussian centre of the full data's fit, both in the frame.
NonlinearOutcome nonlinearframefit(const NonlinearFrame &f, double centre, const TarrayD &x, const TarrayD &y, int n,
                                   int model, bool zero, const NonlinearExtremes &e, const double *fullb, double p[4],
                                   QString &message, bool quiet)
{
    TarrayD fx, fy;
    nonlinearintoframe(f, x, y, n, fx, fy);
    NonlinearOutcome out;
    out.start = nonlinearrefusal(x, y, n, model, message);
    if (out.start != NonlinearStart::Ok)
        return out;
    out.start = nonlinearstartvalues(fx, fy, n, model, zero, e, fullb, p, quiet);
    if (out.start != NonlinearStart::Ok)
        return out;
    out.info = nonlinearrefit(fx, fy, n, model, zero, p);
    NonlinearFrame tou = f;
    tou.x0 -= centre;
    nonlinearoutofframe(tou, model, p);
    if (out.info > 0 && !std::all_of(p, p + 4, [](double v) { return std::isfinite(v); }))
        out.info = -1; // the fit holds but its parameters overflow in the data's units
    return out;
}

// " + v" or " - |v|" at the digits given, and nothing for 0 unless
// zeroAsMinus (" - 0").
QString nonlinearterm(double v, int digits, bool zeroAsMinus = false)
{
    if (v > 0)
        return QStringLiteral(" + ") + numfmt::gen(v, digits, 2);
    if (v < 0 || zeroAsMinus)
        return QStringLiteral(" - ") + numfmt::gen(-v, digits, 2);
    return {};
}

// v as shown at the digits given.
double nonlinearshown(double v, int digits)
{
    numfmt::parse(numfmt::general(v, digits, 2, '.'), v, '.');
    return v;
}

bool nonlinearfinite(const double p[4])
{
    return std::all_of(p, p + 4, [](double v) { return std::isfinite(v); });
}

} // namespace nonlinearfitting

using namespace nonlinearfitting;

const NonlinearModelText &nonlinearmodeltext(int model) { return nonlinearmodeltexts[model]; }

int nonlinearparametercount(int model, bool zero)
{
    using namespace curvemodel;
    switch (model) {
    case Linear: return zero ? 1 : 2;
    case Quadratic:
    case Power:
    case Exponential: return zero ? 2 : 3;
    case Michaelis: return 2;
    case Hill: return zero ? 3 : 4;
    default: return 3;
    }
}

ShownParameters shownparameters(int model, bool zero)
{
    using namespace curvemodel;
    switch (model) {
    case Linear: return {true, !zero, false, false};
    case Quadratic:
    case Power:
    case Exponential: return {true, true, !zero, false};
    case Michaelis: return {true, true, false, false};
    case Hill: return {true, true, true, !zero};
    default: return {true, true, true, false};
    }
}

double nonlinearvalue(int model, bool zero, double a, double b, double c, double d, double x)
{
    using namespace curvemodel;
    switch (model) {
    case Linear: return a * x + (zero ? 0 : b);
    case Quadratic: return a * x * x + b * x + (zero ? 0 : c);
    case Power: return a * std::pow(x, b) + (zero ? 0 : c);
    case Exponential: return a * std::exp(b * x) + (zero ? 0 : c);
    case Bertalanffy: return a * (1 - b * std::exp(-c * x));
    case Michaelis: return b + x == 0 ? missingcode : a * x / (b + x);
    case Logistic: return a / (1 + b * std::exp(-c * x));
    case Gompertz: return a * std::exp(b * std::exp(c * x));
    case Gaussian: return a * std::exp(-(x - b) * (x - b) / (2 * c * c));
    case Hill: {
        const double lower = zero ? 0 : d;
        return lower + (a - lower) / (1 + std::pow(b / x, c));
    }
    default: return 0;
    }
}

double nonlinearfitvalue(const NonlinearFit &fit, double x)
{
    return nonlinearvalue(fit.model, fit.zero, fit.a, fit.b, fit.c, fit.d, x - fit.centre);
}

namespace nonlinearfitting {

double nonlinearfar(const TarrayD &x, int n, double centre)
{
    double far = 0;
    for (int i = 1; i <= n; ++i)
        far = std::max(far, std::fabs(x[i] - centre));
    return far;
}

// Whether the parameters of shown, as shown, give the values of fit back at
// every x to a thousandth of the spread of y.
bool nonlineargivesback(const NonlinearFit &shown, const NonlinearFit &fit, const TarrayD &x, int n)
{
    double q[4] = {shown.a, shown.b, shown.c, shown.d};
    for (int k = 0; k < 4; ++k)
        q[k] = nonlinearshown(q[k], nonlineardigits(shown, k + 1, 5));
    for (int i = 1; i <= n; ++i)
        if (!(std::fabs(nonlinearvalue(fit.model, fit.zero, q[0], q[1], q[2], q[3], x[i] - shown.centre) -
                        nonlinearfitvalue(fit, x[i])) <= fit.yspread / 1000))
            return false;
    return true;
}

// The fit in u = x - centre written in x itself where its parameters in x,
// as shown, give it back; then the digits added to every parameter, the
// fewest that give it back (a Michaelis-Menten b near -x far from 0). Equal
// y have no spread to give back: their fit is written in x.
void nonlinearshownparameters(NonlinearFit &fit, const TarrayD &x, int n)
{
    const bool spread = fit.yspread > 0;
    if (fit.centred()) {
        NonlinearFit inx = fit;
        double q[4] = {fit.a, fit.b, fit.c, fit.d};
        nonlinearoutofframe({.x0 = fit.centre}, fit.model, q);
        inx.centre = 0;
        inx.far = nonlinearfar(x, n, 0);
        std::tie(inx.a, inx.b, inx.c, inx.d) = std::tuple(q[0], q[1], q[2], q[3]);
        if (nonlinearfinite(q) && (!spread || nonlineargivesback(inx, fit, x, n)))
            fit = inx;
    }
    if (!spread)
        return;
    const NonlinearFit accurate = fit;
    while (fit.extradigits < 12 && !nonlineargivesback(fit, accurate, x, n))
        ++fit.extradigits;
}

} // namespace nonlinearfitting

NonlinearFit nonlinearfit(const TarrayD &x, const TarrayD &y, int n, int model, bool zero)
{
    NonlinearFit fit;
    fit.model = model;
    fit.zero = zero;
    double p[4];
    const NonlinearExtremes e = nonlinearextremes(x, y, n);
    const NonlinearFrame frame = nonlinearframe(e, model, zero);
    fit.xspread = stdevvec(x, n);
    fit.yspread = stdevvec(y, n);
    // Fitted about a centre near the data where the model's form allows it.
    double meanx = 0;
    for (int i = 1; i <= n; ++i)
        meanx += x[i] / n;
    const double centre = nonlinearshiftsx(model, zero) ? equationcentre(meanx, fit.xspread) : 0;
    const NonlinearOutcome out = nonlinearframefit(frame, centre, x, y, n, model, zero, nonlinearframeextremes(frame, e),
                                                   nullptr, p, fit.message, false);
    if (out.start == NonlinearStart::Undefined)
        fit.message = nonlinearCalculationFailed;
    if (out.start != NonlinearStart::Ok)
        return fit;
    const int info = out.info;
    const int k = nonlinearparametercount(model, zero);
    if (info == 0) {
        fit.message = QStringLiteral("At least %1 value pairs must be given for this model").arg(k);
        return fit;
    }
    if (info < 0) {
        fit.message = nonlinearCalculationFailed;
        return fit;
    }
    fit.evaluationLimit = info == lmEvaluationLimit;
    fit.a = p[0];
    fit.b = p[1];
    fit.c = p[2];
    fit.d = p[3];
    fit.centre = centre;
    fit.far = nonlinearfar(x, n, centre);
    double mean = 0;
    for (int i = 1; i <= n; ++i)
        mean += y[i];
    mean /= n;
    double rss = 0, tss = 0;
    for (int i = 1; i <= n; ++i) {
        const double r = y[i] - nonlinearfitvalue(fit, x[i]);
        rss += r * r;
        tss += (y[i] - mean) * (y[i] - mean);
    }
    fit.RSS = rss;
    nonlinearshownparameters(fit, x, n);
    // Equal y (decimals too, whose naive mean leaves a tss of rounding).
    fit.R2 = allequal(y.data() + 1, y.data() + n + 1) ? NaN : 1 - rss / tss;
    // Every model but a line or parabola through the origin holds a
    // constant (a = 0, b = 0, c without end): a curve farther from the data
    // than their mean is no least-squares fit (Michaelis-Menten with x
    // far from 0 stops there).
    if (fit.R2 < 0 && !(zero && (model == curvemodel::Linear || model == curvemodel::Quadratic))) {
        fit.message = nonlinearNotConverged;
        return fit;
    }
    fit.aicc = n - k - 1 >= 1 ? rss + 2 * k + 2.0 * k * (k + 1) / (n - k - 1) : NaN;
    fit.ok = true;
    return fit;
}

int nonlineardigits(const NonlinearFit &f, int index, int usual)
{
    using namespace curvemodel;
    const double values[] = {f.a, f.b, f.c, f.d};
    const double v = values[index - 1];
    int digits = usual;
    switch (f.model) {
    case Linear:
    case Quadratic: {
        // a x + b, a x^2 + b x + c: the power of x that each multiplies.
        const int order = f.model == Linear ? 1 : 2, terms = f.zero ? order : order + 1;
        digits = coefficientdigits(v, order - index + 1, f.far, f.yspread, terms - 1, usual);
        break;
    }
    case Gaussian:
        if (index == 2)
            digits = numfmt::spreadprecision(v, f.xspread, usual);
        break;
    default: break;
    }
    return std::min(digits + f.extradigits, 17);
}

QString nonlineartitle(const NonlinearFit &f)
{
    using namespace curvemodel;
    // Parameter index 1..4 (a..d) at its digits.
    auto g = [&f](double v, int index) { return numfmt::gen(v, nonlineardigits(f, index, 5), 2); };
    auto term = [&f](double v, int index, bool zeroAsMinus = false) {
        return nonlinearterm(v, nonlineardigits(f, index, 5), zeroAsMinus);
    };
    // -v as a sign and a magnitude: "-2" or "+2", never "--2".
    auto negated = [&g](double v, int index) {
        return v > 0 ? QStringLiteral("-") + g(v, index) : QStringLiteral("+") + g(-v, index);
    };
    // The variable: x, or u = x - centre, said after the equation.
    const QString x = f.centred() ? QStringLiteral("u") : QStringLiteral("x");
    QString t = QStringLiteral("y = ");
    switch (f.model) {
    case Linear:
        t += g(f.a, 1) + x;
        if (!f.zero)
            t += term(f.b, 2);
        break;
    case Quadratic:
        t += g(f.a, 1) + x + QStringLiteral("^2");
        if (f.b != 0)
            t += term(f.b, 2) + x;
        if (!f.zero)
            t += term(f.c, 3, true);
        break;
    case Power:
    case Exponential:
        t += f.model == Power ? g(f.a, 1) + QStringLiteral("x^") + g(f.b, 2)
                              : g(f.a, 1) + QStringLiteral("*exp(") + g(f.b, 2) + x + QStringLiteral(")");
        if (!f.zero)
            t += term(f.c, 3, true);
        break;
    case Bertalanffy:
        t += g(f.a, 1) + QStringLiteral("*(1 ") + (f.b > 0 ? QStringLiteral("- ") + g(f.b, 2) : QStringLiteral("+ ") + g(-f.b, 2)) +
             QStringLiteral("*exp(") + negated(f.c, 3) + x + QStringLiteral("))");
        break;
    case Michaelis: t += g(f.a, 1) + QStringLiteral("x / (") + g(f.b, 2) + QStringLiteral(" + x)"); break;
    case Logistic:
        t += g(f.a, 1) + QStringLiteral(" / (1 ") + (f.b > 0 ? QStringLiteral("+ ") + g(f.b, 2) : QStringLiteral("- ") + g(-f.b, 2)) +
             QStringLiteral("*exp(") + negated(f.c, 3) + x + QStringLiteral("))");
        break;
    case Gompertz:
        t += g(f.a, 1) + QStringLiteral("*exp(") + g(f.b, 2) + QStringLiteral("*exp(") + g(f.c, 3) + x + QStringLiteral("))");
        break;
    case Gaussian:
        t += g(f.a, 1) + QStringLiteral("*exp(-((") + x + QStringLiteral(" ") +
             (f.b > 0 ? QStringLiteral("- ") + g(f.b, 2) : QStringLiteral("+ ") + g(-f.b, 2)) + QStringLiteral(")^2) / (2*") +
             g(f.c * f.c, 3) + QStringLiteral("))");
        break;
    case Hill:
        t += f.zero ? g(f.a, 1) : g(f.d, 4) + QStringLiteral(" + (") + g(f.a, 1) + negated(f.d, 4) + QStringLiteral(")");
        t += QStringLiteral(" / (1+(x/") + g(f.b, 2) + QStringLiteral(")^") + g(-f.c, 3) + QStringLiteral(")");
        break;
    default: break;
    }
    return f.centred() ? t + centredvariable(f.centre) : t;
}

CurveBootstrap nonlinearbootstrap(const TarrayD &x, const TarrayD &y, int n, const NonlinearFit &fit,
                                  RuntimeRandom &generator, const std::function<void(int)> &progress,
                                  const std::function<bool()> &cancelled)
{
    const NonlinearExtremes e = nonlinearextremes(x, y, n);
    const int model = fit.model;
    const bool zero = fit.zero;
    const NonlinearFrame frame = nonlinearframe(e, model, zero);
    const NonlinearExtremes framed = nonlinearframeextremes(frame, e);
    const double centre = fit.centre, fullb = (fit.b + centre - frame.x0) / frame.xs; // the Gaussian centre, in the frame
    CurveBootstrapModel m;
    m.parameters = 4;
    m.cost = double(n) * 100 * (nonlinearparametercount(model, zero) + 1) * 20;
    m.makefit = [=]() -> CurveReplicateFit {
        return [=](const TarrayD &rx, const TarrayD &ry, int rn, TarrayD &coef) {
            double p[4];
            QString message;
            const NonlinearOutcome out = nonlinearframefit(frame, centre, rx, ry, rn, model, zero, framed, &fullb, p, message, true);
            if (out.start != NonlinearStart::Ok || out.info <= 0)
                return false;
            std::copy_n(p, 4, coef.begin() + 1);
            return true;
        };
    };
    m.value = [=](const TarrayD &coef, double v) {
        return nonlinearvalue(model, zero, coef[1], coef[2], coef[3], coef[4], v - centre);
    };
    return curvebootstrap(x, y, n, e.minx, e.maxx, m, generator, progress, cancelled);
}

QString nonlinearinterval(const NonlinearFit &fit, const CurveBootstrap &boot, int index)
{
    const double estimate[] = {fit.a, fit.b, fit.c, fit.d};
    auto [lo, hi] = reflectedinterval(estimate[index - 1], boot.lo[index], boot.hi[index]);
    if (fit.model == curvemodel::Hill && index == 3)
        std::tie(lo, hi) = std::pair(-hi, -lo);
    // The parameter's digits, but no more than 4 of the interval's width:
    // far from 0 a line's slope needs 14 to give the fit back, noise to the
    // ends of its interval.
    const int digits = std::min(nonlineardigits(fit, index, 4),
                                numfmt::spreadprecision(std::max(std::fabs(lo), std::fabs(hi)), hi - lo, 4));
    return QStringLiteral("(") + numfmt::gen(lo, digits, 2) + QStringLiteral(", ") + numfmt::gen(hi, digits, 2) +
           QStringLiteral(")");
}
