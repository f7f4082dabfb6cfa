#pragma once
// Univariate > Two-sample tests > Two-sample paired tests: two columns whose
// rows are pairs, compared by the paired t test, the sign test and the
// Wilcoxon signed-rank test, all three in one background computation.

#include "analysis/testframe.h"

namespace platform {
class ResultText;
}

class TtwosamplepairedForm : public TtestForm {
    Q_OBJECT
public:
    explicit TtwosamplepairedForm(QWidget *owner = nullptr);

    void execute();

    platform::ResultText *TMSFMXHTMLText1 = nullptr;
};
