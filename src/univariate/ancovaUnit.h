#pragma once
// Univariate > ANOVA etc. (several samples) > One-way ANCOVA: an even number
// of columns, an (x, y) pair per group. Tabs: the test of adjusted means and
// of equal slopes, the scatter plot with each group's line, and the grid of
// group means, adjusted means and slopes. Computed once; "Row labels"
// redraws the plot.

#include "analysis/testframe.h"
#include "univariate/ancova.h"

class QCheckBox;
class TgraphPanel;
namespace platform {
class ResultGrid;
class ResultText;
}

class TancovaForm : public TtestForm {
    Q_OBJECT
public:
    explicit TancovaForm(QWidget *owner = nullptr);

    void execute();
    void columnsplot();

    platform::ResultText *ancova_HTMLText = nullptr;
    TgraphPanel *plotPanel = nullptr;
    QCheckBox *labelsCheck = nullptr;
    platform::ResultGrid *TMSFMXGrid1 = nullptr;

private:
    void filltable();

    TcolumnsP columns;
    Ancova result;
};
