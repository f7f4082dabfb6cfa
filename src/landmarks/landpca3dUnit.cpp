/*
 * Puts a rotatable 3D view into the landmark PCA frame. The frame computes and commits a result,
 * then calls showdeformation, which lists the components and passes the mean shape with one
 * direction per component to the view.
 */
#include "landmarks/landpca3dUnit.h"

#include "landmarks/landpcaviews.h"
#include "landmarks/landview3d.h"

#include <QComboBox>
#include <utility>

Tlandpca3dForm::Tlandpca3dForm(QWidget *owner)
    : Tlandpcaframe(owner, QStringLiteral("landpca3d.html"), 3, QStringLiteral("At least 2 rows and 3 columns required"))
{
    setObjectName(QStringLiteral("landpca3dForm"));
    setWindowTitle(QStringLiteral("3D landmarks PCA"));
    view = new Tlandview3d(true);
    view->setObjectName(QStringLiteral("TabItemLoadingsplot"));
    view->computing = [this] { return task.busy(); };
    // The view must exist by now, because its combo is among the controls locked during a
    // computation.
    buildtabs(view, {view->compoCombo, views->pc1Combo, views->pc2Combo});
    resize(860, 520);
}

void Tlandpca3dForm::showdeformation(const Landpcaresult &r)
{
    Tshapepcaviews::fillcomponentcombos(r, {view->compoCombo});
    Tland3dinput input;
    input.N = r.N;
    input.reference = input.base = r.meanshape;
    // Runs to namedcomp, the same count as the combo's items, so items and directions correspond
    // one to one.
    input.directions = landview3d::componentdirections(r.V, r.d, r.N, 1, r.namedcomp);
    view->plotpoints(std::move(input));
}
