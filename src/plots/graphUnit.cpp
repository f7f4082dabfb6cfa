/*
 * Draws a selection as series against their position, either one per column or one per row.
 * execute takes the columns and the array before showing the plot, and columnsplot rebuilds the
 * whole graph from the current state of the options. Both plotting paths copy a series into an
 * array used from index 1, pass it through the log and average options, add its shapes and scale
 * the axes once all series are in. Bars then get a fixed position axis instead of the automatic
 * one.
 */
#include "plots/graphUnit.h"

#include "graph/graphUnit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <cmath>

void logvalues(TarrayD &v)
{
    // Slot 0 is unused. 1000 becomes 3 and 0.1 becomes -1, while 0 and -5 both become 0, the same
    // result as for a value of 1.
    for (size_t i = 1; i < v.size(); ++i)
        if (!ismissing(v[i]))
            v[i] = v[i] > 0 ? std::log10(v[i]) : 0;
}

void threepointaverage(TarrayD &v)
{
    // The means are taken from this copy; reading v itself would feed the already averaged left
    // neighbour into the next mean.
    const TarrayD c = v;
    const int n = static_cast<int>(v.size()) - 1;
    for (int m = 1; m <= n; ++m) {
        if (ismissing(c[m]))
            continue;
        // For 3, 6, missing: row 1 has no left neighbour and gives (3 + 3 + 6) / 3 = 4, row 2 has
        // no right one and gives (3 + 6 + 6) / 3 = 5, and row 3 stays missing.
        const int left = m == 1 || ismissing(c[m - 1]) ? m : m - 1;
        // The index is held at n first, so that the test for a missing value below never reads
        // past the end.
        int right = m + 1 > n ? n : m + 1;
        if (ismissing(c[right]))
            right = m;
        v[m] = (c[left] + c[m] + c[right]) / 3;
    }
}

TgraphForm::TgraphForm(QWidget *owner) : TplotForm(owner, 392, 360)
{
    setObjectName(QStringLiteral("graphForm"));
    setWindowTitle(QStringLiteral("Graph"));
    Label1 = addlabel("Label1", QStringLiteral("Plot style"));
    // The order of these items must match the enumerators of Style, because style() casts the
    // current index directly.
    typeComboBox = addcombo("typeComboBox", {"Line", "Points", "Line+points", "Barchart", "Steps", "Stems"});
    silhouetteCheck = addcheck("silhouetteCheck", QStringLiteral("Silhouette"));
    logCheck = addcheck("logCheck", QStringLiteral("Log Y"));
    avgCheck = addcheck("avgCheck", QStringLiteral("3-point average"));
    xlabelsCheck = addcheck("xlabelsCheck", QStringLiteral("Row labels"));
    flipCheck = addcheck("flipCheck", QStringLiteral("Flip axes"));
    rowsCheck = addcheck("rowsCheck", QStringLiteral("Plot rows"));
    connect(typeComboBox, &QComboBox::currentIndexChanged, this, &TgraphForm::typeComboBoxChange);
}

void TgraphForm::execute()
{
    restart();
    if (!takecolumns() || !takearray(true))
        return;
    showplot();
}

// The combo box re-plots by itself (addcombo); the silhouette is offered
// only for the styles that can carry it.
void TgraphForm::typeComboBoxChange() { silhouetteCheck->setEnabled(style() <= Barchart); }

TgraphForm::Style TgraphForm::style() const { return static_cast<Style>(typeComboBox->currentIndex()); }

TarrayD TgraphForm::prepared(TarrayD v) const
{
    // The logarithm comes before the average, so the result is a mean of logarithms: 1, 10, 100
    // gives 1 in the middle row, where the opposite order would give log10(37), about 1.57.
    if (logCheck->isChecked())
        logvalues(v);
    if (avgCheck->isChecked())
        threepointaverage(v);
    return v;
}

void TgraphForm::columnsplot()
{
    if (beginplot())
        grc->discretecolorscheme = 1;
    grc->flipaxes = flipCheck->isChecked();
    if (rowsCheck->isChecked())
        plotrows();
    else
        plotcolumns();
    endplot();
}

void TgraphForm::plotcolumns()
{
    const bool flip = flipCheck->isChecked();
    const int K = static_cast<int>(columns->columnlist.size());
    const TarrayCol colours = seriescolors(K);
    grsetscale(grc);
    grc->xlabels = xlabelsCheck->isChecked();
    if (grc->xlabels) {
        grc->M = columns->numrows;
        grc->xlabelstringlist = columns->rownames.mid(0, grc->M);
    }
    grc->legend = K > 1;
    // Colours are indexed from 1 like k, so slot 0 is only a filler; the names are appended in the
    // same column order.
    grc->legendcolors.assign(K + 1, 0);
    for (int k = 1; k <= K; ++k) {
        const Tcolumn &column = columns->columnlist[k - 1];
        const TAlphaColor colour = colours[k - 1];
        if (K == 1)
            grc->title = column.name;
        grc->legendstringlist.append(column.name);
        grc->legendcolors[k] = colour;
        const TarrayD v = prepared(valuesbyrow(*columns, column));
        // The style is tested as well because disabling the check box does not uncheck it. The
        // silhouette is added before the series, which is then drawn over it.
        if (silhouetteCheck->isChecked() && style() < Barchart)
            addsilhouette(grc, v, 0, colour, flip);
        switch (style()) {
        case Line: plotseriesline(grc, v, 1, colour, TStrokeDash::Solid, flip); break;
        case Points: plotseriessymbols(grc, v, columns->rowsymbols, 1, colour, flip); break;
        case LinePoints:
            plotseriesline(grc, v, 1, colour, TStrokeDash::Solid, flip);
            plotseriessymbols(grc, v, columns->rowsymbols, 1, colour, flip);
            break;
        case Barchart:
            // One column: each bar in its row's colour.
            plotseriesbars(grc, v, 1, k, K, K == 1 ? columns->rowcolors : TarrayCol(v.size(), colour), flip);
            break;
        case Steps: plotseriessteps(grc, v, 1, colour, flip); break;
        case Stems: plotseriesstems(grc, v, 1, colour, flip); break;
        }
    }
    // Scaling waits until all series are added; for bars the position axis must be replaced after
    // this call, or the automatic range would win.
    grautoscale(grc, flip, !flip);
    if (style() == Barchart)
        fixpositionaxis(columns->numrows);
}

void TgraphForm::plotrows()
{
    const bool flip = flipCheck->isChecked();
    const int R = arr->numrows, C = arr->numcolumns;
    grsetscale(grc);
    grc->xlabels = xlabelsCheck->isChecked();
    if (grc->xlabels) {
        grc->M = C;
        grc->xlabelstringlist = arr->colnames.mid(0, C);
    }
    for (int r = 1; r <= R; ++r) {
        if (R == 1)
            grc->title = arr->rownames.value(0);
        // The row is copied into its own array from index 1, so the log and average options leave
        // the shared array unchanged for the next plot.
        TarrayD v(C + 1);
        for (int j = 1; j <= C; ++j)
            v[j] = arr->arr[r][j];
        v = prepared(std::move(v));
        const TAlphaColor colour = arr->rowcolors[r];
        if (style() == Line || style() == LinePoints)
            plotseriesline(grc, v, 1, colour, TStrokeDash::Solid, flip);
        if (style() == Points || style() == LinePoints)
            for (int j = 1; j <= C; ++j)
                if (!ismissing(v[j]))
                    addsymbol(grc, flip ? v[j] : j, flip ? j : v[j], 2, arr->rowsymbols.value(r - 1), colour);
        if (style() == Barchart)
            plotseriesbars(grc, v, 1, r, R, TarrayCol(C + 1, colour), flip);
        if (style() == Steps)
            plotseriessteps(grc, v, 1, colour, flip);
        if (style() == Stems)
            plotseriesstems(grc, v, 1, colour, flip);
    }
    grautoscale(grc, flip, !flip);
    if (style() == Barchart)
        fixpositionaxis(C);
}

void TgraphForm::fixpositionaxis(int n)
{
    // With flipped axes the positions run along y. The references let the same assignments serve
    // both cases.
    double &start = flipCheck->isChecked() ? grc->yscalestart : grc->xscalestart;
    double &end = flipCheck->isChecked() ? grc->yscaleend : grc->xscaleend;
    start = 0;
    // Bars stand at positions 1 to n, so the axis keeps one free unit at either side: 5 positions
    // give 0 to 6.
    end = n + 1;
    grsetscale(grc);
}
