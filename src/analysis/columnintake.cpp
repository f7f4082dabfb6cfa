/*
 * Passes the selection on only when it is exactly one column; callers must test the result for
 * null.
 */
#include "analysis/columnintake.h"

#include "platform/modal.h"
#include "table/selection.h"

TcolumnsP takeonecolumn()
{
    TcolumnsP columns;
    if (!getcolumns(columns))
        return nullptr;
    if (columns->numcolumns != 1) {
        platform::showError(QStringLiteral("One column must be selected"));
        return nullptr;
    }
    return columns;
}
