#pragma once
// The "MANOVA" dialog: Wilks' lambda and Pillai's trace of the groups of the
// first group column on the "Summary" tab, with "Constraints:" lowering the
// variables counted in every df, and Hotelling's test of every pair of
// groups on the "Pairwise" tab in four views.

#include "analysis/testframe.h"
#include "multivariate/manova.h"
#include "numlib/records.h"

class QComboBox;
class QSpinBox;
namespace platform {
class ResultGrid;
class ResultText;
} // namespace platform

class TmanovaForm : public TtestForm {
    Q_OBJECT
public:
    explicit TmanovaForm(QWidget *owner = nullptr);

    void execute();
    // The tests with the current constraints, into the text and the grid.
    void compute_p();
    void fillstringgrid();

    platform::ResultText *TMSFMXHTMLText1 = nullptr;
    QSpinBox *constraintSpin = nullptr;
    platform::ResultGrid *pairGrid = nullptr;
    QComboBox *pairwiseCombo = nullptr;

private:
    TmyarrayP arr;
    ManovaFit fit;
    PairwiseTests pairs;
};
