#pragma once
// The "LOESS smoothing" dialog: robust locally weighted regression of the
// second selected column on the first, plotted over the data and listed
// with residuals, with an optional 95% residual-bootstrap band. The
// smoothing (and its bootstrap) runs as the window's background task.

#include "fitting/lowess.h"
#include "platform/backgroundtask.h"
#include "plots/tabbedframe.h"

#include <memory>

class QCheckBox;
class QLineEdit;
class QProgressBar;
class QPushButton;

class TloessForm : public TtabbedplotForm {
    Q_OBJECT
public:
    explicit TloessForm(QWidget *owner = nullptr);

    void execute() override;
    void columnsplot() override;

    QLineEdit *smoothEdit = nullptr;
    QPushButton *computeButton = nullptr;
    QCheckBox *bootCheck = nullptr, *labelsCheck = nullptr, *pointsCheck = nullptr, *flipCheck = nullptr;
    QProgressBar *TMSFMXProgressBar1 = nullptr;
    platform::ResultGrid *TMSFMXGrid1 = nullptr;

    bool processing() const { return task.busy(); }
    double smoothingfactor() const { return smoothfact; }

private:
    void compute();
    void fillgrid();

    platform::BackgroundTask task;
    std::shared_ptr<const Tmyarray> table; // the data copy
    LoessData pending;                     // its pairs, smoothed by the next compute
    // What the window shows: the copy, its pairs and their smoothing.
    struct Shown {
        std::shared_ptr<const Tmyarray> table;
        LoessData data;
        LoessResult result;
    } shown;
    double smoothfact = 0.2;
};
