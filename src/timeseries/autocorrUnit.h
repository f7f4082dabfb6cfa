#pragma once
// Timeseries > Correlation > Autocorrelation: the autocorrelation function
// of each selected column for lags 0 to half its length, with the
// approximate 95% band, as one correlogram and a table.

#include "analysis/testframe.h"
#include "timeseries/correlogram.h"

class QCheckBox;
class QComboBox;
class TgraphPanel;
namespace platform {
class ResultGrid;
}

class TautocorrForm : public TtestForm {
    Q_OBJECT
public:
    explicit TautocorrForm(QWidget *owner = nullptr);

    void execute();
    void columnsplot();
    void filltable();

    TgraphPanel *TabItemPlot = nullptr;
    platform::ResultGrid *TMSFMXGrid1 = nullptr;
    QComboBox *plotCombo = nullptr;
    QCheckBox *confCheck = nullptr;

private:
    TcolumnsP columns;
    Autocorrelograms result;
};
