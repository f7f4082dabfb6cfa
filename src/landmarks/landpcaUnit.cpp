/*
 * Connects the landmark PCA frame with the 2D deformation controls. A committed result refills the
 * component list and is drawn at once; later changes to the controls come back through
 * columnsplot2, which reads the result again from the frame.
 */
#include "landmarks/landpcaUnit.h"

#include "landmarks/landpcaviews.h"

#include <QCheckBox>
#include <QComboBox>

TlandpcaForm::TlandpcaForm(QWidget *owner)
    : Tlandpcaframe(owner, QStringLiteral("landpca.html"), 2,
                    QStringLiteral("At least two rows and two columns must be selected"))
{
    setObjectName(QStringLiteral("landpcaForm"));
    setWindowTitle(QStringLiteral("Landmarks PCA"));
    adddeformationtab(this, [this] { columnsplot2(); });
    // Nothing extra is locked, so these controls go on redrawing the last committed result during
    // a computation.
    buildtabs(deformPanel, {});
    resize(760, 460);
}

void TlandpcaForm::showdeformation(const Landpcaresult &r)
{
    newresult();
    Tshapepcaviews::fillcomponentcombos(r, {compoCombo});
    columnsplot2();
}

void TlandpcaForm::columnsplot2()
{
    const Landpcaresult *r = result();
    if (!r || compoCombo->count() == 0)
        return;
    // Items count from 0 and components from 1, so the first item gives c = 1.
    const int c = compoCombo->currentIndex() + 1;
    const bool eigenscale = eigenvalCheck->isChecked();
    drawdeformation(r->meanshape, r->N, [r, c, eigenscale](int j) { return r->displacement(j, c, eigenscale); });
}
