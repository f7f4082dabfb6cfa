#pragma once
// The "Deformations" tab of the 2D landmark dialogs that show components: the
// deformation panel (landdeformpanel.h) with the options Component,
// Eigenvalue scale and Score below its own. A dialog holds the controls as
// its own members, fills compoCombo with its components, calls newresult for
// each committed result and draws with drawdeformation from its redraw
// handler.

#include "landmarks/landdeformpanel.h"

#include <functional>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QSpinBox;
class QWidget;

struct Tlanddeformcontrols {
    Tdeformpanel *deformPanel = nullptr;
    QCheckBox *vectorCheck = nullptr, *splineCheck = nullptr, *jacobiCheck = nullptr, *linkCheck = nullptr,
              *eigenvalCheck = nullptr;
    QSpinBox *gridlinesSpin = nullptr;
    QComboBox *compoCombo = nullptr;
    QDoubleSpinBox *scoreSpin = nullptr;
    double vectorwidth = 3; // pixels, -1 for the graph's pen width

    const Gridrectangle &gridrectangle() const { return deformPanel->rectangle(); }

    // The tab's page (deformPanel, named "TabItemDeformations") with its
    // bitmap of width x height; every option change calls redraw. The caller
    // adds the page to its tabs.
    void adddeformationtab(QWidget *dialog, const std::function<void()> &redraw, int width = 381, int height = 346);
    // A new result: the next drawing is the first, at score 0, and captures
    // the grid's rectangle; the mean shape's spline is solved anew.
    void newresult() { deformPanel->newresult(); }
    // The plot of meanshape[1..N] moved by the score times displacement(j)
    // (the chosen component's loadings, scaled as eigenvalCheck says).
    void drawdeformation(const TarrayD &meanshape, int N, const std::function<double(int j)> &displacement);
};
