#pragma once
// Multivariate > Calibration > "Modern Analog Technique": reconstructs an
// environmental variable for downcore samples from their nearest modern
// samples by one of eight dissimilarity measures, with leave-one-out
// cross-validation of the modern samples. Pages: observed against
// cross-validated values ("Plot"), the histogram of the modern
// dissimilarities, the semivariogram of the environmental variable over the
// modern dissimilarities with its fitted model, and the two grids. Changing the measure recomputes the
// dissimilarities and the threshold; "Recompute" the rest.

#include "analysis/testframe.h"
#include "multivariate/calibrationview.h"
#include "multivariate/mat.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TsemivariogramPanel;

class TmatForm : public TtestForm {
    Q_OBJECT
public:
    explicit TmatForm(QWidget *owner = nullptr);

    void execute();
    // Reads the options and computes; false (nothing changed) when one is refused.
    bool compute();
    void newdistance();
    void plot();
    void plotdistances();

    TgraphPanel *plotPanel = nullptr, *distPanel = nullptr;
    TsemivariogramPanel *semiPanel = nullptr;
    Calibrationchecks checks;
    QComboBox *weightCombo = nullptr, *corrCombo = nullptr;
    QLineEdit *distEdit = nullptr, *NanaEdit = nullptr, *jumpEdit = nullptr;
    QCheckBox *jumpCheck = nullptr;
    QLabel *r2Label = nullptr, *rmsepLabel = nullptr;
    QPushButton *computeButton = nullptr;
    platform::ResultGrid *TMSFMXGrid1 = nullptr, *TMSFMXGrid2 = nullptr;

    const TarrayD &modreconenv() const { return modreconenv_; }
    const TarrayD &palreconenv() const { return palreconenv_; }

private:
    void buildplotpage();
    bool readoptions(Matoptions &o);

    TmyarrayP arr;
    int ntax = 0, nmod = 0, npal = 0;
    TarrayDD modernarr, palarr, moddist, crossdist;
    TarrayD env, moddist_vec, modreconenv_, palreconenv_;
    bool computed = false;
};
