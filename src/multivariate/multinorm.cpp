/*
 * Computes Mardia's skewness and kurtosis and the omnibus Ep from one centred copy of the data.
 * multinorm() builds the covariance matrix S from that copy and then branches: the eigenvectors of
 * the correlations turn the data into uncorrelated unit variances for doornikhansen(), and the
 * inverse of S goes to mardiasums(). The checks stand in front of the steps that depend on them,
 * constant columns before the division by standard deviations and small eigenvalues before their
 * inverse roots. A failed omnibus leaves only a note, whereas the other failures end the run with
 * an error and no markup.
 */
#include "multivariate/multinorm.h"

#include "multivariate/parametric.h"
#include "numlib/distributions.h"
#include "numlib/eigen.h"
#include "numlib/parallel.h"
#include "numlib/specfunc.h"
#include "platform/numberformat.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace multinormtests {

// The data centred as the test asks: on the group means first when asked,
// then on the overall means.
TarrayDD centreddata(const Tmyarray &a, bool withingroups)
{
    const int n = a.numrows, p = a.numcolumns;
    TarrayDD x(n + 1, p + 1);
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= p; ++j)
            x[i][j] = a.arr[i][j];
    const auto centre = [&x, p](const std::vector<int> &rows) {
        const TarrayD mean = rowsmean(x, rows, p);
        for (int r : rows)
            for (int j = 1; j <= p; ++j)
                x[r][j] -= mean[j];
    };
    if (withingroups)
        for (int g = 1; g <= a.numgroups1; ++g)
            centre(grouprows(a, g));
    // Means are taken from x as it stands, so after the group pass, where each row has a group,
    // this removes only rounding left over.
    centre(allrows(n));
    return x;
}

// Whether column j is constant (within every group when the data are
// centred within groups): decided on the values, in any units.
bool constantcolumn(const Tmyarray &a, int j, bool withingroups)
{
    if (!withingroups)
        return constantover(a.arr, allrows(a.numrows), j);
    // One group with variation is enough to keep the column. Values 1, 1 in one group and 5, 5 in
    // the other vary overall but are all zero once centred, so they count as constant.
    for (int g = 1; g <= a.numgroups1; ++g)
        if (!constantover(a.arr, grouprows(a, g), j))
            return false;
    return true;
}

struct Omnibus {
    bool available = true;
    double Ep = 0;
};

// Doornik and Hansen's Ep of the data y (variables by cases) transformed to
// uncorrelated unit variances.
Omnibus doornikhansen(const TarrayDD &y, int p, int n)
{
    const double dn = n;
    Omnibus o;
    double beta = 3 * (dn * dn + 27 * dn - 70) * (dn + 1) * (dn + 3) / ((dn - 2) * (dn + 5) * (dn + 7) * (dn + 9));
    if (beta < 1)
        beta = 1;
    const double omega2 = std::sqrt(2 * (beta - 1)) - 1;
    const double d = (dn - 3) * (dn + 1) * (dn * dn + 15 * dn - 4);
    const double a0 = (dn - 2) * (dn + 5) * (dn + 7) * (dn * dn + 27 * dn - 70) / (6 * d);
    const double c0 = (dn - 7) * (dn + 5) * (dn + 7) * (dn * dn + 2 * dn - 5) / (6 * d);
    const double k = (dn + 5) * (dn + 7) * (dn * dn * dn + 37 * dn * dn + 11 * dn - 313) / (12 * d);
    // At n = 7 beta is 3 and omega2 is 1, whose logarithm, zero, would make delta infinite below;
    // n = 8 gives about 1.07.
    if (omega2 <= 1) // n < 8
        return {false, 0};
    for (int i = 1; i <= p; ++i) {
        double s2 = 0, s3 = 0, s4 = 0;
        for (int r = 1; r <= n; ++r) {
            const double v = y[i][r], v2 = v * v;
            s2 += v2;
            s3 += v2 * v;
            s4 += v2 * v2;
        }
        // The data are centred, so the power sums serve as central moments, and the scale cancels.
        // Values -1, -1, 2 have sums 6, 6 and 18, hence skewness 0.71 and kurtosis 1.5.
        const double rootb1 = std::sqrt(dn) * s3 / std::pow(s2, 1.5);
        const double b2 = dn * s4 / (s2 * s2);
        const double delta = 1 / std::sqrt(std::log(std::sqrt(omega2)));
        const double yy = rootb1 * std::sqrt((omega2 - 1) / 2 * (dn + 1) * (dn + 3) / (6 * (dn - 2)));
        const double z1 = delta * std::log(yy + std::sqrt(yy * yy + 1));
        const double b1 = rootb1 * rootb1;
        const double alpha = a0 + b1 * c0;
        if (alpha <= 0)
            return {false, 0};
        // The absolute value before the cube root: a negative chi gives the
        // real root of its magnitude, as the test has always been computed.
        const double chi = (b2 - b1 - 1) * 2 * k;
        // The Wilson-Hilferty cube root brings the gamma-like kurtosis close to a standard normal,
        // so each variable adds two squared normals to Ep.
        const double z2 = (std::cbrt(std::fabs(chi) / (2 * alpha)) - 1 + 1 / (9 * alpha)) * std::sqrt(9 * alpha);
        o.Ep += z1 * z1 + z2 * z2;
    }
    return o;
}

struct MardiaSums {
    double cubes = 0;   // sum over all case pairs of D[r][s]^3
    double squares = 0; // sum over the cases of D[r][r]^2
};

// The sums of Mardia's statistics of the n x p centred data x with the
// inverse covariance sinv. Row r's products D[r][s] = z_r . x_s (z = x S^-1)
// for s <= r are formed in one buffer per piece; each row's sum is kept, so
// the total is the same whatever the threads.
MardiaSums mardiasums(const TarrayDD &x, const TarrayDD &sinv, int n, int p)
{
    TarrayDD z(n + 1, p + 1), xt(p + 1, n + 1);
    for (int r = 1; r <= n; ++r)
        for (int j = 1; j <= p; ++j) {
            double v = 0;
            for (int k = 1; k <= p; ++k)
                v += x[r][k] * sinv[k][j];
            z[r][j] = v;
            xt[j][r] = x[r][j];
        }
    std::vector<double> rowcubes(size_t(n) + 1, 0.0), diagonal(size_t(n) + 1, 0.0);
    const int pieces = std::min(n, 256);
    parallelpieces(pieces, double(n) * n * p, [&](int piece) {
        std::vector<double> d(size_t(n) + 1);
        // Row r costs r products, so the rows are dealt out in turn to even the load: with n =
        // 1000 and 256 pieces the first takes rows 1, 257, 513 and 769.
        for (int r = piece + 1; r <= n; r += pieces) {
            std::fill(d.begin() + 1, d.begin() + r + 1, 0.0);
            for (int k = 1; k <= p; ++k) {
                const double zk = z[r][k];
                const double *xk = &xt[k][0];
                for (int s = 1; s <= r; ++s)
                    d[s] += zk * xk[s];
            }
            double off = 0;
            for (int s = 1; s < r; ++s)
                off += d[s] * d[s] * d[s];
            // D is symmetric because S^-1 is, so each product below the diagonal stands for two
            // ordered pairs. Each row writes its own elements, so the pieces need no lock.
            rowcubes[r] = 2 * off + d[r] * d[r] * d[r];
            diagonal[r] = d[r];
        }
    });
    MardiaSums sums;
    for (int r = 1; r <= n; ++r) {
        sums.cubes += rowcubes[r];
        sums.squares += diagonal[r] * diagonal[r];
    }
    return sums;
}

QString mnnum(double v) { return numfmt::gen(v, 4, 2); }

QString multinormmarkup(const MultinormResult &t)
{
    QString s = QStringLiteral("<b>Mardia tests</b><br><br><b>Parameter<ind x=\"100\">Value<ind x=\"200\">Statistic"
                               "<ind x=\"300\">df<ind x=\"350\"><i>p</i> (normal)</b><br><b>Skewness:</b><ind x=\"100\">");
    s += mnnum(t.b1p) + "<ind x=\"200\">" + mnnum(t.A) + "<ind x=\"300\">" + mnnum(t.df) + "<ind x=\"350\">" +
         mnnum(t.pA) + "<br>";
    s += QStringLiteral("<b>Skewness, small<br>sample corrected:</b><ind x=\"200\">") + mnnum(t.Ac) +
         "<ind x=\"300\">" + mnnum(t.df) + "<ind x=\"350\">" + mnnum(t.pAc) + "<br>";
    s += QStringLiteral("<b>Kurtosis:</b><ind x=\"100\">") + mnnum(t.b2p) + "<ind x=\"200\">" + mnnum(t.zK) +
         "<ind x=\"350\">" + mnnum(t.pK) + "<br><br>";
    s += QStringLiteral("<b>Doornik and Hansen omnibus</b><br><b><i>E<sub>p</sub></i>:</b><ind x=\"100\">");
    // Ep and pE keep their initial 0 when the omnibus was not available, hence N/A in place of
    // numbers.
    if (t.omnibus)
        s += mnnum(t.Ep) + "<br><b><i>p</i> (normal):</b><ind x=\"100\">" + mnnum(t.pE) + "<br>";
    else
        s += QStringLiteral("N/A<br><b><i>p</i> (normal):</b><ind x=\"100\">N/A<br>");
    return s;
}

} // namespace multinormtests

using namespace multinormtests;

QString multinormrefusal(const Tmyarray &a)
{
    if (a.numrows < 4 || a.numcolumns < 2)
        return QStringLiteral("At least 4 rows and 2 columns required");
    return missingvaluesrefusal(a);
}

MultinormResult multinorm(const Tmyarray &a, bool withingroups)
{
    MultinormResult t;
    const int n = a.numrows, p = a.numcolumns;
    if (withingroups) {
        t.error = unknowngrouprefusal(a);
        if (!t.error.isEmpty())
            return t;
    }
    const TarrayDD x = centreddata(a, withingroups);
    TarrayDD S = centredcrossproducts(x, allrows(n), p);
    for (int i = 1; i <= p; ++i)
        for (int j = 1; j <= p; ++j)
            S[i][j] /= n - 1;
    for (int j = 1; j <= p; ++j)
        if (constantcolumn(a, j, withingroups)) {
            t.error = QStringLiteral("Data contains column with zero variance");
            return t;
        }

    // Eigen decomposition of the correlation matrix.
    TarrayDD R(p + 1, p + 1), H(p + 1, p + 1);
    for (int i = 1; i <= p; ++i)
        for (int j = 1; j <= p; ++j)
            R[i][j] = S[i][j] / (std::sqrt(S[i][i]) * std::sqrt(S[j][j]));
    TarrayD lambda(p + 1);
    int nrot = 0;
    jacobieigen(R, p, lambda, H, nrot, false);
    eigsort(lambda, H, p);
    // Correlations make the limit independent of the columns' units. The count in the message
    // relies on descending order: if lambda[4] is the first too small, the first 3 axes are
    // suggested.
    for (int i = 1; i <= p; ++i)
        if (lambda[i] < 1e-10) {
            t.error = QStringLiteral("Data do not have full rank. Suggest run test on PCA scores, first %1 axes").arg(i - 1);
            return t;
        }

    // Y = H Lambda^-1/2 H' V^-1 X', V the standard deviations.
    TarrayDD T(p + 1, p + 1);
    for (int i = 1; i <= p; ++i)
        for (int j = 1; j <= p; ++j) {
            double v = 0;
            // Each eigenvector enters twice, so its arbitrary sign cancels and Y does not depend
            // on it.
            for (int k = 1; k <= p; ++k)
                v += H[i][k] * H[j][k] / std::sqrt(lambda[k]);
            T[i][j] = v / std::sqrt(S[j][j]);
        }
    TarrayDD Y(p + 1, n + 1);
    for (int r = 1; r <= n; ++r)
        for (int i = 1; i <= p; ++i) {
            double v = 0;
            for (int k = 1; k <= p; ++k)
                v += T[i][k] * x[r][k];
            Y[i][r] = v;
        }
    const Omnibus omni = doornikhansen(Y, p, n);
    if (!omni.available)
        t.notes << QStringLiteral("Omnibus test failed");

    TarrayDD Sinv;
    if (!invertcovariance(S, p, Sinv)) {
        t.error = QStringLiteral("Singular covariance matrix");
        return t;
    }
    const MardiaSums sums = mardiasums(x, Sinv, n, p);
    const double dn = n, dp = p;
    t.b1p = sums.cubes / (dn * dn);
    // In exact arithmetic the sum of cubes cannot be negative, so a negative value is rounding; a
    // small positive one keeps the argument of GAMMQ in range.
    if (t.b1p < 0) {
        t.notes << QStringLiteral("Ill-conditioned data, p for skewness may be inaccurate");
        t.b1p = 0.0001;
    }
    t.b2p = sums.squares / dn;
    t.df = dp * (dp + 1) * (dp + 2) / 6;
    t.A = dn * t.b1p / 6;
    // The correction tends to 1 as n grows; 20 cases of 2 variables give 1449 / 1140, about 1.27.
    const double kc = (dp + 1) * (dn + 1) * (dn + 3) / (dn * ((dn + 1) * (dp + 1) - 6));
    t.Ac = dn * t.b1p * kc / 6;
    t.pA = GAMMQ(t.df / 2, t.A / 2);
    t.pAc = GAMMQ(t.df / 2, t.Ac / 2);
    // Under normality the kurtosis is expected at p(p + 2), 8 for two variables, with variance
    // 8p(p + 2) / n.
    t.zK = (t.b2p - dp * (dp + 2)) / std::sqrt(8 * dp * (dp + 2) / dn);
    t.pK = erfcc(std::fabs(t.zK) / std::sqrt(2.0)); // both tails, taken directly
    t.omnibus = omni.available;
    if (t.omnibus) {
        t.Ep = omni.Ep;
        // Chi-square with 2p degrees of freedom, two for each variable, hence dp as half of them.
        t.pE = GAMMQ(dp, t.Ep / 2);
    }
    t.markup = multinormmarkup(t);
    return t;
}
