#pragma once
// The Plot menu's "Normal probability plot": each sample's sorted values
// against their normal order statistic medians, with a reference line of
// slope sd(y) / sd(x) through the two means and the correlation coefficient
// of the plot; the "Numbers" tab lists the plotted pairs. The samples are
// the selected columns, or the groups of one selected column.

#include "platform/resultview.h"
#include "numlib/normprob.h"
#include "plots/tabbedframe.h"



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
