#pragma once
// The "One-way PERMANOVA" dialog: the pseudo-F of the rows grouped by the
// first Group column with its permutation p, optionally with repeated
// measures, and the tests of every pair of groups in four views. The
// overall test and then the pairwise tests run as two consecutive
// background tasks, so the summary shows while the pairs run.

#include "multivariate/distancetestform.h"
#include "multivariate/permanova.h"

class QCheckBox;
class QComboBox;
namespace platform {
class ResultGrid;
}

// The pairwise grid of a pseudo-F test by pairwiseCombo's choice: p values,
// Bonferroni p values or F (4 digits); untested pairs empty, a pair whose F
// is undefined "NA".
void fillfpairgrid(platform::ResultGrid &grid, const FPairs &pairs, int display);
// The four choices of pairwiseCombo, "F values" last.
QStringList fpairitems();

class TpermanovaForm : public TdistancetestForm {
    Q_OBJECT
public:
    explicit TpermanovaForm(QWidget *owner = nullptr);

    void compute() override;
    void fillstringgrid();

    QCheckBox *repmeasCheck = nullptr;
    platform::ResultGrid *pairGrid = nullptr;
    QComboBox *pairwiseCombo = nullptr;

private:
    QString refusal(const Tmyarray &a) const override;
    void startpairs(PermanovaInput input);

    FPairs pairs;
};
