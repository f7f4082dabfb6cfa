/*
 * Fits a spiral to two selected columns and shows the points, the curve and the parameters.
 * execute keeps the complete pairs in vecx and vecy for the fit and the whole table copy in arr
 * for the plot. compute has to run before columnsplot and setlabels, since both read the stored
 * fit. The computed flag holds back plotting and the reaction to a type change until a first fit
 * exists.
 */
#include "fitting/logspiralUnit.h"

#include "graph/graphUnit.h"
#include "linear/modelcolors.h"
#include "table/selection.h"
#include "platform/modal.h"
#include "platform/numberformat.h"
#include "plots/radiogroup.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QToolButton>

#include <cmath>

TlogspiralForm::TlogspiralForm(QWidget *owner)
    : TtabbedplotForm(owner, 381, 346, QStringLiteral("Plot"), QStringLiteral("logspiral.html"), 160)
{
    setObjectName(QStringLiteral("logspiralForm"));
    setWindowTitle(QStringLiteral("Logarithmic spiral fit"));
    resize(541, 409);
    const RadioGroup type = makeradiogroup(
        "typeGroup", QStringLiteral("Spiral type"),
        {{"logRadioButton", QStringLiteral("Logarithmic")}, {"archimedesRadioButton", QStringLiteral("Archimedes")}}, 0,
        [this] {
            if (!computed)
                return;
            // Another type is fitted to the stored pairs; the selection is not read again.
            compute();
            columnsplot();
            setlabels();
        });
    addoption(type.box);
    logRadioButton = type.buttons[0];
    archimedesRadioButton = type.buttons[1];
    labelsCheck = addcheck("labelsCheck", QStringLiteral("Labels"));
    extraCheck = addcheck("extraCheck", QStringLiteral("Extrapolate inwards"));
    wLabel = addvaluelabel("wLabel", QStringLiteral("W:"));
    addoption(graphsetButton);
    stat_HTMLText = addresult<platform::ResultText>(QStringLiteral("Numbers"), "TabItemNumbers", "stat_HTMLText");
}

// The new selection is checked before anything of the window changes: a
// refused one leaves the window as it was.
void TlogspiralForm::execute()
{
    TmyarrayP fresh;
    if (!getarray(fresh, false))
        return;
    if (fresh->numcolumns != 2) {
        platform::showError(QStringLiteral("Two columns must be selected"));
        return;
    }
    // Both arrays start with the unused slot 0, so push_back places the first complete pair at
    // index 1.
    TarrayD xs(1, 0.0), ys(1, 0.0);
    for (int i = 1; i <= fresh->numrows; ++i)
        if (!ismissing(fresh->arr[i][1]) && !ismissing(fresh->arr[i][2])) {
            xs.push_back(fresh->arr[i][1]);
            ys.push_back(fresh->arr[i][2]);
        }
    // The size counts slot 0 too: 4 means three pairs, the fewest that give spiralstartcentre a
    // turn to work with.
    if (xs.size() < 4) {
        platform::showError(QStringLiteral("Need at least 3 rows"));
        return;
    }
    arr = std::move(fresh);
    vecx = std::move(xs);
    vecy = std::move(ys);
    N = int(vecx.size()) - 1;
    compute();
    // Must be set before columnsplot, which returns at once while it is false.
    computed = true;
    columnsplot();
    setlabels();
    show();
}

void TlogspiralForm::compute()
{
    // N counts complete pairs and not table rows, and their order is kept because the fit follows
    // the angle from one point to the next.
    fit = logspiralfit(vecx, vecy, N,
                       archimedesRadioButton->isChecked() ? SpiralType::Archimedes : SpiralType::Logarithmic);
}

void TlogspiralForm::setlabels()
{
    stat_HTMLText->setmarkup(logspiraltext(fit));
    // NaN stands for a fit without a centre. For the Archimedes type the figure after the label is
    // |b|, not a ratio.
    const double w = spiralexpansion(fit);
    wLabel->setText(std::isnan(w) ? QStringLiteral("NA") : numfmt::gen(w, 5, 2));
}

void TlogspiralForm::columnsplot()
{
    if (!computed)
        return;
    if (beginplot()) {
        grc->xlabeltext = QStringLiteral("x");
        grc->ylabeltext = QStringLiteral("y");
    }
    grsetscale(grc);
    // The columns by row, so that each point takes its own row's symbol,
    // colour and name (rows with a missing value are skipped).
    TarrayD xr(arr->numrows + 1), yr(arr->numrows + 1);
    for (int i = 1; i <= arr->numrows; ++i) {
        xr[i] = arr->arr[i][1];
        yr[i] = arr->arr[i][2];
    }
    plotpointsymbols(grc, xr, yr, 2, arr->rowsymbols, arr->rowcolors, false);
    plotrowlabels(grc, xr, yr, modelcolors::Labels, arr->rownames, labelsCheck->isChecked(), false);
    if (fit.centred) { // without a centre the points stand alone
        addcross(grc, fit.xfit, fit.yfit, 2, modelcolors::Fit);
        TarrayD xs, ys;
        spiralcurve(fit, extraCheck->isChecked(), xs, ys);
        addpolyline(grc, xs, ys, 1, modelcolors::Fit, TStrokeDash::Solid, false);
    }
    grautoscale(grc, true, true);
    endplot();
}
