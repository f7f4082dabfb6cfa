#include "multivariate/cabreconUnit.h"

#include "multivariate/calibrationtable.h"
#include "multivariate/transferfile.h"
#include "platform/formparts.h"
#include "platform/modal.h"
#include "platform/numberformat.h"
#include "platform/resultgrid.h"
#include "platform/textfile.h"

#include <QToolButton>
#include <cmath>

TcabreconForm::TcabreconForm(QWidget *owner) : TtestForm(owner, QString())
{
    setObjectName(QStringLiteral("cabreconForm"));
    setWindowTitle(QStringLiteral("Reconstruction from CABFAC"));
    helpButton->hide();
    stringGrid1 = named(new platform::ResultGrid, "stringGrid1");
    stringGrid1->setcolwidth(0, 150);
    stringGrid1->setcolwidth(1, 150);
    setview(stringGrid1);
    resize(360, 420);
}

// A refused or cancelled repeated execute keeps the estimates shown.
void TcabreconForm::execute()
{
    TmyarrayP taken;
    if (!takearray(taken))
        return;
    if (const QString missing = calibrationmissing(*taken, taken->numrows, 1); !missing.isEmpty()) {
        platform::showError(missing);
        return;
    }
    platform::FileRequest request;
    const QString name = platform::ui().openFileName(request);
    if (name.isEmpty())
        return;
    QString text;
    if (!platform::readTextFile(name, text)) {
        platform::showError(QStringLiteral("Could not open file"));
        return;
    }
    const Transferread read = readtransferfunction(text, taken->numcolumns);
    if (!read.error.isEmpty()) {
        platform::showError(read.error);
        return;
    }
    const TarrayD y = transferestimates(read.tf, *taken);
    platform::ResultGrid &g = *stringGrid1;
    g.beginupdate();
    g.setsize(2, taken->numrows);
    for (int i = 1; i <= taken->numrows; ++i) {
        g.setcell(0, i - 1, taken->rownames.value(i - 1));
        g.setcell(1, i - 1, std::isnan(y[i]) ? QString() : numfmt::gen(y[i], 3, 2));
    }
    g.endupdate();
    show();
}
