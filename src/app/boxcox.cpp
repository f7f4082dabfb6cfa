/*
 * Pools the selected numeric values into one sample, searches the lambda with the smallest
 * negative log likelihood and writes the transformed values back. boxcoxsample settles the shift
 * that makes the values positive, and boxcoxtransform applies that same shift to the cells again,
 * so it must be given the sample made from the same columns.
 */
#include "app/boxcox.h"

#include "numlib/minimise.h"
#include "table/cellwrites.h"
#include "table/maindata.h"
#include "platform/modal.h"
#include "platform/numberformat.h"

#include <algorithm>
#include <cmath>

namespace {

bool numeric(const Tcolumn &c) { return !c.vec.empty(); }

} // namespace

BoxcoxSample boxcoxsample(const Tcolumns &columns)
{
    BoxcoxSample s;
    // Slot 0 is a filler, so that the values occupy 1..N.
    s.vec.push_back(0);
    for (const Tcolumn &c : columns.columnlist)
        if (numeric(c))
            for (int i = 1; i <= c.nall; ++i)
                if (!ismissing(c.vec[i])) {
                    s.vec.push_back(c.vec[i]);
                    s.minval = std::min(s.minval, c.vec[i]);
                }
    s.N = static_cast<int>(s.vec.size()) - 1;
    // The shift depends on the final minimum, so it waits until all values are read. For -2, 0 and
    // 3 the sample becomes 1, 3 and 6.
    for (int i = 1; i <= s.N; ++i)
        s.vec[i] = s.shift(s.vec[i]);
    return s;
}

double boxcoxvalue(double x, double lambda) { return lambda == 0 ? std::log(x) : (std::pow(x, lambda) - 1) / lambda; }

double boxcoxfunc(const BoxcoxSample &sample, double lambda, TarrayD &tvec)
{
    if (lambda <= -4 || lambda >= 4)
        return boxcoxpenalty;
    const int n = sample.N;
    double sum = 0, sumlog = 0;
    for (int i = 1; i <= n; ++i) {
        tvec[i] = boxcoxvalue(sample.vec[i], lambda);
        sum += tvec[i];
        sumlog += std::log(sample.vec[i]);
    }
    const double m = sum / n;
    double ss = 0;
    for (int i = 1; i <= n; ++i)
        ss += (tvec[i] - m) * (tvec[i] - m);
    const double s2 = ss / (n - 1);
    const double f = -(-(n / 2.0) * std::log(s2) + (lambda - 1) * sumlog);
    // Overflow gives a non-finite f, and so does a variance of 0 through its logarithm; the
    // penalty keeps the minimiser working with finite numbers.
    return std::isfinite(f) ? f : boxcoxpenalty;
}

double optimizelambda(const BoxcoxSample &sample, double &fmin)
{
    TarrayD tvec(sample.N + 1, 0.0);
    const auto func = [&](double lambda) { return boxcoxfunc(sample, lambda, tvec); };
    double ax = -4, bx = 0, cx = 0, fa = 0, fb = 0, fc = 0;
    mnbrak(func, ax, bx, cx, fa, fb, fc);
    double xmin = 0;
    fmin = brent(func, ax, bx, cx, 1e-6, xmin);
    return xmin;
}

bool boxcoxtransform(TmainData &data, const Tcolumns &columns, const BoxcoxSample &sample, double lambda)
{
    CellWrites writes(columns);
    for (const Tcolumn &c : columns.columnlist) {
        if (!numeric(c))
            continue;
        for (int i = 1; i <= c.nall; ++i) {
            if (ismissing(c.vec[i]))
                continue;
            // Index 1 lies in firstrow: with firstrow 5, i = 3 is row 7.
            const int row = c.firstrow + i - 1;
            const double y = boxcoxvalue(sample.shift(c.vec[i]), lambda);
            // Until apply runs the new texts are only collected, so leaving here keeps the table
            // unchanged, even after many good values.
            if (!std::isfinite(y)) {
                platform::showError(QStringLiteral("Numerical overflow in the transformation of row %1 column %2")
                                        .arg(data.MainGrid.cell(3, row), c.name));
                return false;
            }
            writes.add(c.colnum, row, numfmt::floattostr(y));
        }
    }
    return writes.apply(data);
}
