#include "outlines/efapca.h"

Efapcaresult efapcacompute(const Tmyarray &data, int kmax, bool rotinv, const Pcaoptions &options,
                           const Pcaprogress &progress, const Pcacancelled &cancelled)
{
    Efapcaresult res;
    res.kmax = kmax;
    const Efacoefficients coeffs = efacoefficientmatrix(data.arr, data.numrows, data.numcolumns / 2, kmax, rotinv);
    if (!coeffs.ok) {
        res.messages << QStringLiteral("Error in EFA");
        return res;
    }
    res.a0 = coeffs.a0;
    res.c0 = coeffs.c0;
    res.coefficients = efacoefficientselection(data, coeffs);
    Pcaoptions o = options;
    o.missing = Pcamissing::Mean;
    res.pca = landpcacompute(*res.coefficients, 0, o, progress, cancelled);
    res.messages << res.pca.messages;
    res.complete = res.pca.complete;
    return res;
}
