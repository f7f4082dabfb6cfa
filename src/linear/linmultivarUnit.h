#pragma once
// The "Multivariate linear regression (1 independent, n dependent)" dialog:
// each further column on the first by a least-squares line, with the
// overall R^2, mean squared error and a MANOVA of the regression; a plot of
// one chosen dependent with its line and a table in three views. Computed
// once; "Variate" and "Labels" re-plot, the table's view refills the table.

#include "linear/linmultivar.h"
#include "platform/resultview.h"
#include "plots/tabbedframe.h"

class QCheckBox;
class QComboBox;
class QLabel;

class TlinmultivarForm : public TtabbedplotForm {
    Q_OBJECT
public:
    explicit TlinmultivarForm(QWidget *owner = nullptr);

    void execute() override;
    void columnsplot() override;
    void filltable();

    QComboBox *varCombo = nullptr, *gridCombo = nullptr;
    QCheckBox *labelsCheck = nullptr;
    QLabel *slopeLabel = nullptr, *intLabel = nullptr, *erraLabel = nullptr, *errbLabel = nullptr, *rLabel = nullptr,
           *pLabel = nullptr;
    platform::ResultText *stat_HTMLText = nullptr;
    platform::ResultGrid *TMSFMXGrid1 = nullptr;

private:
    QString resulttext() const;

    TmyarrayP orgarr;
    TarrayDD work; // the data with each dependent's missing cells at its mean
    MultivarRegression result;
    bool computed = false;
};
