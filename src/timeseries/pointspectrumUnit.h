#pragma once
// The "Point events spectrum" dialog: the clustering R of event times folded
// onto 500 trial periods, with the 95% Monte Carlo level of the highest
// peak of the scan (drawn) and of a peak at each period (in the table) and
// the phase of the cluster, computed in the window's background task. The gamma shape and
// "Wrapping correction" recompute everything; "Phases" and "95%
// significance" redraw.

#include "analysis/testframe.h"
#include "timeseries/pointspectrum.h"

class QCheckBox;
class QRadioButton;
class TgraphPanel;
namespace platform {
class ResultGrid;
}

class TpointspectrumForm : public TtestForm {
    Q_OBJECT
public:
    explicit TpointspectrumForm(QWidget *owner = nullptr);

    void execute();
    void compute();
    void columnsplot();
    void filltable();

    TgraphPanel *TabItemPlot = nullptr;
    platform::ResultGrid *TMSFMXGrid1 = nullptr;
    QCheckBox *phaseCheck = nullptr, *sigCheck = nullptr, *wrapCheck = nullptr;
    QRadioButton *gamma1Radio = nullptr, *gamma2Radio = nullptr, *gamma3Radio = nullptr;
    QProgressBar *ProgressBar1 = nullptr;

private:
    TarrayD vec; // the sorted event times, from 1
    int N = 0;
    pointspectrum::Result result;
    bool hasresult = false;
};
