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

// Mean of the present values of column j over rows 1..r (and the count).
double columnmean(const TarrayDD &a, int r, int j, int &n)
{
    double sum = 0;
    n = 0;
    for (int i = 1; i <= r; ++i)
        if (!ismissing(a[i][j])) {
            sum += a[i][j];
            ++n;
        }
    return n > 0 ? sum / n : 0;
}

void centrecolumns(TarrayDD &a, int r, int p)
{
    for (int j = 1; j <= p; ++j) {
        int n;
        const double mean = columnmean(a, r, j, n);
        for (int i = 1; i <= r; ++i)
            if (!ismissing(a[i][j]))
                a[i][j] -= mean;
    }
}

// Divides each centred column by sqrt(sum of squares / (n - 1)); false at
// the first column that does not vary.
bool standardisecolumns(TarrayDD &a, int r, int p)
{
    for (int j = 1; j <= p; ++j) {
        double ss = 0;
        int n = 0;
        for (int i = 1; i <= r; ++i)
            if (!ismissing(a[i][j])) {
                ss += a[i][j] * a[i][j];
                ++n;
            }
        const double s = n > 1 ? std::sqrt(ss / (n - 1)) : 0;
        if (s == 0)
            return false;
        for (int i = 1; i <= r; ++i)
            if (!ismissing(a[i][j]))
                a[i][j] /= s;
    }
    return true;
}

// Means of column j of arr over the members of each group 1..ng; false
// (message given) for a group without a present value.
bool groupmeans(const Tmyarray &data, const TarrayDD &arr, int j, TarrayD &means, QStringList &messages)
{
    const int ng = data.numgroups1;
    TarrayD sum(ng + 1, 0);
    TarrayI count(ng + 1, 0);
    for (int i = 1; i <= data.numrows; ++i) {
        const int g = data.group1nums[i];
        if (g >= 1 && g <= ng && !ismissing(arr[i][j])) {
            sum[g] += arr[i][j];
            ++count[g];
        }
    }
    means.assign(ng + 1, 0);
    for (int g = 1; g <= ng; ++g) {
        if (count[g] == 0) {
            messages << QStringLiteral("No values for variable ") + data.colnames.value(data.numcolumns - arr.cols() + j) +
                            QStringLiteral(" in group ") + data.group1names.value(g - 1);
            return false;
        }
        means[g] = sum[g] / count[g];
    }
    return true;
}

bool withingroups(const Tmyarray &data, const TarrayDD &arr, int p, TarrayDD &W, QStringList &messages)
{
    W = arr;
    TarrayD means;
    for (int j = 1; j <= p; ++j) {
        if (!groupmeans(data, arr, j, means, messages))
            return false;
        for (int i = 1; i <= data.numrows; ++i) {
            const int g = data.group1nums[i];
            if (g >= 1 && g <= data.numgroups1 && !ismissing(W[i][j]))
                W[i][j] -= means[g];
        }
    }
    centrecolumns(W, data.numrows, p);
    return true;
}

bool betweengroups(const Tmyarray &data, const TarrayDD &arr, int p, TarrayDD &G, QStringList &messages)
{
    const int ng = data.numgroups1;
    G = TarrayDD(ng + 1, p + 1);
    TarrayD means;
    for (int j = 1; j <= p; ++j) {
        if (!groupmeans(data, arr, j, means, messages))
            return false;
        for (int g = 1; g <= ng; ++g)
            G[g][j] = means[g];
    }
    centrecolumns(G, ng, p);
    return true;
}

double scoreof(const TarrayDD &arr, const TarrayDD &V, int p, int i, int k)
{
    double s = 0;
    for (int j = 1; j <= p; ++j)
        if (!ismissing(arr[i][j]))
            s += arr[i][j] * V[j][k];
    return s;
}

// The r x r matrix a a' of the rows of a.
TarrayDD crossproduct(const TarrayDD &a, int r, int p)
{
    TarrayDD C(r + 1, r + 1);
    for (int i = 1; i <= r; ++i)
        for (int k = i; k <= r; ++k)
            C[i][k] = C[k][i] = dense::dot(&a[i][1], &a[k][1], p);
    return C;
}

bool decomposewide(const TarrayDD &a, int r, int p, TarrayD &d, TarrayDD &V, bool silent)
{
    TarrayDD C = crossproduct(a, r, p), U(r + 1, r + 1);
    TarrayD lambda;
    int iter = 0;
    eigensym(C, r, lambda, U, iter, silent);
    if (iter == 100000)
        return false;
    eigsort(lambda, U, r);
    d.assign(p + 1, 0);
    for (int k = 1; k <= r; ++k)
        d[k] = std::max(lambda[k], 0.0) / (r - 1);
    // V' = U' a over the reported components, each scaled to unit length.
    const int q = r - 1;
    TarrayDD Vt(q + 1, p + 1);
    dense::addTransposedProduct(&Vt[1][1], Vt.cols(), &U[1][1], U.cols(), &a[1][1], a.cols(), r, q, p);
    V = TarrayDD(p + 1, q + 1);
    for (int k = 1; k <= q; ++k) {
        const double s = std::sqrt(std::max(lambda[k], 0.0));
        for (int j = 1; j <= p; ++j)
            V[j][k] = s > 0 ? Vt[k][j] / s : 0;
    }
    return true;
}

} // namespace pcacalc

using namespace pcacalc;

int countmissing(const Tmyarray &data)
{
    int n = 0;
    for (int i = 1; i <= data.numrows; ++i)
        for (int j = 1; j <= data.numcolumns; ++j)
            n += ismissing(data.arr[i][j]);
    return n;
}

double corrvec(const TarrayDD &u, const TarrayDD &v, int M, int un, int vn, bool &zerovariance)
{
    double n = 0, sx = 0, sy = 0, sxy = 0;
    for (int i = 1; i <= M; ++i)
        if (!ismissing(u[i][un]) && !ismissing(v[i][vn])) {
            ++n;
            sx += u[i][un];
            sy += v[i][vn];
            sxy += u[i][un] * v[i][vn];
        }
    double Sxx = 0, Syy = 0;
    for (int i = 1; i <= M; ++i)
        if (!ismissing(u[i][un]) && !ismissing(v[i][vn])) {
            Sxx += (u[i][un] - sx / n) * (u[i][un] - sx / n);
            Syy += (v[i][vn] - sy / n) * (v[i][vn] - sy / n);
        }
    if (n < 2 || Sxx == 0 || Syy == 0) {
        zerovariance = true;
        return NaN;
    }
    return (n * sxy - sx * sy) / (n * (n - 1)) / (std::sqrt(Sxx / (n - 1)) * std::sqrt(Syy / (n - 1)));
}

int iterate_missing(TarrayDD &arr, int M, int p, Pcamatrix matrix, QStringList &messages)
{
    std::vector<char> mask(size_t(M + 1) * (p + 1), 0);
    std::vector<double> previous;
    for (int i = 1; i <= M; ++i)
        for (int j = 1; j <= p; ++j)
            if (ismissing(arr[i][j])) {
                mask[size_t(i) * (p + 1) + j] = 1;
                previous.push_back(0);
            }
    auto missingcell = [&](int i, int j) { return mask[size_t(i) * (p + 1) + j] != 0; };
    const bool correlation = matrix == Pcamatrix::Correlation;
    TarrayD mean(p + 1, 0), sd(p + 1, 1);
    for (int j = 1; j <= p; ++j) {
        int n;
        mean[j] = columnmean(arr, M, j, n);
        if (correlation) {
            double ss = 0;
            for (int i = 1; i <= M; ++i)
                if (!missingcell(i, j))
                    ss += (arr[i][j] - mean[j]) * (arr[i][j] - mean[j]);
            sd[j] = n > 1 ? std::sqrt(ss / (n - 1)) : 0;
            if (sd[j] == 0) {
                messages << QStringLiteral("Zero variance in column");
                return 0;
            }
        }
    }
    for (int i = 1; i <= M; ++i)
        for (int j = 1; j <= p; ++j)
            arr[i][j] = missingcell(i, j) ? 0 : (arr[i][j] - mean[j]) / sd[j];

    TarrayD d(p + 1), order(p + 1);
    TarrayDD V(p + 1, p + 1), work;
    for (int counter = 0;; ++counter) {
        work = arr;
        int err = 0;
        svd(work, M, p, d, V, err, false, false);
        if (err)
            return counter + 1;
        for (int j = 1; j <= p; ++j)
            order[j] = j;
        sortvec2(p, d, order);
        for (int i = 1; i <= M; ++i)
            for (int j = 1; j <= p; ++j)
                if (missingcell(i, j)) {
                    double x = 0;
                    for (int c = 1; c <= 2; ++c) {
                        const int col = int(order[p - c + 1]);
                        x += work[i][col] * d[p - c + 1] * V[j][col];
                    }
                    arr[i][j] = x;
                }
        for (int i = 1; i <= M; ++i)
            for (int j = 1; j <= p; ++j)
                arr[i][j] = arr[i][j] * sd[j] + mean[j];
        double change = 0;
        size_t cell = 0;
        for (int i = 1; i <= M; ++i)
            for (int j = 1; j <= p; ++j)
                if (missingcell(i, j)) {
                    change += (previous[cell] - arr[i][j]) * (previous[cell] - arr[i][j]);
                    previous[cell++] = arr[i][j];
                }
        if (std::sqrt(change) < 1e-4 || counter == 100)
            return counter + 1;
        for (int j = 1; j <= p; ++j) {
            double sum = 0;
            for (int i = 1; i <= M; ++i)
                sum += arr[i][j];
            mean[j] = sum / M;
            if (correlation) {
                double ss = 0;
                for (int i = 1; i <= M; ++i)
                    ss += (arr[i][j] - mean[j]) * (arr[i][j] - mean[j]);
                sd[j] = std::sqrt(ss / (M - 1));
                if (sd[j] == 0) {
                    messages << QStringLiteral("Zero variance in column");
                    return counter + 1;
                }
            }
        }
        for (int i = 1; i <= M; ++i)
            for (int j = 1; j <= p; ++j)
                arr[i][j] = (arr[i][j] - mean[j]) / sd[j];
    }
}

double kmomeasure(const TarrayDD &a, int r, int p)
{
    if (r < p + 1)
        return 0;
    TarrayD ss(p + 1, 0);
    for (int j = 1; j <= p; ++j) {
        int n;
        const double mean = columnmean(a, r, j, n);
        for (int i = 1; i <= r; ++i)
            ss[j] += (a[i][j] - mean) * (a[i][j] - mean);
    }
    TarrayDD R(p + 1, p + 1);
    for (int i = 1; i <= p; ++i) {
        R[i][i] = 1;
        int n;
        const double mi = columnmean(a, r, i, n);
        for (int j = 1; j < i; ++j) {
            const double mj = columnmean(a, r, j, n);
            double s = 0;
            for (int row = 1; row <= r; ++row)
                s += (a[row][i] - mi) * (a[row][j] - mj);
            R[i][j] = R[j][i] = s / (std::sqrt(ss[i] * ss[j]) + 1e-20);
        }
    }
    TarrayDD Rinv = R, none;
    int err = 0;
    gaussjordan(Rinv, p, none, 0, err, true);
    if (err)
        return 0;
    double r2 = 0, p2 = 0;
    for (int i = 1; i <= p; ++i)
        for (int j = 1; j <= p; ++j)
            if (i != j) {
                const double partial = -Rinv[i][j] / std::sqrt(Rinv[i][i] * Rinv[j][j]);
                r2 += R[i][j] * R[i][j];
                p2 += partial * partial;
            }
    return r2 / (r2 + p2);
}

bool pcadecompose(const TarrayDD &a, int r, int p, TarrayD &d, TarrayDD &V, bool silent)
{
    if (p > r)
        return decomposewide(a, r, p, d, V, silent);
    TarrayDD work = a;
    d.assign(p + 1, 0);
    V = TarrayDD(p + 1, p + 1);
    int err = 0;
    svd(work, r, p, d, V, err, false, silent);
    if (err)
        return false;
    for (int j = 1; j <= p; ++j)
        d[j] = d[j] * d[j] / (r - 1);
    eigsort(d, V, p);
    return true;
}

void pcasignrule(TarrayDD &V)
{
    const int p = V.rows() - 1;
    for (int k = 1; k < V.cols(); ++k) {
        double sum = 0;
        for (int j = 1; j <= p; ++j)
            sum += V[j][k];
        if (sum < 0)
            for (int j = 1; j <= p; ++j)
                V[j][k] = -V[j][k];
    }
}

double Pcaresult::scalefactor(int k, bool eigenscale) const
{
    if (!eigenscale)
        return 1;
    return d[k] > 0 ? 1 / std::sqrt(d[k]) : 0;
}

TarrayD Pcaresult::scores(int k, bool eigenscale) const
{
    TarrayD s(M + 1, 0);
    const double f = scalefactor(k, eigenscale);
    for (int i = 1; i <= M; ++i)
        s[i] = f * scoreof(arr, V, p, i, k);
    return s;
}

double Pcaresult::loading(int j, int k, bool correlation) const
{
    if (!correlation)
        return V[j][k];
    if (colvar[j] == 0)
        return NaN;
    return std::copysign(std::sqrt(V[j][k] * V[j][k] * d[k] / colvar[j]), V[j][k]);
}

QString sphericitytests(double determinant, double KMO, int M, int numcomp, Pcamatrix matrix)
{
    const bool correlation = matrix == Pcamatrix::Correlation;
    const QString tab = QStringLiteral("<ind x=\"150\">");
    QString s = QStringLiteral("<b>Bartletts\u00b4s sphericity test</b><br><br>");
    if (!correlation)
        s += QStringLiteral(
            "Warning: Bartlett\u00b4s test on the var-covar matrix is unconventional, see the Vurn manual<br>");
    s += QStringLiteral("<b>Determinant:</b>") + tab + num5(determinant) + QStringLiteral("<br>");
    if (determinant <= 0) {
        s += QStringLiteral("<i>Non-positive determinant, could not compute Bartlett\u00b4s test</i><br><br>");
    } else {
        const double q = numcomp;
        double chi2, df;
        if (correlation) {
            chi2 = -((M - 1) - (2 * q + 5) / 6) * std::log(determinant);
            df = q * (q - 1) / 2;
        } else {
            chi2 = -(M - (2 * q + 1 + 2 / q) / 6) * std::log(determinant);
            df = (q + 2) * (q - 1) / 2;
        }
        chi2 = std::max(chi2, 0.0);
        s += QStringLiteral("<b><i>chi2</i>:</b>") + tab + num5(chi2) + QStringLiteral("<br>");
        s += QStringLiteral("<b><i>df</i>:</b>") + tab + num5(df) + QStringLiteral("<br>");
        s += QStringLiteral("<b><i>p</i> (spherical):</b>") + tab + num5(GAMMQ(df / 2, chi2 / 2)) +
             QStringLiteral("<br><br>");
    }
    s += QStringLiteral("<b>Kaiser-Meyer-Olkin measure</b><br><br>");
    if (!correlation)
        return s + QStringLiteral("KMO on the var-covar matrix is not supported<br>");
    const char *rating = KMO < 0.5 ? "unacceptable" : KMO < 0.7 ? "mediocre" : KMO < 0.8 ? "good" : "excellent";
    return s + QStringLiteral("<b><i>KMO</i>:</b>") + tab + num5(KMO) + QStringLiteral(" (\"") +
           QLatin1String(rating) + QStringLiteral("\")<br><br>");
}

namespace pcacalc {

// The analysed matrix (arr, W or G) with its rows, and the steps before the
// decomposition; false (message given) when the computation stops.
bool analysedmatrix(const Tmyarray &data, int nmiss, const Pcaoptions &o, Pcaresult &res, TarrayDD &grouped,
                    const TarrayDD *&A, int &r, TarrayDD &bootfrom)
{
    const int M = data.numrows, p = res.p;
    TarrayDD &arr = res.arr;
    arr = TarrayDD(M + 1, p + 1);
    for (int i = 1; i <= M; ++i)
        for (int j = 1; j <= p; ++j)
            arr[i][j] = data.arr[i][o.envn + j];
    for (int j = 1; j <= p; ++j) {
        int n;
        columnmean(arr, M, j, n);
        if (n == 0) {
            res.messages << QStringLiteral("No values for variable ") + data.colnames.value(o.envn + j - 1);
            return false;
        }
    }
    if (nmiss > 0) {
        if (o.missing == Pcamissing::Mean)
            fillcolmeans(arr);
        else
            iterate_missing(arr, M, p, o.matrix, res.messages);
    }
    if (o.bootn > 0)
        bootfrom = arr;
    const bool groups = data.numgroups1 >= 2 && o.groups != Pcagroups::Disregard;
    if (groups && o.groups == Pcagroups::Within && !withingroups(data, arr, p, grouped, res.messages))
        return false;
    if (groups && o.groups == Pcagroups::Between && !betweengroups(data, arr, p, grouped, res.messages))
        return false;
    centrecolumns(arr, M, p);
    if (o.matrix == Pcamatrix::Correlation &&
        (!standardisecolumns(arr, M, p) || (groups && !standardisecolumns(grouped, grouped.rows() - 1, p)))) {
        res.messages << QStringLiteral("Zero variance in column");
        return false;
    }
    A = groups ? &grouped : &arr;
    r = A->rows() - 1;
    return true;
}

void supplementary(const Tmyarray &data, Pcaresult &res)
{
    const int k = res.numcomp;
    TarrayDD S(res.M + 1, k + 1);
    for (int i = 1; i <= res.M; ++i)
        for (int c = 1; c <= k; ++c)
            S[i][c] = scoreof(res.arr, res.V, res.p, i, c);
    res.envcorr = TarrayDD(res.envn + 1, k + 1);
    bool zerovariance = false;
    for (int e = 1; e <= res.envn; ++e)
        for (int c = 1; c <= k; ++c)
            res.envcorr[e][c] = corrvec(data.arr, S, res.M, e, c, zerovariance);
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
    TarrayDD grouped, bootfrom;
    const TarrayDD *A = nullptr;
    int r = 0;
    if (!analysedmatrix(data, nmiss, options, res, grouped, A, r, bootfrom))
        return res;
    res.KMO = kmomeasure(*A, r, p);
    if (!pcadecompose(*A, r, p, res.d, res.V, false)) {
        res.err = 1;
        return res;
    }
    grouped = TarrayDD();
    res.numcomp = std::min(p, r - 1);
    while (res.namedcomp < res.numcomp && res.d[res.namedcomp + 1] >= 1e-30)
        ++res.namedcomp;
    for (int k = 1; k <= res.numcomp; ++k)
        res.total += std::fabs(res.d[k]);
    if (res.total == 0) {
        res.messages << QStringLiteral("Total variance is zero");
        res.err = 1;
        return res;
    }
    // Fewer rows than variables + 1: the correlation matrix is singular.
    res.determinant = res.numcomp < p ? 0 : 1;
    for (int j = 1; j <= p && res.numcomp == p; ++j)
        res.determinant *= options.matrix == Pcamatrix::Correlation ? res.d[j] : res.d[j] / res.total;
    pcasignrule(res.V);
    res.colvar.assign(p + 1, 0);
    for (int j = 1; j <= p; ++j) {
        double ss = 0;
        for (int i = 1; i <= res.M; ++i)
            ss += res.arr[i][j] * res.arr[i][j];
        res.colvar[j] = res.M > 1 ? ss / (res.M - 1) : 0;
    }
    if (res.envn > 0)
        supplementary(data, res);
    if (options.bootn > 0 && data.numgroups1 >= 2 && options.groups != Pcagroups::Disregard) {
        res.messages << QStringLiteral("Bootstrapping not yet supported for within- or between-group PCA");
        res.options.bootn = 0;
        res.bootreset = true;
    } else if (options.bootn > 0) {
        pcabootstrapdata(bootfrom, res.M, p, res.V, res.numcomp, options, res.boot, res.messages, progress,
                         cancelled);
    }
    res.sphericity = sphericitytests(res.determinant, res.KMO, res.M, res.numcomp, options.matrix);
    res.complete = true;
    return res;
}
