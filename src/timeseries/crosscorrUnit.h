#pragma once
// Timeseries > Correlation > Cross correlation: the cross-correlogram of two
// evenly spaced series (two columns) with a p value per lag; at a positive
// lag the second column leads.

#include "analysis/testframe.h"
#include "timeseries/correlogram.h"

class QCheckBox;
class QComboBox;
class QLabel;
class TgraphPanel;
namespace platform {
class ResultGrid;
}

class TcrosscorrForm : public TtestForm {
    Q_OBJECT
public:
    explicit TcrosscorrForm(QWidget *owner = nullptr);

    void execute();
    void columnsplot();
    void filltable();

    TgraphPanel *TabItemPlot = nullptr;
    platform::ResultGrid *TMSFMXGrid1 = nullptr;
    QComboBox *plotCombo = nullptr;
    QCheckBox *confCheck = nullptr;
    QLabel *lagLabel = nullptr;

private:
    TcolumnsP columns;
    int cn = 0;
    Crosscorrelogram result;
};
