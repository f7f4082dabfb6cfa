#pragma once
// The "REDFIT spectral analysis" dialog: the spectrum of one series (one
// column against row positions, or a column of times and one of values)
// averaged over half-overlapping windowed segments, tested against the red
// noise process fitted to the same times. Compute runs the analysis in the
// window's background task with the options as they stand; the check boxes
// of "Significance lines" redraw the last complete result.

#include "analysis/testframe.h"
#include "timeseries/redfit.h"

#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QSpinBox;
class QToolButton;
class TgraphPanel;
namespace platform {
class ResultGrid;
}

class TredfitForm : public TtestForm {
    Q_OBJECT
public:
    explicit TredfitForm(QWidget *owner = nullptr);

    void execute();
    void compute();
    void columnsplot();
    void fillgrid();

    TgraphPanel *TabItemPlot = nullptr;
    platform::ResultGrid *TMSFMXGrid1 = nullptr;
    QComboBox *winCombo = nullptr;
    QSpinBox *ofacSpinBox = nullptr, *segSpinBox = nullptr;
    QCheckBox *monteCheck = nullptr;
    QToolButton *computeButton = nullptr;
    QGroupBox *Expander1 = nullptr;
    QCheckBox *AR1Check = nullptr, *chi80Check = nullptr, *chi90Check = nullptr, *chi95Check = nullptr,
              *chi99Check = nullptr, *chicritCheck = nullptr, *mc80Check = nullptr, *mc90Check = nullptr,
              *mc95Check = nullptr, *mc99Check = nullptr;
    QLabel *tauLabel = nullptr, *bwLabel = nullptr, *alLabel = nullptr, *runsLabel = nullptr,
           *runsintLabel = nullptr;
    QProgressBar *TMSFMXProgressBar1 = nullptr;

private:
    void buildoptions();
    void showresult(redfit::Result computed);
    void showrunstest();

    redfit::Series series;
    redfit::Result result; // the last complete result
    bool hasresult = false;
    std::vector<QLabel *> runsCaptions; // "Red-noise test:", "Runs:", "5% interval:"
};
