#pragma once
// The frame of the landmark regression dialogs (2D and 3D): the "Plot",
// "Statistics" and "Numbers" tabs of the regression frame
// (linear/multivarregform.h) and the entry that checks the selection and
// runs the regression (landlinreg.h) as the window's background task on its
// own copy. The dialogs add the "Deformations" tab with the value of the
// independent variable that it predicts the shape at: indvarLabel with the
// variable's name above scoreSpin, which each computation sets to the middle
// of the range. Results change only when a computation succeeds.

#include "landmarks/landlinreg.h"
#include "linear/multivarregform.h"
#include "platform/backgroundtask.h"

class QDoubleSpinBox;
class QLabel;
class QProgressBar;

class TlandregForm : public TmultivarregForm {
    Q_OBJECT
public:
    explicit TlandregForm(QWidget *owner, const QString &helpPage);

    // A repeated execute whose checks or computation fail keeps the previous
    // selection and results.
    void execute() override;

    bool processing() const { return task.busy(); }
    const Landregresult &result() const { return fit; }

    QLabel *indvarLabel = nullptr;
    QDoubleSpinBox *scoreSpin = nullptr;
    QProgressBar *AniIndicator1 = nullptr;

protected:
    // The refusal of a selection of M rows and N columns, empty when it passes.
    virtual QString selectionfault(int M, int N) const = 0;
    // Draws the "Deformations" tab of a new result.
    virtual void showdeformation() = 0;
    // The dialog's label and spin of the value, the spin set to 3 decimals
    // and the range it has before a computation.
    void setscorecontrols(QLabel *label, QDoubleSpinBox *spin);

private:
    void commit(Landregresult r);

    platform::BackgroundTask task;
    TmyarrayP taken;   // the selection being computed on
    Landregresult fit; // the committed result (its values moved to the frame)
};
