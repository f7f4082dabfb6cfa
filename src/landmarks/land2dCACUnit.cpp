/*
 * Draws the mean 2D shape displaced along the component chosen on the deformation tab. A new
 * result and the callback given to that tab both end in columnsplot2, which does nothing until the
 * base form holds a result.
 */
#include "landmarks/land2dCACUnit.h"

#include "landmarks/landcacviews.h"

#include <QCheckBox>
#include <QComboBox>

Tland2dCACForm::Tland2dCACForm(QWidget *owner)
    : TlandcacForm(owner, QStringLiteral("land2dcac.html"), 2, Tcacviews::bitmapwidth, Tcacviews::bitmapheight)
{
    setObjectName(QStringLiteral("land2dCACForm"));
    vectorwidth = -1;
    adddeformationtab(this, [this] { columnsplot2(); }, Tcacviews::bitmapwidth, Tcacviews::bitmapheight);
    addviewtabs(QStringLiteral("Scatter"), deformPanel);
}

// Every result is first drawn at score 0.
void Tland2dCACForm::showdeformation()
{
    newresult();
    columnsplot2();
}

void Tland2dCACForm::columnsplot2()
{
    const Landcacresult *r = result();
    if (!r || compoCombo->count() == 0)
        return;
    // The list position is the component number itself, 0 for the CAC and 1 for the first RSC, so
    // displacement takes it unshifted.
    const int c = compoCombo->currentIndex();
    const bool eigenscale = eigenvalCheck->isChecked();
    drawdeformation(r->meanshape, r->N, [r, c, eigenscale](int j) { return r->displacement(j, c, eigenscale); });
}
