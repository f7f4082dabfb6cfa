/*
 * Computes the coefficients of the selected outlines, lists them in a grid and redraws a chosen
 * outline from its first harmonics. The table arr and its coefficients form a pair with matching
 * row numbers, which both views read. Execute replaces the pair together, while switching the
 * invariance recomputes the coefficients from the kept table. Changing the shape or the number of
 * modes just redraws from the stored coefficients.
 */
#include "outlines/efacoeffUnit.h"

#include "analysis/graphpanel.h"
#include "analysis/ordinationplots.h"
#include "graph/graphUnit.h"
#include "numlib/records.h"
#include "platform/formparts.h"
#include "platform/modal.h"
#include "platform/numberformat.h"
#include "platform/resultgrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

TefacoeffForm::TefacoeffForm(QWidget *owner) : TtestForm(owner, QStringLiteral("efacoeff.html"))
{
    setObjectName(QStringLiteral("efacoeffForm"));
    setWindowTitle(QStringLiteral("Elliptic Fourier shape coefficients"));
    QVBoxLayout *column = nullptr;
    QWidget *page = ordplot::summarypage(coeffGrid, column, "TabItemCoeff");
    coeffGrid->setObjectName(QStringLiteral("coeffGrid"));
    rotCheck = named(new QCheckBox(QStringLiteral("Invariant to rotation+start")), "rotCheck");
    column->addWidget(rotCheck);
    column->addStretch(1);
    addtab(page, QStringLiteral("Coefficients"));
    connect(rotCheck, &QCheckBox::toggled, this, &TefacoeffForm::rotCheckChange);

    shapePanel = named(new TgraphPanel(this, 381, 346), "TabItemShapes");
    shapePanel->addoption(new QLabel(QStringLiteral("Shape:")));
    shapeCombo = shapePanel->addoption(named(new QComboBox, "shapeCombo"));
    shapePanel->addoption(new QLabel(QStringLiteral("Modes:")));
    modesSpin = shapePanel->addoption(named(new QSpinBox, "modesSpin"));
    // The upper limit equals the number of harmonics computed, so drawshape reads at most
    // coefficient 4 * 30 = 120, the last one stored per row.
    modesSpin->setRange(1, harmonics);
    modesSpin->setValue(5);
    connect(shapeCombo, &QComboBox::currentIndexChanged, this, &TefacoeffForm::drawshape);
    connect(modesSpin, &QSpinBox::valueChanged, this, &TefacoeffForm::drawshape);
    addtab(shapePanel, QStringLiteral("Shapes"));
    resize(760, 460);
}

// A new selection replaces the shown one only when all its outlines compute;
// a refused one leaves an open window as it was.
void TefacoeffForm::execute()
{
    TmyarrayP taken;
    // One outline is enough here, and 0 leaves the number of columns unlimited.
    if (!takearray(taken) || !acceptoutlines(*taken, 1, 0))
        return;
    // Two columns make one point, so 20 columns give 10 points. The result stays local until it
    // has succeeded, which keeps the shown pair intact on failure.
    Efacoefficients computed =
        efacoefficientmatrix(taken->arr, taken->numrows, taken->numcolumns / 2, harmonics, rotCheck->isChecked());
    if (!computed.ok)
        return;
    arr = std::move(taken);
    coeffs = std::move(computed);
    fillcoefficients();
    {
        // Refilling the list would emit index changes and draw several times. The inner block ends
        // the blocking before the single drawshape call below, and later choices by the user
        // redraw again.
        const QSignalBlocker blocker(shapeCombo);
        shapeCombo->clear();
        shapeCombo->addItems(arr->rownames.mid(0, arr->numrows));
        shapeCombo->setCurrentIndex(0);
    }
    drawshape();
    show();
}

// The same points cannot fail now that they have computed once.
void TefacoeffForm::rotCheckChange()
{
    // The box can be switched before an outline has been taken; execute then reads its state
    // itself.
    if (!arr)
        return;
    coeffs = efacoefficientmatrix(arr->arr, arr->numrows, arr->numcolumns / 2, harmonics, rotCheck->isChecked());
    fillcoefficients();
    drawshape();
}

void TefacoeffForm::fillcoefficients()
{
    platform::ResultGrid &g = *coeffGrid;
    g.beginupdate();
    // Two columns precede the coefficients, one for the name and one for the size: 30 harmonics
    // give 2 + 120 = 122 columns. Coefficient j therefore stands in column j + 1, starting with
    // "cosx 1" in column 2.
    g.setsize(2 + coeffs.KM, coeffs.M + 1);
    g.setcell(0, 0, QString());
    g.setcell(1, 0, QStringLiteral("Size"));
    for (int j = 1; j <= coeffs.KM; ++j)
        g.setcell(j + 1, 0, efacoefflabel(j));
    for (int r = 1; r <= coeffs.M; ++r) {
        g.setcell(0, r, arr->rownames.value(r - 1));
        g.setcell(1, r, numfmt::gen(coeffs.sizes[r], 6, 2));
        for (int j = 1; j <= coeffs.KM; ++j)
            g.setcell(j + 1, r, numfmt::gen(coeffs.coeffs[r][j], 6, 2));
    }
    g.endupdate();
}

// The chosen row's form, placed by the constant terms of the last row.
void TefacoeffForm::drawshape()
{
    // An empty list has index -1, which would become row 0, a row that holds no outline.
    if (!arr || shapeCombo->currentIndex() < 0)
        return;
    if (shapePanel->beginplot([this] { drawshape(); })) {
        shapePanel->graph()->axes = false;
        shapePanel->graph()->filledpoly = true;
    }
    grcontextP grc = shapePanel->graph();
    grsetscale(grc);
    const int r = shapeCombo->currentIndex() + 1;
    // Reads straight from the stored matrix; efaharmonicsfrom calls it while copying the values
    // and does not keep it.
    const auto coefficient = [this, r](int j) { return coeffs.coeffs[r][j]; };
    // Fewer modes use a leading part of the same row, so 5 modes read coefficients 1 to 20 and
    // nothing is recomputed.
    plotefaoutline(grc, efaharmonicsfrom(coefficient, modesSpin->value(), coeffs.a0, coeffs.c0));
    shapePanel->endplot();
}
