#pragma once
// The "Wavelets for unequally spaced data" dialog: the weighted wavelet
// Z-transform of a column of times and a column of values, as a colour map
// (time across, frequency up) with its cone of influence and as a table,
// computed in the window's background task.

#include "analysis/testframe.h"
#include "timeseries/wwz.h"

#include <memory>

class QCheckBox;
class TgraphPanel;
namespace platform {
class ResultGrid;
}

class TwaveletUnequalForm : public TtestForm {
    Q_OBJECT
public:
    explicit TwaveletUnequalForm(QWidget *owner = nullptr);

    void execute();
    void compute();
    void columnsplot();
    void fillgrid();

    TgraphPanel *TabItemPlot = nullptr;
    platform::ResultGrid *TMSFMXGrid1 = nullptr;
    QCheckBox *coiCheck = nullptr;
    QProgressBar *TMSFMXProgressBar1 = nullptr;

private:
    TarrayD dt, dx; // the sorted times and detrended values, from 1
    int numdat = 0;
    QString timename; // the first column's name, the x axis text
    std::shared_ptr<const wwz::Result> result; // the last finished result
};
