#pragma once
// Multivariate > Clustering > "Classical": hierarchical clustering of the
// selected rows by paired group, single linkage or Ward's method, drawn as a
// dendrogram in a scroll box with the cophenetic correlation, optionally
// constrained, bootstrapped, or two-way (rows and columns around the data
// image); "Save Nexus" writes the row tree. Each computation runs in the
// window's background task; the bootstrap shows its progress.

#include "analysis/testframe.h"
#include "distance/clusterrun.h"
#include "graph/graphrecord.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TgraphPanel;

class TclusterForm : public TtestForm {
    Q_OBJECT
public:
    explicit TclusterForm(QWidget *owner = nullptr);

    void execute();
    void dendroplot();
    void plotpage();
    void plotpagetwoway();
    void saveButtonClick();

    const Clusterresult *result() const { return shown_ ? &result_ : nullptr; }

    QComboBox *algoCombo = nullptr, *corrCombo = nullptr;
    QCheckBox *twowayCheck = nullptr, *collapseCheck = nullptr, *flipCheck = nullptr;
    QRadioButton *noneRadio = nullptr, *stratRadio = nullptr, *groupRadio = nullptr;
    QLineEdit *bootEdit = nullptr;
    QPushButton *recomputeButton = nullptr, *plusButton = nullptr, *minusButton = nullptr, *saveButton = nullptr;
    QLabel *cophLabel1 = nullptr, *cophLabel2 = nullptr;
    TgraphPanel *graphPanel = nullptr;
    QProgressBar *TMSFMXProgressBar1 = nullptr;
    double zoom = 1;

private:
    void buildoptions();
    // The checks of a computation; false stops it.
    bool readrequest(Clusterrequest &r);
    void showresult(Clusterresult r, std::shared_ptr<const Tmyarray> data);
    void redraw();
    void growtotwoway();
    // The graph, cleared, with its settings made at its first drawing.
    grcontextP begingraph();
    QSize picturesize(QSize visible) const;
    Clusterconstraint constraint() const;
    Clustermethod method() const;

    std::shared_ptr<const Tmyarray> arr;   // the selection Compute works on
    std::shared_ptr<const Tmyarray> data_; // the selection of the shown tree
    Clusterresult result_;
    // The run's n x n matrices, kept while the window is open so that Compute
    // again on a large table clears no fresh pages.
    std::shared_ptr<Clusterworkspace> workspace_ = std::make_shared<Clusterworkspace>();
    bool shown_ = false;
    bool collapse_ = false;                // collapsed groups in the shown tree
    double maxqlabelwidth = 0, maxrlabelwidth = 0;
};
