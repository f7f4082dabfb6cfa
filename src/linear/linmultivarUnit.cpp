/*
 * Checks the selected table, fits each further column on the first and passes the result to the
 * base form for display. execute counts the usable rows, fills the gaps in the dependents,
 * regresses and then shows, in that order.
 */
#include "linear/linmultivarUnit.h"

#include "platform/modal.h"
#include "table/selection.h"

TlinmultivarForm::TlinmultivarForm(QWidget *owner)
    : TmultivarregForm(owner, 376, 345, QStringLiteral("linearmod-1indep.html"))
{
    setObjectName(QStringLiteral("linmultivarForm"));
    setWindowTitle(QStringLiteral("Multivariate linear regression (1 independent, n dependent)"));
}

// Everything is computed from the new selection before the window changes:
// a refused one leaves it as it was.
void TlinmultivarForm::execute()
{
    TmyarrayP fresh;
    if (!getarray(fresh, false))
        return;
    const int M = fresh->numrows, N = fresh->numcolumns;
    int m = 0;
    for (int i = 1; i <= M; ++i)
        m += !ismissing(fresh->arr[i][1]);
    // Three rows are the fewest that leave a line m - 2 = 1 degree of freedom.
    if (m < 3 || N < 2) {
        platform::showError(QStringLiteral("At least 3 rows and 2 columns required"));
        return;
    }
    // Filled in a copy, because showregression also receives the cells as selected.
    TarrayDD filled = fresh->arr;
    if (const int empty = filldependentmeans(filled, M, N)) {
        platform::showError(QStringLiteral("No valid data in column %1").arg(fresh->colnames.value(empty - 1)));
        return;
    }
    MultivarRegression r = multivarregression(filled, M, N);
    if (!r.error.isEmpty()) {
        platform::showError(r.error);
        return;
    }
    // This message does not stop the run: the lines stand without a MANOVA.
    if (!r.manovaMessage.isEmpty())
        platform::showError(r.manovaMessage);
    showregression(std::move(fresh), std::move(filled), std::move(r));
    show();
}
