/*
 * Gives numbered access to the six group columns of a selection and checks its cells before an
 * analysis uses them. The refusal functions scan from index 1 and return a message for the user,
 * or an empty string to accept. Each tests one condition, so a caller needing several must call
 * several.
 */
#include "numlib/records.h"

#include "platform/numberformat.h"

#include <cmath>

QStringList &Tmyarray::groupnames(int k)
{
    // k must be 1 to 6, as nothing checks it before it indexes the array. The reference returned
    // is to the member itself, so writing through it changes the record.
    QStringList *lists[] = {&group1names, &group2names, &group3names, &group4names, &group5names, &group6names};
    return *lists[k - 1];
}

TarrayI &Tmyarray::groupnums(int k)
{
    TarrayI *nums[] = {&group1nums, &group2nums, &group3nums, &group4nums, &group5nums, &group6nums};
    return *nums[k - 1];
}

int &Tmyarray::numgroupsof(int k)
{
    int *counts[] = {&numgroups1, &numgroups2, &numgroups3, &numgroups4, &numgroups5, &numgroups6};
    return *counts[k - 1];
}

QString &Tmyarray::groupname(int k)
{
    QString *names[] = {&group1name, &group2name, &group3name, &group4name, &group5name, &group6name};
    return *names[k - 1];
}

bool hasnegativecount(const TarrayDD &data, int nrows, int ncols)
{
    for (int i = 1; i <= nrows; ++i)
        for (int j = 1; j <= ncols; ++j)
            if (data[i][j] < 0)
                return true;
    return false;
}

QString negativecountrefusal(double value, const QString &row, const QString &column)
{
    // One arg call with three strings substitutes in a single pass, so a row name containing "%3"
    // is left as it is.
    return QStringLiteral("Negative counts are not allowed (%1 in row %2, column %3)")
        .arg(numfmt::floattostr(value), row, column);
}

QString negativecountsrefusal(const Tmyarray &a, int firstcolumn)
{
    for (int i = 1; i <= a.numrows; ++i)
        for (int j = firstcolumn; j <= a.numcolumns; ++j)
            if (a.arr[i][j] < 0)
                return negativecountrefusal(a.arr[i][j], a.rownames.value(i - 1, QString::number(i)),
                                            a.colnames.value(j - 1, QString::number(j)));
    return {};
}

QString negativecountsrefusal(const Tcolumns &columns, const Tcolumn &column)
{
    // the column's values start at its first non-empty cell
    const int offset = column.firstrow - columns.firstrow;
    // With the selection starting at grid row 5 and the column at row 7, offset is 2, so vec[1]
    // takes rownames entry 2, or "3" if the list is shorter.
    for (int i = 1; i <= column.nall; ++i)
        if (const double v = column.vec[size_t(i)]; v < 0)
            return negativecountrefusal(v, columns.rownames.value(offset + i - 1, QString::number(offset + i)),
                                        column.name);
    return {};
}

std::vector<int> datacolumns(const Tmyarray &a)
{
    // Element 0 is skipped, so datacolnums must hold at least numcolumns + 1 elements.
    return {a.datacolnums.begin() + 1, a.datacolnums.begin() + 1 + a.numcolumns};
}

bool hasmissing(const Tmyarray &a)
{
    for (int i = 1; i <= a.numrows; ++i)
        for (int j = 1; j <= a.numcolumns; ++j)
            if (ismissing(a.arr[i][j]))
                return true;
    return false;
}

QString missingvaluesrefusal(const Tmyarray &a)
{
    return hasmissing(a) ? QStringLiteral("Missing values not supported in this analysis") : QString();
}

QString notwholecounts() { return QStringLiteral("Counts must be whole numbers"); }

QString wholecountsrefusal(const Tmyarray &a)
{
    // 2.5 differs from its truncation 2 and is refused; -3 passes, since sign is not tested here.
    for (int i = 1; i <= a.numrows; ++i)
        for (int j = 1; j <= a.numcolumns; ++j)
            if (const double v = a.arr[i][j]; !ismissing(v) && v != std::trunc(v))
                return notwholecounts();
    return {};
}
