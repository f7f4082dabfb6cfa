#pragma once
// Geometry > Landmarks (2D) > "PCA (relative warps)": principal components of
// superimposed 2D landmark configurations (landpca.h) with the summary of
// eigenvalues and bootstrap limits, the scatter, scores, loadings and scree
// views (landpcaviews.h) and the mean shape deformed along a component with
// its thin-plate spline grid (landdeform.h). The computation runs in the
// window's background task on its own copy of the selection; while it runs
// Close and Recompute are locked and the options redraw the last committed
// result. Results change only when a computation succeeds.

#include "analysis/testframe.h"
#include "landmarks/landdeform.h"
#include "landmarks/landpca.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class Tdeformpanel;
class Tshapepcaviews;
namespace platform {
class ResultGrid;
}

class TlandpcaForm : public TtestForm {
    Q_OBJECT
public:
    explicit TlandpcaForm(QWidget *owner = nullptr);

    void execute();
    void recompute();
    void columnsplot2();

    const Landpcaresult *result() const { return result_.get(); }
    const Gridrectangle &gridrectangle() const;

    platform::ResultGrid *summaryGrid = nullptr;
    QComboBox *groupsCombo = nullptr, *missingCombo = nullptr;
    QLineEdit *bootEdit = nullptr;
    QPushButton *recomputeButton = nullptr;
    QProgressBar *TMSFMXProgressBar1 = nullptr;
    Tshapepcaviews *views = nullptr;
    Tdeformpanel *deformPanel = nullptr;
    QCheckBox *vectorCheck = nullptr, *splineCheck = nullptr, *jacobiCheck = nullptr, *linkCheck = nullptr,
              *eigenvalCheck = nullptr;
    QSpinBox *gridlinesSpin = nullptr;
    QComboBox *compoCombo = nullptr;
    QDoubleSpinBox *scoreSpin = nullptr;

private:
    void buildsummarytab();
    void builddeformationtab();
    // The Summary tab's options; false (message shown) when refused.
    bool readoptions(Pcaoptions &o) const;
    void startcompute(const Pcaoptions &o, std::shared_ptr<const Tmyarray> data, int missing, bool fromexecute);
    void showresult(const Landpcaresult &r);
    void fillsummary(const Landpcaresult &r);

    std::shared_ptr<const Tmyarray> data_;
    int nmiss = 0;
    std::shared_ptr<const Landpcaresult> result_;
};
