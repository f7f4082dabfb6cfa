#pragma once
// Univariate > Mantel-Cochran-Haenszel test: a stack of 2 x 2 tables (two
// columns, each pair of rows one stratum) tested for a common odds ratio of
// 1, with the Mantel-Haenszel estimate of that odds ratio. Computed once when
// the window opens.

#include "analysis/tabletextform.h"

class TmantelcochranForm : public TtabletextForm {
    Q_OBJECT
public:
    explicit TmantelcochranForm(QWidget *owner = nullptr);
};
