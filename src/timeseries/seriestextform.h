#pragma once
// The frame of the Timeseries tests on one column whose result is a text
// (runs, Mann-Kendall, point events): the result markup in TMSFMXHTMLText1
// as the window's view, the intake of the column's values, and the test
// computed on the window's task once the window shows.

#include "analysis/testframe.h"
#include "numlib/arrays.h"

#include <functional>

namespace platform {
class ResultText;
}

class TseriestextForm : public TtestForm {
    Q_OBJECT
public:
    TseriestextForm(QWidget *owner, const char *name, const QString &caption, const QString &helpPage,
                    int panelWidth = 0);

    platform::ResultText *TMSFMXHTMLText1 = nullptr;

protected:
    // The present values (values[1 ..]) of the one selected column, at
    // least minimum of them; false after the refusal's message.
    bool takevalues(TarrayD &values, int minimum, const QString &tooFew);
    // Shows the window and makes the result markup on the task (markup
    // holds its data by value); the text replaces the shown one when done.
    void showcomputed(std::function<QString()> markup);
};
