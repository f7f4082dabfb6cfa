#pragma once
// The "Multitaper spectral analysis" dialog: the adaptive multitaper
// spectrum of one evenly spaced series (present values, trend removed) with
// its F values and degrees of freedom, beside a periodogram and its running
// mean. The number of tapers recomputes; the check boxes redraw, the power
// curves never together with the F and degrees-of-freedom curves.

#include "analysis/testframe.h"
#include "timeseries/multitaperspectrum.h"

class QCheckBox;
class QRadioButton;
class TgraphPanel;
namespace platform {
class ResultGrid;
}

class TmultitaperForm : public TtestForm {
    Q_OBJECT
public:
    explicit TmultitaperForm(QWidget *owner = nullptr);

    void execute();
    void compute();
    void columnsplot();
    void filltable();

    TgraphPanel *TabItemPlot = nullptr;
    platform::ResultGrid *TMSFMXGrid1 = nullptr;
    QRadioButton *taper3Radio = nullptr, *taper4Radio = nullptr, *taper5Radio = nullptr;
    QCheckBox *multitaperCheck = nullptr, *simpleCheck = nullptr, *smoothCheck = nullptr, *FvaluesCheck = nullptr,
              *dofCheck = nullptr;

private:
    void buildoptions();

    TarrayD vec; // the detrended series, from 1
    int num_points = 0;
    multitaperspectrum::Result result;
    bool hasresult = false;
};
