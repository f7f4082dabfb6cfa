#pragma once
// Univariate > Risk/odds: the risk difference, risk ratio and odds ratio of
// row 1 against row 2 of a 2 x 2 table of counts, with 95% intervals and z
// tests. Computed once when the window opens.

#include "analysis/tabletextform.h"

class TriskoddsForm : public TtabletextForm {
    Q_OBJECT
public:
    explicit TriskoddsForm(QWidget *owner = nullptr);
};
