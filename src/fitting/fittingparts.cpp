/*
 * Turns a table selection into row-numbered values or a checked single column for the fitting
 * dialogs, and sets x-y axis titles with an optional swap.
 */
#include "fitting/fittingparts.h"

#include "platform/modal.h"
#include "plots/plotframe.h"
#include "table/selection.h"


std::vector<std::pair<double, int>> valueswithrows(const Tcolumns &columns)
{
    const TarrayD byrow = valuesbyrow(columns, columns.columnlist[0]);
    std::vector<std::pair<double, int>> values;
    // Slot 0 is unused, so rows count from 1; a missing value is dropped, but the later ones keep
    // their own row number.
    for (int row = 1; row < int(byrow.size()); ++row)
        if (!ismissing(byrow[row]))
            values.push_back({byrow[row], row});
    return values;
}

TcolumnsP takeoneseries()
{
    TcolumnsP columns = takeonecolumn();
    if (!columns)
        return nullptr;
    if (columns->columnlist[0].nall < 3) {
        platform::showError(QStringLiteral("At least 3 values must be given"));
        return nullptr;
    }
    return columns;
}

void setxytitles(grcontextP grc, bool flip, const QString &xname, const QString &yname)
{
    grc->xlabeltext = flip ? yname : xname;
    grc->ylabeltext = flip ? xname : yname;
}
