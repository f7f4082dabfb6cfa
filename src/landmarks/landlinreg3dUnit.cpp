#include "landmarks/landlinreg3dUnit.h"

#include "landmarks/landview3d.h"

#include <QDoubleSpinBox>
#include <QLabel>

Tlandlinreg3dForm::Tlandlinreg3dForm(QWidget *owner) : TlandregForm(owner, QStringLiteral("landlinreg3d.html"))
{
    setObjectName(QStringLiteral("landlinreg3dForm"));
    view = new Tlandview3d(false);
    view->scoreLabel->setObjectName(QStringLiteral("indvarLabel"));
    setscorecontrols(view->scoreLabel, view->scoreSpin);
    addresulttab(QStringLiteral("Deformations"), "TabItemDeformations", view);
}

QString Tlandlinreg3dForm::selectionfault(int M, int N) const
{
    if (M < 3 || N < 4)
        return QStringLiteral("At least 3 rows and 4 columns required");
    // Every coordinate belongs to a landmark of the view: whole triples only.
    if ((N - 1) % 3 != 0)
        return QStringLiteral("Incorrect number of columns (require 1 indep. plus x-y-z landmarks)");
    return {};
}

// The reference is the shape predicted at the middle of the range; the
// spheres stand where the lines put each coordinate at the spin's value.
void Tlandlinreg3dForm::showdeformation()
{
    const MultivarRegression &reg = regression();
    Tland3dinput input;
    input.N = reg.dependents;
    input.reference = result().meanshape;
    input.base = reg.intercepts;
    input.directions = {Tland3ddirection{reg.slopes}};
    input.spheres = landview3d::vectormaterial();
    view->plotpoints(std::move(input));
}
