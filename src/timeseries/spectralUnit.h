#pragma once
// The "Lomb periodogram" dialog: the Lomb-Scargle periodogram of one series
// (one column against row positions, or a column of times and one of
// values), its highest peak with the probability of such a peak under white
// noise, and the power levels of probabilities 0.01 and 0.05. It computes in
// the window's background task; every execute takes a new selection.

#include "analysis/testframe.h"
#include "timeseries/lomb.h"

class QLabel;
class TgraphPanel;
namespace platform {
class ResultGrid;
}

class TspectralForm : public TtestForm {
    Q_OBJECT
public:
    explicit TspectralForm(QWidget *owner = nullptr);

    void execute();
    void columnsplot();
    void fillgrid();

    TgraphPanel *TabItemPlot = nullptr;
    platform::ResultGrid *TMSFMXGrid1 = nullptr;
    QLabel *fLabel = nullptr, *powLabel = nullptr, *pLabel = nullptr, *Label001 = nullptr, *Label005 = nullptr;
    QProgressBar *TMSFMXProgressBar1 = nullptr;

private:
    void showresult(Lombperiodogram computed);

    Lombperiodogram result;
    bool hasresult = false;
};
