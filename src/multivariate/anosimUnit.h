#pragma once
// The "One-way ANOSIM" dialog: R of the rows grouped by the first Group
// column with its permutation p, the tests of every pair of groups in four
// views, and box plots of the ranked distances between and within groups.
// The global test and then the pairwise tests run as two consecutive
// background tasks, so the summary shows while the pairs run.

#include "analysis/testframe.h"
#include "multivariate/anosim.h"
#include "numlib/records.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;
class TgraphPanel;
namespace platform {
class ResultGrid;
class ResultText;
} // namespace platform

class TanosimForm : public TtestForm {
    Q_OBJECT
public:
    explicit TanosimForm(QWidget *owner = nullptr);

    void execute();
    void compute();
    void fillstringgrid();
    void columnsplot();

    platform::ResultText *TMSFMXHTMLText1 = nullptr;
    QComboBox *corrCombo = nullptr;
    QLineEdit *NEdit = nullptr;
    QToolButton *recomputeButton = nullptr;
    platform::ResultGrid *pairGrid = nullptr;
    QComboBox *pairwiseCombo = nullptr;
    TgraphPanel *boxPanel = nullptr;
    QCheckBox *outlierCheck = nullptr;
    QRadioButton *roundingRadio = nullptr, *interpRadio = nullptr;
    QProgressBar *TMSFMXProgressBar1 = nullptr;

private:
    // The test of the run's input after the summary shows.
    void startpairs(OnewayAnosimInput input);
    // A run refused or failed: a first run's pane drops "Computing ...".
    void endwithoutresult();

    TmyarrayP arr;
    OnewayAnosim global;
    PairwiseTests pairs;
    std::vector<int> grouporg;
    bool hasresult = false;
};
