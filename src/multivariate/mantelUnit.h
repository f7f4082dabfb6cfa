#pragma once
// The "Mantel test" dialog: the correlation of the distance matrices of two
// blocks of the same objects (stacked in one table, marked by one group
// column), or the partial correlation of the first two with a third block
// held constant, each block with its own measure. Only "Compute" computes;
// the permutations run as the window's background task.

#include "analysis/testframe.h"
#include "numlib/records.h"

#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
namespace platform {
class ResultText;
}

class TmantelForm : public TtestForm {
    Q_OBJECT
public:
    explicit TmantelForm(QWidget *owner = nullptr);

    void execute();
    void compute();

    QComboBox *corrCombo1 = nullptr, *corrCombo2 = nullptr, *corrCombo3 = nullptr;
    QLabel *corrLabel3 = nullptr;
    QLineEdit *NEdit = nullptr;
    QToolButton *recomputeButton = nullptr;
    platform::ResultText *TMSFMXHTMLText1 = nullptr;

private:
    TmyarrayP arr;
    std::vector<std::vector<int>> blockrows; // two or three blocks
};
