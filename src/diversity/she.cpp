/*
 * Adds up samples column by column and works out diversity figures for each running pool, then
 * lays them out as text cells. she::refusal screens the selection first, and its message travels
 * in ShePools::error. Callers must test that error before using the numbers, since a refused
 * selection leaves the vectors empty. The vectors count from element 1, and shecells uses the same
 * index as its row, with row 0 for the headers.
 */
#include "diversity/she.h"

#include "diversity/alphadiversity.h"

#include "numlib/arrays.h"
#include "platform/resultnumber.h"

#include <cmath>

namespace she {

QString refusal(const Tmyarray &arr)
{
    double total = 0;
    for (int j = 1; j <= arr.numcolumns; ++j)
        for (int i = 1; i <= arr.numrows; ++i) {
            if (ismissing(arr.arr[i][j]))
                return QStringLiteral("Missing values not supported in SHE analysis");
            total += arr.arr[i][j];
        }
    if (const QString negative = negativecountsrefusal(arr); !negative.isEmpty())
        return negative;
    // N counts individuals, and the proportions of a pool divide by it.
    if (const QString whole = wholecountsrefusal(arr); !whole.isEmpty())
        return whole;
    // The pooled N is shown as a whole number.
    return total <= MaxIndividuals ? QString() : countstoolarge();
}

} // namespace she

ShePools shepools(const Tmyarray &arr)
{
    ShePools pools;
    pools.error = she::refusal(arr);
    if (!pools.error.isEmpty())
        return pools;
    const int m = arr.numrows, n = arr.numcolumns;
    for (TarrayD *v : {&pools.N, &pools.lnN, &pools.lnS, &pools.H, &pools.lnE})
        v->assign(size_t(n) + 1, 0);
    // Kept across the columns and never reset, so each pass adds one sample to the pool before it;
    // the order of the columns therefore changes the result.
    TarrayD pooled(size_t(m) + 1, 0);
    double N = 0;
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= m; ++j) {
            N += arr.arr[j][i];
            pooled[size_t(j)] += arr.arr[j][i];
        }
        // Negative counts are refused above, so N never falls and can be 0 only at the first pool;
        // stopping here keeps the divisions by N defined.
        if (N == 0) {
            pools.error = QStringLiteral("First column contains all zero counts");
            return pools;
        }
        int S = 0;
        double H = 0;
        // Absent taxa are skipped, since 0 times the logarithm of 0 would turn H into NaN.
        for (int j = 1; j <= m; ++j)
            if (const double p = pooled[size_t(j)] / N; p > 0) {
                ++S;
                H -= p * std::log(p);
            }
        pools.N[size_t(i)] = N;
        pools.lnN[size_t(i)] = std::log(N);
        pools.lnS[size_t(i)] = std::log(double(S));
        pools.H[size_t(i)] = H;
        // Counts of 3 and 1 give H = 0.562 and ln S = 0.693, so ln E = -0.131; equal counts give
        // 0.
        pools.lnE[size_t(i)] = H - pools.lnS[size_t(i)];
    }
    return pools;
}

CellStore shecells(const ShePools &pools)
{
    const int n = int(pools.N.size()) - 1;
    CellStore cells;
    cells.resize(6, n + 1);
    const QStringList headers{QStringLiteral("Sample"), QStringLiteral("N"),  QStringLiteral("ln N"),
                              QStringLiteral("ln S"),   QStringLiteral("H"), QStringLiteral("ln E")};
    for (int c = 0; c < 6; ++c)
        cells.set(c, 0, headers[c]);
    for (int i = 1; i <= n; ++i) {
        cells.set(0, i, QString::number(i));
        cells.set(1, i, QString::number(int64_t(pools.N[size_t(i)])));
        // The vectors must follow the order of the headers from column 2 on.
        int c = 2;
        for (const TarrayD *v : {&pools.lnN, &pools.lnS, &pools.H, &pools.lnE})
            cells.set(c++, i, numfmt::gen((*v)[size_t(i)], 5, 2));
    }
    return cells;
}
