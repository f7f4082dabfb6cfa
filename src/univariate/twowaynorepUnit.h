#pragma once
// Univariate > ANOVA etc. (several samples) > Two-way ANOVA without
// replication: the selected block is a two-factor table with one value per
// cell (rows one factor, columns the other). One result text, computed by
// execute; the window keeps no data.

#include "analysis/tabletextform.h"

class TtwowaynorepForm : public TtabletextForm {
    Q_OBJECT
public:
    explicit TtwowaynorepForm(QWidget *owner = nullptr);
};
