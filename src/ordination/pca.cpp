/*
 * Computes a principal components analysis from a selection and its options, and writes the
 * sphericity report as markup. pcacompute prepares the matrix, takes the KMO measure, decomposes,
 * fixes the signs, and then derives scores, supplementary correlations and bootstrap limits from
 * the fixed coefficients. The result record carries everything forward; an early return leaves
 * complete false. The record's own methods scale scores and turn coefficients into correlations on
 * request, so changing either view needs no new decomposition.
 */
#include "ordination/pca.h"

#include "numlib/densekernels.h"
#include "numlib/descriptive.h"
#include "numlib/eigen.h"
#include "numlib/geometry.h"
#include "numlib/linsolve.h"
#include "numlib/specfunc.h"
#include "numlib/svd.h"
#include "platform/numberformat.h"

#include <cmath>
#include <limits>

namespace pcacalc {

QString num5(double v) { return numfmt::gen(v, 5, 2); }

} // namespace pcacalc

using namespace pcacalc;

double kmomeasure(const TarrayDD &a, int r, int p)
{
    // Centring uses up one row, so with r <= p the correlation matrix is singular and has no
    // inverse to take partial correlations from.
    if (r < p + 1)
        return 0;
    TarrayD mean(p + 1, 0);
    for (int j = 1; j <= p; ++j) {
        int n;
        mean[j] = pcacolumnmean(a, r, j, n);
    }
    TarrayDD R = dense::orderedcrossproducts(dense::centredtranspose(a, r, p, mean), p, r);
    // The diagonal must hold the sums of squares until every pair has been divided by them, so it
    // is set to 1 in a separate loop afterwards.
    for (int i = 1; i <= p; ++i)
        for (int j = 1; j < i; ++j)
            R[i][j] = R[j][i] = correlationofsums(R[i][j], R[i][i], R[j][j]);
    for (int i = 1; i <= p; ++i)
        R[i][i] = 1;
    // The inversion works on a copy because R is still needed for the squared correlations below.
    TarrayDD Rinv = R, none;
    int err = 0;
    gaussjordan(Rinv, p, none, 0, err, true);
    if (err)
        return 0;
    double r2 = 0, p2 = 0;
    for (int i = 1; i <= p; ++i)
        for (int j = 1; j <= p; ++j)
            if (i != j) {
                // The scaled, negated element of the inverse is the correlation of i and j with
                // the other variables held constant. With just two variables there is nothing to
                // hold constant: r = 0.6 gives a partial of 0.6, and the measure is 0.72 / (0.72 +
                // 0.72) = 0.5.
                const double partial = -Rinv[i][j] / std::sqrt(Rinv[i][i] * Rinv[j][j]);
                r2 += R[i][j] * R[i][j];
                p2 += partial * partial;
            }
    return r2 / (r2 + p2);
}

double Pcaresult::scalefactor(int k, bool eigenscale) const { return pcascalefactor(d, k, eigenscale); }

TarrayD Pcaresult::scores(int k, bool eigenscale) const
{
    const double factor = scalefactor(k, eigenscale);
    TarrayD s(M + 1, 0);
    for (int i = 1; i <= M; ++i)
        s[i] = factor * S[i][k];
    return s;
}

double Pcaresult::loading(int j, int k, bool correlation) const
{
    if (!correlation)
        return V[j][k];
    if (colvar[j] == 0)
        return NaN;
    // The root loses the sign, so it is taken back from the coefficient. V = -0.5, d = 4 and a
    // variance of 2 give -sqrt(0.25 * 4 / 2), about -0.707.
    return std::copysign(std::sqrt(V[j][k] * V[j][k] * d[k] / colvar[j]), V[j][k]);
}

QString sphericitytests(double determinant, double KMO, int M, int numcomp, Pcamatrix matrix)
{
    const bool correlation = matrix == Pcamatrix::Correlation;
    const QString tab = QStringLiteral("<ind x=\"150\">");
    QString s = QStringLiteral("<b>Bartlett's sphericity test</b><br><br>");
    if (!correlation)
        s += QStringLiteral(
            "Warning: Bartlett's test on the var-covar matrix is unconventional, see the Vurn manual<br>");
    s += QStringLiteral("<b>Determinant:</b>") + tab + num5(determinant) + QStringLiteral("<br>");
    if (determinant <= 0) {
        s += QStringLiteral("<i>Non-positive determinant, could not compute Bartlett's test</i><br><br>");
    } else {
        const double q = numcomp;
        double chi2, df;
        if (correlation) {
            // With M = 50, q = 4 and a determinant of 0.5 the factor is 49 - 13/6 = 46.83, so chi2
            // is about 32.46 on 6 degrees of freedom.
            chi2 = -((M - 1) - (2 * q + 5) / 6) * std::log(determinant);
            df = q * (q - 1) / 2;
        } else {
            // The covariance form has its own correction and degrees of freedom: q = 4 gives 6 * 3
            // / 2 = 9 here, against 6 above.
            chi2 = -(M - (2 * q + 1 + 2 / q) / 6) * std::log(determinant);
            df = (q + 2) * (q - 1) / 2;
        }
        // A determinant rounded to just above 1 would make the statistic slightly negative,
        // outside the range of a chi-square.
        chi2 = std::max(chi2, 0.0);
        s += QStringLiteral("<b><i>chi2</i>:</b>") + tab + num5(chi2) + QStringLiteral("<br>");
        s += QStringLiteral("<b><i>df</i>:</b>") + tab + num5(df) + QStringLiteral("<br>");
        s += QStringLiteral("<b><i>p</i> (spherical):</b>") + tab + num5(GAMMQ(df / 2, chi2 / 2)) +
             QStringLiteral("<br><br>");
    }
    s += QStringLiteral("<b>Kaiser-Meyer-Olkin measure</b><br><br>");
    if (!correlation)
        return s + QStringLiteral("KMO on the var-covar matrix is not supported<br>");
    // A value on a limit gets the higher rating: 0.7 is "good".
    const char *rating = KMO < 0.5 ? "unacceptable" : KMO < 0.7 ? "mediocre" : KMO < 0.8 ? "good" : "excellent";
    return s + QStringLiteral("<b><i>KMO</i>:</b>") + tab + num5(KMO) + QStringLiteral(" (\"") +
           QLatin1String(rating) + QStringLiteral("\")<br><br>");
}

namespace pcacalc {

void supplementary(const Tmyarray &data, Pcaresult &res)
{
    const int k = res.numcomp;
    const TarrayDD &S = res.S;
    res.envcorr = TarrayDD(res.envn + 1, k + 1);
    bool zerovariance = false;
    // The supplementary variables are the first envn columns of the selection, so e indexes data
    // directly.
    for (int e = 1; e <= res.envn; ++e)
        for (int c = 1; c <= k; ++c)
            res.envcorr[e][c] = corrvec(data.arr, S, res.M, e, c, zerovariance);
    // The flag is shared by all the calls, so the message appears once however many correlations
    // are undefined.
    if (zerovariance)
        res.messages << QStringLiteral("Zero variance");
}

} // namespace pcacalc

Pcaresult pcacompute(const Tmyarray &data, int nmiss, const Pcaoptions &options, const Pcaprogress &progress,
                     const Pcacancelled &cancelled)
{
    Pcaresult res;
    res.options = options;
    res.M = data.numrows;
    res.envn = options.envn;
    res.p = data.numcolumns - options.envn;
    const int p = res.p;
    Pcamatrices m;
    if (!pcaanalysedmatrix(data, nmiss, options, m, res.messages))
        return res;
    const int r = m.rows();
    res.KMO = kmomeasure(m.analysed(), r, p);
    if (!pcadecompose(m.analysed(), r, p, res.d, res.V, false)) {
        res.err = 1;
        return res;
    }
    // m gives up these matrices only after the KMO measure and the decomposition have read the
    // analysed one. m.bootfrom is still needed for the bootstrap further down.
    res.arr = std::move(m.arr);
    m.grouped = TarrayDD();
    // Centred rows span at most r - 1 dimensions: 3 group means of 4 variables give 2 components.
    res.numcomp = std::min(p, r - 1);
    // An eigenvalue that is rounding beside the largest is a zero in any
    // unit: it names no component, and with fewer rows than variables + 1
    // it leaves the matrix singular.
    TarrayD eigenvalues(res.d);
    const bool singular = res.numcomp < p || zeronegligible(eigenvalues, p, eigenvalues[1]) < p;
    while (res.namedcomp < res.numcomp && eigenvalues[res.namedcomp + 1] > 0)
        ++res.namedcomp;
    for (int k = 1; k <= res.numcomp; ++k)
        res.total += std::fabs(res.d[k]);
    if (res.total == 0) {
        res.messages << QStringLiteral("Total variance is zero");
        res.err = 1;
        return res;
    }
    // For a covariance matrix the eigenvalues enter as shares of the total: 6, 3 and 1 give 0.6 *
    // 0.3 * 0.1 = 0.018. A singular matrix gets exactly 0, which makes sphericitytests skip the
    // test.
    res.determinant = singular ? 0 : 1;
    for (int j = 1; j <= p && !singular; ++j)
        res.determinant *= options.matrix == Pcamatrix::Correlation ? res.d[j] : res.d[j] / res.total;
    // Signs are fixed before the scores are formed and before the bootstrap receives V, so that
    // all three agree on the direction of a component.
    pcasignrule(res.V);
    // Row by row, each column's sum still in row order.
    TarrayD ss(p + 1, 0);
    for (int i = 1; i <= res.M; ++i)
        for (int j = 1; j <= p; ++j)
            ss[j] += res.arr[i][j] * res.arr[i][j];
    res.colvar.assign(p + 1, 0);
    // The columns of arr are centred, so their sums of squares are already sums of squared
    // deviations.
    for (int j = 1; j <= p; ++j)
        res.colvar[j] = res.M > 1 ? ss[j] / (res.M - 1) : 0;
    res.S = pcascorematrix(res.arr, res.V, res.M, p, res.numcomp);
    if (res.envn > 0)
        supplementary(data, res);
    // A bootstrap asked for with groups in effect is dropped, not treated as a failure: the record
    // reports bootn as 0, and bootreset lets the dialog correct its entry.
    if (options.bootn > 0 && data.numgroups1 >= 2 && options.groups != Pcagroups::Disregard) {
        res.messages << QStringLiteral("Bootstrapping not yet supported for within- or between-group PCA");
        res.options.bootn = 0;
        res.bootreset = true;
    } else if (options.bootn > 0) {
        pcabootstrapdata(m.bootfrom, res.M, p, res.V, res.numcomp, options, res.boot, res.messages, progress,
                         cancelled);
    }
    res.sphericity = sphericitytests(res.determinant, res.KMO, res.M, res.numcomp, options.matrix);
    res.complete = true;
    return res;
}
