#pragma once
// The "ARMA models" dialog: an ARMA(p, q) model fitted by exact maximum
// likelihood to one column, with the intervention analysis at the end of
// the analysed range. Every change of order, range or intervention model
// recomputes at once (the fit is quick); the grids keep the last successful
// result when a computation is refused.

#include "analysis/testframe.h"
#include "timeseries/arma.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSpinBox;
class TgraphPanel;
namespace platform {
class ResultGrid;
}

class TarmaForm : public TtestForm {
    Q_OBJECT
public:
    explicit TarmaForm(QWidget *owner = nullptr);

    void execute();
    void compute();
    void filltables();
    void columnsplot();

    TgraphPanel *TabItemPlot = nullptr;
    platform::ResultGrid *TMSFMXGrid1 = nullptr, *TMSFMXGrid2 = nullptr, *TMSFMXGrid3 = nullptr;
    QSpinBox *pSpin = nullptr, *qSpin = nullptr;
    QLabel *lhoodLabel = nullptr, *akaLabel = nullptr, *magLabel = nullptr, *errLabel = nullptr,
           *deltaLabel = nullptr;
    QCheckBox *dataCheck = nullptr, *residualCheck = nullptr, *interventCheck = nullptr;
    QLineEdit *firstNedit = nullptr, *lastNEdit = nullptr;
    QRadioButton *RadioButton1 = nullptr, *RadioButton2 = nullptr;

private:
    void buildoptions();
    void firstchanged();
    void lastchanged();
    void recompute();
    void showintervention();

    TarrayD dat; // the series 1..n
    int n = 0, firstsamp = 1, lastsamp = 0;
    arma::Analysis result; // the last computation
    bool hasresult = false; // result holds a fit to draw
};
