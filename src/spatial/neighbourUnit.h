#pragma once
// The "Nearest neighbours analysis" dialog: Clark and Evans' test of a
// point pattern with a choice of area and edge correction, the histogram of
// nearest-neighbour distances with the Poisson curve, the result text and
// each point's neighbour direction and distance. Computes on the GUI thread.

#include "analysis/testframe.h"
#include "spatial/neighbours.h"
#include "spatial/pairintake.h"

class QComboBox;
class QSpinBox;
class TgraphPanel;
namespace platform {
class ResultGrid;
class ResultText;
} // namespace platform

class TneighbourForm : public TtestForm {
    Q_OBJECT
public:
    explicit TneighbourForm(QWidget *owner = nullptr);

    void execute();
    void compute();
    void columnsplot();

    TgraphPanel *TabItemRose = nullptr;
    platform::ResultText *TMSFMXHTMLText1 = nullptr;
    platform::ResultGrid *TMSFMXGrid1 = nullptr;
    QComboBox *areaCombo = nullptr, *edgeCombo = nullptr;
    QSpinBox *binsSpin = nullptr;

private:
    void filltable();

    ColumnPairs points;
    NeighbourResult result;
    bool hasresult = false;
};
