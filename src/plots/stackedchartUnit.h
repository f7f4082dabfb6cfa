#pragma once
// The Plot menu's "Stacked chart": each row of the selected matrix is a
// category, and its columns are stacked on one another in selection order
// as bars (i - 0.3 to i + 0.3 around row i) or as areas, optionally as
// percentages of the row's sum.

#include "plots/plotframe.h"

#include <vector>

// The running sums of the values stacked in each row: S[i][0] = 0 and
// S[i][j] = S[i][j - 1] + the value of cell (i, j), a missing cell adding 0.
// With percentages a cell's value is its share of the row's sum of present
// values in percent (a row summing to exactly 0 is taken as it is, times
// 100), and a row mixing positive and negative values, whose shares lie
// outside 0 to 100, is left out: its sums are all missing.
TarrayDD stackedsums(const TarrayDD &a, int rows, int cols, bool percentages);
// The outline of column j's area over the rows not left out: its lower
// edge (i, S[i][j - 1]) from the first to the last, its upper edge (i,
// S[i][j]) back, and the first point again; empty when every row is left
// out.
void stackedband(const TarrayDD &sums, int rows, int j, std::vector<double> &xs, std::vector<double> &ys);

class TstackedchartForm : public TplotForm {
    Q_OBJECT
public:
    explicit TstackedchartForm(QWidget *owner = nullptr);

    void execute() override;
    void columnsplot() override;

    QLabel *Label1 = nullptr;
    QComboBox *typeComboBox = nullptr; // "Stacked bar", "Stacked area"
    QCheckBox *percCheck = nullptr;
    QCheckBox *flipCheck = nullptr;

private:
    void reportleftout() const;
    void reportbeyond() const;
    void plotbars(const TarrayDD &sums, const TarrayCol &colours, bool flip);
    void plotareas(const TarrayDD &sums, const TarrayCol &colours, bool flip);
};
