/*
 * Fits an ARMA(p, q) model by searching for the lowest -2 log likelihood, then measures a step or
 * pulse effect by least squares on filtered residuals. A search point enters armalk, which turns
 * it into partial coefficients and, through partar, into polynomial ones; lkhood then takes
 * autocovariances from wilson and one-step predictions from Innovations. The evaluations of one
 * fit share a Work, whose contents hold only within a single lkhood call. Series and coefficient
 * arrays start at index 1. A status above 0 is a failure; zero and negative codes are successes.
 */
#include "timeseries/arma.h"

#include "numlib/descriptive.h"
#include "numlib/powerscale.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

namespace arma {

namespace {

// A step reads back at most 20 earlier rows, so 21 slots addressed modulo Ring never overwrite a
// row that is still needed.
constexpr int Ring = MaxOrder + 1; // rows of the innovations recursions kept

// Solves the (k x k) system a x = b in place by elimination with partial
// pivoting; b becomes x.
void solveinplace(double *a, double *b, int k)
{
    for (int c = 0; c < k; ++c) {
        int pivot = c;
        for (int r = c + 1; r < k; ++r)
            if (std::fabs(a[r * k + c]) > std::fabs(a[pivot * k + c]))
                pivot = r;
        // Taking the largest entry as pivot keeps every factor f within 1 in size. The right side
        // moves with its row, so each equation stays whole.
        if (pivot != c) {
            for (int j = 0; j < k; ++j)
                std::swap(a[c * k + j], a[pivot * k + j]);
            std::swap(b[c], b[pivot]);
        }
        for (int r = c + 1; r < k; ++r) {
            const double f = a[r * k + c] / a[c * k + c];
            if (f == 0)
                continue;
            for (int j = c; j < k; ++j)
                a[r * k + j] -= f * a[c * k + j];
            b[r] -= f * b[c];
        }
    }
    for (int r = k - 1; r >= 0; --r) {
        double s = b[r];
        for (int j = r + 1; j < k; ++j)
            s -= a[r * k + j] * b[j];
        b[r] = s / a[r * k + r];
    }
}

// Steps the AR polynomial phi[1..p] down through its partial coefficients;
// false when a divisor 1 - r^2 falls to 1e-20 or below (not stationary).
bool stepsdown(const TarrayD &phi, int p, TarrayD &work)
{
    for (int i = 1; i <= p; ++i)
        work[i] = phi[i];
    // Undoes the recursion of partar one order at a time: work[k] is the partial coefficient of
    // order k, and the pairs i and k - i are updated together from their old values. For phi =
    // (0.35, 0.3), r is 0.3, d is 0.91 and work[1] becomes (0.35 + 0.105) / 0.91 = 0.5.
    for (int k = p; k >= 1; --k) {
        const double r = work[k];
        const double d = 1 - r * r;
        if (d <= 1e-20)
            return false;
        for (int i = 1; i <= k / 2; ++i) {
            const double a = work[i], b = work[k - i];
            work[i] = (a + r * b) / d;
            work[k - i] = (b + r * a) / d;
        }
    }
    return true;
}

// The product of the relative prediction variances as a mantissa in
// [0.0625, 1) and a power of 2 changed in steps of 4.
struct ScaledProduct {
    double mantissa = 1;
    int exponent = 0;
    // A factor of 3 leaves mantissa 0.1875 and exponent 4. The factor must be finite and not 0, or
    // one of the loops would never end; lkhood checks this before it calls.
    void multiply(double r)
    {
        mantissa *= r;
        while (std::fabs(mantissa) >= 1) {
            mantissa *= 0.0625;
            exponent += 4;
        }
        while (std::fabs(mantissa) < 0.0625) {
            mantissa *= 16;
            exponent -= 4;
        }
    }
    // The root is taken of mantissa and power separately, so a long product cannot overflow or
    // underflow before it.
    double geometricmean(int n) const { return std::pow(mantissa, 1.0 / n) * std::pow(2.0, double(exponent) / n); }
};

void negate(TarrayD &v, int n)
{
    for (int i = 1; i <= n; ++i)
        v[i] = -v[i];
}

// The innovations recursions of the exact likelihood: the covariances of the
// transformed process W (X itself up to m, the AR filter of X after it).
class Innovations {
public:
    Innovations(const TarrayD &phi, int p, const TarrayD &psi, int q, const TarrayD &acf, Work &work)
        : phi_(phi), psi_(psi), acf_(acf), w_(work), p_(p), q_(q), m_(std::max(p, q))
    {
    }

    // kappa(i, j) with 1 <= i, j.
    double kappa(int i, int j) const
    {
        if (i > j)
            std::swap(i, j);
        const int h = j - i;
        if (j <= m_)
            return gamma(h);
        // One index lies in the untransformed start and the other after it, so the AR filter
        // applies to one side only. Beyond lag m the covariance is 0, and returning early also
        // keeps gamma within the lags 0..m that acf holds.
        if (i <= m_) {
            if (h > m_)
                return 0;
            double s = gamma(h);
            for (int r = 1; r <= p_; ++r)
                s -= phi_[r] * gamma(std::abs(r - h));
            return s;
        }
        // Both indices lie after m, where W is a pure moving average of order q. With q = 1 and
        // psi[1] = 0.5 the variance is 1.25, the lag 1 covariance -0.5 and everything further 0.
        if (h > q_)
            return 0;
        double s = 0;
        for (int r = 0; r + h <= q_; ++r)
            s += ma(r) * ma(r + h);
        return s;
    }

    // Coefficients theta(n, 1..) and variance v(n) of the prediction of X(n + 1).
    double advance(int n)
    {
        double *row = coefficients(n);
        std::fill(row + 1, row + Ring, 0.0);
        // From n = m on, only the last q coefficients can differ from 0, so the work for each step
        // stops growing with n.
        const int k0 = n >= m_ ? std::max(0, n - q_) : 0;
        // k must ascend: each coefficient uses those already found in this row for smaller j,
        // together with the rows and variances of earlier steps.
        for (int k = k0; k < n; ++k) {
            const double *rowk = coefficients(k);
            double s = kappa(n + 1, k + 1);
            for (int j = k0; j < k; ++j)
                s -= rowk[k - j] * row[n - j] * variance(j);
            row[n - k] = s / variance(k);
        }
        double v = kappa(n + 1, n + 1);
        for (int j = k0; j < n; ++j)
            v -= row[n - j] * row[n - j] * variance(j);
        w_.v[n % Ring] = v;
        return v;
    }

    // The one-step prediction of y[n + 1] from y[1..n] and the raw errors.
    double predict(int n, const TarrayD &y) const
    {
        const double *row = coefficients(n);
        double s = 0;
        // From n = m on, W is the filtered series, so the AR part is added back from y itself and
        // at most q past errors enter. Before that, all n errors do. advance(n) must have filled
        // this row first.
        if (n >= m_)
            for (int i = 1; i <= p_; ++i)
                s += phi_[i] * y[n + 1 - i];
        const int last = n >= m_ ? std::min(n, q_) : n;
        for (int j = 1; j <= last; ++j)
            s += row[j] * w_.u[(n + 1 - j) % Ring];
        return s;
    }

    // Stores the raw error, not the standardised one, because predict multiplies it by
    // coefficients that belong to raw errors.
    void seterror(int t, double u) { w_.u[t % Ring] = u; }

private:
    double gamma(int h) const { return acf_[h + 1]; }
    double ma(int r) const { return r == 0 ? 1.0 : -psi_[r]; }
    double variance(int k) const { return w_.v[k % Ring]; }
    double *coefficients(int n) const { return w_.theta.data() + (n % Ring) * Ring; }

    const TarrayD &phi_, &psi_, &acf_;
    Work &w_;
    int p_, q_, m_;
};

} // namespace

Work::Work()
    : vw(MaxOrder + 2, 0.0), vl(MaxOrder + 2, 0.0), vk(MaxOrder + 2, 0.0), theta(Ring * Ring, 0.0), v(Ring, 0.0),
      u(Ring, 0.0), system((MaxOrder + 1) * (MaxOrder + 1), 0.0)
{
}

void partar(TarrayD &alpha, int p)
{
    // Builds the polynomial order by order from the partial coefficients; u and v are both read
    // before either is written. Partials (0.5, 0.3) give 0.5 - 0.3 * 0.5 = 0.35 and 0.3, which the
    // closing negate turns into -0.35 and -0.3 for the stored convention.
    for (int j = 2; j <= p; ++j) {
        const double c = alpha[j];
        for (int l = 1; l <= j / 2; ++l) {
            const double u = alpha[l], v = alpha[j - l];
            alpha[j - l] = v - c * u;
            alpha[l] = u - c * v;
        }
    }
    negate(alpha, p);
}

void wilson(const TarrayD &alpha, int np, const TarrayD &beta, int nq, TarrayD &acf, int ma, TarrayD &cvli,
            int mxpqp1, TarrayD &alph, int mxpq, int &ier, Work &work)
{
    // Later checks overwrite earlier ones, so with several inconsistent sizes the highest code is
    // reported.
    ier = 0;
    if (np < 0 || nq < 0)
        ier = 1;
    if (mxpq != std::max(np, nq))
        ier = 2;
    if (mxpqp1 != mxpq + 1)
        ier = 3;
    if (ma < mxpqp1)
        ier = 4;
    if (ier != 0)
        return;
    if (!stepsdown(alpha, np, alph)) {
        ier = 5;
        return;
    }
    // Weights of the innovations in the series: cvli[k + 1], lag k = 0..q.
    const auto theta = [&](int j) { return j == 0 ? 1.0 : (j <= nq ? -beta[j] : 0.0); };
    for (int k = 0; k < ma; ++k)
        cvli[k + 1] = 0;
    // Each weight builds on the earlier ones, so k ascends. With alpha[1] = 0.5 and beta[1] = 0.3
    // the weights are 1 and -0.3 + 0.5 = 0.2.
    for (int k = 0; k <= nq; ++k) {
        double s = theta(k);
        for (int i = 1; i <= std::min(k, np); ++i)
            s += alpha[i] * cvli[k - i + 1];
        cvli[k + 1] = s;
    }
    // gamma(h) - sum phi[i] gamma(|h - i|) = sum_{j >= h} theta[j] psi[j - h].
    const auto rhs = [&](int h) {
        double s = 0;
        for (int j = h; j <= nq; ++j)
            s += theta(j) * cvli[j - h + 1];
        return s;
    };
    const int k = np + 1;
    double *a = work.system.data();
    // The matrix is reused between evaluations and filled by adding and subtracting, so old
    // entries must be cleared first.
    std::fill(a, a + k * k, 0.0);
    for (int h = 0; h <= np; ++h) {
        a[h * k + h] += 1;
        // Autocovariances are symmetric in the lag, so a negative lag folds onto its absolute
        // value and several terms may land in the same column.
        for (int i = 1; i <= np; ++i)
            a[h * k + std::abs(h - i)] -= alpha[i];
        acf[h + 1] = rhs(h);
    }
    // acf[1..np + 1] goes in as the right-hand sides and comes out as the autocovariances. With
    // alpha[1] = 0.5 and beta[1] = 0.3 the sides are 0.94 and -0.3, and lag 0 becomes 0.79 / 0.75,
    // about 1.053.
    solveinplace(a, &acf[1], k);
    // Runs only when nq exceeds np: the remaining lags follow directly from the np lags before
    // them.
    for (int h = np + 1; h <= mxpq; ++h) {
        double s = rhs(h);
        for (int i = 1; i <= np; ++i)
            s += alpha[i] * acf[h - i + 1];
        acf[h + 1] = s;
    }
    for (int h = mxpq + 1; h < ma; ++h)
        acf[h + 1] = 0;
}

void lkhood(const TarrayD &alpha, int np, const TarrayD &beta, int nq, const TarrayD &y, TarrayD &e, int n,
            double &sumsq, double &fact, Work &work, double tol, int &ier)
{
    sumsq = 0;
    fact = 0;
    ier = 0;
    if (n < 1) {
        ier = 9;
        return;
    }
    const int m = std::max(np, nq);
    wilson(alpha, np, beta, nq, work.vw, m + 1, work.vl, m + 1, work.vk, m, ier, work);
    if (ier > 0)
        return;
    Innovations rec(alpha, np, beta, nq, work.vw, work);
    ScaledProduct product;
    int t = 1;
    double r = 0;
    for (; t <= n; ++t) {
        const int done = t - 1;
        // A pure AR model has relative variance 1 once np values are known, so it can switch at
        // once; otherwise the variance must have settled within tol. Either way at least m
        // observations are done, so the quick recursions below never read before index 1.
        if ((nq == 0 && done >= np) || (done > m && std::fabs(r - 1) < tol)) {
            ier = -done;
            break;
        }
        r = rec.advance(done);
        // The negated comparison also catches NaN, which would pass a plain test for small values.
        if (!(r > 1e-10) || !std::isfinite(r)) {
            ier = 8;
            return;
        }
        // The order matters: advance prepares the coefficients, predict uses the errors before t,
        // and only then is the error of t stored.
        const double u = y[t] - rec.predict(done, y);
        rec.seterror(t, u);
        e[t] = u / std::sqrt(r);
        sumsq += e[t] * e[t];
        product.multiply(r);
    }
    for (; t <= n; ++t) {
        double s = y[t];
        for (int i = 1; i <= np; ++i)
            s -= alpha[i] * y[t - i];
        for (int j = 1; j <= nq; ++j)
            s += beta[j] * e[t - j];
        e[t] = s;
        sumsq += s * s;
    }
    // The root is over all n observations: those handled by the quick recursions count as factors
    // of 1.
    fact = product.geometricmean(n);
}

namespace {

// lkhood in the stored sign convention.
void storedlkhood(int np, int nq, int n, const TarrayD &y, TarrayD &alpha, TarrayD &beta, TarrayD &e, Work &work,
                  double &sumsq, double &fact, int &ier)
{
    // The caller's arrays are flipped in place and flipped back after the call, on failure too,
    // since lkhood reports errors through ier and returns normally.
    negate(alpha, np);
    negate(beta, nq);
    lkhood(alpha, np, beta, nq, y, e, n, sumsq, fact, work, 0.0001, ier);
    negate(alpha, np);
    negate(beta, nq);
}

} // namespace

double armalk(const TarrayD &theta, int np, int nq, int n, const TarrayD &y, TarrayD &alpha, TarrayD &beta,
              TarrayD &e, Work &work, double &rv, int &ier)
{
    // Maps a search parameter into the range -1 to 1, so the search needs no bounds to keep the AR
    // part stationary and the MA part invertible: 0 gives 0 and 1 gives about 0.462.
    const auto partial = [](double x) { return (1 - std::exp(-x)) / (1 + std::exp(-x)); };
    for (int i = 1; i <= np; ++i)
        alpha[i] = partial(theta[i]);
    partar(alpha, np);
    for (int j = 1; j <= nq; ++j)
        beta[j] = partial(theta[np + j]);
    partar(beta, nq);
    double sumsq = 0, fact = 0;
    storedlkhood(np, nq, n, y, alpha, beta, e, work, sumsq, fact, ier);
    if (ier > 0)
        return NaN;
    rv = sumsq / n;
    // 8 * atan(1) is 2 pi. Since fact is a geometric mean, n * log(fact) equals the sum of the
    // logs of the relative variances.
    return n * (std::log(8 * std::atan(1.0)) + std::log(rv) + std::log(fact) + 1);
}

void myarmalk(int np, int nq, int n, const TarrayD &y, TarrayD &alpha, TarrayD &beta, TarrayD &e, Work &work,
              int &ier)
{
    double sumsq = 0, fact = 0;
    storedlkhood(np, nq, n, y, alpha, beta, e, work, sumsq, fact, ier);
}

namespace {

// The Nelder-Mead search of dtarma over m parameters; failed tells that the
// last evaluation of f ended in a likelihood failure.
class ArmaSimplex {
public:
    enum class End { Converged, Limit, Failed };

    ArmaSimplex(int m, std::function<double(const TarrayD &)> f, std::function<bool()> failed)
        : m_(m), f_(std::move(f)), failed_(std::move(failed)), vertex_(m + 2, TarrayD(m + 1, 0.0)),
          value_(m + 2, 0.0), pbar_(m + 1, 0.0), pstar_(m + 1, 0.0), p2_(m + 1, 0.0)
    {
    }

    End search(TarrayD &start, int maxit, double eps, double &vvar)
    {
        // The first simplex has edge 1 and each restart 0.001. count is not reset on a restart, so
        // maxit limits the whole search; evaluations made by build and by the minimum check are
        // not counted.
        double d = 1.0;
        int count = 0, counter = 10;
        for (;;) {
            if (!build(start, d))
                return End::Failed;
            for (;;) {
                if (!iterate(count))
                    return End::Failed;
                // Convergence and the limit are tested only at every tenth iteration, so count can
                // run somewhat past maxit.
                if (--counter != 0)
                    continue;
                if (count > maxit)
                    return End::Limit;
                counter = 10;
                // The sample variance of the m + 1 vertex values, taken from the running sums.
                vvar = (s2_ - s1_ * s1_ / (m_ + 1)) / m_;
                if (!(vvar >= eps))
                    break;
            }
            // Local minimum check around the vertex written last; a lower
            // value restarts from there with a small simplex.
            TarrayD x = vertex_[ihi_];
            const double ynew = value_[ihi_], step = 0.001 * 1.0;
            bool restart = false;
            for (int i = 1; i <= m_ && !restart; ++i) {
                // The second shift starts from the first: a coordinate of 0.5 is tried at 0.501
                // and 0.499, then set back to 0.5 below. On a restart x stays at the lower point.
                for (const double shift : {step, -2 * step}) {
                    x[i] += shift;
                    last_ = f_(x);
                    if (failed_())
                        return End::Failed;
                    if (last_ < ynew) {
                        restart = true;
                        break;
                    }
                }
                if (!restart)
                    x[i] += step;
            }
            if (!restart)
                return End::Converged;
            start = x;
            d = 0.001;
            ++count;
        }
    }

    // The value of the last evaluation.
    double last() const { return last_; }

private:
    bool evaluate(int j)
    {
        value_[j] = f_(vertex_[j]);
        return !failed_();
    }

    bool build(TarrayD &start, double d)
    {
        vertex_[m_ + 1] = start;
        if (!evaluate(m_ + 1))
            return false;
        for (int j = 1; j <= m_; ++j) {
            start[j] += d * 1.0;
            vertex_[j] = start;
            start[j] -= d * 1.0;
            if (!evaluate(j))
                return false;
        }
        sums();
        return true;
    }

    void sums()
    {
        // Recomputes the sums in full; iterate otherwise only exchanges the share of the replaced
        // vertex.
        s1_ = s2_ = 0;
        for (int j = 1; j <= m_ + 1; ++j) {
            s1_ += value_[j];
            s2_ += value_[j] * value_[j];
        }
    }

    void replace(const TarrayD &point, double value)
    {
        vertex_[ihi_] = point;
        value_[ihi_] = value;
    }

    // One try at f into p2_; false on a likelihood failure.
    bool tryp2(double &y2, int &count)
    {
        y2 = f_(p2_);
        ++count;
        return !failed_();
    }

    bool shrink(int ilo, int &count)
    {
        // The lowest vertex is averaged with itself and so stays put, which lets the loop pass
        // over it in any position.
        for (int j = 1; j <= m_ + 1; ++j) {
            for (int i = 1; i <= m_; ++i)
                vertex_[j][i] = (vertex_[j][i] + vertex_[ilo][i]) / 2;
            if (!evaluate(j))
                return false;
        }
        count += m_ + 1;
        sums();
        return true;
    }

    bool iterate(int &count)
    {
        int ilo = 1;
        ihi_ = 1;
        for (int j = 2; j <= m_ + 1; ++j) {
            if (value_[j] < value_[ilo])
                ilo = j;
            if (value_[j] > value_[ihi_])
                ihi_ = j;
        }
        const double ylo = value_[ilo], yhi = value_[ihi_];
        s1_ -= yhi;
        s2_ -= yhi * yhi;
        for (int i = 1; i <= m_; ++i) {
            double s = 0;
            for (int j = 1; j <= m_ + 1; ++j)
                if (j != ihi_)
                    s += vertex_[j][i];
            // The reflection of the highest vertex through the mean of the others. If in one
            // coordinate that mean is 1 and the highest vertex 3, pstar is -1, the expansion below
            // goes to -3 and a contraction to 2.
            pbar_[i] = s / m_;
            pstar_[i] = 2 * pbar_[i] - vertex_[ihi_][i];
        }
        const double ystar = f_(pstar_);
        ++count;
        if (failed_())
            return false;
        double y2 = 0;
        if (ystar < ylo) {
            for (int i = 1; i <= m_; ++i)
                p2_[i] = 2 * pstar_[i] - pbar_[i];
            if (!tryp2(y2, count))
                return false;
            y2 < ylo ? replace(p2_, y2) : replace(pstar_, ystar);
        } else {
            // Counts the vertices worse than the reflected point. Two or more: it is simply
            // accepted. Exactly one: it replaces the highest vertex and a contraction from there
            // follows. None: the contraction starts from the old highest vertex.
            int above = 0;
            for (int j = 1; j <= m_ + 1; ++j)
                above += value_[j] > ystar;
            if (above >= 1)
                replace(pstar_, ystar);
            if (above <= 1) {
                for (int i = 1; i <= m_; ++i)
                    p2_[i] = 0.5 * vertex_[ihi_][i] + 0.5 * pbar_[i];
                if (!tryp2(y2, count))
                    return false;
                // Even the contraction failed to improve, so the whole simplex halves towards its
                // lowest vertex. shrink rebuilds the sums, which is why this path skips the update
                // at the end.
                if (y2 > value_[ihi_])
                    return shrink(ilo, count);
                replace(p2_, y2);
            }
        }
        s1_ += value_[ihi_];
        s2_ += value_[ihi_] * value_[ihi_];
        return true;
    }

    int m_;
    std::function<double(const TarrayD &)> f_;
    std::function<bool()> failed_;
    std::vector<TarrayD> vertex_;
    TarrayD value_, pbar_, pstar_, p2_;
    double s1_ = 0, s2_ = 0, last_ = 0;
    int ihi_ = 1;
};

} // namespace

Estimate dtarma(TarrayD start, double eps, int maxit, const TarrayD &dat, int ny, int np, int nq)
{
    Estimate est;
    est.alpha.assign(np + 1, 0.0);
    est.beta.assign(nq + 1, 0.0);
    est.e.assign(std::max(ny, 0) + 1, 0.0);
    const int m = np + nq;
    // A refusal leaves estimated false and ier 0, so ier alone does not show it. The bound on m
    // also keeps both orders within MaxOrder.
    if (eps <= 0 || m > 20)
        return est;
    est.estimated = true;
    Work work;
    // Each evaluation overwrites alpha, beta, e, rv and ier in est, so after the search they
    // belong to the last point tried, not to a stored best.
    const auto f = [&](const TarrayD &theta) {
        return armalk(theta, np, nq, ny, dat, est.alpha, est.beta, est.e, work, est.rv, est.ier);
    };
    if (m == 0) { // white noise: nothing to search
        est.am2ll = f(start);
        return est;
    }
    ArmaSimplex simplex(m, f, [&est] { return est.ier > 0; });
    switch (simplex.search(start, maxit, eps, est.vvar)) {
    case ArmaSimplex::End::Converged:
        // last() is set only by the minimum check, so it has meaning only here, where it matches
        // the coefficients that same evaluation left in est.
        est.am2ll = simplex.last();
        break;
    case ArmaSimplex::End::Limit:
        est.ier = 1;
        break;
    // ier already holds the code of the failed likelihood.
    case ArmaSimplex::End::Failed:
        break;
    }
    return est;
}

namespace {

// The filtered intervention input u[1..n] for delta, starting at s.
void interventioninput(TarrayD &u, int n, int s, double delta, Intervention model)
{
    for (int t = 1; t <= n; ++t)
        u[t] = 0;
    if (model == Intervention::Step)
        for (int t = s; t <= n; ++t)
            u[t] = 1;
    else if (s <= n)
        u[s] = 1;
    // Works in place because u[t - 1] is already filtered while u[t] is still raw. With delta 0.5
    // a pulse becomes 1, 0.5, 0.25 from s on, and a step 1, 1.5, 1.75.
    for (int t = 2; t <= n; ++t)
        u[t] = delta * u[t - 1] + u[t];
}

double squaredresiduals(const TarrayD &e, const TarrayD &z, double omega, int from, int n)
{
    double s = 0;
    for (int t = from; t <= n; ++t)
        s += (e[t] - omega * z[t]) * (e[t] - omega * z[t]);
    return s;
}

// Sums of e z and z z over t = from..n.
void crossproducts(const TarrayD &e, const TarrayD &z, int from, int n, double &sez, double &szz)
{
    sez = szz = 0;
    for (int t = from; t <= n; ++t) {
        sez += e[t] * z[t];
        szz += z[t] * z[t];
    }
}

} // namespace

Analysis analyse(const TarrayD &x, int n, int first, int last, int p, int q, Intervention model)
{
    Analysis a;
    const int m = p + q;
    if (m == 0) {
        a.message = QStringLiteral("p and q can not both be zero");
        return a;
    }
    const int k = last - first + 1;
    TarrayD analysed(1, 0.0); // meanvec reads from index 1
    analysed.insert(analysed.end(), x.begin() + first, x.begin() + last + 1);
    // A constant range has no innovation variance to fit: its likelihood is
    // unbounded, and a fit would be a figure of rounding.
    if (std::all_of(analysed.begin() + 1, analysed.end(), [&](double v) { return v == analysed[1]; })) {
        a.message = QStringLiteral("All values in the analysed range are equal");
        return a;
    }
    const double mean = meanvec(analysed);
    TarrayD range(k + 1, 0.0), centred(n + 1, 0.0);
    for (int t = 1; t <= n; ++t)
        centred[t] = x[t] - mean;
    // The fit is made on the series divided (exactly) by a power of two near
    // its largest value, so that values near 1e308 do not overflow its sums
    // of squares; the coefficients do not depend on the unit, and the
    // figures in the series' unit are multiplied back below.
    const double unit = powerscale(centred, n);
    for (int t = 1; t <= n; ++t)
        centred[t] /= unit;
    for (int t = 1; t <= k; ++t)
        range[t] = centred[first + t - 1];
    // The all-zero start makes every partial coefficient 0, so the search sets out from white
    // noise.
    const Estimate est = dtarma(TarrayD(m + 1, 0.0), 0.001, 1000000, range, k, p, q);
    a.alpha = est.alpha;
    a.beta = est.beta;

    Work work;
    int ier = 0;
    a.e.assign(n + 1, 0.0);
    // The coefficients come from the range alone, but the residuals cover the whole series,
    // centred on the mean of the range.
    myarmalk(p, q, n, centred, a.alpha, a.beta, a.e, work, ier);

    // With first = 1 the effect starts after the range; if last is also n, nothing follows, z
    // stays 0 and no magnitude is given. With first above 1 the range must reach n and the effect
    // starts at first.
    int s = last + 1; // the intervention follows the analysed range
    if (first != 1) {
        if (last != n) {
            a.message = QStringLiteral("Analyzed range must include one end point");
            return a;
        }
        s = first;
    }
    const int N = n - s + 1;
    a.grid = true;
    a.deltavec.assign(1002, 0.0);
    a.sevec.assign(1002, 0.0);
    TarrayD u(n + 1, 0.0), z(n + 1, 0.0);
    // The filter is linear and switches to the quick recursions at a point set by the
    // coefficients, not the data. So the residuals of the series minus omega * u are e - omega *
    // z, and omega follows from a simple regression.
    const auto residualsof = [&](double d) {
        interventioninput(u, n, s, d, model);
        myarmalk(p, q, n, u, a.alpha, a.beta, z, work, ier);
    };
    double best = std::numeric_limits<double>::infinity(), delta = 0, sez = 0, szz = 0;
    // Row l stands for delta = (l - 1) * 0.001, from 0 in row 1 to 1 in row 1001.
    for (int l = 1; l <= 1001; ++l, delta += 0.001) {
        residualsof(delta);
        crossproducts(a.e, z, s, n, sez, szz);
        if (szz == 0)
            continue; // both columns stay 0
        const double rss = squaredresiduals(a.e, z, sez / szz, s, n);
        // The strict comparison keeps the smallest delta when several fit equally well.
        if (rss < best) {
            best = rss;
            a.delta = delta;
        }
        a.deltavec[l] = delta;
        a.sevec[l] = N > 3 ? std::sqrt(rss / (N - 3)) * unit : NaN;
    }

    // u and z still hold the last grid point, so they are recomputed for the chosen delta. Summing
    // from 1 gives the same as from s, since z is 0 before s.
    residualsof(a.delta);
    crossproducts(a.e, z, 1, n, sez, szz);
    a.indicator = u;
    if (szz != 0) {
        a.magnitude = true;
        a.omega = sez / szz;
        a.stderror = N > 3;
        // omega and the residuals must both still be in the divided unit here; they are multiplied
        // back only afterwards.
        if (a.stderror)
            a.se = std::sqrt(squaredresiduals(a.e, z, a.omega, s, n) / (N - 3)) / std::sqrt(szz) * unit;
        a.omega *= unit;
        for (int t = 1; t <= n; ++t)
            a.indicator[t] = a.omega * u[t];
    }
    for (int t = 1; t <= n; ++t)
        a.e[t] *= unit;

    // -2 log L of the series in its own unit: each of the k densities is
    // that of the divided series over the unit.
    const double am2ll = est.am2ll + 2 * k * std::log(unit);
    // A failure of the fit takes precedence over one in the residual filter. Negative codes pass
    // both tests below as successes.
    const int status = est.ier > 0 ? est.ier : ier;
    if (status == 1) {
        a.message = QStringLiteral("Optimization did not converge");
    } else if (status > 1 || !std::isfinite(am2ll)) {
        // Without a likelihood the start values would pass for a fit.
        a.message = QStringLiteral("Error in optimization");
    } else {
        a.likelihood = true;
        a.lhood = -0.5 * am2ll;
        // The penalty counts the p + q coefficients, not the mean or the innovation variance.
        a.aic = am2ll + 2 * m;
    }
    return a;
}

bool takeseries(const Tcolumns &columns, TarrayD &x, QString &message)
{
    if (columns.columnlist.size() != 1) {
        message = QStringLiteral("One column must be selected");
        return false;
    }
    const Tcolumn &c = columns.columnlist[0];
    // Element 0 is a filler so that the series starts at 1, which is why a size below 5 means
    // fewer than 4 values.
    x.assign(1, 0.0);
    for (int i = 1; i <= c.nall && i < int(c.vec.size()); ++i) {
        if (ismissing(c.vec[i])) {
            message = QStringLiteral("Missing values not allowed in the series");
            return false;
        }
        x.push_back(c.vec[i]);
    }
    if (x.size() < 5) {
        message = QStringLiteral("At least 4 values required");
        return false;
    }
    return true;
}

} // namespace arma
