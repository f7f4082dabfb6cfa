#pragma once
// Diversity > "Diversity t test": the Shannon and Simpson indices of two
// selected columns of counts compared by t tests, in one result text.

#include "analysis/testframe.h"

namespace platform {
class ResultText;
}

class TdivttestForm : public TtestForm {
    Q_OBJECT
public:
    explicit TdivttestForm(QWidget *owner = nullptr);

    void execute();

    platform::ResultText *TMSFMXHTMLText1 = nullptr;
};
