#pragma once
// The "One-way PERMANOVA" dialog: the pseudo-F of the rows grouped by the
// first Group column with its permutation p, optionally with repeated
// measures, and the tests of every pair of groups in four views. The
// overall test and then the pairwise tests run as two consecutive
// background tasks, so the summary shows while the pairs run.

#include "analysis/testframe.h"
#include "multivariate/permanova.h"
#include "numlib/records.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
namespace platform {
class ResultGrid;
class ResultText;
} // namespace platform

// The pairwise grid of a pseudo-F test by pairwiseCombo's choice: p values,
// Bonferroni p values or F (4 digits); untested pairs empty, a pair whose F
// is undefined "NA".
void fillfpairgrid(platform::ResultGrid &grid, const FPairs &pairs, int display);
// The four choices of pairwiseCombo, "F values" last.
QStringList fpairitems();

class TpermanovaForm : public TtestForm {
    Q_OBJECT
public:
    explicit TpermanovaForm(QWidget *owner = nullptr);

    void execute();
    void compute();
    void fillstringgrid();

    platform::ResultText *TMSFMXHTMLText1 = nullptr;
    QComboBox *corrCombo = nullptr;
    QLineEdit *NEdit = nullptr;
    QCheckBox *repmeasCheck = nullptr;
    QToolButton *recomputeButton = nullptr;
    platform::ResultGrid *pairGrid = nullptr;
    QComboBox *pairwiseCombo = nullptr;
    QProgressBar *TMSFMXProgressBar1 = nullptr;

private:
    void startpairs(PermanovaInput input);
    // A run refused or failed: a first run's pane drops "Computing ...".
    void endwithoutresult();

    TmyarrayP arr;
    FPairs pairs;
    bool hasresult = false;
};
