#pragma once
// The "Smoothing spline" dialog: a cubic smoothing spline through x-y data
// with standard errors of y, its smoothing factor typed or chosen by
// cross-validation ("Optimize smoothing"), a bootstrap band of the curve and
// of the values at further x, the fitted values and residuals of the points.
// The cross-validation and the bootstrap run as the window's background task.

#include "fitting/smoothspline.h"
#include "platform/backgroundtask.h"
#include "plots/tabbedframe.h"

class QCheckBox;
class QLineEdit;
class QProgressBar;
class QPushButton;

class TdeboorForm : public TtabbedplotForm {
    Q_OBJECT
public:
    explicit TdeboorForm(QWidget *owner = nullptr);

    void execute() override;
    void columnsplot() override;

    QLineEdit *smoothEdit = nullptr;
    QPushButton *computeButton = nullptr, *crossvalButton = nullptr, *bootstrapButton = nullptr;
    QCheckBox *monotoneCheck = nullptr, *labelsCheck = nullptr, *pointsCheck = nullptr, *flipCheck = nullptr,
              *errorbarCheck = nullptr, *confCheck = nullptr;
    QProgressBar *TMSFMXProgressBar1 = nullptr;
    platform::ResultGrid *TMSFMXGrid1 = nullptr, *TMSFMXGrid2 = nullptr;

    bool processing() const { return task.busy(); }
    double smoothingfactor() const { return agterbergSF; }

private:
    // Fits at the current factor and shows the result; false (the window
    // as it was) when the fit could not be made.
    bool compute();
    void crossvalButtonClick();
    void bootstrapButtonClick();
    void fillgrid();
    void errorbars(bool flip);

    platform::BackgroundTask task;
    SplineData data;
    SplineFit fit;
    SplineBootstrap boot;
    bool haveboot = false;
    GaussState gauss; // the stored normal deviate, carried from run to run
    double agterbergSF = 1;
};
