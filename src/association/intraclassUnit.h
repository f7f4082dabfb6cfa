#pragma once
// Univariate > Intraclass correlation: the selected rows are cases, the
// columns raters. One result text (the analysis of variance and the six
// coefficients with their 95% limits), computed by execute; the window
// keeps no data.

#include "analysis/testframe.h"

namespace platform {
class ResultText;
}

class TintraclassForm : public TtestForm {
    Q_OBJECT
public:
    explicit TintraclassForm(QWidget *owner = nullptr);

    void execute();

    platform::ResultText *anova_HTMLText = nullptr;
};
