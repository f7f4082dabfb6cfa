#pragma once
// The "Deformations" tab that the 2D landmark dialogs share: the graph of the
// mean shape moved along a chosen component (landdeform.h) with its options
// Vectors, Grid, Expansion factors, Links, Grid lines, Component, Eigenvalue
// scale and Score. A dialog holds the controls as its own members, fills
// compoCombo with its components, calls newresult for each committed result
// and draws with drawdeformation from its redraw handler.

#include "landmarks/landdeform.h"

#include <functional>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QObject;
class QSpinBox;
class QWidget;
class TgraphPanel;

struct Tlanddeformcontrols {
    TgraphPanel *deformPanel = nullptr;
    QCheckBox *vectorCheck = nullptr, *splineCheck = nullptr, *jacobiCheck = nullptr, *linkCheck = nullptr,
              *eigenvalCheck = nullptr;
    QSpinBox *gridlinesSpin = nullptr;
    QComboBox *compoCombo = nullptr;
    QDoubleSpinBox *scoreSpin = nullptr;
    double vectorwidth = 3; // pixels, -1 for the graph's pen width

    const Gridrectangle &gridrectangle() const { return rect; }

    // The tab's page (deformPanel, named "TabItemDeformations", its paint box
    // PaintBox2 and settings button graphsetButton2) with its bitmap of
    // width x height; every option change calls redraw in the context of
    // receiver. The caller adds the page to its tabs.
    void adddeformationtab(QWidget *dialog, QObject *receiver, const std::function<void()> &redraw, int width = 381,
                           int height = 346);
    // A new result: the next drawing is the first, at score 0, and captures
    // the grid's rectangle; the mean shape's spline is solved anew.
    void newresult();
    // The plot of meanshape[1..N] moved by the score times displacement(j)
    // (the chosen component's loadings, scaled as eigenvalCheck says).
    void drawdeformation(const TarrayD &meanshape, int N, const std::function<double(int j)> &displacement,
                         const std::function<void()> &redraw);

private:
    TpsFactor meanfactor;
    bool factored = false;
    bool first = false;
    Gridrectangle rect;
};
