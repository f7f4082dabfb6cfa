#pragma once
// Stratigraphy > "Ranking-Scaling": the optimum sequence of stratigraphic
// events by ranking and scaling (rasc::RankingScaling) from a table of wells
// (rows) by events (columns) holding the level of each event in each well,
// 0 or an empty cell where it is absent (the table a RASC file opens into).
// Compute runs on this thread: meanwhile it is disabled, the graphs' redraws
// wait, the window does not close and a new execute is ignored.

#include "analysis/testframe.h"
#include "numlib/records.h"
#include "strat/rankingscaling.h"

#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class TgraphPanel;

namespace platform {
class ResultGrid;
}

class TrankingForm : public TtestForm {
    Q_OBJECT
public:
    explicit TrankingForm(QWidget *owner = nullptr);

    void execute();
    void goButtonClick();
    bool running() const { return running_; }

    void fillranking();
    void fillscaling();
    void plotevdistrib();
    void plotscatter();
    void plotdendro();
    void plotvariance();

    QLineEdit *TMSFMXEdit1, *TMSFMXEdit2, *TMSFMXEdit3, *TMSFMXEdit4;
    QPushButton *goButton;
    QLabel *Label8, *Label10, *Label6;
    platform::ResultGrid *rankingGrid, *scalingGrid;
    TgraphPanel *evdistribPanel, *scatterPanel, *dendroPanel, *variancePanel;
    QSpinBox *wellSpin, *varianceSpin;
    QLabel *wellLabel, *eventLabel;
    QCheckBox *rankdepthCheck, *scaledoptseqCheck, *LOCCheck, *labelCheck;
    QCheckBox *rankdepthvarCheck, *scaledoptseqvarCheck;

protected:
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    QWidget *buildControlPage();
    TgraphPanel *graphPage(int number, const QString &caption);
    QString eventname(int keptevent) const;
    std::function<void()> whenidle(void (TrankingForm::*plot)());

    TmyarrayP arr;
    rasc::RankingScaling run_;
    bool computed_ = false; // a Compute has run on the current copy
    bool running_ = false;
};
