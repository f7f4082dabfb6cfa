#pragma once
// Multivariate > Ordination > "Canonical correspondence (CCA)": species
// counts (the columns after the first M) constrained by M environmental
// variables (asked for at the start); the triplot of sites, species and
// environmental correlations in either scaling, the Scores and Eigenvalues
// grids, and the permutation test of the eigenvalues. The computation and
// the test run in the window's background task; while either runs Close and
// Compute are locked.

#include "analysis/testframe.h"
#include "ordination/cca.h"
#include "ordination/triplot.h"

#include <memory>

class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;
namespace platform {
class ResultGrid;
}

class TccaForm : public TtestForm {
    Q_OBJECT
public:
    explicit TccaForm(QWidget *owner = nullptr);

    void execute();
    void permutation();
    void scatplot();
    void fillgrid1();
    void fillgrid2();
    void fillgrid3();

    const Ccaresult *result() const { return result_.get(); }

    Ttriplottab scatter;
    QDoubleSpinBox *triplotSpin = nullptr;
    platform::ResultGrid *TMSFMXGrid1 = nullptr, *TMSFMXGrid2 = nullptr, *TMSFMXGrid3 = nullptr;
    QLineEdit *permEdit = nullptr;
    QPushButton *permButton = nullptr;
    QLabel *traceLabel = nullptr, *tracepLabel = nullptr;
    QProgressBar *TMSFMXProgressBar1 = nullptr;

private:
    void buildpermutationtab();
    void showresult(std::shared_ptr<const Tmyarray> data, const Ccaresult &r);

    std::shared_ptr<const Tmyarray> data_;
    std::shared_ptr<const Ccaresult> result_;
    Ccapermutation test_;
};
