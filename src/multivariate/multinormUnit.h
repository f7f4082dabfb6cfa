#pragma once
// The "Multivariate normality tests" dialog: Mardia's and Doornik and
// Hansen's tests of the selected rows as one text; "Within-groups" tests the
// rows centred on the means of their groups.

#include "analysis/testframe.h"
#include "numlib/records.h"

class QCheckBox;
namespace platform {
class ResultText;
}

class TmultinormForm : public TtestForm {
    Q_OBJECT
public:
    explicit TmultinormForm(QWidget *owner = nullptr);

    void execute();
    // The tests and their text; false (after the messages) when they
    // stopped, leaving the text as it was.
    bool compute();
    void groupCheckChange();

    platform::ResultText *TMSFMXHTMLText = nullptr;
    QCheckBox *groupCheck = nullptr;

private:
    TmyarrayP arr;
    bool computed = false;
};
