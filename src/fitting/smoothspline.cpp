/*
 * Prepares columns for a smoothing spline, chooses the smoothing factor by cross-validation, fits
 * the curve and finds bootstrap limits for it. takesplinedata comes first: it fills a SplineData
 * with the points as given and, in xred, yred and dyred, the same points sorted with equal x
 * merged, which fitspline needs. crossvalidate tries a grid of factors and returns one for the
 * fit, or -1. splinebootstrap repeats merging, cross-validation and fitting on randomly shifted
 * points and ranks the results. Arrays hold their values from index 1, apart from the scores and
 * the replicate storage.
 */
#include "fitting/smoothspline.h"

#include "numlib/descriptive.h"
#include "numlib/parallel.h"
#include "platform/backgroundtask.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>

namespace smoothsplineunit {

// The score of a rejected factor: above any sum of squares, in any unit.
constexpr double rejected = std::numeric_limits<double>::infinity();
// The step of 0.025 is written out in crossvalidate, so a different grid means changing both
// places.
constexpr int factorCount = 401; // 0, 0.025, ..., 10
// splinebootstrap takes its limits at fixed ranks, 25 and 975, which are tied to this count.
constexpr int replicateCount = 1000;
// Attempts without a usable fit are replaced by new ones until this many have been made.
constexpr int attemptLimit = 2000;
constexpr int curvePoints = 50;

const QString unequal = QStringLiteral("Unequal numbers of points");

// The values of a column at the used rows; missing ones become fill(row).
template <class Fill> TarrayD usedvalues(const Tcolumn &c, const std::vector<int> &rows, Fill fill)
{
    TarrayD v(rows.size() + 1, 0.0);
    for (size_t j = 0; j < rows.size(); ++j) {
        // fill receives the position among the used rows, counted from 1, not the row number in
        // the column, so a caller can look up its own arrays with it.
        const double value = c.vec[rows[j]];
        v[j + 1] = ismissing(value) ? fill(static_cast<int>(j) + 1) : value;
    }
    return v;
}

// The working storage of one cross-validation: the data without one point,
// the fit and its coefficients.
struct CvWork {
    TarrayD x, y, dy;
    TarrayDD a, coef;
    SplineWork spline;
    // The storage is overwritten by each fit, so work running in parallel needs one of these per
    // piece.
    explicit CvWork(int n) : x(n + 1), y(n + 1), dy(n + 1), a(n + 1, 5), coef(5, n + 1) {}
};

// Leaves out each inner point in turn, fits the rest and sums the squared errors of the predicted
// values. The first and last points stay in, as predicting them would mean extrapolating. One
// failed fit, or one non-monotone fit when monotone curves are asked for, rejects the factor. With
// n = 2 nothing is left out and the score is 0.
double cvscore(double factor, const TarrayD &x, const TarrayD &y, const TarrayD &dy, int n, bool onlymonotone,
               CvWork &w)
{
    double score = 0;
    for (int i = 2; i <= n - 1; ++i) {
        // A score is hundreds of fits: a closed window's run stops between them.
        if (platform::BackgroundTask::cancelled())
            return rejected;
        for (int j = 1, k = 1; j <= n; ++j)
            if (j != i) {
                w.x[k] = x[j];
                w.y[k] = y[j];
                w.dy[k] = dy[j];
                ++k;
            }
        // The squared factor is multiplied by the number of points fitted, so a factor means the
        // same per point whatever n is: 0.5 with 20 remaining points passes 5.
        smooth(w.x, w.y, w.dy, n - 1, factor * factor * (n - 1), w.a, w.spline);
        if (w.spline.err == 1)
            return rejected;
        splinecoefs(w.a, n - 1, w.coef);
        // The n - 1 remaining points bound n - 2 polynomial pieces.
        if (onlymonotone && !monotone(w.x, w.coef, n - 2))
            return rejected;
        w.spline.ilo = 1;
        const double f = ppvalu(w.x, w.coef, n - 2, 4, x[i], 0, w.spline.ilo);
        score += (f - y[i]) * (f - y[i]);
    }
    return score;
}

} // namespace smoothsplineunit

// Returns an empty string on success, otherwise the message to show. The columns are x, y,
// standard errors, interpolation x, two columns on the uncertainty of x, and the spread of y for
// the bootstrap. Everything is built in a local copy, so data is unchanged after a refusal.
QString takesplinedata(const Tcolumns &columns, SplineData &data)
{
    using namespace smoothsplineunit;
    SplineData d;
    d.ncols = columns.numcolumns;
    if (d.ncols < 2)
        return QStringLiteral("At least two columns must be selected");
    const Tcolumn &cx = columns.columnlist[0], &cy = columns.columnlist[1];
    if (cx.nall != cy.nall)
        return unequal;
    std::vector<int> rows;
    rows.reserve(static_cast<size_t>(cx.nall));
    // A row counts when both x and y are present; gaps in the later columns are filled in instead.
    for (int r = 1; r <= cx.nall; ++r)
        if (!ismissing(cx.vec[r]) && !ismissing(cy.vec[r]))
            rows.push_back(r);
    d.npoints = static_cast<int>(rows.size());
    auto none = [](int) { return 0.0; };
    d.x = usedvalues(cx, rows, none);
    d.y = usedvalues(cy, rows, none);
    d.names.reserve(d.npoints);
    // Row names count from the first row of the selection. If x starts two rows below it, its row
    // 1 takes name 2, counted from 0.
    for (int r : rows)
        d.names << columns.rownames.value(cx.firstrow - columns.firstrow + r - 1);
    // Without a column of errors each point gets a tenth of the standard deviation of y. If y is
    // constant that is 0, and the test for positive errors below refuses the data.
    if (d.ncols < 3)
        d.dy.assign(d.npoints + 1, 0.1 * stdevvec(TarrayD(d.y)));
    else {
        const Tcolumn &ce = columns.columnlist[2];
        if (ce.nall != cy.nall)
            return unequal;
        const double mean = meanvec(ce.vec);
        // A missing standard error is replaced by the mean of its column.
        d.dy = usedvalues(ce, rows, [&](int) { return mean; });
        if (presentvalues(ce.vec).size() < 2)
            return QStringLiteral("Standard errors must be positive");
    }
    // The interpolation x are a list of their own: they need not match the length of the other
    // columns, and gaps are dropped.
    if (d.ncols >= 4) {
        d.interpx = presentvalues(columns.columnlist[3].vec);
        d.ninterp = static_cast<int>(d.interpx.size()) - 1;
    }
    if (d.ncols == 5)
        return QStringLiteral("Need additional column with x upper boundaries");
    if (d.ncols >= 6) {
        const Tcolumn &c5 = columns.columnlist[4], &c6 = columns.columnlist[5];
        if (c5.nall != cy.nall || c6.nall != cy.nall)
            return unequal;
        auto rowx = [&](int j) { return d.x[j]; };
        // A missing entry becomes the point's own x, so a row with both missing keeps its x fixed
        // in the bootstrap.
        d.dx1 = usedvalues(c5, rows, rowx);
        d.dx2 = usedvalues(c6, rows, rowx);
    }
    if (d.ncols >= 7) {
        const Tcolumn &c7 = columns.columnlist[6];
        if (c7.nall != cy.nall)
            return unequal;
        // A missing spread becomes 0, which leaves that y unshifted in the bootstrap.
        d.dy2 = usedvalues(c7, rows, none);
    }
    for (int j = 1; j <= d.npoints; ++j)
        if (!(d.dy[j] > 0))
            return QStringLiteral("Standard errors must be positive");
    // The fit uses the merged copies, while x, y and dy keep all points in the given order for the
    // expected values and the bootstrap.
    d.xred = d.x;
    d.yred = d.y;
    d.dyred = d.dy;
    TarrayD perm;
    d.npointsred = mergeequalx(d.xred, d.yred, d.dyred, d.npoints, perm);
    if (d.npointsred < 2)
        return QStringLiteral("At least two different x values are needed");
    data = std::move(d);
    return {};
}

// Sorts the points by x and merges those with equal x, in place, and returns the number left, m.
// Entries beyond m are leftovers. perm[i] is the original index of the i-th point in sorted order,
// before merging.
int mergeequalx(TarrayD &x, TarrayD &y, TarrayD &dy, int n, TarrayD &perm)
{
    perm.assign(n + 1, 0.0);
    for (int i = 1; i <= n; ++i)
        perm[i] = i;
    // x given in increasing order (a series, a sampled curve) is left as it
    // stands: sorting it would give the same order at n log n cost.
    bool increasing = true;
    for (int i = 2; i <= n && increasing; ++i)
        increasing = x[i - 1] < x[i];
    if (!increasing)
        sortvec2(n, x, perm);
    // y and dy are overwritten from the front while perm may still point at any of their entries,
    // so the values are read from copies.
    const TarrayD y0 = y, dy0 = dy;
    int m = 0;
    for (int i = 1; i <= n;) {
        double sw = 0, swy = 0;
        int j = i;
        for (; j <= n && x[j] == x[i]; ++j) {
            const int k = static_cast<int>(perm[j]);
            const double w = 1 / (dy0[k] * dy0[k]);
            sw += w;
            swy += w * y0[k];
        }
        ++m;
        x[m] = x[i];
        if (j == i + 1) { // a single point keeps its values exactly
            y[m] = y0[static_cast<int>(perm[i])];
            dy[m] = dy0[static_cast<int>(perm[i])];
        } else {
            // The mean is weighted by 1/dy², and the error shrinks to match: y = 2 with error 1
            // and y = 5 with error 0.5 merge into 4.4 with error 0.447.
            y[m] = swy / sw;
            dy[m] = 1 / std::sqrt(sw);
        }
        i = j;
    }
    return m;
}

// Fits the merged points with the given factor and evaluates the curve at the original x and at
// the interpolation x. After a failed fit it returns early, with ok not set and the value arrays
// not filled.
SplineFit fitspline(const SplineData &d, double factor)
{
    SplineFit f;
    const int n = d.npointsred;
    f.a = TarrayDD(n + 1, 5);
    f.coef = TarrayDD(5, n + 1);
    SplineWork work;
    smooth(d.xred, d.yred, d.dyred, n, factor * factor * n, f.a, work);
    if (work.err == 1)
        return f;
    splinecoefs(f.a, n, f.coef);
    f.ok = true;
    int ilo = 1;
    f.expy.assign(d.npoints + 1, 0.0);
    for (int j = 1; j <= d.npoints; ++j)
        f.expy[j] = splinevalue(f, d, d.x[j], ilo);
    f.interpy.assign(d.ninterp + 1, 0.0);
    for (int j = 1; j <= d.ninterp; ++j)
        f.interpy[j] = splinevalue(f, d, d.interpx[j], ilo);
    // Element j is the step from interpolation point j to j + 1, so there is one fewer than
    // points; the lower bound of 1 keeps the unused slot 0.
    f.diff.assign(std::max(d.ninterp, 1), 0.0);
    for (int j = 1; j < d.ninterp; ++j)
        f.diff[j] = f.interpy[j + 1] - f.interpy[j];
    return f;
}

double splinevalue(const SplineFit &fit, const SplineData &d, double x, int &ilo)
{
    return ppvalu(d.xred, fit.coef, d.npointsred - 1, 4, x, 0, ilo);
}

// The root of the summed squared errors for one factor; a rejected factor stays infinite.
double crossvalidationscore(double factor, const TarrayD &x, const TarrayD &y, const TarrayD &dy, int n,
                            bool onlymonotone)
{
    using namespace smoothsplineunit;
    CvWork w(n);
    return std::sqrt(cvscore(factor, x, y, dy, n, onlymonotone, w));
}

// Scores every factor of the grid and returns the one with the lowest score, or -1 when all were
// rejected, which is also what a cancel during scoring can lead to. Scores are stored by index and
// compared afterwards, so spreading the work does not alter the choice.
double crossvalidate(const TarrayD &x, const TarrayD &y, const TarrayD &dy, int n, bool onlymonotone, bool spread)
{
    using namespace smoothsplineunit;
    std::vector<double> scores(factorCount);
    auto score = [&](int k, CvWork &w) { scores[k] = cvscore(0.025 * k, x, y, dy, n, onlymonotone, w); };
    if (spread)
        parallelpieces(factorCount, 50.0 * factorCount * n * n, [&](int k) {
            CvWork w(n);
            score(k, w);
        });
    else {
        CvWork w(n);
        for (int k = 0; k < factorCount; ++k)
            score(k, w);
    }
    double best = rejected, bestSF = 0;
    for (int k = 0; k < factorCount; ++k) {
        const double s = std::sqrt(scores[k]);
        // The strict comparison lets the smallest factor win a tie.
        if (s < best) {
            best = s;
            bestSF = 0.025 * k;
        }
    }
    return best < rejected ? bestSF : -1;
}

// Draws a standard normal value by the polar method. Each accepted pair of uniform numbers gives
// two values, and the second waits in state for the next call, so repeating a sequence takes the
// same state as well as the same generator.
double gasdev(GaussState &state, const std::function<double()> &next)
{
    if (state.iset == 1) {
        state.iset = 0;
        return state.gset;
    }
    double a, b, r;
    do {
        a = 2 * next() - 1;
        b = 2 * next() - 1;
        r = a * a + b * b;
    } while (!(r > 0 && r < 1));
    const double fac = std::sqrt(-2 * std::log(r) / r);
    state.gset = a * fac;
    state.iset = 1;
    return b * fac;
}

// Shifts the points at random within their errors, refits them with a newly cross-validated factor
// and takes limits from 1000 successful replicates. gauss is passed by value and its final state
// comes back in the result, so the caller can continue the sequence. With too few successes ok
// stays unset and the limits are not filled.
SplineBootstrap splinebootstrap(const SplineData &d, bool onlymonotone, GaussState gauss,
                                const std::function<double()> &next, bool spread,
                                const std::function<void(int)> &progress, const std::function<bool()> &cancelled)
{
    using namespace smoothsplineunit;
    SplineBootstrap b;
    const int n = d.npoints, ni = d.ninterp;
    b.confx.assign(curvePoints + 1, 0.0);
    // The curve is sampled at even steps with both ends included: x from 0 to 98 gives steps of 2.
    for (int m = 1; m <= curvePoints; ++m)
        b.confx[m] = d.xred[1] + (m - 1) * (d.xred[d.npointsred] - d.xred[1]) / (curvePoints - 1);
    // Per replicate: its values at the interpolation abscissae, their
    // differences and the curve; row r of each holds replicate r's values.
    const int width = ni + std::max(ni - 1, 0) + curvePoints;
    // With 3 interpolation points a row holds 3 values, 2 differences and 50 curve values, 55 in
    // all.
    std::vector<double> values(static_cast<size_t>(replicateCount) * width);

    struct Attempt {
        TarrayD x, y, dy;
        bool ok = false;
        std::vector<double> out;
    };
    while (b.replicates < replicateCount && b.attempts < attemptLimit) {
        if (cancelled && cancelled()) {
            b.cancelled = true;
            b.gauss = gauss;
            return b;
        }
        if (progress)
            progress(b.replicates * 100 / replicateCount);
        // The first batch is the full 1000; later ones cover just the shortfall. If 40 attempts
        // fail, 40 more are drawn, within the attempt limit.
        const int batch = std::min(replicateCount - b.replicates, attemptLimit - b.attempts);
        std::vector<Attempt> attempts(batch);
        for (Attempt &a : attempts) { // drawn in order on this thread
            a.x = d.x;
            a.y = d.y;
            a.dy = d.dy;
            for (int k = 1; k <= n; ++k) {
                // A second entry of 0 makes the first the standard deviation of a normal error;
                // otherwise the two are bounds for a uniform draw. Bounds 2 and 4 with a draw of
                // 0.25 give 2.5.
                if (d.ncols >= 6)
                    a.x[k] = d.dx2[k] == 0 ? d.x[k] + d.dx1[k] * gasdev(gauss, next)
                                           : d.dx1[k] + next() * (d.dx2[k] - d.dx1[k]);
                a.y[k] = d.y[k] + (d.ncols >= 7 ? d.dy2[k] : d.dy[k]) * gasdev(gauss, next);
            }
        }
        auto evaluateattempt = [&](int piece) {
            Attempt &a = attempts[piece];
            TarrayD perm;
            // Shifted x values can change order or coincide, so the points are sorted and merged
            // anew.
            const int m = mergeequalx(a.x, a.y, a.dy, n, perm);
            if (m < 2)
                return;
            // The attempts themselves may already be spread over threads, so the cross-validation
            // inside each one is not.
            const double SF = crossvalidate(a.x, a.y, a.dy, m, onlymonotone, false);
            if (SF <= -1)
                return;
            TarrayDD fit(m + 1, 5), coef(5, m + 1);
            SplineWork work;
            smooth(a.x, a.y, a.dy, m, SF * SF * m, fit, work);
            if (work.err == 1)
                return;
            splinecoefs(fit, m, coef);
            a.out.assign(width, 0.0);
            int ilo = 1;
            for (int j = 1; j <= ni; ++j)
                a.out[j - 1] = ppvalu(a.x, coef, m - 1, 4, d.interpx[j], 0, ilo);
            for (int j = 1; j < ni; ++j)
                a.out[ni + j - 1] = a.out[j] - a.out[j - 1];
            for (int c = 1; c <= curvePoints; ++c)
                a.out[width - curvePoints + c - 1] = ppvalu(a.x, coef, m - 1, 4, b.confx[c], 0, ilo);
            a.ok = true;
        };
        // Every attempt looks at the flag, on whichever thread it runs, and
        // moves the bar as it ends: the first batch is the whole bootstrap.
        std::atomic<int> ended{0};
        auto evaluate = [&](int piece) {
            if (cancelled && cancelled())
                return;
            evaluateattempt(piece);
            // An attempt the cancel cut short reports nothing to a closed window.
            if (progress && !(cancelled && cancelled()))
                progress(std::min(replicateCount, b.replicates + ++ended) * 100 / replicateCount);
        };
        if (spread)
            parallelpieces(batch, 50.0 * batch * factorCount * n * n, evaluate);
        else
            for (int piece = 0; piece < batch; ++piece)
                evaluate(piece);
        // The batch is dropped without being counted, so the loop condition still holds and the
        // check at its head is reached.
        if (cancelled && cancelled())
            continue; // the loop's head ends the run
        // Results are stored in the order of drawing, not of finishing, so the rows do not depend
        // on the threads.
        for (const Attempt &a : attempts) {
            ++b.attempts;
            if (a.ok)
                std::copy(a.out.begin(), a.out.end(), values.begin() + static_cast<size_t>(b.replicates++) * width);
        }
    }
    b.gauss = gauss;
    if (b.replicates < replicateCount)
        return b;
    // Column c of values sorted: the 25th and 975th of the 1000.
    auto limits = [&](int c, double &lo, double &hi) {
        // Each column is sorted on its own, so the limits hold point by point, not for the curve
        // as a whole.
        std::vector<double> s(replicateCount);
        for (int r = 0; r < replicateCount; ++r)
            s[r] = values[static_cast<size_t>(r) * width + c];
        std::sort(s.begin(), s.end());
        lo = s[24];
        hi = s[974];
    };
    b.interplo.assign(ni + 1, 0.0);
    b.interphi.assign(ni + 1, 0.0);
    b.difflo.assign(std::max(ni, 1), 0.0);
    b.diffhi.assign(std::max(ni, 1), 0.0);
    b.conflo.assign(curvePoints + 1, 0.0);
    b.confhi.assign(curvePoints + 1, 0.0);
    for (int j = 1; j <= ni; ++j)
        limits(j - 1, b.interplo[j], b.interphi[j]);
    for (int j = 1; j < ni; ++j)
        limits(ni + j - 1, b.difflo[j], b.diffhi[j]);
    for (int c = 1; c <= curvePoints; ++c)
        limits(width - curvePoints + c - 1, b.conflo[c], b.confhi[c]);
    b.ok = true;
    if (progress)
        progress(100);
    return b;
}
