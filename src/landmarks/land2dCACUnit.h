#pragma once
// Geometry > Landmarks (2D) > "Common Allometric Component": the size in the
// first selected column, 2D landmark coordinates after it. The common
// allometric component and the residual shape components (landcac.h) with
// the summary of RSC eigenvalues and the CAC R2, the scatter, scores,
// loadings and scree views of the landmark PCA numbered "CAC", "RSC 1",
// ..., and the mean shape deformed along a component with its thin-plate
// spline grid (landdeform.h). The computation runs in the window's
// background task; while it runs Close and Recompute are locked and the
// options redraw the last committed result. Results change only when a
// computation succeeds.

#include "analysis/testframe.h"
#include "landmarks/landcac.h"
#include "landmarks/landdeformtab.h"

#include <memory>

class QCheckBox;
class QLabel;
class QPushButton;
class Tcacviews;
namespace platform {
class ResultGrid;
}

class Tland2dCACForm : public TtestForm, public Tlanddeformcontrols {
    Q_OBJECT
public:
    explicit Tland2dCACForm(QWidget *owner = nullptr);

    void execute();
    void recompute();
    void columnsplot2();

    const Landcacresult *result() const { return result_.get(); }

    platform::ResultGrid *summaryGrid = nullptr;
    QCheckBox *logCheck = nullptr;
    QPushButton *recomputeButton = nullptr;
    QLabel *Label1 = nullptr, *R2Label = nullptr;
    Tcacviews *views = nullptr;

private:
    void buildsummarytab();
    void startcompute(std::shared_ptr<const Tmyarray> data, bool fromexecute);
    void showresult(const Landcacresult &r);

    std::shared_ptr<const Tmyarray> data_;
    std::shared_ptr<const Landcacresult> result_;
};
