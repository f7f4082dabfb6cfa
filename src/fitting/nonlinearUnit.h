#pragma once
// The "Nonlinear fit" dialog: one of ten curve models, chosen from a list,
// fitted to two columns, with its parameters, R^2 and the corrected Akaike
// criterion, and on request bootstrap intervals of the parameters and a 95%
// band of the curve (the bootstrap runs as the window's background task).

#include "fitting/nonlinear.h"
#include "linear/xypairs.h"
#include "platform/backgroundtask.h"
#include "plots/plotframe.h"

class QCheckBox;
class QLabel;
class QListWidget;
class QProgressBar;

class TnonlinearForm : public TplotForm {
    Q_OBJECT
public:
    explicit TnonlinearForm(QWidget *owner = nullptr);

    void execute() override;
    void columnsplot() override;

    QListWidget *TMSFMXTableView1 = nullptr;
    QCheckBox *zeroCheck = nullptr, *confCheck = nullptr, *labelsCheck = nullptr;
    QLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr, *Label5 = nullptr;
    QLabel *aLabel = nullptr, *bLabel = nullptr, *cLabel = nullptr, *dLabel = nullptr;
    QLabel *aconfLabel = nullptr, *bconfLabel = nullptr, *cconfLabel = nullptr, *dconfLabel = nullptr;
    QLabel *aicLabel = nullptr, *R2Label = nullptr;
    QProgressBar *TMSFMXProgressBar1 = nullptr;

    bool processing() const { return task.busy(); }
    const NonlinearFit &currentfit() const { return fit; }

private:
    void addmodellist();
    void addparameterrows();
    // Fits the selected model to data; false (results unchanged, the reason
    // shown) when the fit was refused.
    bool compute(const XYPairs &data);
    void optionChange();
    void showparameters();
    void plotcurve();
    void showintervals(bool shown);
    void startbootstrap();

    platform::BackgroundTask task;
    XYPairs pairs;
    NonlinearFit fit;
    CurveBootstrap boot;
    bool hasfit = false, hasboot = false;
};
