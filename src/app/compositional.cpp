/*
 * Checks compositional rows, replaces their zeros and turns each row into log ratios.
 * checkcomposition has to pass first, and the haszero it reports decides whether replacezeros is
 * needed before the logarithms. compositionaltransform works on a copy of the block, so a refused
 * threshold leaves both the block and the table as they were.
 */
#include "app/compositional.h"

#include "table/cellwrites.h"
#include "table/maindata.h"
#include "numlib/vurnlib.h"
#include "platform/modal.h"

#include <cmath>

bool checkcomposition(const Tmyarray &arr, bool &haszero)
{
    haszero = false;
    for (int i = 1; i <= arr.numrows; ++i)
        for (int j = 1; j <= arr.numcolumns; ++j) {
            const double v = arr.arr[i][j];
            if (v < 0) {
                platform::showError(QStringLiteral("Negative values not allowed for compositional data"));
                return false;
            }
            if (ismissing(v)) {
                platform::showError(QStringLiteral("Missing values not supported"));
                return false;
            }
            haszero |= v == 0;
        }
    return true;
}

bool replacezeros(TarrayDD &x, int n, int D, double delta, const QStringList &rownames)
{
    for (int i = 1; i <= n; ++i) {
        double s = 0;
        int z = 0;
        for (int j = 1; j <= D; ++j) {
            s += x[i][j];
            z += x[i][j] == 0;
        }
        if (z == 0)
            continue;
        // A row of zeros only becomes delta everywhere.
        const double factor = z < D ? 1 - z * delta / s : 1;
        // Rows before this one may already be changed when the threshold is refused, so the caller
        // must discard x after a false result.
        if (factor <= 0) {
            platform::showError(QStringLiteral("Zero threshold too large for the values of row %1").arg(rownames.value(i - 1)));
            return false;
        }
        // For the row 0, 2, 8 with delta 0.01 the factor is 1 - 0.01 / 10 = 0.999, giving 0.01,
        // 1.998 and 7.992, which still add up to 10.
        for (int j = 1; j <= D; ++j)
            x[i][j] = x[i][j] == 0 ? delta : factor * x[i][j];
    }
    return true;
}

void logratiotransform(TarrayDD &x, int n, int D, LogratioTransform t)
{
    TarrayD row(D + 1), c(D + 1);
    for (int i = 1; i <= n; ++i) {
        if (t == LogratioTransform::ALR) {
            // The reference is divided by itself in the last step, so column D ends as log(1) = 0.
            const double ref = x[i][D];
            for (int j = 1; j <= D; ++j)
                x[i][j] = std::log(x[i][j] / ref);
            continue;
        }
        for (int j = 1; j <= D; ++j)
            row[j] = x[i][j];
        const double g = geomeanvec(row);
        for (int j = 1; j <= D; ++j)
            c[j] = std::log(row[j] / g);
        if (t == LogratioTransform::CLR) {
            for (int j = 1; j <= D; ++j)
                x[i][j] = c[j];
            continue;
        }
        // Row k of the basis: -1 for parts 1 .. k, k for part k + 1, scaled
        // by 1 / sqrt(k^2 + k).
        for (int k = 1; k < D; ++k) {
            // The parts 1, 2, 4 have geometric mean 2, so c is -ln 2, 0, ln 2. Then k = 1 gives ln
            // 2 / sqrt(2), about 0.490, and k = 2 gives 3 ln 2 / sqrt(6), about 0.849.
            double sum = k * c[k + 1];
            for (int l = 1; l <= k; ++l)
                sum -= c[l];
            x[i][k] = sum / std::sqrt(double(k) * k + k);
        }
        // There are only D - 1 coordinates; without this the last column would keep its
        // untransformed part.
        x[i][D] = 0;
    }
}

bool compositionaltransform(TmainData &data, const Tmyarray &arr, bool haszero, double delta, LogratioTransform t)
{
    const int n = arr.numrows, D = arr.numcolumns;
    TarrayDD x = arr.arr;
    if (haszero && !replacezeros(x, n, D, delta, arr.rownames))
        return false;
    logratiotransform(x, n, D, t);
    CellWrites writes(arr);
    writes.addblock(arr, x, 6);
    return writes.apply(data);
}
