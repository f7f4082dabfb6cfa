/*
 * Passes the selected count columns to divttesttext and shows either the resulting markup or its
 * error message.
 */
#include "diversity/divttestUnit.h"

#include "diversity/diversitydata.h"
#include "diversity/divttest.h"
#include "platform/formparts.h"
#include "platform/modal.h"
#include "platform/resultview.h"

TdivttestForm::TdivttestForm(QWidget *owner) : TtestForm(owner, QStringLiteral("diversityttest.html"))
{
    setObjectName(QStringLiteral("divttestForm"));
    setWindowTitle(QStringLiteral("Diversity t tests"));
    TMSFMXHTMLText1 = named(new platform::ResultText, "TMSFMXHTMLText1");
    setview(TMSFMXHTMLText1);
    resize(430, 377);
}

void TdivttestForm::execute()
{
    TcolumnsP columns;
    if (!takecountcolumns(columns))
        return;
    const TableText result = divttesttext(*columns);
    // Returning before setmarkup and show keeps an earlier result in place when the columns are
    // refused.
    if (!result.error.isEmpty()) {
        platform::showError(result.error);
        return;
    }
    TMSFMXHTMLText1->setmarkup(result.markup);
    show();
}
