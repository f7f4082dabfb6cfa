#pragma once
// The Plot menu's "Histogram": one histogram per selected column (or per
// group of one column) over a common bin layout, with optional normal and
// kernel density curves, 95% confidence bars and, for two columns, a
// bihistogram; the "Numbers" tab lists every bin's count per column with
// the exact 95% confidence interval of the count.

#include "plots/tabbedframe.h"

#include <vector>

class QLineEdit;
class QSpinBox;

// The most bins the dialog offers.
constexpr int maxhistogrambins = 1000;

// The bin layout the dialog starts with: the default bin count of the pooled
// values (cut to maxhistogrambins) from the smallest to the largest.
struct HistogramLayout {
    int bins;
    double start, end;
};
HistogramLayout defaulthistogramlayout(const TarrayD &pooled);

// The "Numbers" table: a header row ("Bin start", "Bin end", then per column
// its name, "95% CI lo", "95% CI hi") and one row per bin with its edges, the
// column's count and the Clopper-Pearson limits of the count, counting the
// values from start to end as the histogram does. The edges show 4
// significant digits of the bin width or of the narrowest column's range.
// Only the header when the layout has no width.
CellStore histogramnumbers(const QStringList &names, const std::vector<TarrayD> &values, int bins, double start,
                           double end);

class ThistogramForm : public TtabbedplotForm {
    Q_OBJECT
public:
    explicit ThistogramForm(QWidget *owner = nullptr);

    void execute() override;
    void columnsplot() override;
    void fillgrid();

    void binsSpinChange();
    void startEditChange();
    void endEditChange();

    QLabel *Label1 = nullptr;
    QSpinBox *binsSpin = nullptr;
    QLabel *Label2 = nullptr;
    QLineEdit *startEdit = nullptr;
    QLabel *Label3 = nullptr;
    QLineEdit *endEdit = nullptr;
    QCheckBox *confidenceCheck = nullptr;
    QCheckBox *normalCheck = nullptr;
    QCheckBox *kernelCheck = nullptr;
    QCheckBox *flipCheck = nullptr;
    QCheckBox *bihistogramCheck = nullptr;

private:
    QLineEdit *addedit(const char *name);
    // A typed bin edge: taken, graph and table made again, when it is a number.
    void edgechange(QLineEdit *edit, double &edge);
    void rebuild();

    int numbins = 0;
    double startbin = 0, endbin = 0;
    bool err = false; // the data was refused: nothing is drawn
};
