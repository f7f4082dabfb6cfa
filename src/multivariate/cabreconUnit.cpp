/*
 * Applies a transfer function read from a text file to the selected rows and lists one estimate
 * per row beside the row's name. execute does everything in one pass: take the data, check it,
 * read the file, compute, fill the grid, show. Each step that can fail returns before the grid is
 * touched, and the window is shown last, so a first run that fails opens nothing.
 */
#include "multivariate/cabreconUnit.h"

#include "multivariate/calibrationtable.h"
#include "multivariate/transferfile.h"
#include "numlib/runningrange.h"
#include "platform/formparts.h"
#include "platform/modal.h"
#include "platform/numberformat.h"
#include "platform/resultgrid.h"
#include "platform/resultnumber.h"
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
    // The check starts at column 1 because here the first column is a taxon like the others, not
    // an environmental variable that may be missing.
    if (const QString missing = calibrationmissing(*taken, taken->numrows, 1); !missing.isEmpty()) {
        platform::showError(missing);
        return;
    }
    platform::FileRequest request;
    const QString name = platform::ui().openFileName(request);
    // An empty name means the file dialog was cancelled, which ends the run without a message.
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
    // The estimates are values of the environmental variable: 3 significant
    // digits, or as many more as show about 4 digits of their spread (an
    // estimate of 1e8 + 2.37 beside 1e8 - 1.59 reads 100000002.373).
    RunningRange range;
    // NaN or infinite estimates stay out of the range, since one of them would spoil the spread
    // that sets the number of digits.
    for (int i = 1; i <= taken->numrows; ++i)
        if (std::isfinite(y[i]))
            range.add(y[i]);
    // y counts from 1 and its element 0 is dropped here, so texts[i - 1] belongs to y[i].
    const QStringList texts = numfmt::spreadtexts(TarrayD(y.begin() + 1, y.end()), range.hi - range.lo, 3, 2);
    platform::ResultGrid &g = *stringGrid1;
    g.beginupdate();
    g.setsize(2, taken->numrows);
    for (int i = 1; i <= taken->numrows; ++i) {
        g.setcell(0, i - 1, taken->rownames.value(i - 1));
        // A sample without an estimate keeps its row and name but gets an empty cell.
        g.setcell(1, i - 1, std::isnan(y[i]) ? QString() : texts[i - 1]);
    }
    g.endupdate();
    show();
}
