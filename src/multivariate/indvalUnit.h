#pragma once
// The "Indicator species" dialog: specificity, fidelity and IndVal of every
// taxon in every group with permutation p values, in a grid ("Numbers") and
// as a matrix of circles ("Plot"). The window shows at once; the
// permutations run as its background task and fill it when they end. The
// options change only the views.

#include "analysis/testframe.h"
#include "multivariate/indval.h"
#include "numlib/records.h"

class QCheckBox;
class QComboBox;
class QRadioButton;
class TgraphPanel;
namespace platform {
class ResultGrid;
}

class TindvalForm : public TtestForm {
    Q_OBJECT
public:
    explicit TindvalForm(QWidget *owner = nullptr);

    void execute();
    void fillgrid();
    void columnsplot();

    platform::ResultGrid *TMSFMXGrid1 = nullptr;
    QComboBox *ComboBox1 = nullptr;
    TgraphPanel *plotPanel = nullptr;
    QRadioButton *pnoneRadio = nullptr, *pcrossRadio = nullptr, *pblankRadio = nullptr, *ppinkRadio = nullptr;
    QCheckBox *bonfCheck = nullptr;

private:
    TmyarrayP arr;
    IndvalResult result;
    bool hasresult = false;
};
