#pragma once
// The "Multivariate dispersion" dialog: the test for equal dispersions of
// the groups of the first Group column (the ANOVA of the rows' distances to
// their group centroids in principal coordinates) with its permutation p,
// the tests of every pair of groups in four views, and box plots of the
// distances to centroid. The whole analysis is one background task.

#include "multivariate/distancetestform.h"
#include "multivariate/permdisp.h"

class QComboBox;
class TgraphPanel;
namespace platform {
class ResultGrid;
}

class TpermdispForm : public TdistancetestForm {
    Q_OBJECT
public:
    explicit TpermdispForm(QWidget *owner = nullptr);

    void compute() override;
    void fillstringgrid();
    void columnsplot();

    platform::ResultGrid *pairGrid = nullptr;
    QComboBox *pairwiseCombo = nullptr;
    TgraphPanel *boxPanel = nullptr;

private:
    QString refusal(const Tmyarray &a) const override;
    void showresult(Permdisp result, std::vector<int> groups);

    FPairs pairs;
    std::vector<double> z;
    std::vector<int> grouporg;
    QStringList groupnames;
};
