#pragma once
// Univariate > ANOVA etc. (several samples) > Several-sample repeated
// measures tests: the selected columns are treatments and the rows
// subjects. Four tabs: the repeated-measures ANOVA with its sphericity
// corrections, Tukey's pairwise test, Friedman's test and pairwise Wilcoxon
// signed-rank tests, all computed once on the window's task that execute
// starts as the window shows.

#include "analysis/testframe.h"
#include "univariate/repmeas.h"

#include <QStringList>

class QComboBox;
namespace platform {
class ResultGrid;
class ResultText;
}

class TonewayrepmeasForm : public TtestForm {
    Q_OBJECT
public:
    explicit TonewayrepmeasForm(QWidget *owner = nullptr);

    void execute();
    void fillwilcox();

    platform::ResultText *anova_HTMLText = nullptr;
    platform::ResultText *friedman_HTMLText = nullptr;
    platform::ResultGrid *TMSFMXGrid1 = nullptr; // Tukey
    platform::ResultGrid *TMSFMXGrid2 = nullptr; // Wilcoxon
    QComboBox *mannwhitCombo = nullptr;

private:
    // What the task computes for the four tabs.
    struct RepmeasResults {
        RepmeasAnova anova;
        QString friedman;
        PairwiseTests wilcox;
    };
    void showresults(const RepmeasResults &r, const QStringList &names);

    PairwiseTests wilcox;
};
