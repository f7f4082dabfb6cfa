#include "outlines/efacac.h"

Efacacresult efacaccompute(const Tmyarray &data, int kmax, bool rotinv)
{
    Efacacresult res;
    res.kmax = kmax;
    const Efacoefficients coeffs = efacoefficientmatrix(data.arr, data.numrows, data.numcolumns / 2, kmax, rotinv);
    if (!coeffs.ok) {
        res.messages << QStringLiteral("Error in EFA");
        return res;
    }
    res.a0 = coeffs.a0;
    res.c0 = coeffs.c0;
    res.coefficients = efacoefficientselection(data, coeffs);
    res.cac = landcaccompute(coeffs.sizes, coeffs.coeffs, coeffs.M, coeffs.KM, data.group1nums, data.numgroups1, true, 0);
    res.messages << res.cac.messages;
    res.complete = res.cac.complete;
    return res;
}
