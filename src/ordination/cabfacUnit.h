#pragma once
// Multivariate > Ordination > "Factor analysis (CABFAC)": Q-mode factor
// analysis of the selected samples (rows) by variables with varimax factors,
// and, when the first column holds an environmental variable, its quadratic
// transfer function on the factor loadings: fitted values, a reconstruction
// plot with cross-validation and the transfer-function file. Computed when
// the window opens and whenever "Varimax factors" changes.

#include "analysis/testframe.h"
#include "ordination/cabfac.h"

#include <map>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;
class TgraphPanel;
namespace platform {
class ResultGrid;
}

class TcabfacForm : public TtestForm {
    Q_OBJECT
public:
    explicit TcabfacForm(QWidget *owner = nullptr);

    void execute();
    void compute();
    void fillfactors();
    void fillscores();
    void fillenv();
    void columnsplot1();
    void columnsplot2();
    void columnsplot3();
    void saveButtonClick();

    const Cabfacaxes &axes() const { return axes_; }
    const Cabfacmodel &model() const { return model_; }
    int factorsn = 0;

    platform::ResultGrid *summaryGrid = nullptr, *factorsGrid = nullptr, *scoresGrid = nullptr,
                         *reconGrid = nullptr;
    QSpinBox *factorsSpin = nullptr;
    QPushButton *saveButton = nullptr;
    TgraphPanel *scatterPanel = nullptr, *scorePanel = nullptr, *reconPanel = nullptr;
    QComboBox *pc1Combo = nullptr, *pc2Combo = nullptr, *compoCombo = nullptr, *crossvalCombo = nullptr;
    QCheckBox *ellipseCheck = nullptr, *convexCheck = nullptr, *mstCheck = nullptr, *labelsCheck = nullptr,
              *grouplabelsCheck = nullptr;
    QCheckBox *reconellipseCheck = nullptr, *reconvexCheck = nullptr, *reconlabelsCheck = nullptr,
              *recongroupCheck = nullptr;
    QLabel *r2Label = nullptr, *rmsepLabel = nullptr;
    QWidget *reconplotTab = nullptr, *reconTab = nullptr;

private:
    void buildsummarytab();
    void buildscattertab();
    void buildscoreplottab();
    void buildreconplottab();
    // The selection's rows with every value zero refused; the name of the first.
    static QString zerorow(const Tmyarray &a, int first, int N);
    // The name of the first column without a present value, or a null string.
    static QString emptycolumn(const Tmyarray &a);
    void setfactorlimits();
    void fillsummary();
    void fillfactorlists();
    TarrayD reconstructed();
    QStringList variablenames() const;

    TmyarrayP arr;
    int M = 0, N = 0;
    bool hasenv = false, computed = false;
    TarrayD env;
    Cabfacaxes axes_;
    Cabfacmodel model_;
    // Leave-one-out predictions by number of factors.
    std::map<int, TarrayD> loocache;
};
