#pragma once
// Diversity > "Diversity indices": the fifteen alpha diversity indices of
// every selected column of counts, with analytic or bootstrap 95% limits,
// in a grid on the tab "Numbers" and as a plot of one index across the
// samples with error bars on the tab "Plot". The bootstrap of all samples
// runs as the window's background task.

#include "diversity/diversitytable.h"
#include "platform/backgroundtask.h"
#include "plots/tabbedframe.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

class TdiversityForm : public TtabbedplotForm {
    Q_OBJECT
public:
    explicit TdiversityForm(QWidget *owner = nullptr);

    void execute() override;
    // Validates the options and computes every sample, then fills grid and
    // plot; also "Recompute".
    void compute();
    void fillgrid();
    void columnsplot() override;

    bool processing() const { return task.busy(); }

    QWidget *TabItemSummary = nullptr, *TabItemScatter = nullptr;
    platform::ResultGrid *divGrid = nullptr;
    QLineEdit *bootEdit = nullptr;
    QComboBox *bootCombo = nullptr, *indexCombo = nullptr;
    QPushButton *computeButton = nullptr;
    QCheckBox *unbiasCheck = nullptr, *chaoShannonCheck = nullptr, *log2Check = nullptr;
    QCheckBox *errorCheck = nullptr, *fenceCheck = nullptr, *flipCheck = nullptr;
    QProgressBar *TMSFMXProgressBar1 = nullptr;
    QLabel *notesLabel = nullptr; // what the grid's evenness, equitability and "NA" alpha mean

private:
    QWidget *numberspage();
    void showrun(DiversityRun run, DivCI type, const DiversityOptions &options);

    platform::BackgroundTask task;
    std::vector<DiversityResult> results;
    DiversityDisplay display;
    bool haveboot = false;
};
