#include "fitting/fittingparts.h"

#include "platform/modal.h"
#include "table/selection.h"


TcolumnsP takeoneseries()
{
    TcolumnsP columns;
    if (!getcolumns(columns))
        return nullptr;
    if (columns->numcolumns != 1) {
        platform::showError(QStringLiteral("One column must be selected"));
        return nullptr;
    }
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
