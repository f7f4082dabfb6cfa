#pragma once
// Geometry > Landmarks (2D) > "Linear regression, 1 indep.": every landmark
// coordinate regressed on the first selected column (landlinreg.h), with the
// "Plot", "Statistics" and "Numbers" tabs of the regression frame
// (linear/multivarregform.h) and "Deformations": the shape predicted at the
// value of scoreSpin, warped from the shape predicted at the middle of the
// range by a thin-plate spline grid, with vectors and links
// (landdeformpanel.h). The computation runs as the window's background task
// on its own copy of the selection; results change only when it succeeds.

#include "landmarks/landlinreg.h"
#include "linear/multivarregform.h"
#include "platform/backgroundtask.h"

class QDoubleSpinBox;
class QLabel;
class QProgressBar;
class Tdeformpanel;
struct Gridrectangle;

class TlandlinregForm : public TmultivarregForm {
    Q_OBJECT
public:
    explicit TlandlinregForm(QWidget *owner = nullptr);

    void execute() override;
    void columnsplot2();

    bool processing() const { return task.busy(); }
    const Landregresult &result() const { return fit; }
    const Gridrectangle &gridrectangle() const;

    Tdeformpanel *deformPanel = nullptr;
    QLabel *indvarLabel = nullptr;
    QDoubleSpinBox *scoreSpin = nullptr;
    QProgressBar *AniIndicator1 = nullptr;

private:
    void builddeformationtab();
    void commit(Landregresult r);

    platform::BackgroundTask task;
    TmyarrayP taken;   // the selection being computed on
    Landregresult fit; // the committed result (its values moved to the frame)
    double score = 0;  // the value the shape is predicted at
};
