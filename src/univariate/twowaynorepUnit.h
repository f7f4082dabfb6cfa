#pragma once
// Univariate > ANOVA etc. (several samples) > Two-way ANOVA without
// replication: the selected block is a two-factor table with one value per
// cell (rows one factor, columns the other). One result text, computed by
// execute; the window keeps no data.

#include "analysis/testframe.h"

namespace platform {
class ResultText;
}

class TtwowaynorepForm : public TtestForm {
    Q_OBJECT
public:
    explicit TtwowaynorepForm(QWidget *owner = nullptr);

    void execute();

    platform::ResultText *anova_HTMLText = nullptr;
};
