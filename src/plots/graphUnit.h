#pragma once
// The Plot menu's "Graph": the selected columns as series against their row
// number, one series per column, or with "Plot rows" one series per selected
// row against the column number, as lines, points, lines with points,
// grouped bars, steps or stems.

#include "plots/plotframe.h"

// The values prepared as the options ask, missing values kept. "Log Y": a
// present value becomes its base-10 logarithm, 0 when it is not positive.
void logvalues(TarrayD &v);
// "3-point average": each present value becomes the mean of itself and its
// two neighbours, a missing or absent neighbour counting as the value itself.
void threepointaverage(TarrayD &v);

class TgraphForm : public TplotForm {
    Q_OBJECT
public:
    explicit TgraphForm(QWidget *owner = nullptr);

    void execute() override;
    void columnsplot() override;
    void typeComboBoxChange();

    QLabel *Label1 = nullptr;
    QComboBox *typeComboBox = nullptr;
    QCheckBox *silhouetteCheck = nullptr;
    QCheckBox *logCheck = nullptr;
    QCheckBox *avgCheck = nullptr;
    QCheckBox *xlabelsCheck = nullptr;
    QCheckBox *flipCheck = nullptr;
    QCheckBox *rowsCheck = nullptr;

private:
    enum Style { Line, Points, LinePoints, Barchart, Steps, Stems };
    Style style() const;
    TarrayD prepared(TarrayD v) const;
    void plotcolumns();
    void plotrows();
    // Grouped bars: the position axis from 0 to n + 1.
    void fixpositionaxis(int n);
};
