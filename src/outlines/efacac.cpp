/*
 * Runs efashapes first and passes its coefficients and sizes to landcaccompute, returning before
 * that step when an outline fails.
 */
#include "outlines/efacac.h"

Efacacresult efacaccompute(const Tmyarray &data, int kmax, bool rotinv)
{
    Efacacresult res;
    Efacoefficients coeffs;
    if (!efashapes(data, kmax, rotinv, res, coeffs))
        return res;
    res.cac = landcaccompute(coeffs.sizes, coeffs.coeffs, coeffs.M, coeffs.KM, data.group1nums, data.numgroups1, true, 0);
    res.messages << res.cac.messages;
    res.complete = res.cac.complete;
    return res;
}
