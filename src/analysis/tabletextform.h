#pragma once
// A dialog whose one result is a text computed from the selected table when
// the window opens (or, for a long computation, on its task once it shows);
// the text fills the window. A refused table shows its message and the
// window stays hidden.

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
    using Refuse = QString (*)(const Tmyarray &);
    // The text view is named textName.
    TtabletextForm(QWidget *owner, const QString &helpPage, const QString &caption, Compute compute,
                   const char *textName = "TMSFMXHTMLText1");
    // For a computation that can take long: refuse says at once why a table
    // is refused (empty when it is not), then the window shows "Processing
    // ..." and compute runs on its task, which it leaves when cancelled.
    void computeinbackground(Refuse refuse) { refuse_ = refuse; }

private:
    void showresult(const TableText &result);

    Compute compute_;
    Refuse refuse_ = nullptr;
};
