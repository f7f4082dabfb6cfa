#pragma once
// Timeseries > Correlation > Mantel correlogram: the rows of the selected
// block as a multivariate series, their similarity matrix under a chosen
// index, and three views of it: the correlogram (mean similarity by lag),
// its cosine spectrum and the scalogram (similarity by position and
// separation). A failing index clears the views.

#include "analysis/testframe.h"
#include "timeseries/mantelcorrelogram.h"

class QComboBox;
class TgraphPanel;
namespace platform {
class ResultGrid;
}

class TmantelcorrForm : public TtestForm {
    Q_OBJECT
public:
    explicit TmantelcorrForm(QWidget *owner = nullptr);

    void execute();
    void compute();
    void redrawcorr();
    void redrawspec();
    void redrawarch();
    void filltable();
    void specfilltable();

    TgraphPanel *TabItemPlot = nullptr, *TabItemSpectrum = nullptr, *TabItemScalogram = nullptr;
    platform::ResultGrid *TMSFMXGrid1 = nullptr, *TMSFMXGrid2 = nullptr;
    QComboBox *plotCombo = nullptr, *corrCombo = nullptr;

private:
    TmyarrayP arr;
    MantelViews views;
};
