#pragma once
// The "One-way ANOSIM" dialog: R of the rows grouped by the first Group
// column with its permutation p, the tests of every pair of groups in four
// views, and box plots of the ranked distances between and within groups.
// The global test and then the pairwise tests run as two consecutive
// background tasks, so the summary shows while the pairs run.

#include "multivariate/distancetestform.h"
#include "multivariate/anosim.h"

class QCheckBox;
class QComboBox;
class QRadioButton;
class TgraphPanel;
namespace platform {
class ResultGrid;
}

class TanosimForm : public TdistancetestForm {
    Q_OBJECT
public:
    explicit TanosimForm(QWidget *owner = nullptr);

    void compute() override;
    void fillstringgrid();
    void columnsplot();

    platform::ResultGrid *pairGrid = nullptr;
    QComboBox *pairwiseCombo = nullptr;
    TgraphPanel *boxPanel = nullptr;
    QCheckBox *outlierCheck = nullptr;
    QRadioButton *roundingRadio = nullptr, *interpRadio = nullptr;

private:
    QString refusal(const Tmyarray &a) const override;
    // The test of the run's input after the summary shows.
    void startpairs(OnewayAnosimInput input);

    OnewayAnosim global;
    PairwiseTests pairs;
    std::vector<int> grouporg;
};
