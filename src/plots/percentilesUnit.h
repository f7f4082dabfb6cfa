#pragma once
// The Plot menu's "Percentiles": for each selected column the curve of its
// percentiles 1 to 100, with the same numbers on the "Numbers" tab.
// Percentile p of n sorted values stands at the rank t = p (n + 1) / 100,
// either rounded to a whole rank or interpolated between the two ranks
// around it.

#include "plots/tabbedframe.h"

class QGroupBox;
class QRadioButton;

enum class Percentilemethod { Rounding, Interpolation };

// Percentile p (1 to 100) of the ascending sorted[1..n], n >= 1. Rounding:
// the value of rank t rounded to the nearest whole rank, halves to the even
// one. Interpolation: linear between the ranks on either side of t. Ranks
// below 1 or above n give the smallest or the largest value.
double percentilevalue(const TarrayD &sorted, int p, Percentilemethod method);
// Percentiles 1 to 100 (indexed from 1) of the present values of v.
TarrayD percentilecurve(const TarrayD &v, Percentilemethod method);
// The "Numbers" table: per curve c (from 0) the percentile in column 2c and
// its value (6 significant digits) in column 2c + 1, percentile p in row
// p - 1; no header row.
CellStore percentiletable(const std::vector<TarrayD> &curves);

class TpercentilesForm : public TtabbedplotForm {
    Q_OBJECT
public:
    explicit TpercentilesForm(QWidget *owner = nullptr);

    void execute() override;
    void columnsplot() override;

    QGroupBox *GroupBox1 = nullptr;
    QRadioButton *roundingRadio = nullptr;
    QRadioButton *interpolRadio = nullptr;
    QCheckBox *flipCheck = nullptr;
};
