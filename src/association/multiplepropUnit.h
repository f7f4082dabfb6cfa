#pragma once
// Univariate > Multiple proportion CIs: two columns, a percentage and its
// sample size per row; the exact 95% interval of each row's proportion,
// listed on the "Numbers" tab and plotted as dots with error bars on the
// "Plot" tab. Computed once when the window opens; the options only redraw.

#include "analysis/testframe.h"
#include "association/proportions.h"

class QCheckBox;
class TgraphPanel;
namespace platform {
class ResultGrid;
}

class TmultiplepropForm : public TtestForm {
    Q_OBJECT
public:
    explicit TmultiplepropForm(QWidget *owner = nullptr);

    void execute();
    void columnsplot();

    TgraphPanel *graphPanel = nullptr;
    QCheckBox *confidenceCheck = nullptr, *flipCheck = nullptr, *fenceCheck = nullptr;
    platform::ResultGrid *TMSFMXGrid1 = nullptr;

private:
    void filltable();

    QStringList names;              // the row names
    std::vector<ProportionRow> rows; // [1..M]
};
