#include "landmarks/landlinreg3dUnit.h"

#include "platform/formparts.h"

#include <QDoubleSpinBox>
#include <QLabel>
#include <QVBoxLayout>

Tlandlinreg3dForm::Tlandlinreg3dForm(QWidget *owner) : TlandregForm(owner, QStringLiteral("landlinreg3d.html"))
{
    setObjectName(QStringLiteral("landlinreg3dForm"));
    TabItemDeformations = new QWidget;
    auto *column = new QVBoxLayout(TabItemDeformations);
    auto *label = named(new QLabel, "indvarLabel");
    auto *spin = named(new QDoubleSpinBox, "scoreSpin");
    column->addWidget(label);
    column->addWidget(spin);
    setscorecontrols(label, spin);
    addresulttab(QStringLiteral("Deformations"), "TabItemDeformations", TabItemDeformations);
}

QString Tlandlinreg3dForm::selectionfault(int M, int N) const
{
    if (M < 3 || N < 4)
        return QStringLiteral("At least 3 rows and 4 columns required");
    return {};
}

void Tlandlinreg3dForm::showdeformation() {}
