/*
 * Sorts the lengths in a point pattern into classes and compares them with random patterns of as
 * many points. csrclasses gives the counts and mean length of one pattern; observedcurves calls it
 * for the data and simulatecurves for each random pattern, both with the data's ranges so that the
 * classes agree. observedcurves comes first, because simulatecurves takes bins and observedmean
 * from its result. The envelope is then found class by class, and the probability from the
 * patterns' means.
 */
#include "spatial/csrcurves.h"

#include "graph/graphmst.h"
#include "numlib/classictests.h"
#include "numlib/descriptive.h"
#include "numlib/permutation.h"
#include "numlib/random.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace csrcurves {

// Class of a length: trunc(bins * e / width + 1) when that is at most bins.
inline void countlength(double e, double perwidth, int bins, double *counts)
{
    // Testing q before the cast keeps the index within 1 to bins. With 100 bins over a width of 5,
    // a length of 0.07 gives q = 1.4 and class 2, while a length of 5 gives 100 and is not
    // counted. If all points coincide the width is 0 and q is not a number, which fails the test
    // too.
    const double q = e * perwidth;
    if (q < bins)
        counts[int(q) + 1] += 1;
}

// Each point's distances to the earlier points go to a buffer first, so
// that loop has no branch and vectorises; the classes are filled after.
double pairdistances(const double *xy, int n, double perwidth, int bins, double *counts)
{
    std::vector<double> s(n);
    double sum = 0;
    for (int l = 1; l < n; ++l) {
        const double xl = xy[2 * l], yl = xy[2 * l + 1];
        for (int m = 0; m < l; ++m) {
            const double dx = xl - xy[2 * m], dy = yl - xy[2 * m + 1];
            s[m] = std::sqrt(dx * dx + dy * dy);
        }
        for (int m = 0; m < l; ++m) {
            // The sum takes in lengths too long for any class, so the mean covers every pair.
            sum += s[m];
            countlength(s[m], perwidth, bins, counts);
        }
    }
    // The number of pairs, 6 for 4 points, is worked out in double because n * (n - 1) overflows
    // an int for large n.
    return sum / (double(n) * double(n - 1) / 2);
}

// Squared lengths rank edges as the lengths do, so the tree can be built from them and a root
// taken just for the edges it keeps.
double treeedges(const double *xy, int n, double perwidth, int bins, double *counts)
{
    double sum = 0;
    auto squared = [xy](int a, int b) {
        const double dx = xy[2 * a] - xy[2 * b], dy = xy[2 * a + 1] - xy[2 * b + 1];
        return dx * dx + dy * dy;
    };
    primtree(n, squared, [&](int a, int b) {
        const double e = std::sqrt(squared(a, b));
        sum += e;
        countlength(e, perwidth, bins, counts);
    });
    return sum / (n - 1);
}

} // namespace csrcurves

// Needs at least one point, as the extremes start from element 1.
PatternRectangle patternrectangle(const TarrayD &x, const TarrayD &y, int n)
{
    PatternRectangle r;
    double lox = x[1], hix = x[1], loy = y[1], hiy = y[1];
    for (int i = 2; i <= n; ++i) {
        lox = std::min(lox, x[i]);
        hix = std::max(hix, x[i]);
        loy = std::min(loy, y[i]);
        hiy = std::max(hiy, y[i]);
    }
    r.rangex = hix - lox;
    r.rangey = hiy - loy;
    // Data from 0 to 10 give a half width of 5.005 about 5, so the rectangle runs from -0.005 to
    // 10.005. A range of 0 stays 0.
    const double cx = (lox + hix) / 2, hx = r.rangex / 2 * 1.001;
    const double cy = (loy + hiy) / 2, hy = r.rangey / 2 * 1.001;
    r.minx = cx - hx;
    r.maxx = cx + hx;
    r.miny = cy - hy;
    r.maxy = cy + hy;
    r.A = (r.maxx - r.minx) * (r.maxy - r.miny);
    return r;
}

std::vector<double> interleavedpoints(const TarrayD &x, const TarrayD &y, int n)
{
    std::vector<double> xy(2 * size_t(n));
    for (int j = 0; j < n; ++j) {
        xy[2 * j] = x[j + 1];
        xy[2 * j + 1] = y[j + 1];
    }
    return xy;
}

void randompattern(double *xy, int n, const PatternRectangle &r)
{
    // The uniforms are drawn straight into xy and then scaled in place, so no second buffer is
    // needed.
    randomuniforms(xy, 2 * size_t(n));
    for (int j = 0; j < n; ++j) {
        xy[2 * j] = r.minx + xy[2 * j] * (r.maxx - r.minx);
        xy[2 * j + 1] = r.miny + xy[2 * j + 1] * (r.maxy - r.miny);
    }
}

// Ranges of 3 and 4 have a diagonal of 5, which gives 2.5 for pair distances and 0.625 for tree
// edges.
double csrclassbase(CsrCurveKind kind, double rangex, double rangey)
{
    return std::sqrt(rangex * rangex + rangey * rangey) / (kind == CsrCurveKind::PairDistances ? 2 : 8);
}

double csrclasses(CsrCurveKind kind, const double *xy, int n, double rangex, double rangey, int bins,
                  double *counts)
{
    // simulatecurves passes memory that has not been written, so the classes must be cleared
    // before counting. Slot 0 is left alone.
    std::fill(counts + 1, counts + bins + 1, 0.0);
    const double perwidth = bins / csrclassbase(kind, rangex, rangey);
    return kind == CsrCurveKind::PairDistances ? csrcurves::pairdistances(xy, n, perwidth, bins, counts)
                                               : csrcurves::treeedges(xy, n, perwidth, bins, counts);
}

CsrCurves observedcurves(CsrCurveKind kind, const TarrayD &x, const TarrayD &y, int n, const PatternRectangle &r,
                         int bins)
{
    CsrCurves c;
    c.bins = bins;
    c.dist = c.observed = c.lo = c.hi = c.mean = TarrayD(bins + 1, 0.0);
    const double base = csrclassbase(kind, r.rangex, r.rangey);
    // With a base of 2.5 and 100 bins a class is 0.025 wide, and the first centre lies at 0.0125.
    for (int k = 1; k <= bins; ++k)
        c.dist[k] = (k - 0.5) * base / bins;
    const std::vector<double> xy = interleavedpoints(x, y, n);
    c.observedmean = csrclasses(kind, xy.data(), n, r.rangex, r.rangey, bins, c.observed.data());
    return c;
}

bool simulatecurves(CsrCurveKind kind, CsrCurves &curves, int n, const PatternRectangle &r,
                    const std::function<bool(int done)> &between)
{
    const int bins = curves.bins;
    std::vector<double> means(CsrPatterns);
    // Each pattern's counts, uncleared until its round clears and fills
    // them: a large number of bins takes its memory as the rounds go, where
    // a close stops them, not all at once before the first (and a gigabyte
    // is mapped, so that neither making nor freeing it walks it).
    const size_t stride = size_t(bins) + 1;
    auto counts = platform::PlainArray<double, MatrixBlockAllocator<double>>::unwritten(CsrPatterns * stride);
    DrawnRounds how;
    how.width = 2 * n;
    how.draw = [&](double *xy) { randompattern(xy, n, r); };
    how.evaluate = [&](int64_t s, const double *xy) {
        // Round s writes its own mean and its own stretch of counts, so rounds on different cores
        // do not share a slot.
        means[s] = csrclasses(kind, xy, n, r.rangex, r.rangey, bins, &counts[size_t(s) * stride]);
    };
    how.cost = double(n) * n;
    how.blocksize = 100;
    if (between)
        how.between = [&](int64_t done) { return between(int(done)); };
    if (!rundrawnrounds(CsrPatterns, how))
        return false;

    double sum = 0;
    for (double m : means)
        sum += m;
    // The results gather in local arrays, because the loop below can still be stopped and curves
    // must then be unchanged.
    TarrayD column(CsrPatterns + 1), lo(stride, 0.0), hi(stride, 0.0), mean(stride, 0.0);
    for (int k = 1; k <= bins; ++k) {
        // With very many bins the sorting takes time of its own, so every thousandth class asks
        // again whether to go on.
        if (k % 1000 == 0 && between && !between(CsrPatterns))
            return false;
        double total = 0;
        // Collects class k across all patterns, shifted by one because column is read from 1; each
        // class overwrites the whole column.
        for (int s = 0; s < CsrPatterns; ++s)
            total += column[s + 1] = counts[size_t(s) * stride + size_t(k)];
        sortvec(CsrPatterns, column);
        lo[k] = column[25];
        hi[k] = column[974];
        mean[k] = total / CsrPatterns;
    }
    // Nothing can stop the run from here on, so curves is now written.
    curves.csrmean = sum / CsrPatterns;
    curves.lo = std::move(lo);
    curves.hi = std::move(hi);
    curves.mean = std::move(mean);
    // Distances from the expected mean are compared without sign, so unusually short and unusually
    // long means both count.
    const double observed = std::abs(curves.observedmean - curves.csrmean);
    int reaching = 0;
    for (double m : means)
        reaching += reachesobserved(std::abs(m - curves.csrmean), observed) ? 1 : 0;
    // The observed pattern counts as one of 1000: 49 random means at least as far out give 0.05,
    // and none gives 0.001, the smallest value possible.
    curves.p = (reaching + 1) / 1000.0;
    return true;
}
