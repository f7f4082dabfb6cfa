#pragma once
// Geometry > Elliptic Fourier (2D outlines) > "EFA coefficients": the
// normalised elliptic Fourier coefficients of the first 30 harmonics of
// every selected outline with its size (efafourier.h), optionally invariant
// to rotation and starting point, and the outline of a chosen row rebuilt
// from a chosen number of harmonics. A few milliseconds per outline: it
// computes on the GUI thread when opened and when the invariance changes.

#include "analysis/testframe.h"
#include "outlines/efafourier.h"

class QCheckBox;
class QComboBox;
class QSpinBox;
class TgraphPanel;
namespace platform {
class ResultGrid;
}

class TefacoeffForm : public TtestForm {
    Q_OBJECT
public:
    explicit TefacoeffForm(QWidget *owner = nullptr);

    void execute();
    void drawshape();

    platform::ResultGrid *coeffGrid = nullptr;
    QCheckBox *rotCheck = nullptr;
    TgraphPanel *shapePanel = nullptr;
    QComboBox *shapeCombo = nullptr;
    QSpinBox *modesSpin = nullptr;

    static constexpr int harmonics = 30;

private:
    void rotCheckChange();
    void fillcoefficients();

    TmyarrayP arr;
    Efacoefficients coeffs;
};
