/*
 * Adds the component and score controls to a deformation panel and draws a shape moved by the
 * chosen score. The panel's own controls are mirrored as pointers, so a dialog reaches them all in
 * one place. adddeformationtab has to run before the other methods, which use deformPanel
 * unchecked.
 */
#include "landmarks/landdeformtab.h"

#include "platform/formparts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QSignalBlocker>
#include <QSpinBox>

void Tlanddeformcontrols::adddeformationtab(QWidget *dialog, const std::function<void()> &redraw, int width,
                                            int height)
{
    deformPanel = new Tdeformpanel(dialog, "TabItemDeformations", redraw, width, height);
    vectorCheck = deformPanel->vectorCheck;
    splineCheck = deformPanel->splineCheck;
    jacobiCheck = deformPanel->jacobiCheck;
    linkCheck = deformPanel->linkCheck;
    gridlinesSpin = deformPanel->gridlinesSpin;
    deformPanel->addoption(new QLabel(QStringLiteral("Component")));
    compoCombo = deformPanel->addoption(named(new QComboBox, "compoCombo"));
    eigenvalCheck = deformPanel->addoption(named(new QCheckBox(QStringLiteral("Eigenvalue scale")), "eigenvalCheck"));
    deformPanel->addoption(new QLabel(QStringLiteral("Score")));
    scoreSpin = deformPanel->addoption(named(new QDoubleSpinBox, "scoreSpin"));
    scoreSpin->setRange(-10, 10);
    scoreSpin->setSingleStep(0.1);
    scoreSpin->setDecimals(1);
    // Connected last, so setting up the controls draws nothing. Filling compoCombo later does call
    // redraw whenever its current index changes, unless the dialog blocks its signals.
    QObject::connect(eigenvalCheck, &QCheckBox::toggled, deformPanel, redraw);
    QObject::connect(compoCombo, &QComboBox::currentIndexChanged, deformPanel, redraw);
    QObject::connect(scoreSpin, &QDoubleSpinBox::valueChanged, deformPanel, redraw);
}

void Tlanddeformcontrols::drawdeformation(const TarrayD &meanshape, int N,
                                          const std::function<double(int j)> &displacement)
{
    if (deformPanel->firstdrawing()) {
        // Without the blocker, a score left at 2.5 by the former result would start a nested
        // redraw from inside this drawing.
        const QSignalBlocker blocker(scoreSpin);
        scoreSpin->setValue(0);
    }
    const double s = scoreSpin->value();
    Deformoptions2d o = deformPanel->options();
    // At score 0 the moved shape equals the mean shape, so there is no expansion to colour.
    o.expansion = o.expansion && s != 0;
    o.vectorwidth = vectorwidth;
    deformPanel->draw(deformedshape2d(meanshape, N, s, displacement), o);
}
