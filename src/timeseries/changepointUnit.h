#pragma once
// The "Change-point model" dialog: the change points that the selected
// columns share, sampled by reversible-jump MCMC when Compute is pressed.
// The sampler runs in the window's background task; the plot options redraw
// the last complete result meanwhile.

#include "analysis/testframe.h"
#include "timeseries/changepoint.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QToolButton;
class TgraphPanel;
namespace platform {
class ResultGrid;
}

class TchangepointForm : public TtestForm {
    Q_OBJECT
public:
    explicit TchangepointForm(QWidget *owner = nullptr);

    void execute();
    void compute();
    void columnsplot();
    void filltable();

    TgraphPanel *TabItemPlot = nullptr;
    platform::ResultGrid *TMSFMXGrid1 = nullptr;
    QLineEdit *chpmaxEdit = nullptr, *NsimEdit = nullptr;
    QToolButton *computeButton = nullptr;
    QRadioButton *cpRadio = nullptr, *modelRadio = nullptr, *historyRadio = nullptr;
    QComboBox *varComboBox = nullptr;
    QLabel *nLabel = nullptr;
    QCheckBox *flipCheck = nullptr;
    QProgressBar *TMSFMXProgressBar1 = nullptr;

    const changepoint::Result &lastresult() const { return result; }

private:
    void buildoptions();
    void showresult(changepoint::Result computed);

    TmyarrayP arr;
    std::vector<TarrayD> block; // [1..columns][1..rows], gaps filled
    changepoint::Result result; // the last complete result
    bool computed = false;
};
