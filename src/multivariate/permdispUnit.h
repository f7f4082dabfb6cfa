#pragma once
// The "Multivariate dispersion" dialog: the test for equal dispersions of
// the groups of the first Group column (the ANOVA of the rows' distances to
// their group centroids in principal coordinates) with its permutation p,
// the tests of every pair of groups in four views, and box plots of the
// distances to centroid. The whole analysis is one background task.

#include "analysis/testframe.h"
#include "multivariate/permdisp.h"
#include "numlib/records.h"

class QComboBox;
class QLineEdit;
class TgraphPanel;
namespace platform {
class ResultGrid;
class ResultText;
} // namespace platform

class TpermdispForm : public TtestForm {
    Q_OBJECT
public:
    explicit TpermdispForm(QWidget *owner = nullptr);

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
    QProgressBar *TMSFMXProgressBar1 = nullptr;

private:
    void showresult(Permdisp result, std::vector<int> groups);
    void endwithoutresult();

    TmyarrayP arr;
    FPairs pairs;
    std::vector<double> z;
    std::vector<int> grouporg;
    QStringList groupnames;
    bool hasresult = false;
};
