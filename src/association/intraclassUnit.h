#pragma once
// Univariate > Intraclass correlation: the selected rows are cases, the
// columns raters. One result text (the analysis of variance and the six
// coefficients with their 95% limits), computed by execute; the window
// keeps no data.

#include "analysis/tabletextform.h"

class TintraclassForm : public TtabletextForm {
    Q_OBJECT
public:
    explicit TintraclassForm(QWidget *owner = nullptr);
};
