#pragma once
// Univariate > ANOVA etc. (several samples) > Two-way repeated measures
// ANOVA: one data column and three group columns (factor A, factor B, the
// subject). Tabs: the ANOVA table, computed once, and the graph of cell
// means.

#include "analysis/testframe.h"
#include "univariate/cellmeansplot.h"

namespace platform {
class ResultText;
}

class TtwowayrepmeasForm : public TtestForm {
    Q_OBJECT
public:
    explicit TtwowayrepmeasForm(QWidget *owner = nullptr);

    void execute();
    void columnsplot();

    platform::ResultText *anova_HTMLText = nullptr;
    CellMeansPanel graph; // the "Graph of means" tab

private:
    CellMeans means;
};
