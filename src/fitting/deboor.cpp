/*
 * Fits a cubic smoothing spline to data with errors and evaluates and tests the piecewise
 * polynomial that results. smooth has setupq build the parts that do not depend on the smoothing
 * parameter, once, and then calls chol1d for each parameter it tries; all three share the band
 * matrix v and use the columns of a as scratch space until the last loops of smooth turn them into
 * derivatives. splinecoefs transposes a for ppvalu, which finds its piece with interv, and for
 * monotone.
 */
#include "fitting/deboor.h"

#include <algorithm>
#include <cmath>

// Column 4 of v gets the interval lengths and columns 1 to 3 the weighted second-difference rows;
// 5 to 7 get the diagonal and the two off-diagonals of their products with themselves. With x = 0,
// 1, 2 and unit errors row 2 is 1, -2, 1 and its diagonal 6. Needs at least three points.
void setupq(const TarrayD &x, const TarrayD &dx, const TarrayD &y, int npoint, TarrayDD &v, TarrayDD &qty,
            int qtycol)
{
    v[1][4] = x[2] - x[1];
    for (int i = 2; i <= npoint - 1; ++i) {
        v[i][4] = x[i + 1] - x[i];
        v[i][1] = dx[i - 1] / v[i - 1][4];
        v[i][2] = -dx[i] / v[i][4] - dx[i] / v[i - 1][4];
        v[i][3] = dx[i + 1] / v[i][4];
    }
    v[npoint][1] = 0;
    for (int i = 2; i <= npoint - 1; ++i)
        v[i][5] = v[i][1] * v[i][1] + v[i][2] * v[i][2] + v[i][3] * v[i][3];
    if (npoint - 1 >= 3)
        for (int i = 3; i <= npoint - 1; ++i)
            v[i - 1][6] = v[i - 1][2] * v[i][1] + v[i - 1][3] * v[i][2];
    v[npoint - 1][6] = 0;
    if (npoint - 1 >= 4)
        for (int i = 4; i <= npoint - 1; ++i)
            v[i - 2][7] = v[i - 2][3] * v[i][1];
    v[npoint - 2][7] = 0;
    v[npoint - 1][7] = 0;
    double prev = (y[2] - y[1]) / v[1][4];
    for (int i = 2; i <= npoint - 1; ++i) {
        const double diff = (y[i + 1] - y[i]) / v[i][4];
        // The change of slope at point i: y = 0, 1, 4 at unit spacing gives 3 - 1 = 2.
        qty[i][qtycol] = diff - prev;
        prev = diff;
    }
}

// Overwrites only columns 1 to 3 of v with the factors and reads 4 to 7 unchanged, so it can be
// called again with another p after one setupq. qty, u and qu may be the same matrix as long as
// their columns differ, as in smooth.
void chol1d(double six1mp, double p, TarrayDD &v, TarrayDD &qty, int qtycol, int npoint, TarrayDD &u, int ucol,
            TarrayDD &qu, int qucol)
{
    // Two passes over the band instead of five (the matrix of a long series
    // is larger than the cache): forward, each row is formed just before
    // its first use, factorised and substituted; backward, u is solved and
    // Q u formed. Each element takes the same operations in the same order.
    // The elements that the next row's elimination and substitution read
    // are carried in variables: the pass waits on its divisions only, not
    // on reading back what it has just written.
    const double twop = 2 * p;
    struct Row {
        double d1, d2, d3; // columns 1 to 3 of a formed row
    };
    auto form = [&](int i) {
        return Row{six1mp * v[i][5] + twop * (v[i - 1][4] + v[i][4]), six1mp * v[i][6] + p * v[i][4],
                   six1mp * v[i][7]};
    };
    auto store = [&](int i, const Row &r) {
        if (i > npoint - 1)
            return;
        v[i][1] = r.d1;
        v[i][2] = r.d2;
        v[i][3] = r.d3;
    };
    Row row = npoint - 1 >= 2 ? form(2) : Row{};
    // With three points there is no equation for row 3, and its interval length is not set either,
    // so the stored elements are carried instead of a formed row.
    Row next = npoint - 1 >= 3 ? form(3) : Row{v[3][1], v[3][2], v[3][3]};
    store(2, row);
    store(3, next);
    u[1][ucol] = 0;
    v[1][3] = 0;
    u[2][ucol] = qty[2][qtycol];
    double ubefore = 0, uat = u[2][ucol], before3 = 0;
    for (int i = 2; i <= npoint - 2; ++i) {
        Row after = i + 2 <= npoint - 1 ? form(i + 2) : Row{v[i + 2][1], v[i + 2][2], v[i + 2][3]};
        // Elimination of a symmetric band: the multiplier replaces the off-diagonal element and
        // the pivot stays in column 1. A pivot of 4 beside a 2 gives ratio 0.5 and lowers the next
        // pivot by 1.
        double ratio = row.d2 / row.d1;
        next.d1 -= ratio * row.d2;
        next.d2 -= ratio * row.d3;
        v[i][2] = ratio;
        const double ratio3 = row.d3 / row.d1;
        after.d1 -= ratio3 * row.d3;
        v[i][3] = ratio3;
        // before3 is the second multiplier of the row before, still 0 in the first round, where no
        // such row exists.
        const double unext = qty[i + 1][qtycol] - ratio * uat - before3 * ubefore;
        u[i + 1][ucol] = unext;
        v[i + 1][1] = next.d1;
        v[i + 1][2] = next.d2;
        if (i + 2 <= npoint - 1)
            store(i + 2, after);
        else
            v[i + 2][1] = after.d1;
        ubefore = uat;
        uat = unext;
        before3 = ratio3;
        row = next;
        next = after;
    }
    u[npoint][ucol] = 0;
    u[npoint - 1][ucol] /= v[npoint - 1][1];
    // Q u at row i is the change of slope of u there: slope[i] - slope[i - 1]
    // with slope[i] = (u[i + 1] - u[i]) / h[i], 0 before the first row.
    double u2 = u[npoint][ucol], u1 = u[npoint - 1][ucol];
    double later = (u2 - u1) / v[npoint - 1][4];
    qu[npoint][qucol] = -later;
    for (int i = npoint - 2; i >= 1; --i) {
        double ui = u[i][ucol];
        if (i >= 2) {
            // Division by the pivot and back substitution in one step; u1 and u2 are the already
            // solved values of rows i + 1 and i + 2.
            ui = ui / v[i][1] - u1 * v[i][2] - u2 * v[i][3];
            u[i][ucol] = ui;
        }
        const double slope = (u1 - ui) / v[i][4];
        qu[i + 1][qucol] = later - slope;
        later = slope;
        u2 = u1;
        u1 = ui;
    }
    qu[1][qucol] = later - 0.0;
}

namespace deboorunit {

constexpr int maxSecantSteps = 200;

// Sum of squared residuals over errors for p = 0, where the residual is 6 dy^2 times column 1 of
// a; this is where the 36 comes from. For other p the caller still has to multiply by (1 - p)^2.
double weightedsum(const TarrayDD &a, const TarrayD &dy, int npoint)
{
    double sum = 0;
    for (int i = 1; i <= npoint; ++i)
        sum += (a[i][1] * dy[i]) * (a[i][1] * dy[i]);
    return 36 * sum;
}

// Rows 1..npoint + 1 of the band matrix, zeroed, without a new allocation
// once the workspace is large enough.
TarrayDD &bandmatrix(SplineWork &work, int npoint)
{
    if (work.v.rows() < npoint + 2) {
        work.v = TarrayDD(npoint + 2, 8); // made zero
        return work.v;
    }
    // A reused matrix may hold the factors of an earlier fit, and chol1d reads elements of row
    // npoint that setupq does not set, so the rows in use are cleared.
    for (int i = 0; i <= npoint + 1; ++i)
        for (int j = 0; j < 8; ++j)
            work.v[i][j] = 0;
    return work.v;
}

} // namespace deboorunit

double smooth(const TarrayD &x, const TarrayD &y, const TarrayD &dy, int npoint, double s, TarrayDD &a,
              SplineWork &work)
{
    using namespace deboorunit;
    work.err = 0;
    // Two points determine a straight line whatever s is, and setupq and chol1d need an interior
    // point.
    if (npoint == 2) {
        a[1][1] = y[1];
        a[2][1] = y[2];
        a[1][2] = (y[2] - y[1]) / (x[2] - x[1]);
        a[1][3] = a[1][4] = 0;
        a[2][3] = 0;
        return 0;
    }
    TarrayDD &v = bandmatrix(work, npoint);
    setupq(x, dy, y, npoint, v, a, 4);
    double S, p, six1mp;
    if (s <= 0) {
        chol1d(0, 1, v, a, 4, npoint, a, 3, a, 1);
        S = 0;
        p = 1;
        six1mp = 0;
    } else {
        // p = 0 gives the weighted least-squares straight line. If that is already within s, no
        // bending is needed and the search is skipped.
        chol1d(6, 0, v, a, 4, npoint, a, 3, a, 1);
        S = weightedsum(a, dy, npoint);
        if (S <= s) {
            p = 0;
            six1mp = 6;
        } else {
            // Secant iteration on 1/sqrt(S(q)) - 1/sqrt(s), p = q/(1 + q),
            // from a Newton step at q = 0.
            double utru = 0;
            for (int i = 2; i <= npoint; ++i)
                utru += v[i - 1][4] * (a[i - 1][3] * (a[i - 1][3] + a[i][3]) + a[i][3] * a[i][3]);
            const double ooss = 1 / std::sqrt(s);
            double oosf = 1 / std::sqrt(S);
            // Since S > s here, oosf is below ooss and this first q is positive.
            double q = -(oosf - ooss) * S / (6 * utru * oosf);
            double prevq = 0, prevsf = oosf;
            for (int step = 1;; ++step) {
                // 1 - p from q, not from p: with x in small units q is of 1e27
                // and p rounds to 1.
                chol1d(6 / (1 + q), q / (1 + q), v, a, 4, npoint, a, 3, a, 1);
                // Here 1 - p is 1/(1 + q), which supplies the factor that weightedsum leaves out.
                S = weightedsum(a, dy, npoint) / ((1 + q) * (1 + q));
                if (std::fabs(S - s) <= 0.01 * s)
                    break;
                oosf = 1 / std::sqrt(S);
                // Equal successive values would make the divisor of the secant step zero. On this
                // return a still holds scratch columns, so callers have to look at work.err before
                // using it.
                if (oosf == prevsf || step >= maxSecantSteps) {
                    work.err = 1;
                    return 0;
                }
                const double change = (q - prevq) / (oosf - prevsf) * (oosf - ooss);
                prevq = q;
                q -= change;
                prevsf = oosf;
            }
            p = q / (1 + q);
            six1mp = 6 / (1 + q);
        }
    }
    // Until here column 1 holds Q u and column 3 holds u; they become the fitted values and the
    // second derivatives. With six1mp = 0 the values are exactly y.
    for (int i = 1; i <= npoint; ++i) {
        a[i][1] = y[i] - six1mp * dy[i] * dy[i] * a[i][1];
        a[i][3] = 6 * p * a[i][3];
    }
    // Must follow the loop above, because it reads the finished values of row i + 1. With interval
    // length 1, values 0 and 1 and second derivatives 0 and 6, the third derivative is 6 and the
    // slope 1 - (0 + 2) / 2 = 0, as for x^3.
    for (int i = 1; i <= npoint - 1; ++i) {
        a[i][4] = (a[i + 1][3] - a[i][3]) / v[i][4];
        a[i][2] = (a[i + 1][1] - a[i][1]) / v[i][4] - (a[i][3] + a[i][4] / 3 * v[i][4]) / 2 * v[i][4];
    }
    return S;
}

// Tries the interval at ilo first, then moves away in doubling steps until x is enclosed, and
// bisects; a series of nearby x thus costs few comparisons.
void interv(const TarrayD &xt, int lxt, double x, int &left, int &mflag, int &ilo)
{
    auto atorabovelast = [&] {
        mflag = x == xt[lxt] ? 0 : 1;
        left = lxt;
        // Steps back over repeated last breakpoints, so that the end point belongs to the last
        // piece of non-zero length: for 0, 1, 2, 2 and x = 2, left is 2.
        while (left > 1) {
            --left;
            if (xt[left] < xt[lxt])
                break;
        }
    };
    auto bisect = [&](int lo, int hi) {
        for (;;) {
            const int middle = (lo + hi) / 2;
            // xt[lo] <= x < xt[hi] holds throughout; the middle equals lo once the two are
            // neighbours.
            if (middle == lo) {
                mflag = 0;
                left = lo;
                ilo = lo;
                return;
            }
            if (x < xt[middle])
                hi = middle;
            else
                lo = middle;
        }
    };
    // ilo may come from a search in a longer vector, so it is brought into range first.
    ilo = std::clamp(ilo, 1, std::max(1, lxt));
    int ihi = ilo + 1;
    if (ihi >= lxt) {
        if (x >= xt[lxt])
            return atorabovelast();
        if (lxt <= 1) {
            mflag = -1;
            left = 1;
            return;
        }
        ilo = lxt - 1;
        ihi = lxt;
    }
    if (x >= xt[ihi]) {
        // Starting at ilo = 3, the upper ends tried are 5, 7 and 11.
        for (int step = 1;; step *= 2) {
            ilo = ihi;
            ihi = ilo + step;
            if (ihi >= lxt) {
                if (x >= xt[lxt])
                    return atorabovelast();
                ihi = lxt;
                break;
            }
            if (x < xt[ihi])
                break;
        }
        return bisect(ilo, ihi);
    }
    if (x >= xt[ilo]) {
        mflag = 0;
        left = ilo;
        return;
    }
    for (int step = 1;; step *= 2) {
        ihi = ilo;
        ilo = ihi - step;
        if (ilo <= 1) {
            ilo = 1;
            if (x < xt[1]) {
                mflag = -1;
                left = 1;
                return;
            }
            break;
        }
        if (x >= xt[ilo])
            break;
    }
    bisect(ilo, ihi);
}

// Nested multiplication on derivatives instead of plain coefficients, the division by m supplying
// the factorials. For k = 4, derivatives 0, 0, 0, 6 and h = 2 the value runs 6, 4, 4, 8, which is
// 2^3.
double ppvalu(const TarrayD &brk, const TarrayDD &coef, int l, int k, double x, int jderiv, int &ilo)
{
    double m = k - jderiv;
    if (m <= 0)
        return 0;
    int i, mflag;
    interv(brk, l + 1, x, i, mflag, ilo);
    const double h = x - brk[i];
    double value = 0;
    for (int j = k; j >= jderiv + 1; --j) {
        value = (value / m) * h + coef[j][i];
        m -= 1;
    }
    return value;
}

bool monotone(const TarrayD &brk, const TarrayDD &coef, int l)
{
    // A change of sign between the slopes at the breakpoints settles the matter before any roots
    // are computed.
    const double c = coef[2][1];
    for (int i = 2; i <= l; ++i)
        if ((c < 0 && coef[2][i] > 0) || (c > 0 && coef[2][i] < 0))
            return false;
    for (int i = 1; i <= l; ++i) {
        const double c2 = coef[2][i], c3 = coef[3][i], c4 = coef[4][i];
        const double delta = brk[i + 1] - brk[i];
        // Half open, because a root at the right end is the left end of the next piece.
        auto inside = [&](double t) { return t >= 0 && t < delta; };
        if (c4 != 0) {
            // The slope within a piece is c2 + c3 t + c4 t^2 / 2, and w is its discriminant. For
            // 1, -2, 2 it is 0 with the double root t = 1, so a piece longer than 1 is rejected.
            const double w = c3 * c3 - 2 * c2 * c4;
            if (w >= 0 && (inside((-c3 - std::sqrt(w)) / c4) || inside((std::sqrt(w) - c3) / c4)))
                return false;
        } else if (c3 != 0 && inside(-c2 / c3))
            return false;
    }
    return true;
}

void splinecoefs(const TarrayDD &a, int npoint, TarrayDD &coef)
{
    for (int j = 1; j <= 4; ++j)
        for (int i = 1; i <= npoint - 1; ++i)
            coef[j][i] = a[i][j];
}
