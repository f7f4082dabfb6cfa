#pragma once
// Multivariate > Ordination > "Partial Least Squares (PLS)": two-block
// partial least squares of the selection's first p1 columns (asked for at
// the start) against the others: singular values with their share of the
// squared covariance and permutation p values, the scatter of block scores,
// the Scores grid, and the loadings plot and grid. The computation runs in
// the window's background task; while it runs Close and Recompute are
// locked.

#include "analysis/testframe.h"
#include "ordination/pls.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TgraphPanel;
namespace platform {
class ResultGrid;
}

class TplsForm : public TtestForm {
    Q_OBJECT
public:
    explicit TplsForm(QWidget *owner = nullptr);

    void execute();
    void recompute();
    void columnsplot();
    void columnsplot2();
    void fillscores();
    void filloadings();

    const Plsresult *result() const { return result_.get(); }

    platform::ResultGrid *summaryGrid = nullptr, *TMSFMXGrid1 = nullptr, *TMSFMXGrid2 = nullptr;
    QComboBox *matrixCombo = nullptr;
    QLineEdit *permutEdit = nullptr;
    QPushButton *recomputeButton = nullptr;
    QLabel *sqcovarLabel = nullptr;
    TgraphPanel *scatterPanel = nullptr, *loadingsPanel = nullptr;
    QComboBox *xaxisCombo = nullptr, *yaxisCombo = nullptr, *xblockCombo = nullptr, *yblockCombo = nullptr,
              *axisCombo = nullptr;
    QCheckBox *ellipseCheck = nullptr, *convexCheck = nullptr, *mstCheck = nullptr, *labelsCheck = nullptr,
              *biplotCheck = nullptr;
    QRadioButton *block1Radio = nullptr, *block2Radio = nullptr;
    QProgressBar *TMSFMXProgressBar1 = nullptr;

private:
    void buildsummarytab();
    void buildscattertab();
    void buildloadingstabs();
    void startcompute(std::shared_ptr<const Tmyarray> data, int p1, bool fromexecute);
    void showresult(const Plsresult &r, bool fromexecute);
    void fillsummary();

    std::shared_ptr<const Tmyarray> data_;
    int p1_ = 0;
    std::shared_ptr<const Plsresult> result_;
};
