/*
 * Checks the input for proportion tests and passes it to the shared calculations.
 * singleproportiontext takes typed entries and returns markup or a message, while
 * multipleproportions fills one row of limits for each table row. Both turn a proportion into a
 * number of successes before the exact limits are computed.
 */
#include "association/proportions.h"

#include "platform/entries.h"
#include "platform/numberformat.h"
#include "univariate/proportiontests.h"

#include <cmath>

QString singleproportiontext(const QString &observed, const QString &size, const QString &hypothetical)
{
    const QString badObserved = QStringLiteral("Invalid value for observed proportion<br>");
    const QString badHypothetical = QStringLiteral("Invalid value for hypothetical proportion<br>");
    const QString badSize = QStringLiteral("Invalid value for sample size N<br>");
    double p, p0;
    int N;
    // All three entries are parsed before any range is checked, so an unreadable N is reported
    // ahead of an observed proportion of 2.
    if (!numfmt::parse(observed, p))
        return badObserved;
    if (!numfmt::parse(hypothetical, p0))
        return badHypothetical;
    if (!platform::toInteger(size, N))
        return badSize;
    if (!(p >= 0 && p <= 1))
        return badObserved;
    // 0 and 1 are refused because the variance p0(1 - p0) would be zero there. The negated form
    // also refuses NaN.
    if (!(p0 > 0 && p0 < 1))
        return badHypothetical;
    if (N <= 1)
        return badSize;
    return proportionmarkup(p, N, p0, proportiontest(p, proportionsuccesses(p, N), N, p0),
                            {QStringLiteral("Observed proportion:"), QStringLiteral("95% conf. interval (exact):"),
                             QStringLiteral("95% conf. interval (normal):"), 170});
}

QString multipleproportions(const Tmyarray &arr, std::vector<ProportionRow> &rows)
{
    if (arr.numcolumns != 2)
        return QStringLiteral("Two columns (proportions and N) must be selected");
    const int M = arr.numrows;
    // Row 0 is a filler, so rows and arr share the index i.
    rows.assign(size_t(M + 1), ProportionRow{});
    for (int i = 1; i <= M; ++i) {
        const double percent = arr.arr[i][1], size = arr.arr[i][2];
        if (percent != missingcode && (percent < 0 || percent > 100))
            return QStringLiteral("Illegal proportion (percentage) value");
        if (size != missingcode && size < 2)
            return QStringLiteral("Illegal value for sample size N (must be >1)");
        // Keeps the conversion to int in range and reserves missingint itself as the mark of a
        // missing size.
        if (size != missingcode && size >= missingint)
            return QStringLiteral("Illegal value for sample size N (too large)");
        ProportionRow &row = rows[size_t(i)];
        row.percent = percent;
        row.n = size == missingcode ? missingint : int(size);
        // Without both values the limits stay missingcode.
        if (percent != missingcode && row.n != missingint)
            proportionlimits(proportionsuccesses(percent * 0.01, row.n), row.n, row.lower, row.upper);
    }
    return {};
}
