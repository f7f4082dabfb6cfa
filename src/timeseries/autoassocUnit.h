#pragma once
// Timeseries > Correlation > Autoassociation: the correlogram of a series of
// states, with the expected association under random order and a p value
// of no association per lag, from the chi-squared test or, with "No
// repetitions", from the exact distribution over the arrangements without
// two equal neighbours. The p values are computed in the window's
// background task, on copies; the plot controls redraw the last result
// published.

#include "analysis/testframe.h"
#include "timeseries/autoassoc.h"

class QCheckBox;
class QComboBox;
class QLabel;
class TgraphPanel;
namespace platform {
class ResultGrid;
}

class TautoassocForm : public TtestForm {
    Q_OBJECT
public:
    explicit TautoassocForm(QWidget *owner = nullptr);

    void execute();
    void compute();
    void columnsplot();
    void filltable();

    TgraphPanel *TabItemPlot = nullptr;
    platform::ResultGrid *TMSFMXGrid1 = nullptr;
    QLabel *expLabel = nullptr;
    QCheckBox *norepCheck = nullptr;
    QComboBox *plotCombo = nullptr;
    QCheckBox *confCheck = nullptr;

    // The exact test's time limit (tests shorten it).
    AutoassocLimits limits;

private:
    struct Published {
        TarrayD cvec, pvec;
    };
    void publish(Published computed);

    TcolumnsP columns;
    TarrayD series;
    int n = 0, cn = 0;
    Autoassociation chisquared;
    Published shown;
    bool hasresult = false;
};
