#pragma once
// The "Multivariate multiple linear regression" dialog: the user says how
// many of the selected columns (the first ones) are dependents; the rest are
// the independents. A top panel shows the overall MANOVA, one grid the
// tests of the independents and dependents and every coefficient. Computed
// once; the data copy is not kept.

#include "analysis/testframe.h"
#include "linear/linmultimulti.h"

class QLabel;
namespace platform {
class ResultGrid;
}

class TlinmultimultiForm : public TtestForm {
    Q_OBJECT
public:
    explicit TlinmultimultiForm(QWidget *owner = nullptr);

    void execute();

    QWidget *TopPanel = nullptr;
    QLabel *lambdaLabel = nullptr, *FLabel = nullptr, *df1Label = nullptr, *df2Label = nullptr, *pregLabel = nullptr;
    platform::ResultGrid *TMSFMXGrid1 = nullptr;

private:
    void showresults(const MultiMultiRegression &r, const QStringList &names);
};
