#pragma once
// Univariate > ANOVA etc. (several samples) > Two-way ANOVA: one data column
// and two group columns (factor A, factor B). Tabs: the ANOVA table of the
// design chosen in anovaCombo, the graph of cell means, and Tukey's
// post-hoc comparisons (crossed designs) chosen in posthocCombo.

#include "analysis/testframe.h"
#include "univariate/cellmeansplot.h"
#include "univariate/twowayanova.h"

class QComboBox;
namespace platform {
class ResultGrid;
class ResultText;
}

class TtwowayANOVAForm : public TtestForm {
    Q_OBJECT
public:
    explicit TtwowayANOVAForm(QWidget *owner = nullptr);

    void execute();
    // Computes the chosen design and fills the text and the post-hoc grid;
    // false after a refusal (the previous results stay).
    bool twoanova();
    void columnsplot();

    QComboBox *anovaCombo = nullptr, *posthocCombo = nullptr;
    platform::ResultText *anova_HTMLText = nullptr;
    CellMeansPanel graph; // the "Graph of means" tab
    platform::ResultGrid *TMSFMXGrid2 = nullptr;
    QWidget *posthocPage = nullptr;

private:
    void fillposthoc(const TwowayAnova &t);
    void filllevels(const TwowayAnova &t, bool factorB, bool showQ);
    void fillcells(const TwowayAnova &t);

    TwowayData data;
    QString valuename;
    CellMeans means;
};
