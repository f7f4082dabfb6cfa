#pragma once
// The "Simple smoothers" dialog: one evenly spaced series smoothed by a
// moving average, a Gaussian kernel, a moving median, an exponential (AR1),
// Savitzky-Golay of order 2 or 4 or non-local means, plotted against its
// positions and listed. Every option change smooths again at once.

#include "fitting/smoothers.h"
#include "plots/tabbedframe.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QSpinBox;

class TsmoothForm : public TtabbedplotForm {
    Q_OBJECT
public:
    explicit TsmoothForm(QWidget *owner = nullptr);

    void execute() override;
    void columnsplot() override;

    QComboBox *filtertypeCombo = nullptr;
    QLabel *avnLabel = nullptr, *alphaLabel = nullptr, *lambdaLabel = nullptr;
    QSpinBox *avnSpin = nullptr;
    QDoubleSpinBox *alphaSpin = nullptr;
    QLineEdit *lambdaEdit = nullptr;
    QCheckBox *origCheck = nullptr, *flipCheck = nullptr;
    platform::ResultGrid *TMSFMXGrid1 = nullptr;

    const TarrayD &smoothed() const { return vecout; }

private:
    void compute();
    void lambdaEditChange();
    void fillgrid();

    int ndata = 0;
    TarrayD vec, vecout;
    double lambda = 0; // the last accepted "Lambda:"
};
