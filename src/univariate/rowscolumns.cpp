#include "univariate/rowscolumns.h"

#include "numlib/descriptive.h"
#include "numlib/specfunc.h"

#include <cmath>
#include <limits>

RowsColumnsPartition rowscolumnspartition(const TarrayDD &x, int rows, int cols)
{
    RowsColumnsPartition p;
    p.rows = rows;
    p.cols = cols;
    p.colmeans.assign(size_t(cols + 1), 0);
    p.colvariances.assign(size_t(cols + 1), 0);
    p.rowmeans.assign(size_t(rows + 1), 0);
    TarrayD column(size_t(rows + 1));
    double total = 0;
    for (int j = 1; j <= cols; ++j) {
        for (int r = 1; r <= rows; ++r) {
            column[r] = x[r][j];
            p.rowmeans[r] += x[r][j];
        }
        p.colmeans[j] = meanvec(column);
        p.colvariances[j] = variancevec(column);
        total += sumvec(column);
    }
    for (int r = 1; r <= rows; ++r)
        p.rowmeans[r] /= cols;
    const int n = rows * cols;
    p.grandmean = total / n;
    for (int j = 1; j <= cols; ++j) {
        p.sscols += rows * (p.colmeans[j] - p.grandmean) * (p.colmeans[j] - p.grandmean);
        p.sswithin += (rows - 1) * p.colvariances[j];
    }
    for (int r = 1; r <= rows; ++r)
        p.ssrows += cols * (p.rowmeans[r] - p.grandmean) * (p.rowmeans[r] - p.grandmean);
    // Rows that differ by constants leave no error but a rounding residue.
    p.sserror = p.sswithin - p.ssrows;
    if (p.sserror <= 1e-12 * p.sswithin)
        p.sserror = 0;
    p.dfcols = cols - 1;
    p.dfwithin = n - cols;
    p.dfrows = rows - 1;
    p.dferror = p.dfwithin - p.dfrows;
    return p;
}

double fupper(double F, double df1, double df2)
{
    if (std::isnan(F) || std::isnan(df1) || std::isnan(df2))
        return std::numeric_limits<double>::quiet_NaN();
    return betai(df2 / 2, df1 / 2, df2 / (df2 + df1 * F));
}
