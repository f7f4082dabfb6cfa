/*
 * Turns selected columns into the 1-based arrays the time-series dialogs work on, dropping missing
 * cells. Both intakes report a refusal by returning false with its text in message.
 */
#include "timeseries/seriesintake.h"

#include "numlib/arrays.h"

namespace seriesintake {

// Keeps n equal to the array sizes less one, given arrays that start with the placeholder element
// 0.
void addpair(TimeSeries &s, double t, double v)
{
    s.times.push_back(t);
    s.values.push_back(v);
    ++s.n;
}

} // namespace seriesintake

bool takeseries(const Tcolumns &columns, TimeSeries &series, QString &message)
{
    using namespace seriesintake;
    const auto &cols = columns.columnlist;
    if (cols.empty()) {
        message = QStringLiteral("No data selected");
        return false;
    }
    if (cols.size() > 2) {
        message = QStringLiteral("One or two columns must be selected");
        return false;
    }
    if (cols.size() == 2 && cols[0].nall != cols[1].nall) {
        message = QStringLiteral("Equal number of values in the two columns required");
        return false;
    }
    // From here on the caller's series is overwritten, even if too few pairs are then found.
    series = TimeSeries{0, TarrayD(1, 0.0), TarrayD(1, 0.0)};
    const Tcolumn &first = cols[0];
    for (int i = 1; i <= first.nall && i < int(first.vec.size()); ++i) {
        if (cols.size() == 1) {
            // The position counts missing cells too: the cells 5, missing, 7 give the times 1 and
            // 3.
            if (!ismissing(first.vec[i]))
                addpair(series, i, first.vec[i]);
        } else if (i < int(cols[1].vec.size()) && !ismissing(first.vec[i]) && !ismissing(cols[1].vec[i])) {
            addpair(series, first.vec[i], cols[1].vec[i]);
        }
    }
    // Counts the pairs kept, not the rows selected.
    if (series.n < 2) {
        message = QStringLiteral("More than one value pair must be given");
        return false;
    }
    return true;
}

bool onecolumnvalues(const Tcolumns &columns, TarrayD &values, int minimum, const QString &tooFew, QString &message)
{
    if (columns.columnlist.size() != 1) {
        message = QStringLiteral("One column must be selected");
        return false;
    }
    const Tcolumn &column = columns.columnlist[0];
    values.assign(1, 0.0);
    for (int i = 1; i <= column.nall && i < int(column.vec.size()); ++i)
        if (!ismissing(column.vec[i]))
            values.push_back(column.vec[i]);
    // The placeholder is not counted: a minimum of 10 needs a size of 11.
    if (int(values.size()) - 1 < minimum) {
        message = tooFew;
        return false;
    }
    return true;
}
