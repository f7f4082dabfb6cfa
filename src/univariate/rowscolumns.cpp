/*
 * Splits the variation of a table without replication into columns, rows and error, and gives the
 * upper tail of F. Row means come off first, column effects are then taken from what is left, and
 * the remainder forms the residuals. Alongside the values runs a bound on their rounding, which at
 * the end decides whether the residuals count as an error at all. For rows (1, 3) and (2, 6) the
 * columns get 9, the rows 4, the error 1 and within 5.
 */
#include "univariate/rowscolumns.h"

#include "numlib/descriptive.h"
#include "numlib/rounding.h"
#include "numlib/specfunc.h"

#include <algorithm>
#include <cmath>
#include <limits>

RowsColumnsPartition rowscolumnspartition(const TarrayDD &x, int rows, int cols)
{
    RowsColumnsPartition p;
    p.rows = rows;
    p.cols = cols;
    TarrayDD rounding;
    const TarrayDD v = recordedtable(x, rows, cols, &rounding);
    p.colmeans.assign(size_t(cols + 1), 0);
    p.rowmeans.assign(size_t(rows + 1), 0);
    // Each value less its row's mean: the rows' own levels, however far
    // apart, leave the columns' effects and the error.
    TarrayDD deviation(rows + 1, cols + 1, 0.0);
    TarrayD row(size_t(cols + 1)), column(size_t(rows + 1)), effect(size_t(cols + 1));
    double largest = 0, largestdeviation = 0;
    for (int r = 1; r <= rows; ++r) {
        for (int j = 1; j <= cols; ++j) {
            row[j] = v[r][j];
            largest = std::max(largest, std::fabs(v[r][j]));
        }
        p.rowmeans[r] = meanvec(row);
        for (int j = 1; j <= cols; ++j) {
            deviation[r][j] = v[r][j] - p.rowmeans[r];
            largestdeviation = std::max(largestdeviation, std::fabs(deviation[r][j]));
        }
    }
    p.grandmean = meanvec(p.rowmeans);
    for (int j = 1; j <= cols; ++j) {
        for (int r = 1; r <= rows; ++r)
            column[r] = v[r][j];
        p.colmeans[j] = meanvec(column);
        for (int r = 1; r <= rows; ++r) {
            const double d = v[r][j] - p.colmeans[j];
            p.sswithin += d * d;
            // The buffer has served for this column's mean and can now take the deviations, whose
            // mean is the column's effect.
            column[r] = deviation[r][j];
        }
        effect[j] = meanvec(column);
    }
    // The columns' effects about their mean (0 but for rounding).
    const double effectmean = meanvec(effect);
    for (int j = 1; j <= cols; ++j) {
        effect[j] -= effectmean;
        p.sscols += rows * effect[j] * effect[j];
    }
    for (int r = 1; r <= rows; ++r)
        p.ssrows += cols * (p.rowmeans[r] - p.grandmean) * (p.rowmeans[r] - p.grandmean);
    // Each residual moves by the rounding of its value and the means of
    // those of its row, its column and the table.
    TarrayD rowrounding(size_t(rows + 1), 0), colrounding(size_t(cols + 1), 0);
    double allrounding = 0;
    for (int r = 1; r <= rows; ++r)
        for (int j = 1; j <= cols; ++j) {
            rowrounding[r] += rounding[r][j] / cols;
            colrounding[j] += rounding[r][j] / rows;
            allrounding += rounding[r][j] / (double(rows) * cols);
        }
    // Needs the largest value and deviation of the whole table, so it cannot be worked out inside
    // the first loop.
    const double arithmetic = residualarithmetic(largest, largestdeviation);
    std::vector<double> residuals, bounds;
    p.residuals = TarrayDD(rows + 1, cols + 1, 0.0);
    for (int r = 1; r <= rows; ++r)
        for (int j = 1; j <= cols; ++j) {
            const double e = deviation[r][j] - effect[j];
            p.residuals[r][j] = e;
            p.sserror += e * e;
            residuals.push_back(e);
            bounds.push_back(rounding[r][j] + rowrounding[r] + colrounding[j] + allrounding + arithmetic);
        }
    // The residuals are cleared together with their sum, so that the two agree and callers can
    // compare sserror with 0 exactly.
    if (residualswithinrounding(residuals, bounds)) {
        p.sserror = 0;
        p.residuals = TarrayDD(rows + 1, cols + 1, 0.0);
    }
    const int n = rows * cols;
    p.dfcols = cols - 1;
    p.dfwithin = n - cols;
    p.dfrows = rows - 1;
    // This equals (rows - 1)(cols - 1): 10 rows and 3 columns give 27 - 9 = 18.
    p.dferror = p.dfwithin - p.dfrows;
    return p;
}

double fupper(double F, double df1, double df2)
{
    if (std::isnan(F) || std::isnan(df1) || std::isnan(df2))
        return std::numeric_limits<double>::quiet_NaN();
    // F enters through the incomplete beta function, so fractional degrees of freedom work too. F
    // = 0 gives the argument 1 and p 1; F = 9 with 2 and 18 degrees gives the argument 0.5 and p
    // of about 0.002.
    return betai(df2 / 2, df1 / 2, df2 / (df2 + df1 * F));
}
