#pragma once
// The "Two-way PERMANOVA" dialog: factor A (first Group column), factor B
// (second) and their interaction tested by pseudo-F with permutation p
// values, as a table in the result text. The test runs as the window's
// background task.

#include "analysis/testframe.h"
#include "multivariate/twowaypermanova.h"
#include "numlib/records.h"

class QComboBox;
class QLineEdit;
namespace platform {
class ResultText;
}

class TtwowaypermanovaForm : public TtestForm {
    Q_OBJECT
public:
    explicit TtwowaypermanovaForm(QWidget *owner = nullptr);

    void execute();
    void compute();

    platform::ResultText *TMSFMXHTMLText1 = nullptr;
    QComboBox *corrCombo = nullptr;
    QLineEdit *NEdit = nullptr;
    QToolButton *recomputeButton = nullptr;
    QProgressBar *TMSFMXProgressBar1 = nullptr;

private:
    TmyarrayP arr;
    bool hasresult = false;
};
