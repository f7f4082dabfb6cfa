#pragma once
// Multivariate > Ordination > "Discriminant analysis (LDA)": canonical
// variates of the selected rows in the groups of their first group column,
// with a scatter of two axes (a histogram of the single axis for two groups),
// scores, loadings, the classification of every row and the confusion matrix
// of the resubstitution or leave-one-out classes. Computed when the window
// opens; the options only redraw.

#include "analysis/testframe.h"
#include "graph/graphrecord.h"
#include "ordination/discrim.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QRadioButton;
class QSpinBox;
class TgraphPanel;
namespace platform {
class ResultGrid;
}

class TdiscrimForm : public TtestForm {
    Q_OBJECT
public:
    explicit TdiscrimForm(QWidget *owner = nullptr);

    void execute();
    void columnsplot();
    void fillscoretable();
    void filloadtable();
    void fillclasstable();
    void fillconfustable();

    const Discrimresult &result() const { return result_; }

    TgraphPanel *scatterPanel = nullptr;
    QComboBox *pc1Combo = nullptr, *pc2Combo = nullptr;
    QLabel *yaxisLabel = nullptr, *binsLabel = nullptr;
    QSpinBox *binsSpin = nullptr;
    QCheckBox *ellipseCheck = nullptr, *convexCheck = nullptr, *labelsCheck = nullptr, *grouplabelsCheck = nullptr,
              *biplotCheck = nullptr, *jackCheck = nullptr;
    QLabel *eLabels[4] = {}, *pLabels[4] = {}, *axisLabels[4] = {};
    QLabel *percLabel = nullptr;
    platform::ResultGrid *TMSFMXGrid1 = nullptr, *TMSFMXGrid2 = nullptr, *TMSFMXGrid3 = nullptr,
                         *TMSFMXGrid4 = nullptr;
    QRadioButton *matCRadio = nullptr, *matWCRadio = nullptr;

private:
    void buildplottab();
    void buildloadingstab();
    void buildconfusiontab();
    // The entry checks of a new selection; false (message shown) when refused.
    static bool acceptable(const Tmyarray &a);
    void setaxiscontrols();
    void drawhistogram(grcontextP grc);
    void drawscatter(grcontextP grc);
    int axes() const;

    TmyarrayP arr;
    Discrimresult result_;
    bool computed = false;
    int numbins = 10;
    double startbin = 0, endbin = 0;
};
