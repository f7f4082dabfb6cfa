#pragma once
// Timeseries > Mann-Kendall trend test: the statistic S of one column in row
// order, the exact p for short series, Z and its normal p for longer ones,
// and the verdict. Each execute replaces the text.

#include "timeseries/seriestextform.h"

class TmannkendallForm : public TseriestextForm {
    Q_OBJECT
public:
    explicit TmannkendallForm(QWidget *owner = nullptr);

    void execute();
};
