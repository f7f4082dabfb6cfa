/*
 * Splits a calibration table into its modern and downcore rows and copies out the parts the
 * calculations need. calibrationrows comes first, because its nmod and npal tell the other
 * functions which rows to take.
 */
#include "multivariate/calibrationtable.h"

// Counts the leading rows with a value in column 1, then the missing ones after them; rows left
// over mean a mixed order. Values 3, 5, missing, missing give nmod 2 and npal 2, while 3, missing,
// 5 stops at 1 + 1 of 3 rows and is refused.
Calibrationrows calibrationrows(const Tmyarray &a)
{
    Calibrationrows r;
    r.ntax = a.numcolumns - 1;
    while (r.nmod < a.numrows && !ismissing(a.arr[r.nmod + 1][1]))
        ++r.nmod;
    if (r.nmod == 0) {
        r.error = QStringLiteral("No modern samples specified");
        return r;
    }
    while (r.nmod + r.npal < a.numrows && ismissing(a.arr[r.nmod + r.npal + 1][1]))
        ++r.npal;
    if (r.nmod + r.npal < a.numrows)
        r.error = QStringLiteral("Modern and downcore samples must be in contiguous rows");
    return r;
}

TarrayD calibrationenv(const Tmyarray &a, int nmod)
{
    TarrayD env(nmod + 1, 0);
    for (int i = 1; i <= nmod; ++i)
        env[i] = a.arr[i][1];
    return env;
}

// With first = nmod this gives the downcore rows: for nmod 5, row 6 column 2 becomes t[1][1].
TarrayDD calibrationtaxa(const Tmyarray &a, int first, int count)
{
    const int ntax = a.numcolumns - 1;
    TarrayDD t(count + 1, ntax + 1, 0.0);
    for (int i = 1; i <= count; ++i)
        for (int k = 1; k <= ntax; ++k)
            t[i][k] = a.arr[first + i][k + 1];
    return t;
}

QString calibrationmissing(const Tmyarray &a, int rows, int firstcol)
{
    for (int i = 1; i <= rows; ++i)
        for (int j = firstcol; j <= a.numcolumns; ++j)
            if (ismissing(a.arr[i][j]))
                return QStringLiteral("Missing values not supported in this analysis");
    return {};
}
