#pragma once
// The frame of the landmark common allometric component dialogs (2D and
// 3D): the size in the first selected column, landmark coordinates after
// it. The common allometric component and the residual shape components
// (landcac.h) with the "Summary" of RSC eigenvalues and the CAC R2, the
// scatter, scores, loadings and scree views of the landmark PCA numbered
// "CAC", "RSC 1", ... (landcacviews.h), and a "Deformations" tab that each
// dialog makes and draws. The computation runs in the window's background
// task; while it runs Close and Recompute are locked and the options redraw
// the last committed result. Results change only when a computation
// succeeds.

#include "analysis/testframe.h"
#include "landmarks/landcac.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class Tcacviews;
namespace platform {
class ResultGrid;
}

// The first failed check of a selection of sizes and landmarks of dims
// coordinates each, empty when it passes.
QString landcacselectionfault(const Tmyarray &a, int dims);

class TlandcacForm : public TtestForm {
    Q_OBJECT
public:
    // dims: 2 or 3 coordinates per landmark; the scatter and scree graphs
    // are bitmapwidth x bitmapheight.
    TlandcacForm(QWidget *owner, const QString &helpPage, int dims, int bitmapwidth, int bitmapheight);

    // A repeated execute whose checks or first computation fail keeps the
    // previous selection and results.
    void execute();
    void recompute();

    const Landcacresult *result() const { return result_.get(); }

    platform::ResultGrid *summaryGrid = nullptr;
    QCheckBox *logCheck = nullptr;
    QPushButton *recomputeButton = nullptr;
    QLabel *Label1 = nullptr, *R2Label = nullptr;
    Tcacviews *views = nullptr;

protected:
    // The tabs after "Summary": scatter (under scattercaption), "Scores",
    // "Deformations" (the dialog's page), "Loadings" and "Scree plot".
    void addviewtabs(const QString &scattercaption, QWidget *deformations);
    // The dialog's component list of the "Deformations" tab, filled and set
    // to "CAC" with every result.
    virtual QComboBox *componentcombo() const = 0;
    // Draws the "Deformations" tab of a new result.
    virtual void showdeformation() = 0;

private:
    void buildsummarytab();
    void startcompute(std::shared_ptr<const Tmyarray> data, bool fromexecute);
    void showresult(const Landcacresult &r);

    int dims_;
    std::shared_ptr<const Tmyarray> data_;
    std::shared_ptr<const Landcacresult> result_;
};
