/*
 * Reads a selection as samples of counts for the diversity windows. takecountcolumns drops the
 * text columns, positivecounts reduces one column to its present taxa, and hasnonintegercounts
 * looks for fractions in the columns as they stand.
 */
#include "diversity/diversitydata.h"

#include "platform/modal.h"
#include "table/selection.h"

#include <algorithm>
#include <cmath>

bool takecountcolumns(TcolumnsP &columns)
{
    if (!getcolumns(columns))
        return false;
    std::erase_if(columns->columnlist, [](const Tcolumn &c) { return c.datatype == QLatin1String("String"); });
    // numcolumns is set again from the list, since dropping text columns has shortened it.
    columns->numcolumns = int(columns->columnlist.size());
    if (columns->numcolumns > 0)
        return true;
    platform::showError(QStringLiteral("No data columns selected"));
    freecolumns(columns);
    return false;
}

TarrayD positivecounts(const Tcolumn &column)
{
    // Element 0 is a filler that keeps the counts one-based: the cells 3, 0, missing, 5 give {0,
    // 3, 5}.
    TarrayD counts{0};
    for (int i = 1; i <= column.nall; ++i)
        if (const double v = column.vec[size_t(i)]; !ismissing(v) && v > 0)
            counts.push_back(v);
    return counts;
}

namespace {

// True when a present value of a column satisfies the test.
template <class Test> bool anypresentvalue(const Tcolumns &columns, Test test)
{
    return std::any_of(columns.columnlist.begin(), columns.columnlist.end(), [&](const Tcolumn &c) {
        for (int i = 1; i <= c.nall; ++i)
            if (const double v = c.vec[size_t(i)]; !ismissing(v) && test(v))
                return true;
        return false;
    });
}

} // namespace

bool hasnonintegercounts(const Tcolumns &columns)
{
    // Truncation changes just the values with a fraction: 2.5 becomes 2 and is reported, while 0
    // and -1 pass as whole.
    return anypresentvalue(columns, [](double v) { return v != std::trunc(v); });
}
