#pragma once
// The "Multivariate linear regression (1 independent, n dependent)" dialog:
// each further column on the first by a least-squares line, with the
// overall R^2, mean squared error and a MANOVA of the regression; a plot of
// one chosen dependent with its line and a table in three views
// (multivarregform.h). Computed once; "Variate" and "Labels" re-plot, the
// table's view refills the table.

#include "linear/multivarregform.h"

class TlinmultivarForm : public TmultivarregForm {
    Q_OBJECT
public:
    explicit TlinmultivarForm(QWidget *owner = nullptr);

    void execute() override;
};
