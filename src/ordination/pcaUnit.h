#pragma once
// Multivariate > Ordination > "Principal components (PCA)": eigenvalues,
// scores and loadings of the selected rows by columns, with supplementary
// variables, within- or between-group analysis, imputation of missing
// values, bootstrap limits, Bartlett's sphericity test and KMO, the scatter,
// loadings and scree plots and a 3D scatter of the first three components.
// Recompute runs in the window's background task; while it runs Close and
// Recompute are locked, and the plot options redraw the previous results.

#include "analysis/ordinationplots.h"
#include "analysis/testframe.h"
#include "ordination/pca.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TgraphPanel;
class Tscatter3dtab;
namespace platform {
class ResultGrid;
class ResultText;
}

class TpcaForm : public TtestForm, public ordplot::Tpcascattercontrols {
    Q_OBJECT
public:
    explicit TpcaForm(QWidget *owner = nullptr);

    void execute();
    void recompute();
    void columnsplot1();
    void columnsplot2(bool loadtable);
    void columnsplot3();
    void columnsplot3d();
    void fillscoretable();
    void filloadtable();

    const Pcaresult *result() const { return result_.get(); }

    platform::ResultGrid *summaryGrid = nullptr, *TMSFMXGrid1 = nullptr, *TMSFMXGrid2 = nullptr;
    platform::ResultText *sphericityHTMLText = nullptr;
    QComboBox *matrixCombo = nullptr, *groupsCombo = nullptr, *missingCombo = nullptr;
    QLineEdit *envirEdit = nullptr, *bootEdit = nullptr;
    QPushButton *recomputeButton = nullptr;
    QProgressBar *TMSFMXProgressBar1 = nullptr;
    TgraphPanel *scatterPanel = nullptr, *loadingsPanel = nullptr, *screePanel = nullptr;
    QComboBox *compoCombo = nullptr;
    QRadioButton *coeffRadio = nullptr, *corrRadio = nullptr;
    QCheckBox *brstickCheck = nullptr;
    Tscatter3dtab *scatter3d = nullptr;

private:
    void buildsummarytab();
    void buildscattertab();
    void buildloadingstabs();
    void buildscreetab();
    // The Summary tab's options for N selected columns; false (message
    // shown) when an entry is refused.
    bool readoptions(int N, Pcaoptions &o) const;
    void startcompute(const Pcaoptions &o, std::shared_ptr<const Tmyarray> data, int missing, bool fromexecute);
    void clearresults();
    void showresult(const Pcaresult &r);
    void fillsummary(const Pcaresult &r);
    void fillcombos(const Pcaresult &r);

    std::shared_ptr<const Tmyarray> data_;
    int nmiss = 0;
    std::shared_ptr<const Pcaresult> result_;
};
