#pragma once
// Diversity > "Diversity permutation test": eleven indices of two selected
// samples with a two-sided permutation probability for each, from 9999
// random tables with the samples' margins. The tables are drawn and judged
// in the window's background task; "Unbiased" recomputes everything.

#include "analysis/testframe.h"

class QCheckBox;
namespace platform {
class ResultGrid;
}

class TdivcompareForm : public TtestForm {
    Q_OBJECT
public:
    explicit TdivcompareForm(QWidget *owner = nullptr);

    void execute();
    void compute();

    bool processing() const { return task.busy(); }

    platform::ResultGrid *divpermGrid = nullptr;
    QCheckBox *unbiasCheck = nullptr;
    QProgressBar *TMSFMXProgressBar1 = nullptr;

private:
    TmyarrayP arr;
};
