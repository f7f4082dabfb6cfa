/*
 * Supplies the drawing half of the 3D allometric component dialog. The constructor creates the
 * rotatable view and adds it to the tabs, and showdeformation packs the current result into the
 * input record that the view plots.
 */
#include "landmarks/landmark3dCACUnit.h"

#include "landmarks/landview3d.h"

Tlandmark3dCACForm::Tlandmark3dCACForm(QWidget *owner)
    : TlandcacForm(owner, QStringLiteral("land3dcac.html"), 3, 381, 346)
{
    setObjectName(QStringLiteral("landmark3dCACForm"));
    view = new Tlandview3d(true);
    view->setObjectName(QStringLiteral("TabItemLoadingsplot"));
    addviewtabs(QStringLiteral("Scatter plot"), view);
}

QComboBox *Tlandmark3dCACForm::componentcombo() const { return view->compoCombo; }

// The CAC, never scaled, then the listed RSCs with their eigenvalues.
void Tlandmark3dCACForm::showdeformation()
{
    // A result must exist before this runs, as the pointer is used untested.
    const Landcacresult &r = *result();
    Tland3dinput input;
    input.N = r.N;
    input.reference = r.meanshape;
    input.base = r.meanshape;
    input.directions = {Tland3ddirection{r.a}};
    // The CAC already fills directions[0], so one fewer is asked for here: namedcomp 4 adds
    // entries 1 to 3 of v.
    for (Tland3ddirection &rsc : landview3d::componentdirections(r.v, r.d, r.N, 1, r.namedcomp - 1))
        input.directions.push_back(std::move(rsc));
    view->plotpoints(std::move(input));
}
