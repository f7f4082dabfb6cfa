/*
 * Tests a range of values for mixed signs, words the message naming such rows, and lists the rows
 * of a cumulative table that remain to be drawn.
 */
#include "numlib/shares.h"

#include "platform/modal.h"

#include <algorithm>

bool mixedsigns(const double *first, const double *last)
{
    // The missing code is positive: it is no positive value.
    return std::any_of(first, last, [](double v) { return v > 0 && !ismissing(v); }) &&
           std::any_of(first, last, [](double v) { return v < 0; });
}

QString mixedsignsrows(const QStringList &rows)
{
    return QStringLiteral("%1 mixing positive and negative values, so that their percentages lie outside 0 to 100: %2")
        .arg(platform::counted(rows.size(), "row"), platform::someNames(rows));
}

std::vector<int> keptrows(const TarrayDD &sums, int rows)
{
    // Column 0 stands for the whole row, so a left-out row needs it missing.
    std::vector<int> kept;
    for (int i = 1; i <= rows; ++i)
        if (!ismissing(sums[i][0]))
            kept.push_back(i);
    return kept;
}
