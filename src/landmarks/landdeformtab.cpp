#include "landmarks/landdeformtab.h"

#include "analysis/graphpanel.h"
#include "graph/graphUnit.h"
#include "platform/formparts.h"
#include "table/maindata.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QToolButton>

namespace landdeformtab {

QCheckBox *deformoption(const char *name, const QString &caption, bool on)
{
    auto *c = named(new QCheckBox(caption), name);
    c->setChecked(on);
    return c;
}

} // namespace landdeformtab

using namespace landdeformtab;

void Tlanddeformcontrols::adddeformationtab(QWidget *dialog, QObject *receiver, const std::function<void()> &redraw,
                                            int width, int height)
{
    deformPanel = named(new TgraphPanel(dialog, width, height), "TabItemDeformations");
    deformPanel->PaintBox1->setObjectName(QStringLiteral("PaintBox2"));
    deformPanel->graphsetButton->setObjectName(QStringLiteral("graphsetButton2"));
    vectorCheck = deformPanel->addoption(deformoption("vectorCheck", QStringLiteral("Vectors"), true));
    splineCheck = deformPanel->addoption(deformoption("splineCheck", QStringLiteral("Grid (relative warp)"), true));
    jacobiCheck = deformPanel->addoption(deformoption("jacobiCheck", QStringLiteral("Expansion factors"), false));
    linkCheck = deformPanel->addoption(deformoption("linkCheck", QStringLiteral("Links"), true));
    deformPanel->addoption(new QLabel(QStringLiteral("Grid lines")));
    gridlinesSpin = deformPanel->addoption(named(new QSpinBox, "gridlinesSpin"));
    gridlinesSpin->setRange(4, 50);
    gridlinesSpin->setValue(20);
    deformPanel->addoption(new QLabel(QStringLiteral("Component")));
    compoCombo = deformPanel->addoption(named(new QComboBox, "compoCombo"));
    eigenvalCheck = deformPanel->addoption(deformoption("eigenvalCheck", QStringLiteral("Eigenvalue scale"), false));
    deformPanel->addoption(new QLabel(QStringLiteral("Score")));
    scoreSpin = deformPanel->addoption(named(new QDoubleSpinBox, "scoreSpin"));
    scoreSpin->setRange(-10, 10);
    scoreSpin->setSingleStep(0.1);
    scoreSpin->setDecimals(1);
    // The expansion factors and the grid lines belong to the grid.
    QObject::connect(splineCheck, &QCheckBox::toggled, receiver, [this](bool on) {
        jacobiCheck->setEnabled(on);
        gridlinesSpin->setEnabled(on);
    });
    for (QCheckBox *c : {vectorCheck, splineCheck, jacobiCheck, linkCheck, eigenvalCheck})
        QObject::connect(c, &QCheckBox::toggled, receiver, redraw);
    QObject::connect(gridlinesSpin, &QSpinBox::valueChanged, receiver, redraw);
    QObject::connect(compoCombo, &QComboBox::currentIndexChanged, receiver, redraw);
    QObject::connect(scoreSpin, &QDoubleSpinBox::valueChanged, receiver, redraw);
}

void Tlanddeformcontrols::newresult()
{
    meanfactor = TpsFactor();
    factored = false;
    first = true;
}

void Tlanddeformcontrols::drawdeformation(const TarrayD &meanshape, int N,
                                          const std::function<double(int j)> &displacement,
                                          const std::function<void()> &redraw)
{
    if (deformPanel->beginplot(redraw)) {
        deformPanel->graph()->axes = false;
        deformPanel->graph()->frame = false;
        deformPanel->graph()->colorscheme = 0;
    }
    grcontextP grc = deformPanel->graph();
    grsetscale(grc);
    if (first) {
        const QSignalBlocker blocker(scoreSpin);
        scoreSpin->setValue(0);
    }
    const double s = scoreSpin->value();
    const Landshape2d shape = deformedshape2d(meanshape, N, s, displacement);
    Deformoptions2d o;
    o.vectors = vectorCheck->isChecked();
    o.grid = splineCheck->isChecked();
    o.expansion = jacobiCheck->isChecked() && s != 0;
    o.links = linkCheck->isChecked();
    o.gridlines = gridlinesSpin->value();
    o.vectorwidth = vectorwidth;
    if (o.grid && !factored) {
        factorspline(shape.mx, shape.my, shape.n, meanfactor);
        factored = true;
    }
    plotdeformation2d(grc, shape, meanfactor, o, mainForm->landmarkpolygons, first, rect);
    grautoscale(grc, true, true);
    deformPanel->endplot();
    first = false;
}
