#pragma once
// Univariate > Survival analysis: one time column and its censor column (1
// event, 0 censored) per group. The Kaplan-Meier curves on the tab
// "Kaplan-Meier plot", their steps on "Kaplan-Meier table", and on "Tests"
// the average time and hazard of the first two groups with the log-rank,
// Wilcoxon and Tarone-Ware tests comparing them. Computed once by execute;
// afterwards only the plot is redrawn.

#include "analysis/testframe.h"
#include "association/survival.h"

class QCheckBox;
class TgraphPanel;
namespace platform {
class ResultGrid;
class ResultText;
}

class TsurvivalForm : public TtestForm {
    Q_OBJECT
public:
    explicit TsurvivalForm(QWidget *owner = nullptr);

    void execute();
    void fillgrid();
    void columnsplot();

    TgraphPanel *plotPanel = nullptr;
    QCheckBox *censorCheck = nullptr;
    platform::ResultGrid *TMSFMXGrid1 = nullptr;
    platform::ResultText *survival_HTMLText = nullptr;

    const SurvivalResult &survival() const { return result; }

private:
    SurvivalResult result;
};
