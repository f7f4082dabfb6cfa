#include "outlines/efapca.h"

std::shared_ptr<const Tmyarray> efacoefficientselection(const Tmyarray &data, const Efacoefficients &coeffs)
{
    auto a = std::make_shared<Tmyarray>();
    a->rownames = data.rownames;
    a->rowsymbols = data.rowsymbols;
    a->rowcolors = data.rowcolors;
    a->group1names = data.group1names;
    a->group1nums = data.group1nums;
    a->numgroups1 = data.numgroups1;
    a->numgroups = data.numgroups;
    a->group1name = data.group1name;
    a->firstrow = data.firstrow;
    a->firstcol = data.firstcol;
    a->numrows = coeffs.M;
    a->numcolumns = coeffs.KM;
    a->arr = coeffs.coeffs;
    a->datacolnums.assign(coeffs.KM + 1, 0);
    for (int j = 1; j <= coeffs.KM; ++j)
        a->colnames << efacoefflabel(j);
    return a;
}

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
