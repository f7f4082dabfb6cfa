#include "ordination/cca.h"

#include "numlib/classictests.h"
#include "numlib/descriptive.h"
#include "numlib/eigen.h"
#include "numlib/svd.h"
#include "ordination/ordinationparts.h"
#include "ordination/pca.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <vector>

namespace ccacompute_detail {

void ccareport(const Ccaprogress &progress, int percent)
{
    if (progress)
        progress(percent);
}

// Row totals of rows 1..n of Y; false (message) at the first that is not positive.
bool ccarowtotals(const TarrayDD &Y, int n, int P, const QStringList &names, TarrayD &f, double &sum,
               QString &message)
{
    f.assign(n + 1, 0.0);
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= P; ++j)
            f[i] += Y[i][j];
        if (!(f[i] > 0)) {
            message = QStringLiteral("Zero row total for row ") + names.value(i - 1);
            return false;
        }
        sum += f[i];
    }
    return true;
}

QString ccazerocolumn(const Tmyarray &data, int M, int j)
{
    return QStringLiteral("Zero column total for column \"%1\"").arg(data.colnames.value(M + j - 1));
}

// Contributions to chi-square of rows 1..n of Y with row totals f, column
// totals fj and grand total total.
TarrayDD chisquarecontributions(const TarrayDD &Y, int n, int P, const TarrayD &f, const TarrayD &fj, double total)
{
    TarrayDD Q(n + 1, P + 1, 0.0);
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= P; ++j)
            Q[i][j] = (Y[i][j] * total - f[i] * fj[j]) / (total * std::sqrt(f[i] * fj[j]));
    return Q;
}

// Weighted centring and scaling of the variables X (rows in order[i - 1]
// when given): Z[i][k] = (X - m) / s with weights w summing to 1. False
// with the variable's number in bad when one has no spread.
bool ccaweightedscale(const TarrayDD &X, const int *order, const TarrayD &w, int N, int M, TarrayDD &Z, int &bad)
{
    Z = TarrayDD(N + 1, M + 1, 0.0);
    TarrayD x(N + 1, 0.0);
    for (int k = 1; k <= M; ++k) {
        double largest = 0;
        for (int i = 1; i <= N; ++i) {
            x[i] = X[order ? order[i - 1] : i][k];
            largest = std::max(largest, std::fabs(x[i]));
        }
        // Centred on a value of the data first: far from 0 the differences
        // are exact where a weighted mean of the values themselves is not.
        const double origin = x[1];
        for (int i = 1; i <= N; ++i)
            x[i] -= origin;
        // Equal values centre to exactly 0, and a spread within the rounding
        // the values carry at their magnitude is none: a constant in tenths
        // is not taken for a variable where the same constant in whole
        // numbers is refused, nor pH far from 0 for a constant.
        const double m = weightedmeanvec(x, w);
        double ss = 0;
        for (int i = 1; i <= N; ++i)
            ss += w[i] * (x[i] - m) * (x[i] - m);
        const double s = std::sqrt(ss);
        if (std::isnan(s) || spreadwithinrounding(s, largest)) {
            bad = k;
            return false;
        }
        for (int i = 1; i <= N; ++i)
            Z[i][k] = (x[i] - m) / s;
    }
    return true;
}

// Eigenvalues of the symmetric n x n matrix a (destroyed) in descending
// order, eigenvectors into v.
void ccasortedeigen(TarrayDD &a, int n, TarrayD &d, TarrayDD &v)
{
    d.assign(n + 1, 0.0);
    v = TarrayDD(n + 1, n + 1, 0.0);
    int nrot = 0;
    jacobieigen(a, n, d, v, nrot, false);
    eigsort(d, v, n);
}

TarrayDD ccasitescores(const TarrayDD &Q, const TarrayDD &U, int n, int P, const TarrayD &f, double total,
                    const TarrayD &lambda, int kept)
{
    TarrayDD V(n + 1, P + 1, 0.0);
    for (int i = 1; i <= n; ++i)
        for (int k = 1; k <= kept; ++k) {
            double s = 0;
            for (int j = 1; j <= P; ++j)
                s += Q[i][j] * U[j][k];
            V[i][k] = s / std::sqrt(f[i] / total) / std::sqrt(lambda[k]);
        }
    return V;
}

// H = G G' over rows 1..n and columns 1..P of G; returns its trace.
double ccagram(const TarrayDD &G, int n, int P, TarrayDD &H)
{
    double trace = 0;
    for (int l = 1; l <= n; ++l)
        for (int m = l; m <= n; ++m) {
            double s = 0;
            for (int j = 1; j <= P; ++j)
                s += G[l][j] * G[m][j];
            H[l][m] = H[m][l] = s;
            if (l == m)
                trace += s;
        }
    return trace;
}

} // namespace ccacompute_detail

using namespace ccacompute_detail;

double Ccaresult::speciesscore(int j, int a, bool type2) const
{
    const double s = U[j][a] / std::sqrt(fj[j] / fpp);
    return type2 ? s * std::sqrt(lambda[a]) : s;
}

double Ccaresult::sitescore(int i, int a, bool type2) const
{
    const double s = i <= N ? Vhat[i][a] : Vhatmyst[i - N][a];
    return type2 ? s : s * std::sqrt(lambda[a]);
}

bool ccaconstrainedfit(const TarrayDD &X, const TarrayD &fi, double fpp, const TarrayDD &Qb, int N, int M, int P,
                       TarrayD &lambda, TarrayDD &U, QString &message, const Ccaprogress &progress)
{
    TarrayD w(N + 1, 0.0);
    for (int i = 1; i <= N; ++i)
        w[i] = fi[i] / fpp;
    TarrayDD Z;
    int bad = 0;
    if (!ccaweightedscale(X, nullptr, w, N, M, Z, bad)) {
        message = QStringLiteral("Zero standard deviation in envir. variable %1").arg(bad);
        return false;
    }
    TarrayDD C(M + 1, M + 1, 0.0);
    for (int j = 1; j <= M; ++j)
        for (int k = 1; k <= M; ++k)
            for (int i = 1; i <= N; ++i)
                C[j][k] += Z[i][j] * Z[i][k] * w[i];
    ccareport(progress, 15);
    TarrayD sv(M + 1, 0.0);
    TarrayDD V(M + 1, M + 1, 0.0);
    int err = 0;
    svd(C, M, M, sv, V, err, false, false);
    if (err > 0) {
        message = QStringLiteral("SVD failed");
        return false;
    }
    ccareport(progress, 35);
    const double wmax = *std::max_element(sv.begin() + 1, sv.end());
    TarrayDD Cplus(M + 1, M + 1, 0.0);
    for (int l = 1; l <= M; ++l) {
        if (sv[l] < 1e-6 * wmax)
            continue;
        for (int j = 1; j <= M; ++j)
            for (int k = 1; k <= M; ++k)
                Cplus[j][k] += V[j][l] / sv[l] * C[k][l];
    }
    ccareport(progress, 40);
    // B = C+ Z' W^(1/2) Qb, then the fitted values W^(1/2) Z B.
    TarrayDD ZQ(M + 1, P + 1, 0.0);
    for (int i = 1; i <= N; ++i) {
        const double root = std::sqrt(w[i]);
        for (int l = 1; l <= M; ++l)
            for (int k = 1; k <= P; ++k)
                ZQ[l][k] += Z[i][l] * Qb[i][k] * root;
    }
    TarrayDD B(M + 1, P + 1, 0.0);
    for (int l = 1; l <= M; ++l)
        for (int m = 1; m <= M; ++m)
            for (int k = 1; k <= P; ++k)
                B[l][k] += Cplus[l][m] * ZQ[m][k];
    ccareport(progress, 45);
    TarrayDD Yhat(N + 1, P + 1, 0.0);
    for (int i = 1; i <= N; ++i) {
        const double root = std::sqrt(w[i]);
        for (int l = 1; l <= M; ++l)
            for (int k = 1; k <= P; ++k)
                Yhat[i][k] += root * Z[i][l] * B[l][k];
    }
    TarrayDD S(P + 1, P + 1, 0.0);
    for (int i = 1; i <= N; ++i)
        for (int j = 1; j <= P; ++j)
            for (int k = j; k <= P; ++k)
                S[j][k] += Yhat[i][j] * Yhat[i][k];
    for (int j = 1; j <= P; ++j)
        for (int k = 1; k < j; ++k)
            S[j][k] = S[k][j];
    ccareport(progress, 50);
    ccasortedeigen(S, P, lambda, U);
    for (int k = 1; k <= P; ++k)
        lambda[k] = std::max(lambda[k], 0.0);
    // No eigenvalue of a correspondence analysis exceeds 1: one within
    // rounding of 0 beside it (singular values below 1e-12, as the
    // correspondence analysis takes them) is the rounding of no association,
    // which counts in decimals leave where whole numbers give exactly 0.
    zeronegligible(lambda, P, 1, 1e-24);
    ccareport(progress, 70);
    return true;
}

Ccaresult ccacompute(const Tmyarray &data, int M, int Nmyst, const Ccaprogress &progress,
                     const Ccacancelled &cancelled)
{
    Ccaresult r;
    r.M = M;
    r.Nmyst = Nmyst;
    r.N = data.numrows - Nmyst;
    r.P = data.numcolumns - M;
    const int N = r.N, P = r.P;
    auto stop = [&r](const QString &message) {
        r.messages << message;
        return r;
    };
    // the species counts; the environmental variables may take any sign
    if (const QString negative = negativecountsrefusal(data, M + 1); !negative.isEmpty())
        return stop(negative);
    r.X = ordparts::filledblock(data, 1, N, 1, M);
    const TarrayDD Y = ordparts::filledblock(data, 1, N, M + 1, P), Ymyst = ordparts::filledblock(data, N + 1, Nmyst, M + 1, P);
    QString message;
    if (!ccarowtotals(Y, N, P, data.rownames, r.fi, r.fpp, message))
        return stop(message);
    TarrayD fimyst;
    double fppmyst = r.fpp;
    if (!ccarowtotals(Ymyst, Nmyst, P, data.rownames.mid(N), fimyst, fppmyst, message))
        return stop(message);
    ccareport(progress, 5);
    r.fj.assign(P + 1, 0.0);
    for (int j = 1; j <= P; ++j) {
        for (int i = 1; i <= N; ++i)
            r.fj[j] += Y[i][j];
        if (!(r.fj[j] > 0))
            return stop(ccazerocolumn(data, M, j));
    }
    r.Qb = chisquarecontributions(Y, N, P, r.fi, r.fj, r.fpp);
    TarrayDD Qbmyst(Nmyst + 1, P + 1, 0.0);
    if (Nmyst > 0) {
        TarrayD fjmyst = r.fj;
        for (int j = 1; j <= P; ++j) {
            for (int i = 1; i <= Nmyst; ++i)
                fjmyst[j] += Ymyst[i][j];
            if (!(fjmyst[j] > 0))
                return stop(ccazerocolumn(data, M, j));
        }
        Qbmyst = chisquarecontributions(Ymyst, Nmyst, P, fimyst, fjmyst, fppmyst);
    }
    ccareport(progress, 10);
    if (cancelled && cancelled())
        return r;
    if (!ccaconstrainedfit(r.X, r.fi, r.fpp, r.Qb, N, M, P, r.lambda, r.U, message, progress))
        return stop(message);
    // Axes whose eigenvalue is a rounding error of the first are not reported.
    int kept = 0;
    while (kept < P && r.lambda[kept + 1] > 1e-10 * r.lambda[1])
        ++kept;
    r.numaxes = std::min({P - 1, M, N - 1, kept});
    if (r.numaxes < 1)
        return stop(QStringLiteral("Zero standard deviation in site scores, axis 1"));
    ccareport(progress, 75);
    r.Vhat = ccasitescores(r.Qb, r.U, N, P, r.fi, r.fpp, r.lambda, kept);
    ccareport(progress, 80);
    r.Vhatmyst = ccasitescores(Qbmyst, r.U, Nmyst, P, fimyst, fppmyst, r.lambda, kept);
    ccareport(progress, 85);
    r.Cor = TarrayDD(M + 1, r.numaxes + 1, 0.0);
    for (int a = 1; a <= r.numaxes; ++a)
        for (int k = 1; k <= M; ++k) {
            bool zerovariance = false;
            r.Cor[k][a] = corrvec(r.X, r.Vhat, N, k, a, zerovariance);
            if (zerovariance)
                return stop(QStringLiteral("Zero standard deviation in site scores, axis %1").arg(a));
        }
    ccareport(progress, 100);
    r.complete = true;
    return r;
}

Ccaeigenroute::Ccaeigenroute(const TarrayDD &X, const TarrayD &fi, double fpp, const TarrayDD &Qb, int N, int M,
                             int P)
    : X_(X), N_(N), M_(M), P_(P), w_(N + 1, 0.0), Qw_(N + 1, P + 1, 0.0)
{
    for (int i = 1; i <= N; ++i) {
        w_[i] = fi[i] / fpp;
        const double root = std::sqrt(w_[i]);
        for (int j = 1; j <= P; ++j)
            Qw_[i][j] = root * Qb[i][j];
    }
}

bool Ccaeigenroute::decompose(const int *order, TarrayDD &Z, TarrayD &cval, TarrayDD &V, int &rank) const
{
    const int N = N_, M = M_;
    int bad = 0;
    if (!ccaweightedscale(X_, order, w_, N, M, Z, bad))
        return false;
    // C = Z'WZ, decomposed: the basis keeps the directions the pseudo-inverse keeps.
    TarrayDD C(M + 1, M + 1, 0.0);
    for (int i = 1; i <= N; ++i) {
        const double *zi = Z[i];
        for (int l = 1; l <= M; ++l)
            for (int k = l; k <= M; ++k)
                C[l][k] += zi[l] * zi[k] * w_[i];
    }
    for (int l = 1; l <= M; ++l)
        for (int k = 1; k < l; ++k)
            C[l][k] = C[k][l];
    ccasortedeigen(C, M, cval, V);
    rank = 0;
    while (rank < M && cval[rank + 1] >= 1e-6 * cval[1] && cval[rank + 1] > 0)
        ++rank;
    return true;
}

TarrayD Ccaeigenroute::eigenvalues(const int *order, int count) const
{
    const int N = N_, M = M_, P = P_;
    TarrayD result(count + 1, 0.0);
    TarrayDD Z, V;
    TarrayD cval;
    int rank = 0;
    if (!decompose(order, Z, cval, V, rank) || rank == 0)
        return result;
    TarrayDD E(M + 1, P + 1, 0.0);
    for (int i = 1; i <= N; ++i) {
        const double *zi = Z[i], *qi = Qw_[i];
        for (int l = 1; l <= M; ++l) {
            const double z = zi[l];
            double *el = E[l];
            for (int j = 1; j <= P; ++j)
                el[j] += z * qi[j];
        }
    }
    // G = diag(1/sqrt(c)) V' E: the coordinates of Qb in the orthonormal basis.
    TarrayDD G(rank + 1, P + 1, 0.0);
    for (int l = 1; l <= rank; ++l) {
        const double scale = 1 / std::sqrt(cval[l]);
        for (int k = 1; k <= M; ++k) {
            const double f = V[k][l] * scale;
            for (int j = 1; j <= P; ++j)
                G[l][j] += f * E[k][j];
        }
    }
    TarrayDD H(rank + 1, rank + 1, 0.0);
    ccagram(G, rank, P, H);
    TarrayD d;
    TarrayDD vectors;
    ccasortedeigen(H, rank, d, vectors);
    for (int a = 1; a <= std::min(count, rank); ++a)
        result[a] = std::max(d[a], 0.0);
    return result;
}

TarrayDD Ccaeigenroute::basis() const
{
    TarrayDD Z, V;
    TarrayD cval;
    int rank = 0;
    if (!decompose(nullptr, Z, cval, V, rank))
        rank = 0;
    TarrayDD Q(N_ + 1, rank + 1, 0.0);
    for (int i = 1; i <= N_; ++i) {
        const double root = std::sqrt(w_[i]);
        for (int l = 1; l <= rank; ++l) {
            double s = 0;
            for (int k = 1; k <= M_; ++k)
                s += Z[i][k] * V[k][l];
            Q[i][l] = root * s / std::sqrt(cval[l]);
        }
    }
    return Q;
}

namespace ccacompute_detail {

// The sequential test of the axes. Axis k is tested given axes 1..k-1, which
// stay with their sites: the site scores of the other constrained axes (the
// part of the environmental variables the held axes leave, in the sites'
// own units) are permuted over the sites, each site keeping its weight, and
// the constraints they then span, freed of the weighted mean and of the
// held axes, are fitted to Qb (given the held axes). The statistic is the
// first eigenvalue of that fit over the inertia it leaves unexplained (a
// pseudo-F without its constant degrees of freedom). For axis 1 this is
// the permutation of the environmental rows against the sites.
class Ccaaxistest {
public:
    // Q: the orthonormal basis (N x rank) of the weighted variables.
    Ccaaxistest(const TarrayDD &Q, const TarrayDD &Qb, const TarrayD &w, int N, int P, int axes)
        : N_(N), P_(P), rank_(Q.cols() - 1), A_(std::min(axes, rank_)), s_(N + 1, 0.0)
    {
        for (int i = 1; i <= N; ++i) {
            s_[i] = std::sqrt(w[i]);
            for (int j = 1; j <= P; ++j)
                total_ += Qb[i][j] * Qb[i][j];
        }
        if (A_ == 0)
            return;
        // G0 = Q'Qb; the eigenvectors t_a of G0 G0' give the weighted site
        // axes u_a = Q t_a and their fitted part sqrt(lambda_a) v_a' = t_a' G0.
        TarrayDD G0(rank_ + 1, P + 1, 0.0), H(rank_ + 1, rank_ + 1, 0.0);
        for (int i = 1; i <= N; ++i)
            for (int l = 1; l <= rank_; ++l)
                for (int j = 1; j <= P; ++j)
                    G0[l][j] += Q[i][l] * Qb[i][j];
        ccagram(G0, rank_, P, H);
        TarrayD lambda;
        TarrayDD T;
        ccasortedeigen(H, rank_, lambda, T);
        u_ = TarrayDD(rank_ + 1, N + 1, 0.0);
        TarrayDD sv(rank_ + 1, P + 1, 0.0);
        for (int a = 1; a <= rank_; ++a) {
            for (int i = 1; i <= N; ++i)
                for (int l = 1; l <= rank_; ++l)
                    u_[a][i] += Q[i][l] * T[l][a];
            for (int l = 1; l <= rank_; ++l)
                for (int j = 1; j <= P; ++j)
                    sv[a][j] += T[l][a] * G0[l][j];
        }
        // Per axis k: Qb without the held axes' fitted parts, and its inertia.
        E_.assign(size_t(A_) + 1, TarrayDD());
        held_.assign(A_ + 1, 0.0);
        TarrayDD E = Qb;
        for (int k = 1; k <= A_; ++k) {
            if (k > 1)
                for (int i = 1; i <= N; ++i)
                    for (int j = 1; j <= P; ++j)
                        E[i][j] -= u_[k - 1][i] * sv[k - 1][j];
            E_[size_t(k)] = E;
            for (int i = 1; i <= N; ++i)
                for (int j = 1; j <= P; ++j)
                    held_[k] += E[i][j] * E[i][j];
        }
    }

    int axes() const { return A_; }
    double total() const { return total_; }

    // The statistic of axes 1..axes() into out[1..], with the sites' scores
    // in order (order[i - 1]'s at site i; nullptr: as observed), and the
    // inertia left unexplained by axis 1's fit into residual.
    void statistics(const int *order, double *out, double &residual) const
    {
        const int N = N_, P = P_;
        for (int k = 1; k <= A_; ++k) {
            // The free axes' scores k..rank in the sites' units, moved with
            // order and weighted by the site they land on.
            const int m = rank_ - k + 1;
            TarrayDD Pw(N + 1, m + 1, 0.0);
            for (int i = 1; i <= N; ++i) {
                const int v = order ? order[i - 1] : i;
                for (int c = 1; c <= m; ++c)
                    Pw[i][c] = s_[i] * u_[k - 1 + c][v] / s_[v];
            }
            // Gram matrix and cross-products of Pw freed of sqrt(w) and u_1..u_(k-1).
            TarrayDD Gram(m + 1, m + 1, 0.0), Cross(m + 1, P + 1, 0.0);
            const TarrayDD &E = E_[size_t(k)];
            for (int i = 1; i <= N; ++i) {
                const double *pi = Pw[i], *ei = E[i];
                for (int c = 1; c <= m; ++c) {
                    for (int d = c; d <= m; ++d)
                        Gram[c][d] += pi[c] * pi[d];
                    double *cc = Cross[c];
                    for (int j = 1; j <= P; ++j)
                        cc[j] += pi[c] * ei[j];
                }
            }
            for (int b = 0; b < k; ++b) {
                TarrayD along(m + 1, 0.0);
                for (int i = 1; i <= N; ++i)
                    for (int c = 1; c <= m; ++c)
                        along[c] += (b == 0 ? s_[i] : u_[b][i]) * Pw[i][c];
                for (int c = 1; c <= m; ++c)
                    for (int d = c; d <= m; ++d)
                        Gram[c][d] -= along[c] * along[d];
            }
            for (int c = 1; c <= m; ++c)
                for (int d = 1; d < c; ++d)
                    Gram[c][d] = Gram[d][c];
            TarrayD cval, d;
            TarrayDD V, vectors;
            ccasortedeigen(Gram, m, cval, V);
            int rank = 0;
            while (rank < m && cval[rank + 1] >= 1e-6 * cval[1] && cval[rank + 1] > 0)
                ++rank;
            // The fit in an orthonormal basis of those constraints.
            TarrayDD F(rank + 1, P + 1, 0.0), H(rank + 1, rank + 1, 0.0);
            for (int l = 1; l <= rank; ++l) {
                const double scale = 1 / std::sqrt(cval[l]);
                for (int c = 1; c <= m; ++c)
                    for (int j = 1; j <= P; ++j)
                        F[l][j] += V[c][l] * scale * Cross[c][j];
            }
            const double fitted = ccagram(F, rank, P, H);
            double first = 0;
            if (rank > 0) {
                ccasortedeigen(H, rank, d, vectors);
                first = std::max(d[1], 0.0);
            }
            const double den = held_[k] - fitted;
            if (k == 1)
                residual = den;
            out[k] = den > 0 ? first / den : first > 0 ? std::numeric_limits<double>::infinity() : 0;
        }
    }

private:
    int N_, P_, rank_, A_;
    double total_ = 0;
    TarrayD s_;            // sqrt(w)
    TarrayDD u_;           // u_[a][i]: weighted site axis a, a = 1..rank
    std::vector<TarrayDD> E_; // per axis k: Qb without the fitted parts of axes 1..k-1
    TarrayD held_;         // their inertia
};

} // namespace ccacompute_detail

Ccapermutation ccapermutation(const Ccaresult &r, int R, const Ccaprogress &progress, const Ccacancelled &cancelled)
{
    Ccapermutation t;
    t.R = R;
    const int N = r.N, A = r.numaxes;
    const Ccaeigenroute route(r.X, r.fi, r.fpp, r.Qb, N, r.M, r.P);
    const TarrayDD Q = route.basis();
    TarrayD w(N + 1, 0.0);
    for (int i = 1; i <= N; ++i)
        w[i] = r.fi[i] / r.fpp;
    const Ccaaxistest axes(Q, r.Qb, w, N, r.P, A);
    const int tested = axes.axes();
    // Per round: the trace, then the statistic of every tested axis.
    const size_t stride = size_t(tested) + 1;
    std::vector<double> rounds(size_t(R) * stride, 0.0);
    const auto evaluate = [&](int64_t round, const int *v) {
        double *at = rounds.data() + size_t(round) * stride;
        const TarrayD e = route.eigenvalues(v, A);
        for (int a = 1; a <= A; ++a)
            at[0] += e[a];
        double residual = 0;
        if (tested > 0)
            axes.statistics(v, at, residual);
    };
    if (!ordparts::runrowpermutations(N, R, evaluate, 2.0 * N * r.P * (r.M + A), progress, cancelled))
        return t;
    std::vector<double> observed(stride, 0.0);
    double residual = 0;
    if (tested > 0)
        axes.statistics(nullptr, observed.data(), residual);
    // Without residual inertia (as many constraints as sites allow) an axis
    // has nothing to be compared with.
    const bool testable = !negligible(residual, axes.total());
    t.pvec.assign(A + 1, NaN);
    for (int a = 1; a <= A; ++a)
        t.trace += r.lambda[a];
    std::vector<int> reached(stride, 0);
    for (int round = 0; round < R; ++round) {
        const double *at = rounds.data() + size_t(round) * stride;
        if (reachesobserved(at[0], t.trace))
            ++reached[0];
        for (int a = 1; a <= tested; ++a)
            if (reachesobserved(at[a], observed[size_t(a)]))
                ++reached[size_t(a)];
    }
    for (int a = 1; a <= tested && testable; ++a)
        t.pvec[a] = (reached[size_t(a)] + 1.0) / (R + 1);
    t.tracep = (reached[0] + 1.0) / (R + 1);
    t.complete = true;
    return t;
}
