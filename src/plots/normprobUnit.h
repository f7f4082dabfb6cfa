#pragma once
// The Plot menu's "Normal probability plot": each sample's sorted values
// against their normal order statistic medians, with a reference line of
// slope sd(y) / sd(x) through the two means and the correlation coefficient
// of the plot; the "Numbers" tab lists the plotted pairs. The samples are
// the selected columns, or the groups of one selected column.

#include "platform/resultview.h"
#include "plots/tabbedframe.h"


// The median of the i-th of n normal order statistics: the normal quantile
// of Filliben's uniform order statistic median.
double normalordermedian(int i, int n);

// The plot of one sample.
struct Tnormprobsample {
    TarrayD x;    // normal order statistic medians, from 1
    TarrayD y;    // the present values, ascending
    TarrayD rows; // the index in the sample's vector of each value of y
    // A line needs two values and spread in both coordinates.
    bool zerox = false, zeroy = false;
    bool fitted = false;
    double slope = 0, intercept = 0, r = 0;
    int n() const { return static_cast<int>(y.size()) - 1; }
};
// The sample of the present values of v (missing values skipped).
Tnormprobsample normprobsample(const TarrayD &v);

// The "Numbers" table: per sample c (from 0) "NOSM" and the sample's name in
// row 0 of columns 2c and 2c + 1, then its pairs (6 significant digits);
// at least 100 rows.
CellStore normprobtable(const std::vector<Tnormprobsample> &samples, const QStringList &names);
// The result markup: a heading, then per sample its name, a tab and its
// correlation coefficient (4 significant digits) or "N/A".
QString normprobtext(const std::vector<Tnormprobsample> &samples, const QStringList &names);

class TnormprobForm : public TtabbedplotForm {
    Q_OBJECT
public:
    explicit TnormprobForm(QWidget *owner = nullptr);

    void execute() override;
    void columnsplot() override;

    // The correlation coefficients.
    platform::ResultText *TMSFMXHTMLText1 = nullptr;

private:
    // The sample's points in its rows' own symbols and colours.
    void plotrowsymbols(const Tnormprobsample &sample, const Tcolumn &column);

    // The samples are the groups of one column.
    bool groupdata = false;
};
