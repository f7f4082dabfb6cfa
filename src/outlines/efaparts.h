#pragma once
// The controls that the elliptic Fourier analyses share. "Modes:" (4 to 40
// harmonics, 20 at first) and "Invariant to rotation+start" on the Summary
// tab; and the "Deformations" tab: the mean outline moved along a chosen
// component (mean coefficients plus the score times the component's
// loadings), rebuilt at 100 points and drawn filled without axes, with
// "Component:", "Score" (-10 to 10 by 0.01) and "Eigenvalue scale". A dialog
// holds the controls as its own members, fills shapeCombo with its
// components and draws with drawdeformation.

#include <functional>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QSpinBox;
class QVBoxLayout;
class QWidget;
class TgraphPanel;

// "Modes:" and "Invariant to rotation+start", added to column.
void addefaoptions(QVBoxLayout *column, QSpinBox *&modesSpin, QCheckBox *&rotCheck);

struct Tefadeformcontrols {
    TgraphPanel *deformPanel = nullptr;
    QComboBox *shapeCombo = nullptr;
    QDoubleSpinBox *scoreSpin = nullptr;
    QCheckBox *eigenvalCheck = nullptr;

    // The tab's page (TabItemLoadingsplot, PaintBox2 and the settings button
    // named settingsbutton) of width x height; every option change calls
    // redraw. The caller adds the page to its tabs.
    void adddeformationtab(QWidget *dialog, const char *settingsbutton, const std::function<void()> &redraw,
                           int width = 381, int height = 346);
    // The outline of kmax harmonics whose coefficient j is mean(j) plus the
    // score times displacement(j), offset by the constant terms a0 and c0.
    void drawdeformation(const std::function<double(int j)> &mean, const std::function<double(int j)> &displacement,
                         int kmax, double a0, double c0, const std::function<void()> &redraw);
};
