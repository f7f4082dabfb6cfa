#pragma once
// The "Walsh-Hadamard transform" dialog: the sequency power spectrum of one
// evenly spaced 0/1 series, its peak above sequency 0, as a graph and a
// table. Every execute takes a new selection and recomputes.

#include "analysis/testframe.h"
#include "timeseries/walsh.h"

class QLabel;
class TgraphPanel;
namespace platform {
class ResultGrid;
}

class TwalshForm : public TtestForm {
    Q_OBJECT
public:
    explicit TwalshForm(QWidget *owner = nullptr);

    void execute();
    void compute();
    void columnsplot();
    void filltable();

    TgraphPanel *TabItemPlot = nullptr;
    platform::ResultGrid *TMSFMXGrid1 = nullptr;
    QLabel *fLabel = nullptr, *powLabel = nullptr;

private:
    TarrayD vec; // the present values, from 1
    int n = 0;
    WalshSpectrum result;
};
