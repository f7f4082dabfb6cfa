#include "multivariate/manova.h"

#include "multivariate/parametric.h"
#include "numlib/descriptive.h"
#include "numlib/eigen.h"
#include "numlib/linsolve.h"
#include "numlib/rounding.h"
#include "platform/numberformat.h"
#include "univariate/rowscolumns.h"

#include <cmath>

namespace manovatest {

QString manovanum(double v) { return numfmt::gen(v, 4, 2); }

QString manovarow(const QString &caption, const QString &wilks, const QString &pillaicaption, const QString &pillai)
{
    return QStringLiteral("<b>") + caption + QStringLiteral(":</b><ind x=\"100\">") + wilks +
           QStringLiteral("<ind x=\"200\"><b>") + pillaicaption + QStringLiteral(":</b><ind x=\"300\">") + pillai;
}

QString manovamarkup(const ManovaTests &t)
{
    const bool wilks = t.F > 0;
    const QString error = QStringLiteral("error");
    QString s = manovarow(QStringLiteral("Wilks' lambda"), manovanum(t.lambda), QStringLiteral("Pillai trace"),
                          manovanum(t.V)) + "<br>";
    s += manovarow(QStringLiteral("df1"), manovanum(t.df1), QStringLiteral("df1"), manovanum(t.df1p)) + "<br>";
    s += manovarow(QStringLiteral("df2"), manovanum(t.df2), QStringLiteral("df2"), manovanum(t.df2p)) + "<br>";
    s += manovarow(QStringLiteral("<i>F</i>"), wilks ? manovanum(t.F) : error, QStringLiteral("<i>F</i>"),
                   std::isnan(t.Fp) ? QStringLiteral("Big") : manovanum(t.Fp));
    s += "<br>" + manovarow(QStringLiteral("<i>p</i> (same)"), wilks ? manovanum(t.pW) : error,
                            QStringLiteral("<i>p</i> (same)"), manovanum(t.pP)) + "<br>";
    return s;
}

} // namespace manovatest

using namespace manovatest;

QString manovarefusal(const Tmyarray &a)
{
    if (a.numrows < 4 || a.numcolumns < 2)
        return QStringLiteral("Must have at least 4 rows and 2 columns");
    if (a.numcolumns >= a.numrows)
        return QStringLiteral("Need more cases than variables");
    if (a.numgroups1 < 2)
        return QStringLiteral("Must have at least two groups");
    const QString unknown = unknowngrouprefusal(a);
    if (!unknown.isEmpty())
        return unknown;
    const QString missing = missingvaluesrefusal(a);
    if (!missing.isEmpty())
        return missing;
    for (int k = 1; k <= a.numgroups1; ++k)
        if (grouprows(a, k).size() < 2)
            return QStringLiteral("Each group must have more than one row");
    return {};
}

// W^-1 B has the same eigenvalues on the variables scaled to unit
// within-groups scatter, where W's eigenvalues lie in 0..n whatever the
// units: there one that is rounding beside the largest is left out, not
// divided by.
TarrayD manovaeigenvalues(const TarrayDD &W, const TarrayDD &B, int n)
{
    TarrayD unit(n + 1, 0.0);
    for (int i = 1; i <= n; ++i)
        unit[i] = W[i][i] > 0 ? 1 / std::sqrt(W[i][i]) : 0;
    TarrayD lambda, eval;
    TarrayDD E, evec;
    sortedeigen(scaledboth(W, unit, n), n, lambda, E);
    zeronegligible(lambda, n, lambda[1]);
    for (int k = 1; k <= n; ++k)
        lambda[k] = lambda[k] > 0 ? 1 / std::sqrt(lambda[k]) : 0;
    sortedeigen(whitenedbetween(scaledboth(B, unit, n), E, lambda, n), n, eval, evec);
    for (int k = 1; k <= n; ++k)
        eval[k] = std::max(eval[k], 0.0);
    return eval;
}

ManovaFit manovafit(const Tmyarray &a)
{
    ManovaFit f;
    f.m = a.numrows;
    f.n = a.numcolumns;
    f.g = a.numgroups1;
    const int n = f.n;
    f.sizes.assign(size_t(f.g) + 1, 0);
    f.Gmeans = TarrayDD(f.g + 1, n + 1);
    // The columns as recorded about their centres: far from zero a mean of
    // the values as stored misses theirs by a share of their spread.
    TarrayDD rounding;
    const TarrayDD data = recordedcolumns(a.arr, f.m, n, nullptr, &rounding);
    const TarrayD grand = rowsmean(data, allrows(f.m), n), grandrounding = rowsmean(rounding, allrows(f.m), n);
    double largest = 0;
    for (int r = 1; r <= f.m; ++r)
        for (int i = 1; i <= n; ++i)
            largest = std::max(largest, std::fabs(data[r][i]));
    // The between-groups scatter from the groups' means themselves, never
    // as T - W, whose difference holds the rounding of both: means apart by
    // 1e-7 of the spread within the groups keep their scatter. Means alike
    // within the rounding they carry (equal means in decimals, which whole
    // numbers give exactly) have none: the failure the eigenvalues' zero
    // sum reports.
    TarrayDD W(n + 1, n + 1), B(n + 1, n + 1);
    bool nobetween = true;
    for (int k = 1; k <= f.g; ++k) {
        const std::vector<int> rows = grouprows(a, k);
        f.sizes[size_t(k)] = int(rows.size());
        const TarrayD mean = rowsmean(data, rows, n), meanrounding = rowsmean(rounding, rows, n);
        std::copy(mean.begin() + 1, mean.end(), &f.Gmeans[k][1]);
        const TarrayDD Sk = centredcrossproducts(data, rows, n);
        for (int i = 1; i <= n; ++i) {
            nobetween = nobetween && std::fabs(mean[i] - grand[i]) <=
                                         meanrounding[i] + grandrounding[i] + valuerounding(largest);
            for (int j = 1; j <= n; ++j) {
                W[i][j] += Sk[i][j];
                B[i][j] += double(rows.size()) * (mean[i] - grand[i]) * (mean[j] - grand[j]);
            }
        }
    }
    const TarrayDD T = centredcrossproducts(data, allrows(f.m), n);
    // Every test divides by W: a variable constant within the groups, or one
    // that is a combination of the others there, leaves none (R refuses:
    // "residuals have rank 1 < 2"), however large the groups' differences.
    if (!errorfullrank(W, T, roundingsquares(data, f.m, n), n)) {
        f.refusal = QStringLiteral("Singular within-groups matrix (a variable constant within the groups, or a "
                                   "combination of the others) - MANOVA failed");
        return f;
    }
    TarrayDD C(n + 1, n + 1);
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j)
            C[i][j] = W[i][j] / (f.m - f.g);
    if (nobetween)
        B = TarrayDD(n + 1, n + 1);
    f.eval = manovaeigenvalues(W, B, n);
    double sum = 0;
    for (int k = 1; k <= n; ++k)
        sum += f.eval[k];
    if (sum == 0)
        f.notes << QStringLiteral("MANOVA failed");
    f.inverted = invertcovariance(C, n, f.covWbak);
    return f;
}

ManovaTests manovatests(const ManovaFit &fit, int constraints)
{
    ManovaTests t;
    const double p = fit.n - constraints, q = fit.g - 1, N = fit.m, g = fit.g;
    t.V = 0;
    for (int i = 1; i <= fit.n; ++i) {
        t.lambda *= 1 / (1 + fit.eval[i]);
        t.V += fit.eval[i] / (1 + fit.eval[i]);
    }
    // Rao's F of Wilks' lambda.
    const double mW = (N - g) - (p - g + 2) / 2;
    const double tt = p * p + q * q - 5;
    const double s = tt > 0 ? std::sqrt((p * p * q * q - 4) / tt) : 1;
    t.df1 = p * q;
    t.df2 = mW * s - (p * q - 2) / 2;
    const double L = std::pow(t.lambda, 1 / s);
    t.F = (1 - L) / L * (t.df2 / t.df1);
    if (t.df2 < 1)
        t.notes << QStringLiteral("Too many variables compared with cases");
    if (t.F > 0)
        t.pW = fupper(t.F, t.df1, t.df2);
    // Pillai's trace.
    const double sp = q > p ? p : q;
    t.df1p = p * q;
    t.df2p = sp * (N - g - p + sp);
    if (t.V / sp < 1) {
        t.Fp = (t.V / sp) / t.df1p / ((1 - t.V / sp) / t.df2p);
        t.pP = fupper(t.Fp, t.df1p, t.df2p);
    }
    t.markup = manovamarkup(t);
    return t;
}

double hotelling_p(int ma, int mb, int p, double d2)
{
    const double Nab = ma + mb, dfe = Nab - p - 1;
    const double F = double(ma) * mb * dfe * d2 / (Nab * (Nab - 2) * p);
    return fupper(F, p, dfe);
}

PairwiseTests manovapairs(const ManovaFit &fit, int constraints)
{
    PairwiseTests pairs = pairwisetests(fit.g);
    TarrayD delta(fit.n + 1);
    for (int i = 1; i <= fit.g; ++i)
        for (int j = 1; j < i; ++j) {
            const int na = fit.sizes[size_t(i)], nb = fit.sizes[size_t(j)];
            if (!fit.inverted || na + nb <= fit.n + 1)
                continue;
            for (int v = 1; v <= fit.n; ++v)
                delta[v] = fit.Gmeans[i][v] - fit.Gmeans[j][v];
            const double d2 = quadraticform(fit.covWbak, delta, fit.n);
            setpair(pairs, i, j, hotelling_p(na, nb, fit.n - constraints, d2), d2);
        }
    correctpairs(pairs);
    return pairs;
}
