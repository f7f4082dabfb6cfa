#pragma once
// The "Multiple linear regression (1 dependent, n independent)" dialog: the
// first selected column on the others by least squares, computed once when
// the window opens; "Statistics" shows the fit, "Numbers" the coefficients.

#include "analysis/testframe.h"
#include "numlib/records.h"
#include "linear/linmultiple.h"

namespace platform {
class ResultGrid;
class ResultText;
} // namespace platform

class TlinmultipleForm : public TtestForm {
    Q_OBJECT
public:
    explicit TlinmultipleForm(QWidget *owner = nullptr);

    void execute();

    QWidget *TabItemStats = nullptr, *TabItemNumbers = nullptr;
    platform::ResultText *stat_HTMLText = nullptr;
    platform::ResultGrid *TMSFMXGrid1 = nullptr;

private:
    void showresults(const MultipleRegression &r, const QStringList &names);

    TmyarrayP arr;
};
