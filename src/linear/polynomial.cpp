#include "linear/polynomial.h"

#include "numlib/descriptive.h"
#include "numlib/designfit.h"
#include "platform/resultnumber.h"

#include <algorithm>
#include <cmath>
#include <memory>

void PolynomialWorkspace::size(int ndata, int ma)
{
    if (design.rows() != ndata + 1 || design.cols() != ma + 1)
        design = TarrayDD(ndata + 1, ma + 1);
    a.assign(ma + 1, 0.0);
    xs.resize(ndata + 1);
    ys.resize(ndata + 1);
}

namespace {

// The mean of v[1..n] as meanvec forms it: values all equal give that value
// exactly, so that they centre to 0.
double meanoffirst(const TarrayE &v, int n) { return meanvec(TarrayD(v.begin(), v.begin() + n + 1)); }

} // namespace

bool svdfit(const TarrayE &x, const TarrayE &y, int ndata, int ma, PolynomialWorkspace &ws, double &chisq,
            double &r2, double &F, bool quiet)
{
    ws.size(ndata, ma);
    for (int i = 1; i <= ndata; ++i) {
        double power = 1;
        for (int j = 1; j <= ma; ++j) {
            ws.design[i][j] = power;
            power *= x[i];
        }
    }
    const DesignFit fit = designfit(ws.design, ndata, ma, y, quiet);
    if (!fit.converged)
        return false;
    std::copy(fit.coef.begin(), fit.coef.end(), ws.a.begin());
    ws.rank = fit.rank;
    ws.condition = fit.condition;

    const double mean = meanoffirst(y, ndata);
    double sst = 0;
    for (int i = 1; i <= ndata; ++i)
        sst += (y[i] - mean) * (y[i] - mean);
    const double sse = fit.rss;
    chisq = sse;
    // The regression's sum of squares, never below 0 where rounding puts sse
    // a little above sst; y of one value leave 0 / 0 (NaN) for F and r2.
    const double ssr = std::max(sst - sse, 0.0);
    F = ndata - ma > 0 ? (ssr / (ma - 1)) / (sse / (ndata - ma)) : 0;
    r2 = ssr / sst;
    return true;
}

bool polynomialcoefficients(const TarrayE &x, const TarrayE &y, int n, int order, PolynomialWorkspace &ws, TarrayE &a,
                            StandardPolynomial &basis, double &chisq, double &r2, double &F, bool quiet)
{
    ws.size(n, order + 1);
    const double mx = meanoffirst(x, n), my = meanoffirst(y, n);
    // Equal x have no spread to standardise by (rounding could leave a tiny one).
    if (allequal(&x[1], &x[n] + 1))
        return false;
    double ss = 0;
    for (int i = 1; i <= n; ++i)
        ss += (x[i] - mx) * (x[i] - mx);
    const double sx = std::sqrt(ss / (n - 1));
    for (int i = 1; i <= n; ++i) {
        ws.xs[i] = (x[i] - mx) / sx;
        ws.ys[i] = y[i] - my;
    }
    if (!svdfit(ws.xs, ws.ys, n, order + 1, ws, chisq, r2, F, quiet))
        return false;
    basis.order = order;
    basis.mx = mx;
    basis.sx = sx;
    basis.my = my;
    basis.c.assign(ws.a.begin(), ws.a.begin() + order + 2);
    shiftedcoefficients(basis, 0, a);
    return true;
}

namespace {

// v times base to the k-th power, one factor at a time: a coefficient of y
// per x^3 in a unit of 1e150 is 1e-300, where x^3 alone overflows.
double timespower(double v, double base, int k)
{
    for (int i = 0; i < k; ++i)
        v *= base;
    return v;
}

// v divided k times by d (see timespower).
double overpower(double v, double d, int k)
{
    for (int i = 0; i < k; ++i)
        v /= d;
    return v;
}

} // namespace

void shiftedcoefficients(const StandardPolynomial &p, double shift, TarrayE &a)
{
    // Expand sum c_k ((t - d) / sx)^k + my, d = mx - shift: the term of t^j
    // of c_k is c_k C(k, j) (-d / sx)^(k - j) / sx^j, whose only factor in
    // the data's unit is the last.
    const int order = p.order;
    const double ratio = -(p.mx - shift) / p.sx;
    a.assign(order + 2, 0.0);
    a[1] = p.c[1];
    for (int k = 1; k <= order; ++k) {
        double binomial = 1; // C(k, j) from j = 0
        for (int j = 0; j <= k; ++j) {
            a[j + 1] += overpower(timespower(p.c[k + 1] * binomial, ratio, k - j), p.sx, j);
            binomial = binomial * (k - j) / (j + 1);
        }
    }
    a[1] += p.my;
}

namespace {

// my + sum c[k+1] u^k for u = (x - mx) / sx, c from index 1.
double standardvalue(const double *c, int order, double mx, double sx, double my, double x)
{
    const double u = (x - mx) / sx;
    double f = 0;
    for (int k = order; k >= 0; --k)
        f = f * u + c[k + 1];
    return f + my;
}

} // namespace

double polynomialvalue(const StandardPolynomial &p, double x)
{
    return standardvalue(p.c.data(), p.order, p.mx, p.sx, p.my, x);
}

namespace {

// c[k+1] at the digits polynomialterms prints it with.
double printedcoefficient(const TarrayE &c, int k, int order, double far, double yspread)
{
    double v = c[k + 1];
    numfmt::parse(numfmt::general(v, coefficientdigits(v, k, far, yspread, order, 4), 2, '.'), v, '.');
    return v;
}

// Whether the raw coefficients, as printed, give the fitted values at
// x[1..n] back to a thousandth of the spread of y, summed as a reader would,
// in more than double precision.
bool givesthefitback(const PolynomialFit &fit, const TarrayE &x, int n)
{
    TarrayE printed(fit.order + 1);
    for (int k = 0; k <= fit.order; ++k)
        printed[k] = printedcoefficient(fit.a, k, fit.order, fit.xfar, fit.yspread);
    for (int i = 1; i <= n; ++i) {
        long double f = 0;
        for (int k = fit.order; k >= 0; --k)
            f = f * (long double)x[i] + printed[k];
        if (std::fabs(double(f) - polynomialvalue(fit.basis, x[i])) > fit.yspread / 1000)
            return false;
    }
    return true;
}

// Far from x = 0 the equation in u = x - centre (equationcentre).
void centreequation(PolynomialFit &fit, const TarrayE &x, int n)
{
    const StandardPolynomial &p = fit.basis;
    fit.centre = equationcentre(p.mx, p.sx);
    fit.centred = true;
    shiftedcoefficients(p, fit.centre, fit.ucoef);
    for (int i = 1; i <= n; ++i)
        fit.ufar = std::max(fit.ufar, std::fabs(x[i] - fit.centre));
}

} // namespace

PolynomialFit polynomialfit(const TarrayE &x, const TarrayE &y, int n, int order)
{
    PolynomialFit fit;
    fit.order = order;
    PolynomialWorkspace ws;
    double F = 0;
    if (!polynomialcoefficients(x, y, n, order, ws, fit.a, fit.basis, fit.chisq, fit.R2, F, false))
        return fit;
    fit.ok = true;
    fit.rank = ws.rank;
    fit.condition = ws.condition;
    for (int i = 1; i <= n; ++i)
        fit.xfar = std::max(fit.xfar, std::fabs(x[i]));
    fit.yspread = std::sqrt(covariancevec(y, y, n));
    if (!givesthefitback(fit, x, n))
        centreequation(fit, x, n);
    const int k = order + 1, d = n - k - 1;
    if (d > 0) {
        fit.aicc = fit.chisq + 2 * k + 2.0 * k * (k + 1) / d;
        fit.aic = fit.chisq + 2 * k;
    }
    const int df2 = n - 1 - order;
    if (df2 > 0) {
        fit.F = F;
        fit.p = fprob(F, order, df2);
        if (fit.p > 1)
            fit.p = 2 - fit.p;
    }
    return fit;
}

int coefficientdigits(double a, int k, double xfar, double yspread, int order, int usual)
{
    // Each of the order + 1 rounded terms within its share of the fitted
    // values' resolution (a thousandth of the spread), so that they add up
    // to them.
    return numfmt::spreadprecision(timespower(a, xfar, k), yspread / (order + 1), usual);
}

QString linecoefficient(double v, int power, double xfar, double yspread)
{
    return numfmt::gen(v, coefficientdigits(v, power, xfar, yspread, 1, 5), 2);
}

QString polynomialterms(const TarrayE &c, int order, double far, double yspread, char var)
{
    const auto coefficient = [&](int k) { return numfmt::gen(c[k + 1], coefficientdigits(c[k + 1], k, far, yspread, order, 4), 2); };
    const auto power = [var](int k) { return k == 0 ? QString() : k == 1 ? QString(QChar(var)) : QChar(var) + QString::number(k); };
    QString text = coefficient(0);
    for (int k = 1; k <= order; ++k)
        text = coefficient(k) + power(k) + (c[k] >= 0 ? QStringLiteral("+") : QString()) + text;
    return text;
}

QString polynomialequation(const PolynomialFit &fit)
{
    if (!fit.centred)
        return polynomialterms(fit.a, fit.order, fit.xfar, fit.yspread);
    return polynomialterms(fit.ucoef, fit.order, fit.ufar, fit.yspread, 'u') + centredvariable(fit.centre);
}

double equationcentre(double mean, double spread)
{
    double centre = 0;
    numfmt::parse(numfmt::general(mean, std::max(1, numfmt::spreadprecision(mean, spread, 1) - 3), 2, '.'), centre, '.');
    return centre;
}

QString centredvariable(double centre)
{
    // x less the centre, "x+7300000000" for a negative one.
    return QStringLiteral(", u = x") + (centre < 0 ? QStringLiteral("+") : QStringLiteral("-")) +
           numfmt::floattostr(std::fabs(centre));
}

PolynomialBootstrap polynomialbootstrap(const TarrayE &x, const TarrayE &y, int n, int order, double minx,
                                        double maxx, RuntimeRandom &generator, const std::function<void(int)> &progress,
                                        const std::function<bool()> &cancelled)
{
    // Each replicate keeps its raw coefficients (the parameters) and, after
    // them, its basis: mx, sx, my and the standardised coefficients.
    const int terms = order + 1;
    CurveBootstrapModel model;
    model.parameters = terms;
    model.extra = 3 + terms;
    model.cost = double(n) * terms * terms * 20;
    model.makefit = [order, terms]() -> CurveReplicateFit {
        auto ws = std::make_shared<PolynomialWorkspace>();
        return [order, terms, ws](const TarrayD &rx, const TarrayD &ry, int rn, TarrayD &coef) {
            TarrayE a;
            StandardPolynomial basis;
            double chisq, r2, F;
            if (!polynomialcoefficients(rx, ry, rn, order, *ws, a, basis, chisq, r2, F, true))
                return false;
            std::copy_n(a.begin() + 1, terms, coef.begin() + 1);
            coef[terms + 1] = basis.mx;
            coef[terms + 2] = basis.sx;
            coef[terms + 3] = basis.my;
            std::copy_n(basis.c.begin() + 1, terms, coef.begin() + terms + 4);
            return true;
        };
    };
    model.value = [order, terms](const TarrayD &coef, double x) {
        return standardvalue(coef.data() + terms + 3, order, coef[terms + 1], coef[terms + 2], coef[terms + 3], x);
    };
    return curvebootstrap(x, y, n, minx, maxx, model, generator, progress, cancelled);
}
