#include "landmarks/landlinregUnit.h"

#include "landmarks/landdeformpanel.h"
#include "platform/formparts.h"

#include <QDoubleSpinBox>
#include <QLabel>

TlandlinregForm::TlandlinregForm(QWidget *owner) : TlandregForm(owner, QStringLiteral("landlinreg.html"))
{
    setObjectName(QStringLiteral("landlinregForm"));
    deformPanel = new Tdeformpanel(this, "deformPanel", [this] { columnsplot2(); });
    setscorecontrols(deformPanel->addoption(named(new QLabel, "indvarLabel")),
                     deformPanel->addoption(named(new QDoubleSpinBox, "scoreSpin")));
    score = scoreSpin->value();
    connect(scoreSpin, &QDoubleSpinBox::valueChanged, this, [this](double v) {
        score = v;
        columnsplot2();
    });
    addresulttab(QStringLiteral("Deformations"), "TabItemDeformations", deformPanel);
}

const Gridrectangle &TlandlinregForm::gridrectangle() const { return deformPanel->rectangle(); }

QString TlandlinregForm::selectionfault(int M, int N) const
{
    if (M < 3 || N < 3)
        return QStringLiteral("At least 3 rows and 3 columns required");
    if (N % 2 == 0)
        return QStringLiteral("Odd number of columns required (1 indep. + xy pairs)");
    return {};
}

// Every result is first drawn at the middle of the range, exact where the
// spin shows it to three decimals.
void TlandlinregForm::showdeformation()
{
    score = result().score;
    deformPanel->newresult();
    columnsplot2();
}

// The reference is the shape predicted at the middle of the range, the
// target the shape predicted at the spin's value.
void TlandlinregForm::columnsplot2()
{
    Deformoptions2d o = deformPanel->options();
    if (!computed())
        return;
    const MultivarRegression &reg = regression();
    const double s = score - result().score;
    const Landshape2d shape =
        deformedshape2d(result().meanshape, reg.dependents, s, [&reg](int j) { return reg.slopes[j]; });
    o.expansion = o.expansion && s != 0;
    o.vectorcolor = 0xFF808080u;
    deformPanel->draw(shape, o);
}
