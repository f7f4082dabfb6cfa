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

#include "analysis/ordinationplots.h"
#include "analysis/testframe.h"
#include "landmarks/landcac.h"
#include "landmarks/landdeformtab.h"

#include <memory>

class QCheckBox;
class QLabel;
class QPushButton;
class TgraphPanel;
namespace platform {
class ResultGrid;
}

class Tland2dCACForm : public TtestForm, public ordplot::Tpcascattercontrols, public Tlanddeformcontrols {
    Q_OBJECT
public:
    explicit Tland2dCACForm(QWidget *owner = nullptr);

    void execute();
    void recompute();
    void fillscoretable();
    void filloadtable();
    void columnsplot1();
    void columnsplot2();
    void columnsplot3();

    const Landcacresult *result() const { return result_.get(); }

    platform::ResultGrid *summaryGrid = nullptr, *TMSFMXGrid1 = nullptr, *TMSFMXGrid2 = nullptr;
    QCheckBox *logCheck = nullptr;
    QPushButton *recomputeButton = nullptr;
    QLabel *Label1 = nullptr, *R2Label = nullptr;
    TgraphPanel *scatterPanel = nullptr, *screePanel = nullptr;
    QCheckBox *brstickCheck = nullptr;

private:
    void buildsummarytab();
    void startcompute(std::shared_ptr<const Tmyarray> data, bool fromexecute);
    void showresult(const Landcacresult &r);
    void fillcomponentcombos(const Landcacresult &r);
    void fillsummary(const Landcacresult &r);

    std::shared_ptr<const Tmyarray> data_;
    std::shared_ptr<const Landcacresult> result_;
    bool callplot1 = true; // false while the component lists are rebuilt
};
