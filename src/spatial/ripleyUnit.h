#pragma once
// The "Ripley's K" dialog: Ripley's K of a point pattern with the isotropic
// edge correction, as K, L or L - d against the envelope of 400 random
// patterns, and the table of all three with their envelopes. The random
// patterns run in the window's background task.

#include "analysis/testframe.h"
#include "spatial/pairintake.h"
#include "spatial/ripley.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QProgressBar;
class QToolButton;
class TgraphPanel;
namespace platform {
class ResultGrid;
}

class TripleyForm : public TtestForm {
    Q_OBJECT
public:
    explicit TripleyForm(QWidget *owner = nullptr);

    void execute();
    void compute();
    void columnsplot();
    void filltable();

    TgraphPanel *TabItemPlot = nullptr;
    platform::ResultGrid *TMSFMXGrid1 = nullptr;
    QComboBox *plotCombo = nullptr, *curveCombo = nullptr;
    QCheckBox *confCheck = nullptr;
    QLineEdit *areaEdit = nullptr;
    QToolButton *computeButton = nullptr;
    QProgressBar *TMSFMXProgressBar1 = nullptr;

private:
    void showresult(RipleyResult computed);

    ColumnPairs points;
    PatternRectangle rectangle;
    double A = 0;
    RipleyResult result;
    bool hasresult = false;
};
