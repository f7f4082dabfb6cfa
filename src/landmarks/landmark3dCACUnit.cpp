#include "landmarks/landmark3dCACUnit.h"

#include "landmarks/landcacviews.h"
#include "platform/formparts.h"

#include <QComboBox>
#include <QVBoxLayout>

Tlandmark3dCACForm::Tlandmark3dCACForm(QWidget *owner)
    : TlandcacForm(owner, QStringLiteral("land3dcac.html"), 3, 381, 346)
{
    setObjectName(QStringLiteral("landmark3dCACForm"));
    TabItemLoadingsplot = new QWidget;
    auto *column = new QVBoxLayout(TabItemLoadingsplot);
    compoCombo = named(new QComboBox, "compoCombo");
    column->addWidget(compoCombo);
    addviewtabs(QStringLiteral("Scatter plot"), TabItemLoadingsplot);
}

void Tlandmark3dCACForm::showdeformation() {}
