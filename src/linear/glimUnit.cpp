/*
 * Carries a selection through to a fitted curve: the columns become x, y pairs, compute hands them
 * to glmfit and writes the result text, and columnsplot draws the points with the curve. Both a
 * new selection and a changed option go through compute, which replaces the stored fit only when
 * glmfit reports success. The text and the plot therefore read the last fit that succeeded. The
 * columns and pairs are replaced only after their own fit has been accepted.
 */
#include "linear/glimUnit.h"

#include "graph/graphUnit.h"
#include "linear/modelcolors.h"
#include "platform/modal.h"
#include "platform/resultnumber.h"
#include "platform/resultview.h"
#include "table/selection.h"

#include <QCheckBox>
#include <QComboBox>
#include <QToolButton>
#include <QSignalBlocker>
#include <QTabWidget>

namespace {

// The combo's index is cast straight to the enum, so the entries must stay in the enum's order. An
// index of -1 (nothing selected) clamps to 0, the normal family.
GlmFamily familyAt(int index) { return static_cast<GlmFamily>(std::clamp(index, 0, 3)); }
GlmLink linkAt(int index) { return static_cast<GlmLink>(std::clamp(index, 0, 3)); }

} // namespace

TglimForm::TglimForm(QWidget *owner)
    : TtabbedplotForm(owner, 381, 345, QStringLiteral("Plot"), QStringLiteral("glm-model.html"), 160)
{
    setObjectName(QStringLiteral("glimForm"));
    setWindowTitle(QStringLiteral("Generalized linear model"));
    addlabel("Label1", QStringLiteral("Distribution"));
    distribCombo = addoption(new QComboBox);
    distribCombo->setObjectName(QStringLiteral("distribCombo"));
    distribCombo->addItems({QStringLiteral("Normal"), QStringLiteral("Gamma"), QStringLiteral("Binomial"),
                            QStringLiteral("Poisson")});
    addlabel("Label2", QStringLiteral("Link function"));
    linkCombo = addoption(new QComboBox);
    linkCombo->setObjectName(QStringLiteral("linkCombo"));
    linkCombo->addItems({QStringLiteral("Identity"), QStringLiteral("Reciprocal"), QStringLiteral("Log"),
                         QStringLiteral("Logit")});
    labelsCheck = addcheck("labelsCheck", QStringLiteral("Labels"));
    flipCheck = addcheck("flipCheck", QStringLiteral("Flip axes"));
    addoption(graphsetButton);
    stats_HTMLText = addresult<platform::ResultText>(QStringLiteral("Statistics"), "TabItemStats", "stats_HTMLText");
    // Connected only after both lists are filled: the first item added to an empty combo moves its
    // index from -1 to 0, which would already signal a change.
    connect(distribCombo, &QComboBox::currentIndexChanged, this, &TglimForm::optionChange);
    connect(linkCombo, &QComboBox::currentIndexChanged, this, &TglimForm::optionChange);
}

// The new selection is taken and fitted before anything of the window
// changes: a refused one leaves the window as it was.
void TglimForm::execute()
{
    TcolumnsP fresh;
    if (!getcolumns(fresh))
        return;
    XYPairs data;
    if (!takexypairs(*fresh, data) || !compute(data))
        return;
    // compute has stored the fit of these data by now, so columns, pairs and fit describe the same
    // selection from here on, as columnsplot needs.
    columns = std::move(fresh);
    pairs = std::move(data);
    columnsplot();
    show();
}

// Refits the pairs already held without reading the selection again. Before the first successful
// fit there are none, and a refused refit leaves the plot undrawn.
void TglimForm::optionChange()
{
    if (fitted && compute(pairs))
        columnsplot();
}

bool TglimForm::compute(const XYPairs &data)
{
    const GlmFamily family = familyAt(distribCombo->currentIndex());
    if (family == GlmFamily::Binomial && linkCombo->currentIndex() != int(GlmLink::Logit)) {
        // glmfit takes the logit for the binomial family whatever it is passed, so the combo is
        // moved to show the link really used. Unblocked, the move would signal optionChange and
        // start a second fit inside this one.
        const QSignalBlocker quiet(linkCombo);
        linkCombo->setCurrentIndex(int(GlmLink::Logit));
    }
    GlmFit f = glmfit(data.x, data.y, data.n, family, linkAt(linkCombo->currentIndex()));
    if (!f.ok) {
        if (!f.error.isEmpty())
            platform::showError(f.error);
        return false;
    }
    // Stored before the text is built, since resulttext reads the member and not f.
    fit = f;
    fitted = true;
    stats_HTMLText->setmarkup(resulttext());
    return true;
}

QString TglimForm::resulttext() const
{
    // Indexed by the link of the fit, so the order must be that of GlmLink.
    static const char *const links[] = {"identity", "reciprocal", "log", "logit"};
    const GlmFamily family = familyAt(distribCombo->currentIndex());
    // For these two families glmfit sets phi to 1; for the others it estimates phi from the
    // Pearson residuals over n - 2.
    const bool assumed = family == GlmFamily::Binomial || family == GlmFamily::Poisson;
    QString s = QStringLiteral("<b>Generalized linear model</b><br>");
    s += distribCombo->currentText() + QStringLiteral(" distribution, ") + QLatin1String(links[int(fit.link)]) +
         QStringLiteral(" link<br><br>");
    s += QStringLiteral("<b>Dispersion <i>phi</i>:</b><ind x=\"100\">") + numfmt::result(fit.phi) +
         (assumed ? QStringLiteral(" (assumed)<br><br>") : QStringLiteral(" (estimated)<br><br>"));
    s += QStringLiteral("<b>Slope <i>a</i>:</b><ind x=\"100\">") + glmslopetext(fit) +
         QStringLiteral("<ind x=\"200\"><b>Std. err. <i>a</i>:</b><ind x=\"300\">") + numfmt::result(fit.seSlope) +
         QStringLiteral("<br>");
    s += QStringLiteral("<b>Intercept <i>b</i>:</b><ind x=\"100\">") + numfmt::spreadresult(fit.intercept, fit.interceptspread) +
         QStringLiteral("<ind x=\"200\"><b>Std. err. <i>b</i>:</b><ind x=\"300\">") + numfmt::result(fit.seIntercept) +
         QStringLiteral("<br><br>");
    // glmfit assigns phi the value 0 when an estimated family's curve passes through every point.
    // Standard errors above 0 then come from rounding and not from scatter, which the reader has
    // to be told.
    if (fit.phi == 0 && (fit.seSlope > 0 || fit.seIntercept > 0))
        s += QStringLiteral("The points lie on the curve within the rounding of the stored values: the standard "
                            "errors are what that rounding leaves in the slope and the intercept.<br><br>");
    s += QStringLiteral("<b>Log likelihood:</b><ind x=\"100\">") + numfmt::result(fit.logLikelihood) + QStringLiteral("<br>");
    s += QStringLiteral("<b><i>G</i>:</b><ind x=\"100\">") + numfmt::result(fit.G) +
         QStringLiteral("<ind x=\"200\"><b><i>p</i>(slope=0):</b><ind x=\"300\">") + numfmt::result(fit.p) +
         QStringLiteral("<br>");
    return s;
}

void TglimForm::columnsplot()
{
    if (!fitted || !columns)
        return;
    beginplot();
    // The data are passed on unswapped with the flag; only the axis names are exchanged here.
    const bool flip = flipCheck->isChecked();
    const Tcolumn &cx = columns->columnlist[0], &cy = columns->columnlist[1];
    grc->xlabeltext = flip ? cy.name : cx.name;
    grc->ylabeltext = flip ? cx.name : cy.name;
    grc->title = glmequation(fit);
    grsetscale(grc);
    plotpointsymbols(grc, cx.vec, cy.vec, 1, columns->rowsymbols, columns->rowcolors, flip);
    plotrowlabels(grc, cx.vec, cy.vec, modelcolors::Labels, columns->rownames, labelsCheck->isChecked(), flip);
    // A hundred points evenly spaced over the range of x, index 0 unused: k = 1 gives minx and k =
    // 100 gives maxx, so a range of 0 to 99 puts xs[k] at k - 1. The intercept belongs to the
    // uncentred x, so xs enters the predictor as it is, and the inverse link is that of the fit.
    TarrayD xs(101), ys(101);
    for (int k = 1; k <= 100; ++k) {
        xs[k] = pairs.minx + (k - 1) / 99.0 * (pairs.maxx - pairs.minx);
        ys[k] = glmlinkinverse(fit.link, fit.intercept + fit.slope * xs[k]);
    }
    addpolyline(grc, xs, ys, 1, modelcolors::Fit, TStrokeDash::Solid, flip);
    grautoscale(grc, true, true);
    endplot();
}
