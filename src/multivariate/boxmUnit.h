#pragma once
// The "Box's M test for equal var-covar" dialog: Box's M of the groups of
// the first group column with its F approximation and Monte Carlo p, run in
// the window's background task while the window shows its busy indicator.

#include "analysis/testframe.h"
#include "numlib/records.h"

namespace platform {
class ResultText;
}

class TboxmForm : public TtestForm {
    Q_OBJECT
public:
    explicit TboxmForm(QWidget *owner = nullptr);

    void execute();
    void compute();

    platform::ResultText *TMSFMXHTMLText1 = nullptr;

private:
    TmyarrayP arr;
    bool hasresult = false;
};
