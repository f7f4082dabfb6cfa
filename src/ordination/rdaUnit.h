#pragma once
// Multivariate > Ordination > "Redundancy Analysis (RDA)": responses (the
// columns after the first M) regressed on M explanatory variables (asked
// for at the start) and ordinated; the triplot of sites, responses and
// explanatory correlations in either scaling, the Scores and Eigenvalues
// grids and the overall permutation test in the Statistics text. The
// computation runs in the window's background task with Close locked.

#include "analysis/testframe.h"
#include "ordination/rda.h"
#include "ordination/triplot.h"

#include <memory>

class QCheckBox;
class QDoubleSpinBox;
namespace platform {
class ResultGrid;
class ResultText;
}

class TrdaForm : public TtestForm {
    Q_OBJECT
public:
    explicit TrdaForm(QWidget *owner = nullptr);

    void execute();
    void scatplot();
    void fillgrid1();
    void fillgrid2();

    const Rdaresult *result() const { return result_.get(); }

    Ttriplottab scatter;
    QCheckBox *fittedCheck = nullptr;
    QDoubleSpinBox *colSpin = nullptr, *triplotSpin = nullptr;
    platform::ResultGrid *TMSFMXGrid1 = nullptr, *TMSFMXGrid2 = nullptr;
    platform::ResultText *TMSFMXHTMLText1 = nullptr;
    QProgressBar *TMSFMXProgressBar1 = nullptr;

private:
    void showresult(std::shared_ptr<const Tmyarray> data, const Rdaresult &r);

    std::shared_ptr<const Tmyarray> data_;
    std::shared_ptr<const Rdaresult> result_;
};
