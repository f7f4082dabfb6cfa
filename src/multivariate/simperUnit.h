#pragma once
// The "SIMPER" dialog: the taxa's contributions to the average
// dissimilarity between two groups of rows, or between all groups pooled,
// largest first with their cumulative percentage and mean abundances.
// Computes on the GUI thread; only "Recompute" recomputes.

#include "analysis/testframe.h"
#include "numlib/records.h"

class QCheckBox;
class QComboBox;
class QLabel;
namespace platform {
class ResultGrid;
}

class TsimperForm : public TtestForm {
    Q_OBJECT
public:
    explicit TsimperForm(QWidget *owner = nullptr);

    void execute();
    bool compute(); // false after a message when nothing was computed

    QComboBox *groupCombo1 = nullptr, *groupCombo2 = nullptr, *distCombo = nullptr;
    QCheckBox *poolCheck = nullptr;
    QToolButton *recomputeButton = nullptr;
    QLabel *deltaLabel = nullptr;
    platform::ResultGrid *simperGrid = nullptr;

private:
    TmyarrayP arr;
};
