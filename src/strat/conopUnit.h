#pragma once
// Stratigraphy > "Constrained optimization": a composite sequence of the
// first and last appearances of taxa (a FAD and a LAD column per taxon) in
// sections (rows), found by simulated annealing (conop.h). The run goes on
// the window's background task on its own copy of the table and options;
// every tenth cooling step it hands back the progress, the temperature and
// the best penalty. The three result pages show the history, the taxa's
// positions in the best sequence and the ranges it implies in one section.

#include "analysis/testframe.h"
#include "strat/conop.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TgraphPanel;
namespace platform {
class ResultGrid;
}

class TconopForm : public TtestForm {
    Q_OBJECT
public:
    explicit TconopForm(QWidget *owner = nullptr);

    void execute();
    void goButtonClick();
    void optimplot();
    void fillrangegrid();
    void sectionsplot();

    const conop::Run &lastrun() const { return run_; }

    QLineEdit *coolstepsEdit = nullptr, *trialsEdit = nullptr, *tempEdit = nullptr, *coolEdit = nullptr;
    QRadioButton *firstRadio = nullptr, *randomRadio = nullptr;
    QPushButton *goButton = nullptr;
    QLabel *tempLabel = nullptr, *penaltyLabel = nullptr;
    QProgressBar *TMSFMXProgressBar1 = nullptr;
    TgraphPanel *historyPanel = nullptr, *sectionPanel = nullptr;
    platform::ResultGrid *rangeGrid = nullptr;
    QComboBox *sectionCombo = nullptr;

private:
    QWidget *buildControlPage();
    void showprogress(const conop::Progress &progress);
    void showrun(conop::Run run);

    conop::Table table_;
    conop::Run run_;
    bool computed = false;
};
