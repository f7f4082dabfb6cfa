#pragma once
// Multivariate > Ordination > "Non-metric MDS": the rows ordinated in 2 or 3
// dimensions by rank matching on the distances of the chosen index, with the
// first columns optionally environmental variables correlated with the axes;
// the scatter with vectors and column scores, the scores, the Shepard plot
// with stress and axis fits, and each group's spread. Compute runs in the
// window's background task (the eleven runs in parallel); the plot options
// redraw the configuration the window holds.

#include "analysis/testframe.h"
#include "distance/nmdsanalysis.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TgraphPanel;
namespace platform {
class ResultGrid;
}

class TnmdsForm : public TtestForm {
    Q_OBJECT
public:
    explicit TnmdsForm(QWidget *owner = nullptr);

    void execute();
    void recompute();
    void plotplot();
    void plotshepard();
    void fillscores();
    void fillvariance();

    const Nmdsanalysis *result() const { return result_.get(); }

    QComboBox *corrCombo = nullptr, *dataCombo = nullptr;
    QPushButton *recomputeButton = nullptr;
    QRadioButton *dim2DRadio = nullptr, *dim3DRadio = nullptr, *ax12Radio = nullptr, *ax23Radio = nullptr;
    QGroupBox *GroupBox2 = nullptr;
    QLineEdit *envirEdit = nullptr;
    QCheckBox *ellipseCheck = nullptr, *convexCheck = nullptr, *mstCheck = nullptr, *labelsCheck = nullptr,
              *grouplabelsCheck = nullptr, *speciesCheck = nullptr;
    TgraphPanel *scatterPanel = nullptr, *shepardPanel = nullptr;
    platform::ResultGrid *TMSFMXGrid1 = nullptr, *TMSFMXGrid2 = nullptr;
    QLabel *stressLabel = nullptr, *R2Label1 = nullptr, *R2Label2 = nullptr, *R2Label3 = nullptr,
           *axis3Caption = nullptr;
    QProgressBar *TMSFMXProgressBar1 = nullptr;

private:
    void buildoptions();
    void buildscattertab();
    void buildscorestab();
    void buildshepardtab();
    // The run's input from the options; false (message shown) when refused.
    bool readinput(Nmdsinput &in);
    void showresult(std::shared_ptr<const Nmdsanalysis> r, std::shared_ptr<const Tmyarray> data);

    std::shared_ptr<const Tmyarray> arr;    // the selection Compute works on
    std::shared_ptr<const Tmyarray> shown_; // the selection of the results shown
    std::shared_ptr<const Nmdsanalysis> result_;
};
