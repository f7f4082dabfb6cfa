#pragma once
// A dialog whose one result is a text computed from the selected table when
// the window opens; the text fills the window. A refused table shows its
// message and the window stays hidden.

#include "analysis/testframe.h"
#include "numlib/records.h"

namespace platform {
class ResultText;
}

class TtabletextForm : public TtestForm {
    Q_OBJECT
public:
    void execute();

    platform::ResultText *resultText = nullptr;

protected:
    using Compute = TableText (*)(const Tmyarray &);
    // The text view is named textName.
    TtabletextForm(QWidget *owner, const QString &helpPage, const QString &caption, Compute compute,
                   const char *textName = "TMSFMXHTMLText1");

private:
    Compute compute_;
};
