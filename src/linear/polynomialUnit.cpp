/*
 * Fits a polynomial by least squares to the pairs of two selected columns and shows it as labels,
 * marked-up text, a plot and a grid of residuals. A new selection or a changed option leads to
 * compute, which fits at once, stores fit and pairs and refreshes the views through showresults.
 * With the confidence box checked a bootstrap follows as a background task and refreshes them a
 * second time. hasboot tells whether boot belongs to the fit shown: each compute clears it and
 * only a successful bootstrap sets it. While the task runs, neither a new selection nor an option
 * starts another fit, so pairs and fit stay those the bootstrap began with.
 */
#include "linear/polynomialUnit.h"

#include "graph/graphUnit.h"
#include "linear/modelcolors.h"
#include "numlib/random.h"
#include "platform/modal.h"
#include "platform/resultnumber.h"
#include "plots/busybar.h"
#include "platform/resultgrid.h"
#include "platform/resultview.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QSpinBox>
#include <QToolButton>

#include <cmath>

TpolynomialForm::TpolynomialForm(QWidget *owner)
    : TtabbedplotForm(owner, 381, 345, QStringLiteral("Plot"), QStringLiteral("ploynomial.html"), 160), task(this)
{
    setObjectName(QStringLiteral("polynomialForm"));
    setWindowTitle(QStringLiteral("Polynomial fit"));
    addlabel("Label1", QStringLiteral("Order:"));
    orderSpin = addoption(new QSpinBox);
    orderSpin->setObjectName(QStringLiteral("orderSpin"));
    // compute passes the spin box's value on unchecked, so this range is what keeps the order
    // within 1 to 5.
    orderSpin->setRange(1, 5);
    orderSpin->setValue(2);
    chi2Label = addvaluelabel("chi2Label", QStringLiteral("chi^2:"));
    aiccLabel = addvaluelabel("aiccLabel", QStringLiteral("Akaike ICc:"));
    r2Label = addvaluelabel("r2Label", QStringLiteral("R^2:"));
    FLabel = addvaluelabel("FLabel", QStringLiteral("F:"));
    pLabel = addvaluelabel("pLabel", QStringLiteral("p:"));
    confCheck = addoption(new QCheckBox(QStringLiteral("95% confidence")));
    confCheck->setObjectName(QStringLiteral("confCheck"));
    labelsCheck = addcheck("labelsCheck", QStringLiteral("Labels"));
    flipCheck = addcheck("flipCheck", QStringLiteral("Flip axes"));
    addoption(graphsetButton);

    stats_HTMLText = addresult<platform::ResultText>(QStringLiteral("Statistics"), "TabItemStats", "stats_HTMLText");
    TMSFMXGrid1 = addresult<platform::ResultGrid>(QStringLiteral("Residuals"), "TabItemResiduals", "TMSFMXGrid1");
    TMSFMXGrid1->horizontalHeader()->setDefaultSectionSize(125);

    TMSFMXProgressBar1 = addbusybar(Panel1, "TMSFMXProgressBar1", 100);
    task.setprogressbar(TMSFMXProgressBar1);
    task.lock({orderSpin, confCheck});

    // Connected last, because setValue(2) above emits valueChanged and would otherwise call
    // optionChange during construction.
    connect(orderSpin, &QSpinBox::valueChanged, this, &TpolynomialForm::optionChange);
    connect(confCheck, &QCheckBox::toggled, this, &TpolynomialForm::optionChange);
}

// The new selection is taken and fitted before anything of the window
// changes: a refused one leaves the window as it was.
void TpolynomialForm::execute()
{
    if (task.busy())
        return;
    // fitnewselection puts the new selection in columns before it calls compute; columnsplot,
    // reached from there, reads names and values from columns and would otherwise draw the old
    // ones.
    if (fitnewselection(columns, [this](const XYPairs &data) { return compute(data); }))
        show();
}

// Refits the stored pairs without taking the selection again. columns is null until a first
// selection has been taken. A failed fit leaves pairs alone, so another order can be tried on the
// same data.
void TpolynomialForm::optionChange()
{
    if (columns && !task.busy())
        compute(pairs);
}

bool TpolynomialForm::compute(const XYPairs &data)
{
    // Held in a local until it is known to have converged, so that a failure does not overwrite
    // fit and pairs.
    const PolynomialFit f = polynomialfit(data.x, data.y, data.n, orderSpin->value());
    hasboot = false;
    if (!f.ok) {
        // Keeps columnsplot from redrawing until a fit succeeds.
        failed = true;
        stats_HTMLText->setmarkup(QStringLiteral("<b>FAILED</b><br>"));
        return false;
    }
    failed = false;
    fit = f;
    pairs = data;
    // Shown before the bootstrap starts, so the fit can be read while the intervals are still
    // being computed.
    showresults();
    if (confCheck->isChecked())
        startbootstrap();
    return true;
}

void TpolynomialForm::startbootstrap()
{
    // The work gets its own copies of the pairs and the order and touches no member or widget;
    // boot, hasboot and the views change only in the second function, which receives the result.
    task.start(
        [x = pairs.x, y = pairs.y, n = pairs.n, order = fit.order, minx = pairs.minx, maxx = pairs.maxx] {
            return polynomialbootstrap(x, y, n, order, minx, maxx, runtimegenerator(),
                                       &platform::BackgroundTask::progress, &platform::BackgroundTask::cancelled);
        },
        [this](PolynomialBootstrap b) {
            // Returning here leaves hasboot false, so the views go on showing the fit without
            // intervals.
            if (!bootstrapsucceeded(b))
                return;
            boot = std::move(b);
            hasboot = true;
            showresults();
        });
}

// The labels are set before resulttext is called, since it reads chi2Label, aiccLabel, r2Label,
// FLabel and pLabel back instead of formatting the numbers again.
void TpolynomialForm::showresults()
{
    chi2Label->setText(numfmt::result(fit.chisq));
    aiccLabel->setText(numfmt::result(fit.aicc));
    r2Label->setText(numfmt::result(fit.R2));
    FLabel->setText(numfmt::result(fit.F));
    pLabel->setText(numfmt::result(fit.p));
    stats_HTMLText->setmarkup(resulttext());
    columnsplot();
    fillgrid();
}

QString TpolynomialForm::resulttext() const
{
    QString s = QStringLiteral("<b>Polynomial regression, order %1</b><br><br>").arg(fit.order);
    s += QStringLiteral("<b>chi<sup>2</sup>:</b><ind x=\"100\">") + chi2Label->text() + QStringLiteral("<br>");
    s += QStringLiteral("<b>Akaike ICc:</b><ind x=\"100\">") + aiccLabel->text() + QStringLiteral("<br>");
    s += QStringLiteral("<b>Akaike IC:</b><ind x=\"100\">") + numfmt::result(fit.aic);
    s += QStringLiteral("<br><b>R<sup>2</sup>:</b><ind x=\"100\">") + r2Label->text() + QStringLiteral("<br>");
    s += QStringLiteral("<b><i>F</i>:</b><ind x=\"100\">") + FLabel->text() + QStringLiteral("<br>");
    s += QStringLiteral("<b><i>p</i>:</b><ind x=\"100\">") + pLabel->text() + QStringLiteral("<br><br>");
    // k is the power of x and the arrays are 1-based: order 2 prints a0, a1 and a2 from fit.a[1],
    // fit.a[2] and fit.a[3].
    for (int k = 0; k <= fit.order; ++k) {
        // At least 6 digits, more where the powers of x are large; the interval's limits use the
        // same number, so they can be compared with the coefficient.
        const int digits = coefficientdigits(fit.a[k + 1], k, fit.xfar, fit.yspread, fit.order, 6);
        s += QStringLiteral("<b>a<sub>%1</sub>:</b><ind x=\"100\">").arg(k) + numfmt::result(fit.a[k + 1], digits);
        if (hasboot) {
            const auto [lo, hi] = reflectedinterval(fit.a[k + 1], boot.lo[k + 1], boot.hi[k + 1]);
            s += QStringLiteral("<ind x=\"200\">(") + numfmt::result(lo, digits) + QStringLiteral(", ") +
                 numfmt::result(hi, digits) + QStringLiteral(")");
        }
        s += QStringLiteral("<br>");
    }
    s += QStringLiteral("<br><b>Equation:</b> ") + polynomialequation(fit) + QStringLiteral("<br>");
    if (fit.centred)
        s += QStringLiteral("This far from x = 0 the coefficients a<sub>k</sub> of x<sup>k</sup> cannot give the fit "
                            "back, even with 15 digits: the equation is written in u, x less a centre near the data.<br>");
    // Order 3 has 4 coefficients, but x values with only three distinct levels determine 3 of
    // them, and the text then reads "Only 3 of the 4".
    if (fit.rank < fit.order + 1) {
        s += QStringLiteral("Only %1 of the %2 coefficients are determined by these data: the powers of x are "
                            "dependent to within the rounding of their values")
                 .arg(fit.rank)
                 .arg(fit.order + 1);
        // An infinite or NaN condition number is left out; the full stop is added afterwards, so
        // the sentence ends properly either way.
        if (std::isfinite(fit.condition))
            s += QStringLiteral(" (the condition number of their design, its columns scaled alike, is ") +
                 numfmt::result(fit.condition, 2) + QStringLiteral(")");
        s += QStringLiteral(". The coefficients shown are one of the least-squares solutions, which all fit alike.<br>");
    }
    return s;
}

void TpolynomialForm::columnsplot()
{
    // fit.a is empty until a first fit has succeeded, which covers a redraw asked for before then.
    if (failed || !columns || fit.a.empty())
        return;
    beginplot();
    const bool flip = flipCheck->isChecked();
    const Tcolumn &cx = columns->columnlist[0], &cy = columns->columnlist[1];
    grc->xlabeltext = flip ? cy.name : cx.name;
    grc->ylabeltext = flip ? cx.name : cy.name;
    grc->title = polynomialequation(fit);
    grsetscale(grc);
    // Element 0 is unused: the points run from 1 to curvepoints, hence the extra element.
    TarrayD xs(curvepoints + 1), ys(curvepoints + 1);
    for (int k = 1; k <= curvepoints; ++k) {
        xs[k] = curveabscissa(k, pairs.minx, pairs.maxx);
        // Evaluated from fit.basis, as in fillgrid, so the curve agrees with the f(x) column.
        ys[k] = polynomialvalue(fit.basis, xs[k]);
    }
    // The points come from the whole columns, not from pairs: symbols, colours and names go by
    // row, and pairs no longer knows which rows were dropped.
    plotpointsymbols(grc, cx.vec, cy.vec, 1, columns->rowsymbols, columns->rowcolors, flip);
    plotrowlabels(grc, cx.vec, cy.vec, modelcolors::Labels, columns->rownames, labelsCheck->isChecked(), flip);
    addpolyline(grc, xs, ys, 1, modelcolors::Fit, TStrokeDash::Solid, flip);
    if (hasboot) {
        // The band is drawn over the same xs as the curve, so conflo[k] and confhi[k] must belong
        // to the abscissa curveabscissa gives for k.
        addpolyline(grc, xs, boot.conflo, 1, modelcolors::Band, TStrokeDash::Solid, flip);
        addpolyline(grc, xs, boot.confhi, 1, modelcolors::Band, TStrokeDash::Solid, flip);
    }
    grautoscale(grc, true, true);
    endplot();
}

void TpolynomialForm::fillgrid()
{
    TMSFMXGrid1->beginupdate();
    TMSFMXGrid1->setsize(4, pairs.n + 1);
    TMSFMXGrid1->setcell(0, 0, QStringLiteral("x"));
    TMSFMXGrid1->setcell(1, 0, QStringLiteral("y"));
    TMSFMXGrid1->setcell(2, 0, QStringLiteral("f(x)"));
    TMSFMXGrid1->setcell(3, 0, QStringLiteral("Residual"));
    // These two are 0-based while pairs is 1-based, hence the i - 1. A residual is y less the
    // fitted value: y = 5 and f(x) = 4.5 give 0.5, a point above the curve.
    std::vector<double> fitted(pairs.n), residuals(pairs.n);
    for (int i = 1; i <= pairs.n; ++i) {
        fitted[i - 1] = polynomialvalue(fit.basis, pairs.x[i]);
        residuals[i - 1] = pairs.y[i] - fitted[i - 1];
    }
    // 6 significant digits; fitted values far from 0 to a thousandth of the
    // spread of y, residuals as many more as differing rows need.
    const QStringList f = numfmt::spreadtexts(fitted, fit.yspread, 6, 2), e = numfmt::distincttexts(residuals, 6, 2);
    // A second pass, because the number of digits depends on the whole column and the texts exist
    // only once all values are known.
    for (int i = 1; i <= pairs.n; ++i) {
        TMSFMXGrid1->setcell(0, i, numfmt::floattostr(pairs.x[i]));
        TMSFMXGrid1->setcell(1, i, numfmt::floattostr(pairs.y[i]));
        TMSFMXGrid1->setcell(2, i, f[i - 1]);
        TMSFMXGrid1->setcell(3, i, e[i - 1]);
    }
    TMSFMXGrid1->endupdate();
}
