/*
 * Warps one 2D landmark configuration onto another and draws the outcome. execute checks a
 * selection, fills the two shape lists and shows the plot; columnsplot reads the lists and options
 * at each redraw and solves again only when the list positions differ from tpsfrom and tpsto.
 * Those two hold positions, not data, so they have to be reset whenever arr changes, or the spline
 * of the old selection would be drawn.
 */
#include "landmarks/landTPSUnit.h"

#include "table/maindata.h"
#include "graph/graphUnit.h"
#include "platform/modal.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QSignalBlocker>
#include <QSpinBox>

TlandTPSForm::TlandTPSForm(QWidget *owner) : TplotForm(owner, 381, 369, QStringLiteral("landspline.html"))
{
    setObjectName(QStringLiteral("landTPSForm"));
    setWindowTitle(QStringLiteral("Thin-plate spline deformation"));
    addlabel("fromLabel", QStringLiteral("From shape"));
    fromCombo = addcombo("fromCombo", {});
    addlabel("toLabel", QStringLiteral("To shape"));
    toCombo = addcombo("toCombo", {});
    vectorCheck = addcheck("vectorCheck", QStringLiteral("Vectors"), true);
    splineCheck = addcheck("splineCheck", QStringLiteral("Grid"), true);
    jacobiCheck = addcheck("jacobiCheck", QStringLiteral("Expansion factors"));
    linkCheck = addcheck("linkCheck", QStringLiteral("Links"), true);
    strainCheck = addcheck("strainCheck", QStringLiteral("Principal strains"));
    addlabel("gridlinesLabel", QStringLiteral("Grid lines"));
    gridlinesSpin = addoption(new QSpinBox);
    gridlinesSpin->setObjectName(QStringLiteral("gridlinesSpin"));
    gridlinesSpin->setRange(4, 50);
    gridlinesSpin->setValue(20);
    connect(gridlinesSpin, &QSpinBox::valueChanged, this, [this] { replot(); });
    extendxCheck = addcheck("extendxCheck", QStringLiteral("Extend grid x"));
    extendyCheck = addcheck("extendyCheck", QStringLiteral("Extend grid y"));
}

void TlandTPSForm::execute()
{
    // The new selection is checked before the one shown is let go, so that a
    // refused one leaves an open window as it was.
    TmyarrayP taken;
    if (!mainForm->getarray(taken, false))
        return;
    if (hasmissing(*taken)) {
        platform::showError(QStringLiteral("Missing values not supported"));
        return;
    }
    // A spline through fewer than three landmarks is not determined.
    if (taken->numcolumns / 2 < 3) {
        platform::showError(QStringLiteral("At least 3 landmarks required (6 columns)"));
        return;
    }
    restart();
    arr = std::move(taken);
    M = arr->numrows;
    // Integer division: 6 and 7 columns both give 3 landmarks.
    k = arr->numcolumns / 2;
    // No From position is -1 once the list is filled, so the next columnsplot solves anew even if
    // both lists are back at 0.
    tpsfrom = tpsto = -1;
    {
        // Clearing and filling change the current index several times; with signals blocked, no
        // slot can redraw from half-filled lists.
        const QSignalBlocker fromblock(fromCombo), toblock(toCombo);
        fromCombo->clear();
        toCombo->clear();
        // This extra entry shifts the From list: position 0 is the mean and position 1 is row 1,
        // whereas To position 0 is row 1.
        fromCombo->addItem(QStringLiteral("Mean shape"));
        for (int i = 0; i < M; ++i) {
            fromCombo->addItem(arr->rownames.value(i));
            toCombo->addItem(arr->rownames.value(i));
        }
        fromCombo->setCurrentIndex(0);
        toCombo->setCurrentIndex(0);
    }
    showplot();
}

TpsOptions TlandTPSForm::options() const
{
    TpsOptions o;
    o.gridlines = gridlinesSpin->value();
    o.vectors = vectorCheck->isChecked();
    o.grid = splineCheck->isChecked();
    o.expansion = jacobiCheck->isChecked();
    o.links = linkCheck->isChecked();
    o.strains = strainCheck->isChecked();
    o.extendx = extendxCheck->isChecked();
    o.extendy = extendyCheck->isChecked();
    return o;
}

void TlandTPSForm::columnsplot()
{
    if (beginplot()) {
        grc->axes = false;
        grc->frame = false;
    }
    grsetscale(grc);
    jacobiCheck->setEnabled(splineCheck->isChecked());
    gridlinesSpin->setEnabled(splineCheck->isChecked());
    const int from = fromCombo->currentIndex(), to = toCombo->currentIndex();
    // A singular pair shows the solver's message once, not at every redraw.
    if (from != tpsfrom || to != tpsto) {
        // Only To needs the shift to a row number. From at position 3 and To at position 1 map row
        // 3 onto row 2.
        tps = solvetps(arr->arr, M, k, from, to + 1);
        tpsfrom = from;
        tpsto = to;
        if (!tps.solved)
            platform::showError(tpsrefusal(tps, fromCombo->currentText()));
        // execute leaves From at 0, so the first draw of a selection sets the extents before a
        // pair of two rows can use them.
        if (from == 0)
            extent = landmarkextents(tps);
    }
    plottpsdeformation(grc, tps, extent, options(), mainForm->landmarkpolygons);
    grautoscale(grc, true, true);
    endplot();
}
