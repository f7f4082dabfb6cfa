/*
 * Builds the option widgets for the elliptic Fourier windows and draws a deformed mean outline.
 * The deformation tab must be added before drawdeformation is called, because that call draws on
 * the panel and reads the score spin box created there. Each draw combines mean and displacement
 * into coefficients, turns these into harmonics and hands them to the outline plotter.
 */
#include "outlines/efaparts.h"

#include "analysis/graphpanel.h"
#include "analysis/ordinationplots.h"
#include "graph/graphUnit.h"
#include "outlines/efafourier.h"
#include "platform/formparts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

void addefaoptions(QVBoxLayout *column, QSpinBox *&modesSpin, QCheckBox *&rotCheck)
{
    modesSpin = named(new QSpinBox, "modesSpin");
    modesSpin->setRange(4, 40);
    modesSpin->setValue(20);
    ordplot::addlabelled(column, QStringLiteral("Modes:"), modesSpin);
    rotCheck = named(new QCheckBox(QStringLiteral("Invariant to rotation+start")), "rotCheck");
    column->addWidget(rotCheck);
}

void Tefadeformcontrols::adddeformationtab(QWidget *dialog, const char *settingsbutton,
                                           const std::function<void()> &redraw, int width, int height)
{
    deformPanel = ordplot::graphtab(dialog, "TabItemLoadingsplot", "PaintBox2", settingsbutton, width, height);
    deformPanel->addoption(new QLabel(QStringLiteral("Component:")));
    shapeCombo = deformPanel->addoption(named(new QComboBox, "shapeCombo"));
    deformPanel->addoption(new QLabel(QStringLiteral("Score")));
    scoreSpin = deformPanel->addoption(named(new QDoubleSpinBox, "scoreSpin"));
    scoreSpin->setRange(-10, 10);
    scoreSpin->setSingleStep(0.01);
    scoreSpin->setDecimals(2);
    scoreSpin->setValue(0.1);
    eigenvalCheck = deformPanel->addoption(named(new QCheckBox(QStringLiteral("Eigenvalue scale")), "eigenvalCheck"));
    // The start values are set before the connections are made, so building the tab triggers no
    // redraw; later changes, refilling the combo included, do so unless signals are blocked.
    QObject::connect(shapeCombo, &QComboBox::currentIndexChanged, deformPanel, redraw);
    QObject::connect(scoreSpin, &QDoubleSpinBox::valueChanged, deformPanel, redraw);
    QObject::connect(eigenvalCheck, &QCheckBox::toggled, deformPanel, redraw);
}

void Tefadeformcontrols::drawdeformation(const std::function<double(int j)> &mean,
                                         const std::function<double(int j)> &displacement, int kmax, double a0,
                                         double c0, const std::function<void()> &redraw)
{
    if (deformPanel->beginplot(redraw)) {
        deformPanel->graph()->axes = false;
        deformPanel->graph()->filledpoly = true;
    }
    grcontextP grc = deformPanel->graph();
    grsetscale(grc);
    const double s = scoreSpin->value();
    // With mean 0.5, displacement 0.2 and score 0.1 the coefficient is 0.52. The captured
    // references last long enough, as the harmonics are built within this call.
    const auto coefficient = [&mean, &displacement, s](int j) { return mean(j) + s * displacement(j); };
    plotefaoutline(grc, efaharmonicsfrom(coefficient, kmax, a0, c0));
    deformPanel->endplot();
}
