#pragma once
// The "Point alignments" dialog: the points around which the neighbours
// within a radius are significantly aligned, drawn as segments along their
// mean axis and listed with their angle. Computes on the GUI thread.

#include "analysis/testframe.h"
#include "spatial/pairintake.h"
#include "spatial/pointalign.h"

class QCheckBox;
class QLineEdit;
class QToolButton;
class TgraphPanel;
namespace platform {
class ResultGrid;
}

class TpointalignForm : public TtestForm {
    Q_OBJECT
public:
    explicit TpointalignForm(QWidget *owner = nullptr);

    void execute();
    // false after a refused radius or alpha (the previous alignments stay).
    bool compute();
    void columnsplot();
    void filltable();

    TgraphPanel *TabItemPlot = nullptr;
    platform::ResultGrid *TMSFMXGrid1 = nullptr;
    QLineEdit *radiusEdit = nullptr, *alphaEdit = nullptr;
    QCheckBox *dispersionCheck = nullptr;
    QToolButton *computeButton = nullptr;

private:
    ColumnPairs points;
    double R = 0;
    std::vector<Alignment> alignments;
};
