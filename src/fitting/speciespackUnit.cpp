/*
 * Fits one Gaussian response per taxon to the selected columns and shows the fits as a table and
 * as curves. execute() stores the array, its row and taxon counts and the fit, and filltable() and
 * columnsplot() read them, so a redraw for another taxon or with flipped axes refits nothing.
 * Taxon i is at once array column i + 1, colnames entry i, fit.taxa[i], table row i and combo
 * entry i; code that adds or removes an entry in one place has to keep the others in step.
 */
#include "fitting/speciespackUnit.h"

#include "graph/graphUnit.h"
#include "platform/modal.h"
#include "platform/resultnumber.h"
#include "platform/resultgrid.h"
#include "table/selection.h"

#include <QCheckBox>
#include <QComboBox>
#include <QSignalBlocker>
#include <QToolButton>

TspeciespackForm::TspeciespackForm(QWidget *owner)
    : TtabbedplotForm(owner, 381, 346, QStringLiteral("Plot"), QStringLiteral("speciespack.html"), 160)
{
    setObjectName(QStringLiteral("speciespackForm"));
    setWindowTitle(QStringLiteral("Species packing (Gaussian)"));
    addlabel("Label1", QStringLiteral("Show taxa"));
    taxaCombo = addcombo("taxaCombo", {});
    flipCheck = addcheck("flipCheck", QStringLiteral("Flip axes"));
    addoption(graphsetButton);
    TMSFMXGrid1 = addresult<platform::ResultGrid>(QStringLiteral("Numbers"), "TabItemStats", "TMSFMXGrid1");
}

// A refused selection leaves the window as it was.
void TspeciespackForm::execute()
{
    // The selection is read into a local array and moved into arr only after both checks, so that
    // arr, M, N and fit keep describing the same data after a refusal.
    TmyarrayP fresh;
    if (!getarray(fresh, false))
        return;
    if (fresh->numcolumns < 2) {
        platform::showError(QStringLiteral("At least two columns required"));
        return;
    }
    arr = std::move(fresh);
    M = arr->numrows;
    N = arr->numcolumns - 1;
    {
        // Clearing and refilling the combo changes its current index. With its signals blocked,
        // nothing connected to it can run while arr is already new and fit still belongs to the
        // previous selection.
        const QSignalBlocker quiet(taxaCombo);
        taxaCombo->clear();
        taxaCombo->addItem(QStringLiteral("All"));
        for (int i = 1; i <= N; ++i)
            taxaCombo->addItem(arr->colnames.value(i));
        taxaCombo->setCurrentIndex(0);
    }
    fit = speciespack(arr->arr, M, N);
    computed = true;
    filltable();
    showplot();
}

void TspeciespackForm::filltable()
{
    auto value = [](bool fitted, double v) { return fitted ? numfmt::gen(v, 5, 2) : QStringLiteral("NA"); };
    // The optimum moves with the gradient: it shows the gradient's resolution.
    auto optimum = [this](bool fitted, double v) {
        return fitted ? numfmt::spreadresult(v, fit.spread) : QStringLiteral("NA");
    };
    TMSFMXGrid1->beginupdate();
    TMSFMXGrid1->setsize(N + 1, 4);
    TMSFMXGrid1->setcell(0, 1, QStringLiteral("Optimum"));
    TMSFMXGrid1->setcell(0, 2, QStringLiteral("Tolerance"));
    TMSFMXGrid1->setcell(0, 3, QStringLiteral("Maximum"));
    for (int i = 1; i <= N; ++i) {
        const TaxonResponse &t = fit.taxa[i];
        TMSFMXGrid1->setcell(i, 0, arr->colnames.value(i));
        TMSFMXGrid1->setcell(i, 1, optimum(t.fitted, t.b));
        TMSFMXGrid1->setcell(i, 2, value(t.fitted, t.c));
        TMSFMXGrid1->setcell(i, 3, value(t.fitted, t.a));
    }
    TMSFMXGrid1->endupdate();
}

void TspeciespackForm::columnsplot()
{
    if (!computed)
        return;
    if (beginplot())
        grc->axes = true;
    grc->xlabeltext = arr->colnames.value(0);
    grc->ylabeltext = QStringLiteral("Abundance");
    const bool flip = flipCheck->isChecked();
    grc->flipaxes = flip;
    const TarrayCol palette = seriescolors(N);
    grsetscale(grc);
    TarrayD x(201), y(201);
    // 200 evenly spaced abscissae from minx (l = 1) to maxx (l = 200); on a gradient from 0 to 10
    // the step is 10 / 199, about 0.05. Element 0 is unused.
    for (int l = 1; l <= 200; ++l)
        x[l] = (l - 1) / 199.0 * (fit.maxx - fit.minx) + fit.minx;
    const int shown = taxaCombo->currentIndex();
    grc->title = shown >= 1 ? taxaCombo->currentText() : QString();
    grc->legend = shown == 0;
    grc->legendstringlist.clear();
    grc->legendcolors.assign(N + 1, 0);
    // Combo entry 0 is "All" and runs through taxa 1..N; an entry of 1 or more makes a single pass
    // for that taxon.
    for (int i = shown >= 1 ? shown : 1; i <= (shown >= 1 ? shown : N); ++i) {
        const TaxonResponse &t = fit.taxa[i];
        if (shown == 0) {
            grc->legendstringlist << arr->colnames.value(i);
            // legendcolors counts from 1 and palette from 0. A taxon without a fit gets its entry
            // too, so that names and colours stay aligned.
            grc->legendcolors[i] = palette[i - 1];
        }
        if (t.fitted) {
            for (int l = 1; l <= 200; ++l)
                y[l] = taxonresponse(t, x[l]);
            addpolyline(grc, x, y, 1, shown >= 1 ? 0xFFFF0000u : palette[i - 1], TStrokeDash::Solid, flip);
        }
        if (shown >= 1) {
            TarrayD values(M + 1);
            for (int j = 1; j <= M; ++j)
                values[j] = arr->arr[j][i + 1];
            // The data points are drawn for a taxon without a fit as well; only its curve is left
            // out.
            plotpointsymbols(grc, fit.tvec, values, 1, arr->rowsymbols, arr->rowcolors, flip);
        }
    }
    grautoscale(grc, flip, !flip);
    endplot();
}
