#pragma once
// The "Short-time Fourier transform" dialog: the spectrogram of one evenly
// spaced series (gaps filled, trend removed) with a choice of window and
// window size, as a colour image and a table. "Recompute" runs it in the
// window's background task with the choices as they stand; both lists and
// the button are locked meanwhile.

#include "analysis/testframe.h"
#include "timeseries/stft.h"

#include <memory>

class QComboBox;
class QToolButton;
class TgraphPanel;
namespace platform {
class ResultGrid;
}

class TstftForm : public TtestForm {
    Q_OBJECT
public:
    explicit TstftForm(QWidget *owner = nullptr);

    void execute();
    void compute();
    void columnsplot();
    void fillgrid();

    TgraphPanel *TabItemPlot = nullptr;
    platform::ResultGrid *TMSFMXGrid1 = nullptr;
    QComboBox *winCombo = nullptr, *winsizeCombo = nullptr;
    QToolButton *computeButton = nullptr;
    QProgressBar *TMSFMXProgressBar1 = nullptr;

private:
    TarrayD vec; // the prepared series, from 1
    int npoints = 0;
    int winsize = 32;
    std::shared_ptr<const stft::Spectrogram> result;
};
