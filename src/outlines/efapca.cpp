/*
 * Computes Fourier coefficients of the outlines, then runs the principal components engine on them
 * unless an outline failed.
 */
#include "outlines/efapca.h"

Efapcaresult efapcacompute(const Tmyarray &data, int kmax, bool rotinv, const Pcaoptions &options,
                           const Pcaprogress &progress, const Pcacancelled &cancelled)
{
    Efapcaresult res;
    Efacoefficients coeffs;
    if (!efashapes(data, kmax, rotinv, res, coeffs))
        return res;
    Pcaoptions o = options;
    o.missing = Pcamissing::Mean;
    res.pca = landpcacompute(*res.coefficients, 0, o, progress, cancelled);
    // Appended, so the coefficient messages stay first.
    res.messages << res.pca.messages;
    res.complete = res.pca.complete;
    return res;
}
