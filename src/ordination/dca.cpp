#include "ordination/dca.h"

#include "numlib/arrays.h"
#include "numlib/descriptive.h"
#include "numlib/powerscale.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>

namespace dcaengine {

constexpr double TOL = 0.000005;

// trunc(q) + 1 limited to lo..hi; an undefined q (a zero segment width) gives lo.
int segmentnumber(double q, int offset, int lo, int hi)
{
    if (!(q >= double(lo - offset)))
        return lo;
    if (q >= double(hi - offset + 1))
        return hi;
    return std::clamp(int(std::trunc(q)) + offset, lo, hi);
}

// The weight that stands for an absent species' total: a share of the
// largest total, so that abundances of any size keep their species.
double absentweight(const TarrayD &ADOTJ, int N)
{
    double largest = 0;
    for (int j = 1; j <= N; ++j)
        largest = std::max(largest, ADOTJ[j]);
    return largest > 0 ? 1e-11 * largest : 1e-11;
}

// Sum over species of ADOTJ[j] v[j]^2 (its square root: the weighted norm).
double weightednorm(const TarrayD &v, const TarrayD &ADOTJ, int N)
{
    double s = 0;
    for (int j = 1; j <= N; ++j)
        s += ADOTJ[j] * v[j] * v[j];
    return std::sqrt(s);
}

void scale(TarrayD &v, int n, double by)
{
    for (int j = 1; j <= n; ++j)
        v[j] /= by;
}

// X := A Y / AIDOT; false when a sample total is zero.
bool averages(const TarrayD &Y, TarrayD &X, const Dcawork &w)
{
    YXMULT(Y, X, *w.store);
    for (int i = 1; i <= w.store->MI; ++i) {
        if (w.AIDOT[i] == 0)
            return false;
        X[i] /= w.AIDOT[i];
    }
    return true;
}

// The sums A'X of TRANS divided by the species totals and made orthogonal
// to the earlier block vectors: Z[j] := Z[j] / ADOTJ[j] - (S / TOT + sum of
// c_b basis_b[j]), with S the sum of the undivided values and c_b the sum of
// value times basis_b. coefficients receives the c_b.
void orthogonalise(TarrayD &Z, const std::vector<const TarrayD *> &basis, std::vector<double> &coefficients,
                   double TOT, const TarrayD &ADOTJ, int N)
{
    double S = 0;
    coefficients.assign(basis.size(), 0);
    for (int j = 1; j <= N; ++j) {
        const double v = Z[j];
        Z[j] = v / ADOTJ[j];
        S += v;
        for (size_t b = 0; b < basis.size(); ++b)
            coefficients[b] += v * (*basis[b])[j];
    }
    for (int j = 1; j <= N; ++j) {
        double d = S / TOT;
        for (size_t b = 0; b < basis.size(); ++b)
            d += coefficients[b] * (*basis[b])[j];
        Z[j] -= d;
    }
}

} // namespace dcaengine

using namespace dcaengine;

using Vec4 = std::array<double, 4>;

bool tridiagonalvector(const Vec4 &a, const std::array<double, 3> &b, Vec4 &v)
{
    auto times = [&](const Vec4 &x) {
        Vec4 y;
        for (int k = 0; k < 4; ++k)
            y[k] = a[k] * x[k] + (k > 0 ? b[k - 1] * x[k - 1] : 0) + (k < 3 ? b[k] * x[k + 1] : 0);
        return y;
    };
    v = {1, 0.1, 0.01, 0.001};
    for (int it = 1; it <= 100; ++it) {
        const Vec4 w = times(v), u = times(w);
        double n = 0;
        for (double e : u)
            n += e * e;
        n = std::sqrt(n);
        if (n == 0)
            return false;
        double change = 0;
        for (int k = 0; k < 4; ++k) {
            v[k] = u[k] / n;
            change += (v[k] - w[k] / std::sqrt(n)) * (v[k] - w[k] / std::sqrt(n));
        }
        if (it % 5 != 0 && std::sqrt(change) < 0.05 * TOL)
            break;
    }
    return true;
}

bool QUIKIN(const TarrayDD &x, int rows, int cols, Dcastore &s)
{
    size_t count = 0;
    for (int i = 1; i <= rows; ++i)
        for (int j = 1; j <= cols; ++j)
            count += x[i][j] > 0;
    try {
        s.IDAT.assign(count + 1, 0);
        s.QIDAT.assign(count + 1, 0);
        s.IX4.assign(size_t(rows) + 1, 0);
        s.IEND.assign(size_t(rows) + 1, 0);
        s.INFLAG.assign(size_t(rows) + 1, 0);
    } catch (const std::bad_alloc &) {
        s = Dcastore();
        return false;
    }
    s.MI = 0;
    s.N = 0;
    int l = 0;
    for (int i = 1; i <= rows; ++i) {
        const int first = l + 1;
        for (int j = 1; j <= cols; ++j)
            if (x[i][j] > 0) {
                ++l;
                s.IDAT[l] = j;
                s.QIDAT[l] = x[i][j];
                s.N = std::max(s.N, j);
            }
        if (l >= first) {
            ++s.MI;
            s.IX4[s.MI] = first;
            s.IEND[s.MI] = l;
            s.INFLAG[s.MI] = i;
        }
    }
    return true;
}

void XMAXMI(const TarrayD &X, double &AXMAX, double &AXMIN, int M)
{
    AXMAX = -std::numeric_limits<double>::infinity();
    AXMIN = std::numeric_limits<double>::infinity();
    for (int i = 1; i <= M; ++i) {
        AXMAX = std::max(AXMAX, X[i]);
        AXMIN = std::min(AXMIN, X[i]);
    }
}

void XYMULT(const TarrayD &X, TarrayD &Y, const Dcastore &s)
{
    std::fill(Y.begin() + 1, Y.begin() + s.N + 1, 0.0);
    for (int i = 1; i <= s.MI; ++i)
        for (int l = s.IX4[i]; l <= s.IEND[i]; ++l)
            Y[s.IDAT[l]] += X[i] * s.QIDAT[l];
}

void YXMULT(const TarrayD &Y, TarrayD &X, const Dcastore &s)
{
    for (int i = 1; i <= s.MI; ++i) {
        double sum = 0;
        for (int l = s.IX4[i]; l <= s.IEND[i]; ++l)
            sum += Y[s.IDAT[l]] * s.QIDAT[l];
        X[i] = sum;
    }
}

void CUTUP(const TarrayD &X, TarrayI &IX, int MI, int MK)
{
    double AXMAX, AXMIN;
    XMAXMI(X, AXMAX, AXMIN, MI);
    const double width = (AXMAX - AXMIN) / (MK - 4);
    for (int i = 1; i <= MI; ++i)
        IX[i] = segmentnumber((X[i] - AXMIN) / width, 3, 3, MK - 2);
}

void DETRND(TarrayD &X, const TarrayD &AIDOT, const TarrayI &IX, int MI, int MK)
{
    TarrayD weight(MK + 2, 0), sum(MK + 2, 0), z(MK + 2, 0), t(MK + 2, 0);
    for (int i = 1; i <= MI; ++i) {
        weight[IX[i]] += AIDOT[i];
        sum[IX[i]] += X[i] * AIDOT[i];
    }
    for (int k = 2; k <= MK - 1; ++k)
        z[k] = (sum[k - 1] + sum[k] + sum[k + 1]) / (weight[k - 1] + weight[k] + weight[k + 1] + 1e-12);
    for (int k = 3; k <= MK - 2; ++k)
        t[k] = (z[k - 1] + z[k] + z[k + 1]) / 3;
    for (int i = 1; i <= MI; ++i)
        X[i] -= t[IX[i]];
}

void TRANS(const TarrayD &Y, TarrayD &YY, TarrayD &X, const Dcawork &w)
{
    const int MI = w.store->MI;
    YXMULT(Y, X, *w.store);
    for (int i = 1; i <= MI; ++i)
        X[i] /= w.AIDOT[i];
    if (w.IRA == 1) {
        const TarrayD *earlier[3] = {&w.XEIG1, &w.XEIG2, &w.XEIG3};
        for (int k = 0; k < w.NEIG; ++k) {
            const TarrayD &e = *earlier[k];
            double a = 0;
            for (int i = 1; i <= MI; ++i)
                a += w.AIDOT[i] * X[i] * e[i];
            for (int i = 1; i <= MI; ++i)
                X[i] -= a * e[i];
        }
    } else if (w.NEIG > 0) {
        // IX1 for the second axis; IX1, IX2, IX1 for the third; IX1, IX2, IX3, IX2, IX1 for the fourth.
        DETRND(X, w.AIDOT, w.IX1, MI, w.MK);
        if (w.NEIG >= 2)
            DETRND(X, w.AIDOT, w.IX2, MI, w.MK);
        if (w.NEIG == 3) {
            DETRND(X, w.AIDOT, w.IX3, MI, w.MK);
            DETRND(X, w.AIDOT, w.IX2, MI, w.MK);
        }
        if (w.NEIG >= 2)
            DETRND(X, w.AIDOT, w.IX1, MI, w.MK);
    }
    XYMULT(X, YY, *w.store);
}

int EIGY(TarrayD &X, TarrayD &Y, double &EIG, const Dcawork &w)
{
    const int N = w.store->N;
    const TarrayD &ADOTJ = w.ADOTJ;
    double TOT = 0;
    for (int j = 1; j <= N; ++j)
        TOT += ADOTJ[j];
    for (int j = 1; j <= N; ++j)
        Y[j] = j;
    if (TOT == 0 || N == 0)
        return 1;
    Y[1] = 1.1;
    TarrayD Y2(N + 1, 0), Y3(N + 1, 0), Y4(N + 1, 0), Y5(N + 1, 0);
    std::vector<double> c;
    TRANS(Y, Y, X, w);
    double A11 = 0;
    for (int pass = 0;;) {
        if (w.cancelled && w.cancelled())
            return 2;
        double A = 0;
        for (int j = 1; j <= N; ++j)
            A += Y[j] * ADOTJ[j];
        A /= TOT;
        for (int j = 1; j <= N; ++j)
            Y[j] -= A;
        const double E = weightednorm(Y, ADOTJ, N);
        if (E == 0)
            return 1;
        scale(Y, N, E);
        TRANS(Y, Y2, X, w);
        for (int j = 1; j <= N; ++j)
            if (ADOTJ[j] == 0)
                return 1;
        orthogonalise(Y2, {&Y}, c, TOT, ADOTJ, N);
        A11 = c[0];
        // Nothing of Y2 left beside Y (B1 = 0) is Y an eigenvector already:
        // whether rounding leaves 0 or a trace must not decide between a
        // failure and an axis.
        const double B1 = weightednorm(Y2, ADOTJ, N);
        if (B1 < TOL || pass > 999)
            break;
        scale(Y2, N, B1);
        ++pass;
        TRANS(Y2, Y3, X, w);
        orthogonalise(Y3, {&Y2, &Y}, c, TOT, ADOTJ, N);
        const double A22 = c[0];
        double B2 = weightednorm(Y3, ADOTJ, N), A33 = 0, B3 = 0, A44 = 0;
        if (B2 > TOL) {
            scale(Y3, N, B2);
            TRANS(Y3, Y4, X, w);
            orthogonalise(Y4, {&Y3, &Y, &Y2}, c, TOT, ADOTJ, N);
            A33 = c[0];
            B3 = weightednorm(Y4, ADOTJ, N);
            if (B3 > TOL) {
                scale(Y4, N, B3);
                TRANS(Y4, Y5, X, w);
                for (int j = 1; j <= N; ++j)
                    A44 += Y4[j] * Y5[j];
            } else {
                B3 = 0;
            }
        } else {
            B2 = 0;
        }
        Vec4 v;
        if (!tridiagonalvector({A11, A22, A33, A44}, {B1, B2, B3}, v))
            return 1;
        for (int j = 1; j <= N; ++j)
            Y[j] = v[0] * Y[j] + v[1] * Y2[j] + v[2] * Y3[j] + v[3] * Y4[j];
    }
    // An eigenvalue is at most 1 and the iteration settles it to about
    // TOL^2, so one below that is the rounding of 0 (a table of two species
    // has one axis): Y is then noise, whose scaling would fail in one unit
    // and not in another.
    if (negligible(A11, 1, TOL * TOL)) {
        EIG = 0;
        return 3;
    }
    double YMAX, YMIN;
    XMAXMI(Y, YMAX, YMIN, N);
    if (YMAX < -YMIN)
        for (int j = 1; j <= N; ++j)
            Y[j] = -Y[j];
    if (!averages(Y, X, w))
        return 1;
    if (w.IRESC > 0 && A11 <= 0.999) {
        for (int k = 0; k < w.IRESC; ++k)
            STRTCH(X, Y, w);
        EIG = A11;
        return 0;
    }
    const int MI = w.store->MI;
    double SD = 0;
    for (int i = 1; i <= MI; ++i)
        SD += w.AIDOT[i] * X[i] * X[i];
    SD = std::sqrt(SD);
    if (SD == 0)
        return 1;
    scale(X, MI, SD);
    scale(Y, N, SD);
    double L;
    if (A11 > 0.999) {
        L = std::max(YMAX / SD, -YMIN / SD);
    } else {
        const Dcastore &s = *w.store;
        double Q = 0;
        for (int i = 1; i <= MI; ++i)
            for (int l = s.IX4[i]; l <= s.IEND[i]; ++l)
                Q += s.QIDAT[l] * (X[i] - Y[s.IDAT[l]]) * (X[i] - Y[s.IDAT[l]]);
        L = std::sqrt(Q / TOT);
    }
    if (L == 0)
        return 1;
    scale(Y, N, L);
    EIG = A11;
    return 0;
}

void SEGMNT(TarrayD &X, TarrayD &Y, TarrayD &ZN, TarrayD &ZV, int MK, const Dcawork &w)
{
    const Dcastore &s = *w.store;
    for (int k = 1; k <= MK; ++k)
        ZN[k] = ZV[k] = -1e-20;
    double AXMAX, AXMIN;
    XMAXMI(X, AXMAX, AXMIN, s.MI);
    for (int i = 1; i <= s.MI; ++i)
        X[i] -= AXMIN;
    for (int j = 1; j <= s.N; ++j)
        Y[j] -= AXMIN;
    const double width = (AXMAX - AXMIN) / MK;
    for (int i = 1; i <= s.MI; ++i) {
        double q = 2e-20 * w.AIDOT[i], a2 = 0; // q / AIDOT starts at 2e-20 in any unit of abundance
        for (int l = s.IX4[i]; l <= s.IEND[i]; ++l) {
            const double a = s.QIDAT[l], d = X[i] - Y[s.IDAT[l]];
            q += a * d * d;
            a2 += a * a;
        }
        const double r = std::min(a2 / (w.AIDOT[i] * w.AIDOT[i]), 0.9999);
        const int k = segmentnumber(X[i] / width, 1, 1, MK);
        ZN[k] += 1 - r;
        ZV[k] += q / w.AIDOT[i];
    }
}

int SMOOTH(TarrayD &Z, int MK)
{
    int stop = 1, pass = 0;
    TarrayD old(Z.size());
    while (pass < 50 && stop < 4) {
        ++pass;
        std::copy(Z.begin(), Z.end(), old.begin());
        Z[1] = 0.75 * old[1] + 0.25 * old[2];
        for (int k = 2; k <= MK - 1; ++k)
            Z[k] = 0.5 * old[k] + 0.25 * (old[k - 1] + old[k + 1]);
        Z[MK] = 0.25 * old[MK - 1] + 0.75 * old[MK];
        bool reset = old[2] == 0;
        for (int k = 3; k <= MK; ++k)
            reset = reset || old[k] <= 0;
        stop = reset ? 1 : stop + 1;
    }
    return pass;
}

void STRTCH(TarrayD &X, TarrayD &Y, const Dcawork &w)
{
    const int MI = w.store->MI, N = w.store->N;
    TarrayD ZN(100, 0), ZV(100, 0);
    for (int cycle = 1; cycle <= 2; ++cycle) {
        SEGMNT(X, Y, ZN, ZV, 20, w);
        SMOOTH(ZV, 20);
        SMOOTH(ZN, 20);
        double sum = 0;
        for (int k = 1; k <= 20; ++k)
            sum += ZV[k] / ZN[k];
        const double SD = std::sqrt(std::abs(sum) / 20);
        scale(X, MI, SD);
        scale(Y, N, SD);
        if (cycle == 2)
            return;
        double L, lowest;
        XMAXMI(X, L, lowest, MI);
        const int m = std::clamp(segmentnumber(5 * L, 1, 1, 46), 10, 45);
        SEGMNT(X, Y, ZN, ZV, m, w);
        SMOOTH(ZV, m);
        SMOOTH(ZN, m);
        double total = 0;
        for (int k = 1; k <= m; ++k) {
            ZV[k] = 1 / std::sqrt(0.2 / L + ZV[k] / ZN[k]);
            total += ZV[k];
        }
        for (int k = 1; k <= m; ++k)
            ZV[k] *= L / total;
        ZN[1] = 0;
        for (int k = 1; k <= m; ++k)
            ZN[k + 1] = ZN[k] + ZV[k];
        const double width = L / m;
        for (int j = 1; j <= N; ++j) {
            const int k = segmentnumber(Y[j] / width, 1, 1, m);
            Y[j] = ZN[k] + ZV[k] * (Y[j] / width - (k - 1));
        }
        averages(Y, X, w);
    }
}

Dcaresult dcacompute(const TarrayDD &x, int rows, int cols, int segments, bool detrending,
                     const std::function<bool()> &cancelled)
{
    Dcaresult res;
    res.eig.assign(5, NaN);
    res.rowscores = TarrayDD(rows + 1, 4, NaN);
    res.colscores = TarrayDD(cols + 1, 4, NaN);
    Dcastore s;
    if (!QUIKIN(x, rows, cols, s)) {
        res.messages << QStringLiteral("No more space for data");
        return res;
    }
    // The analysis does not depend on the unit of the abundances: divided
    // (exactly) by a power of two near the largest, values near 1e308 do not
    // overflow the totals, and tiny ones meet the fixed floors below as
    // whole counts do.
    const double unit = powerscale(s.QIDAT, int(s.QIDAT.size()) - 1);
    for (size_t l = 1; l < s.QIDAT.size(); ++l) {
        s.QIDAT[l] /= unit;
        // A present cell that falls below the normal doubles beside the
        // largest (5 beside 1e308, 1e-320 beside 1) would lose its digits.
        if (s.QIDAT[l] < std::numeric_limits<double>::min()) {
            res.messages << QStringLiteral("Abundances too far apart in size for the analysis");
            return res;
        }
    }
    Dcawork w;
    w.store = &s;
    w.MK = std::clamp(segments + 4, 14, 50);
    res.segments = w.MK - 4;
    w.IRA = detrending ? 0 : 1;
    w.IRESC = detrending ? 4 : 0;
    w.cancelled = cancelled;
    const int MI = s.MI, N = s.N;
    w.ADOTJ.assign(N + 1, 0);
    w.AIDOT.assign(MI + 1, 0);
    XYMULT(TarrayD(MI + 1, 1.0), w.ADOTJ, s);
    const double absent = absentweight(w.ADOTJ, N);
    for (int j = 1; j <= N; ++j)
        w.ADOTJ[j] = std::max(w.ADOTJ[j], absent);
    YXMULT(TarrayD(N + 1, 1.0), w.AIDOT, s);
    w.IX1.assign(MI + 1, 0);
    w.IX2 = w.IX3 = w.IX1;
    TarrayD *earlier[3] = {&w.XEIG1, &w.XEIG2, &w.XEIG3};
    TarrayI *segmentsof[3] = {&w.IX1, &w.IX2, &w.IX3};
    std::vector<TarrayD> Ys;
    for (int k = 1; k <= 4; ++k) {
        TarrayD X(MI + 1, 0), Y(N + 1, 0);
        w.NEIG = k - 1;
        const int outcome = EIGY(X, Y, res.eig[k], w);
        if (outcome == 2)
            return res;
        if (outcome == 1) {
            res.eig[k] = NaN;
            res.messages << QStringLiteral("Eigenanalysis failed for axis %1").arg(k);
            break;
        }
        // An axis of nothing has no direction: the later axes, which would
        // take their segments or orthogonality from its noise, are nothing
        // too, every sample and species at 0 on them.
        if (outcome == 3) {
            for (int l = k; l <= 4; ++l)
                res.eig[l] = 0;
            while (Ys.size() < 3)
                Ys.emplace_back(N + 1, 0.0);
            break;
        }
        if (k < 4) {
            if (w.IRA == 0)
                CUTUP(X, *segmentsof[k - 1], MI, w.MK);
            *earlier[k - 1] = X;
        }
        Ys.push_back(std::move(Y));
    }
    // Scores in hundredths: the species' own, and the samples' as the
    // weighted averages of them (+ 0.0 turns a truncated -0 into 0).
    for (int k = 1; k <= std::min<int>(3, int(Ys.size())); ++k) {
        const TarrayD &Y = Ys[size_t(k - 1)];
        TarrayD X(MI + 1, 0);
        YXMULT(Y, X, s);
        for (int i = 1; i <= MI; ++i)
            res.rowscores[s.INFLAG[i]][k] = std::trunc(100 * X[i] / w.AIDOT[i]) + 0.0;
        for (int j = 1; j <= N; ++j)
            if (w.ADOTJ[j] != absent)
                res.colscores[j][k] = std::trunc(100 * Y[j]) + 0.0;
    }
    res.complete = true;
    return res;
}
