#pragma once
// Univariate > Outlier tests: Grubbs' and Dixon's tests for the single most
// extreme value of one column (a result text), and the generalized extreme
// studentized deviate procedure for several outliers (a grid), each on its
// tab. Computed once when the window opens.

#include "analysis/testframe.h"
#include "numlib/records.h"

class QLabel;
namespace platform {
class ResultGrid;
class ResultText;
} // namespace platform

class ToutlierForm : public TtestForm {
    Q_OBJECT
public:
    explicit ToutlierForm(QWidget *owner = nullptr);

    void execute();
    // Copies the single-outlier text, whichever tab shows.
    void copyButtonClick() override;

    platform::ResultText *TMSFMXHTMLText1 = nullptr;
    platform::ResultGrid *TMSFMXGrid1 = nullptr;
    QLabel *Label1 = nullptr;

private:
    void computeone(const Tcolumn &column);
    void computemultiple(const Tcolumn &column);
    QString rowname(const Tcolumn &column, int position) const;

    TcolumnsP columns;
};
