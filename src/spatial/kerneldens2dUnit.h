#pragma once
// The "Kernel density map" dialog: the density of a point pattern on a grid
// over a square window around the points, with one of four kernels, shown
// as a colour map with optional contours, points, row labels and group
// hulls, and as the table of grid values. Compute runs the grid in the
// window's background task.

#include "analysis/testframe.h"
#include "spatial/kerneldens2d.h"
#include "spatial/pairintake.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QSpinBox;
class QToolButton;
class TgraphPanel;
namespace platform {
class ResultGrid;
}

class Tkerneldens2dForm : public TtestForm {
    Q_OBJECT
public:
    explicit Tkerneldens2dForm(QWidget *owner = nullptr);

    void execute();
    void computeButtonClick();
    void columnsplot();
    void filltable();

    TgraphPanel *TabItemPlot = nullptr;
    platform::ResultGrid *TMSFMXGrid1 = nullptr;
    QComboBox *functionCombo = nullptr;
    QSpinBox *rowNumberBox = nullptr, *columnNumberBox = nullptr;
    QLineEdit *radiusEdit = nullptr;
    QToolButton *computeButton = nullptr;
    QCheckBox *dataCheck = nullptr, *labelsCheck = nullptr, *convexhullCheck = nullptr, *contourCheck = nullptr,
              *cropCheck = nullptr;
    QProgressBar *TMSFMXProgressBar1 = nullptr;

private:
    // Each point's row name, group and row colour from the selection.
    void takerowattributes(const Tcolumns &columns);

    ColumnPairs points;
    QStringList names;
    TarrayI groups;
    int groupcount = 0;
    TarrayCol colours;
    GridWindow window;
    TarrayD convexx, convexy;
    TarrayDD grid;
    bool computed = false;
};
