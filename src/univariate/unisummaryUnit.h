#pragma once
// Univariate > Summary statistics: fifteen descriptive statistics of every
// selected column, or of every group of a single column, in one grid, with
// 95% bootstrap intervals beside each column when "Bootstrap" is ticked.
// The computation runs in the background; while it runs Close and
// Recompute are locked and the window stays open.

#include "analysis/testframe.h"
#include "numlib/records.h"
#include "univariate/unisummary.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
namespace platform {
class ResultGrid;
}

class TunisummaryForm : public TtestForm {
    Q_OBJECT
public:
    explicit TunisummaryForm(QWidget *owner = nullptr);

    void execute();
    void compute();

    QCheckBox *bootCheck = nullptr;
    QComboBox *bootComb = nullptr;
    QLineEdit *bootnEdit = nullptr;
    QPushButton *Button1 = nullptr; // "Recompute"
    QProgressBar *TMSFMXProgressBar1 = nullptr;
    platform::ResultGrid *univarGrid = nullptr;

private:
    void showresult(const SummaryResult &result);

    std::shared_ptr<const Tcolumns> columns;
    bool recomputeAfterRun_ = false; // an option changed during a run
};
