#pragma once
// The "Continuous wavelet transform" dialog: the scalogram of one evenly
// spaced series (gaps filled, trend removed) with a choice of four
// wavelets, its 5% red-noise level, the table of every time and scale, and
// the coefficient at one chosen scale over time (the "Filter" page). The
// basis, "Power" and "Linear scale units" recompute; the cone and the level
// redraw; a new lag or sample interval takes effect through "Recompute".

#include "analysis/testframe.h"
#include "timeseries/wavelet.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QSlider;
class QToolButton;
class TgraphPanel;
namespace platform {
class ResultGrid;
}

class TwaveletForm : public TtestForm {
    Q_OBJECT
public:
    explicit TwaveletForm(QWidget *owner = nullptr);

    void execute();
    void compute();
    void computeButtonClick();
    void columnsplot();
    void columnsplot2();
    void fillgrid();

    TgraphPanel *TabItemPlot = nullptr, *TabItemFilter = nullptr;
    platform::ResultGrid *TMSFMXGrid1 = nullptr;
    QComboBox *basisCombo = nullptr;
    QCheckBox *powerCheck = nullptr, *linearCheck = nullptr, *coiCheck = nullptr, *sigCheck = nullptr,
              *filtcoiCheck = nullptr;
    QLabel *Label1 = nullptr, *scaleLabel = nullptr, *logscaleLabel = nullptr;
    QLineEdit *lagEdit = nullptr, *intervalEdit = nullptr;
    QToolButton *computeButton = nullptr;
    QSlider *scaleTrack = nullptr;

private:
    void buildplotoptions();
    void buildfilteroptions();
    // The scale's size in time units, as log2 unless "Linear scale units".
    double scalelabel(int j) const;

    TarrayD vec; // the prepared series, from 1
    int npoints = 0;
    double lagval = 0, interval = 1;
    std::shared_ptr<const wavelet::Result> result;
};
