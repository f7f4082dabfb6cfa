/*
 * Fits a curve by handing cminpack's lmdif the residuals y - f(x), with derivatives estimated by
 * finite differences. lmmin bundles the data, model id and flag; lmdif passes that bundle back to
 * lmminresiduals at each trial of the parameters, which fills fvec through evaluateCurveModel.
 * Nothing is kept between calls.
 */
#include "numlib/curvemodels.h"

#include <cminpack-1/cminpack.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

double gompertzvalue(double a, double b, double c, double x)
{
    const double t = c * x;
    // Capping t first keeps exp(t) finite, so b = 0 gives u = 0, not 0 * inf = NaN. A large
    // negative u needs no cap: exp(u) just goes to 0.
    double u = t > 70 ? b * std::exp(70.0) : b * std::exp(t);
    if (u > 70)
        u = 70;
    return a * std::exp(u);
}

double curvemodelvalue(const double *p, int model, bool flag, double x)
{
    using namespace curvemodel;
    switch (model) {
    // With flag set p[2] is not read, so two parameters suffice.
    case Power: return p[0] * std::pow(x, p[1]) + (flag ? 0 : p[2]);
    case Exponential: return p[0] * std::exp(p[1] * x) + (flag ? 0 : p[2]);
    case Bertalanffy: return p[0] * (1 - p[1] * std::exp(-p[2] * x));
    case Michaelis: return p[0] * x / (p[1] + x);
    case Logistic: return p[0] / (1 + p[1] * std::exp(-p[2] * x));
    case Gompertz: return gompertzvalue(p[0], p[1], p[2], x);
    case Gaussian: return p[0] * std::exp(-(x - p[1]) * (x - p[1]) / (2 * p[2] * p[2]));
    case Hill: {
        // At x = p[1] the curve is halfway: p[0] = 10 and lower = 2 give 2 + 8 / 2 = 6.
        const double lower = flag ? 0 : p[3];
        return lower + (p[0] - lower) / (1 + std::pow(p[1] / x, p[2]));
    }
    case Umap: return 1 / (1 + p[0] * std::pow(x, 2 * p[1]));
    default: return 0;
    }
}

bool knowncurvemodel(int model) { return (model >= curvemodel::Power && model <= curvemodel::Hill) || model == curvemodel::Umap; }

struct LmminData {
    const TarrayD &x, &y;
    int model;
    bool flag;
};

// lmdif's callback: 0-based arrays onto the 1-based data; a residual that is
// not finite stops the minimiser.
int lmminresiduals(void *p, int m, int, const double *par, double *fvec, int)
{
    const auto &data = *static_cast<const LmminData *>(p);
    evaluateCurveModel(par, m, fvec, data.x, data.y, data.model, data.flag);
    // lmdif stops on a negative return and hands that value back to lmmin's caller.
    for (int i = 0; i < m; ++i)
        if (!std::isfinite(fvec[i]))
            return -1;
    return 0;
}

} // namespace

void evaluateCurveModel(const double *par, int m, double *fvec, const TarrayD &x, const TarrayD &y, int model,
                        bool flag)
{
    if (!knowncurvemodel(model))
        return;
    for (int i = 1; i <= m; ++i)
        fvec[i - 1] = y[i] - curvemodelvalue(par, model, flag, x[i]);
}

int lmmin(int npar, double *par, const TarrayD &x, const TarrayD &y, int m, int model, bool flag)
{
    constexpr double tolerance = 1e-14, stepbound = 100;
    // At least one row keeps the leading dimension of fjac positive when m is 0.
    const int n = npar, rows = std::max(m, 1);
    std::vector<double> fvec(rows), diag(n), fjac(size_t(rows) * n), qtf(n), wa1(n), wa2(n), wa3(n), wa4(rows);
    std::vector<int> ipvt(n);
    LmminData data{x, y, model, flag};
    int nfev = 0;
    // The limit counts the evaluations spent on derivatives too: 400 for three parameters. Mode 1
    // lets lmdif scale the parameters itself, filling diag.
    return lmdif(lmminresiduals, &data, m, n, par, fvec.data(), tolerance, tolerance, tolerance, 100 * (n + 1),
                 tolerance, diag.data(), 1, stepbound, 0, &nfev, fjac.data(), rows, ipvt.data(), qtf.data(),
                 wa1.data(), wa2.data(), wa3.data(), wa4.data());
}
