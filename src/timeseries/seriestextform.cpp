/*
 * Carries a one-column test from the selection to its result text. takevalues fills the caller's
 * vector or reports why the column is refused, and showcomputed then hands the computation to the
 * task, whose finished markup goes into the window's only view.
 */
#include "timeseries/seriestextform.h"

#include "platform/formparts.h"
#include "platform/modal.h"
#include "platform/resultview.h"
#include "table/selection.h"
#include "timeseries/seriesintake.h"

TseriestextForm::TseriestextForm(QWidget *owner, const char *name, const QString &caption, const QString &helpPage,
                                 int panelWidth)
    : TtestForm(owner, helpPage, panelWidth)
{
    setObjectName(QLatin1String(name));
    setWindowTitle(caption);
    TMSFMXHTMLText1 = named(new platform::ResultText, "TMSFMXHTMLText1");
    setview(TMSFMXHTMLText1);
    resize(panelWidth + 420, 330);
}

bool TseriestextForm::takevalues(TarrayD &values, int minimum, const QString &tooFew)
{
    TcolumnsP columns;
    // A false return from getcolumns ends the intake without a message from this method.
    if (!getcolumns(columns))
        return false;
    QString message;
    if (!onecolumnvalues(*columns, values, minimum, tooFew, message)) {
        platform::showError(message);
        return false;
    }
    return true;
}

void TseriestextForm::showcomputed(std::function<QString()> markup)
{
    show();
    // The widget is touched only in the second function, which receives the finished text.
    task.start(std::move(markup), [this](const QString &text) { TMSFMXHTMLText1->setmarkup(text); });
}
