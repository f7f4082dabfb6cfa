#pragma once
// The "Spatial autocorrelation" dialog: Moran's I of z at points (three
// columns x, y, z) per distance class, as a correlogram with its critical
// level or as pair counts ("Plot"), and as a table ("Numbers"). Computed in
// its handlers: the classes again whenever "Bins:" changes.

#include "analysis/testframe.h"
#include "spatial/spatautocorr.h"

class QCheckBox;
class QLineEdit;
class QRadioButton;
class TgraphPanel;
namespace platform {
class ResultGrid;
}

class TspatautocorrForm : public TtestForm {
    Q_OBJECT
public:
    explicit TspatautocorrForm(QWidget *owner = nullptr);

    void execute();

    TgraphPanel *plotPanel = nullptr;
    QCheckBox *critCheck = nullptr;
    QLineEdit *TMSFMXEdit1 = nullptr;
    QRadioButton *moranRadio = nullptr, *countsRadio = nullptr;
    platform::ResultGrid *TMSFMXGrid1 = nullptr;

private:
    // False when the bins entry was refused.
    bool calcbins();
    void columnsplot();
    void fillgrid();

    MoranPoints points;
    MoranClasses classes;
};
