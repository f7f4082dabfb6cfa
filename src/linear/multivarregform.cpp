/*
 * Presents a regression of several dependent variables on one x as a plot, a statistics text and a
 * table. showregression stores the selection, the values used and the result; columnsplot,
 * filltable and resulttext read these, and the controls later rerun the first two. orgarr tells
 * which cells were observed, while work supplies the numbers. Both have x in column 1 and
 * dependent k in column k + 1, whereas colnames counts from 0 and the result's arrays use k
 * itself. Until showregression has run, computed_ keeps columnsplot and filltable from touching
 * the empty orgarr.
 */
#include "linear/multivarregform.h"

#include "graph/graphUnit.h"
#include "linear/modelcolors.h"
#include "linear/polynomial.h"
#include "numlib/descriptive.h"
#include "platform/resultnumber.h"
#include "numlib/runningrange.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

TmultivarregForm::TmultivarregForm(QWidget *owner, int bitmapWidth, int bitmapHeight, const QString &helpPage)
    : TtabbedplotForm(owner, bitmapWidth, bitmapHeight, QStringLiteral("Plot"), helpPage, 171)
{
    addlabel("Label1", QStringLiteral("Variate"));
    varCombo = addoption(new QComboBox);
    varCombo->setObjectName(QStringLiteral("varCombo"));
    labelsCheck = addoption(new QCheckBox(QStringLiteral("Labels")));
    labelsCheck->setObjectName(QStringLiteral("labelsCheck"));
    slopeLabel = addvaluelabel("slopeLabel", QStringLiteral("Slope a:"));
    intLabel = addvaluelabel("intLabel", QStringLiteral("Intercept b:"));
    erraLabel = addvaluelabel("erraLabel", QStringLiteral("Stderr a:"));
    errbLabel = addvaluelabel("errbLabel", QStringLiteral("Stderr b:"));
    rLabel = addvaluelabel("rLabel", QStringLiteral("r:"));
    pLabel = addvaluelabel("pLabel", QStringLiteral("p(uncorr.):"));
    addoption(graphsetButton);

    stat_HTMLText = addresult<platform::ResultText>(QStringLiteral("Statistics"), "TabItemStats", "stat_HTMLText");
    auto *numbers = new QWidget;
    auto *column = new QVBoxLayout(numbers);
    column->setContentsMargins(0, 0, 0, 0);
    gridCombo = new QComboBox;
    gridCombo->setObjectName(QStringLiteral("gridCombo"));
    gridCombo->addItems({QStringLiteral("Slopes and intercepts"), QStringLiteral("Residuals"),
                         QStringLiteral("Predictions")});
    gridCombo->setFixedWidth(153);
    column->addWidget(gridCombo);
    TMSFMXGrid1 = new platform::ResultGrid;
    TMSFMXGrid1->setObjectName(QStringLiteral("TMSFMXGrid1"));
    TMSFMXGrid1->horizontalHeader()->setDefaultSectionSize(74);
    column->addWidget(TMSFMXGrid1);
    addresulttab(QStringLiteral("Numbers"), "TabItemNumbers", numbers);

    // Connected after the combos are set up, so filling gridCombo above triggers nothing. Variate
    // and Labels redraw only the plot, the view choice only the table.
    connect(varCombo, &QComboBox::currentIndexChanged, this, &TmultivarregForm::columnsplot);
    connect(labelsCheck, &QCheckBox::toggled, this, &TmultivarregForm::columnsplot);
    connect(gridCombo, &QComboBox::currentIndexChanged, this, &TmultivarregForm::filltable);
}

// Takes over its arguments by move, so later redraws need nothing from the caller. All three
// members must be in place before the combo is filled and the views are drawn.
void TmultivarregForm::showregression(TmyarrayP data, TarrayDD values, MultivarRegression r)
{
    orgarr = std::move(data);
    work = std::move(values);
    result = std::move(r);
    {
        // On a second call computed_ is already true, so clear() would run columnsplot with index
        // -1, that is k = 0, which is no dependent. The block ends the silence before the explicit
        // redraw below.
        const QSignalBlocker quiet(varCombo);
        varCombo->clear();
        // Skips the name of x at index 0: with 4 columns the combo gets names 1 to 3, so combo
        // index 0 stands for dependent 1.
        varCombo->addItems(orgarr->colnames.mid(1, orgarr->numcolumns - 1));
        varCombo->setCurrentIndex(0);
    }
    // Must precede the two calls below, which return at once while it is false.
    computed_ = true;
    columnsplot();
    filltable();
    stat_HTMLText->setmarkup(resulttext());
}

QString TmultivarregForm::resulttext() const
{
    const QString ind = QStringLiteral("<ind x=\"100\">");
    const MultivarRegression &r = result;
    QString s = QStringLiteral("<b>Overall statistics</b><br><b><i>R</i><sup>2</sup>:</b>") + ind + numfmt::result(r.R2, 4) +
                QStringLiteral("<br>");
    s += QStringLiteral("<b>MSE:</b>") + ind + numfmt::result(r.MSE, 4) + QStringLiteral("<br><br>");
    s += QStringLiteral("<b>MANOVA</b><br>");
    // Lambda is tested apart from manovaFailed, so it can still be shown above FAILED when only
    // the F test has no result.
    if (!std::isnan(r.manova.lambda))
        s += QStringLiteral("<b>Wilks' lambda:</b>") + ind + numfmt::result(r.manova.lambda, 4) + QStringLiteral("<br>");
    if (!r.manovaFailed) {
        s += QStringLiteral("<b><i>F</i>:</b>") + ind + numfmt::result(r.manova.F, 4) + QStringLiteral("<br>");
        s += QStringLiteral("<b>df1:</b>") + ind + QString::number(int(r.manova.df1)) + QStringLiteral("<br>");
        s += QStringLiteral("<b>df2:</b>") + ind + numfmt::result(r.manova.df2, 4) + QStringLiteral("<br>");
        s += QStringLiteral("<b><i>p</i>(regr):</b>") + ind + numfmt::result(r.manova.p, 4) + QStringLiteral("<br>");
    } else {
        s += QStringLiteral("<b>FAILED</b>");
    }
    return s;
}

// Each point keeps its own row's symbol, colour and name. Only observed
// points are drawn: a cell filled with its column's mean was never measured.
void TmultivarregForm::columnsplot()
{
    if (!computed_)
        return;
    // Combo index 2 gives k = 3: name 3, slopes[3], and column 4 of arr and work.
    const int k = varCombo->currentIndex() + 1, M = orgarr->numrows;
    beginplot();
    grc->xlabeltext = orgarr->colnames.value(0);
    grc->ylabeltext = orgarr->colnames.value(k);
    grsetscale(grc);
    // Rows that are not drawn keep missingcode in their own place rather than being squeezed out,
    // so index i still matches rowsymbols, rowcolors and rownames.
    TarrayD x(M + 1, missingcode), y(M + 1, missingcode);
    RunningRange xs;
    for (int i = 1; i <= M; ++i)
        if (!ismissing(orgarr->arr[i][1])) {
            // The range takes in each row with an x, even if this dependent is missing there, so
            // the line can reach beyond the drawn points.
            xs.add(work[i][1]);
            if (!ismissing(orgarr->arr[i][k + 1])) {
                x[i] = work[i][1];
                y[i] = work[i][k + 1];
            }
        }
    const MultivarRegression &r = result;
    slopeLabel->setText(linecoefficient(k + 1, r.slopes[k], 1));
    intLabel->setText(linecoefficient(k + 1, r.intercepts[k], 0));
    erraLabel->setText(numfmt::result(r.errslopes[k]));
    errbLabel->setText(numfmt::result(r.errintercepts[k]));
    rLabel->setText(numfmt::result(r.rs[k]));
    pLabel->setText(numfmt::result(r.ps[k]));
    // Without any x there is no range and no line. Otherwise two end points suffice: intercept 1,
    // slope 2 and x from 0 to 5 give (0, 1) to (5, 11).
    if (!xs.empty())
        addline(grc, xs.lo, r.intercepts[k] + r.slopes[k] * xs.lo, xs.hi, r.intercepts[k] + r.slopes[k] * xs.hi, 1,
                modelcolors::Fit, TStrokeDash::Solid, -1);
    plotpointsymbols(grc, x, y, 1, orgarr->rowsymbols, orgarr->rowcolors, false);
    plotrowlabels(grc, x, y, modelcolors::Labels, orgarr->rownames, labelsCheck->isChecked(), false);
    grautoscale(grc, true, true);
    endplot();
}

// Finds the largest |x| among the rows with an x, since a rounding error in the slope grows with
// it. With slope 2, largest |x| 1000 and spread 10, the term 2000 is held to a resolution based on
// 10 / 2 = 5. For power 0 the x plays no part.
QString TmultivarregForm::linecoefficient(int c, double v, int power) const
{
    double xfar = 0;
    for (int i = 1; i <= orgarr->numrows; ++i)
        if (!ismissing(orgarr->arr[i][1]))
            xfar = std::max(xfar, std::fabs(work[i][1]));
    // The :: is needed because the member of the same name hides the free function.
    return ::linecoefficient(v, power, xfar, spread(c));
}

// c counts from 1 as in work, so 1 is x itself. Rows without an x stay at missingcode; cells of a
// dependent that were filled in do count, as work is read here.
double TmultivarregForm::spread(int c) const
{
    const int M = orgarr->numrows;
    TarrayD column(M + 1, missingcode);
    for (int i = 1; i <= M; ++i)
        if (!ismissing(orgarr->arr[i][1]))
            column[i] = work[i][c];
    return stdevvec(column);
}

void TmultivarregForm::filltable()
{
    if (!computed_)
        return;
    const int M = orgarr->numrows, N = orgarr->numcolumns;
    const MultivarRegression &r = result;
    platform::ResultGrid &g = *TMSFMXGrid1;
    g.beginupdate();
    g.setsize(0, 0);
    if (gridCombo->currentIndex() == 0) {
        // Columns come first, then rows: the heading row 0 plus one row for each of the N - 1
        // dependents.
        g.setsize(7, N);
        const char *const headings[] = {"Variable", "Slope", "Error", "Intercept", "Error", "r", "p"};
        for (int c = 0; c < 7; ++c)
            g.setcell(c, 0, QLatin1String(headings[c]));
        for (int j = 1; j < N; ++j) {
            g.setcell(0, j, orgarr->colnames.value(j));
            int c = 1;
            g.setcell(c++, j, linecoefficient(j + 1, r.slopes[j], 1));
            g.setcell(c++, j, numfmt::result(r.errslopes[j]));
            g.setcell(c++, j, linecoefficient(j + 1, r.intercepts[j], 0));
            // The order here and in the calls above must follow the headings, since c only counts
            // up.
            for (double v : {r.errintercepts[j], r.rs[j], r.ps[j]})
                g.setcell(c++, j, numfmt::result(v));
        }
    } else {
        const bool residuals = gridCombo->currentIndex() == 1;
        g.setsize(N, M + 1);
        // Worked out once per column, because spread walks through all rows. The index is the grid
        // column, from 0, hence c + 1 in the call.
        std::vector<double> spreads(N);
        for (int c = 0; c < N; ++c) {
            g.setcell(c, 0, orgarr->colnames.value(c));
            spreads[c] = spread(c + 1);
        }
        for (int i = 1; i <= M; ++i) {
            // Such a row gets its mark in the x column only; no prediction or residual can be
            // formed without x.
            if (ismissing(orgarr->arr[i][1])) {
                g.setcell(0, i, QStringLiteral("?"));
                continue;
            }
            const double x = work[i][1];
            g.setcell(0, i, numfmt::spreadresult(x, spreads[0]));
            for (int j = 1; j < N; ++j) {
                // With intercept 1, slope 2 and x = 3 the prediction is 7, and an observed 7.5
                // leaves the residual 0.5. A prediction needs only x, so it is shown even where
                // the dependent is missing; a residual there would merely measure the filled-in
                // value.
                const double predicted = r.intercepts[j] + r.slopes[j] * x;
                if (!residuals)
                    g.setcell(j, i, numfmt::spreadresult(predicted, spreads[j]));
                else if (ismissing(orgarr->arr[i][j + 1]))
                    g.setcell(j, i, QStringLiteral("?"));
                else
                    g.setcell(j, i, numfmt::result(work[i][j + 1] - predicted));
            }
        }
    }
    // Pairs with beginupdate; the early return comes before that call, so the two stay balanced.
    g.endupdate();
}
