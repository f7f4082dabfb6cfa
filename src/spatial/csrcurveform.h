#pragma once
// The window the correlation length and minimal spanning tree dialogs
// share: a point pattern from two columns, its length classes on the "Plot"
// tab against the envelope and mean of 999 random patterns, the classes on
// the "Numbers" tab, the observed and expected mean and p(random) in the
// option column. The random patterns run in the window's background task.

#include "analysis/testframe.h"
#include "spatial/csrcurves.h"
#include "spatial/pairintake.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QToolButton;
class TgraphPanel;
namespace platform {
class ResultGrid;
}

// What tells the two dialogs apart.
struct CsrCurveDialog {
    const char *objectname, *caption, *helppage;
    CsrCurveKind kind;
    int defaultbins;
    const char *ylabel;     // the graph's y axis
    const char *curvename;  // the grid's "f(d)" or "m(d)"
};

class TcsrcurveForm : public TtestForm {
    Q_OBJECT
public:
    TcsrcurveForm(QWidget *owner, const CsrCurveDialog &dialog);

    void execute();
    void compute();
    void columnsplot();
    void filltable();

    TgraphPanel *TabItemPlot = nullptr;
    platform::ResultGrid *TMSFMXGrid1 = nullptr;
    QLineEdit *binsEdit = nullptr;
    QToolButton *computeButton = nullptr;
    QCheckBox *confCheck = nullptr, *meanCheck = nullptr, *residCheck = nullptr;
    QLabel *distLabel = nullptr, *expLabel = nullptr, *pLabel = nullptr;
    QProgressBar *TMSFMXProgressBar1 = nullptr;

private:
    void showresult(CsrCurves computed);

    CsrCurveDialog dialog_;
    ColumnPairs points;
    PatternRectangle rectangle;
    int bins = 0;
    CsrCurves curves;
    bool hascurves = false;
};
