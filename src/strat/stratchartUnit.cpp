#include "strat/stratchartUnit.h"

#include <QLabel>
#include <QVBoxLayout>

TstratchartForm *stratchartForm = nullptr;

TstratchartForm::TstratchartForm(QWidget *owner) : Tform(owner)
{
    setObjectName(QStringLiteral("stratchartForm"));
    setWindowTitle(QStringLiteral("Stratigraphic chart"));
    resize(800, 600);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("The stratigraphic chart is not available in this version."), this));
}

void TstratchartForm::execute()
{
    show();
    raise();
}
