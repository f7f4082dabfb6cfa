/*
 * Shows the outlier tests of one column in two tabs, a text for a single outlier and a grid for
 * several. execute takes the selection, has outliercolumn pick and check the column, and shows the
 * window after both tabs are filled. The tests report positions within the column, which rowname
 * turns into table row names through the stored selection.
 */
#include "association/outlierUnit.h"

#include "association/outliertests.h"
#include "platform/colors.h"
#include "platform/modal.h"
#include "platform/numberformat.h"
#include "platform/resultgrid.h"
#include "platform/resulttext.h"
#include "platform/resultview.h"
#include "table/selection.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QVBoxLayout>

ToutlierForm::ToutlierForm(QWidget *owner) : TtestForm(owner, QStringLiteral("outliers.html"))
{
    setObjectName(QStringLiteral("outlierForm"));
    setWindowTitle(QStringLiteral("Outlier tests"));
    auto *single = new QWidget;
    single->setObjectName(QStringLiteral("TabItem1"));
    TMSFMXHTMLText1 = new platform::ResultText;
    TMSFMXHTMLText1->setObjectName(QStringLiteral("TMSFMXHTMLText1"));
    (new QVBoxLayout(single))->addWidget(TMSFMXHTMLText1);
    addtab(single, QStringLiteral("Single outlier"));

    auto *multiple = new QWidget;
    multiple->setObjectName(QStringLiteral("TabItem2"));
    auto *layout = new QVBoxLayout(multiple);
    Label1 = new QLabel(QStringLiteral("The 20% most extreme values are shown. R>Rcrit (p<0.05) marked in pink."));
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    layout->addWidget(Label1);
    TMSFMXGrid1 = new platform::ResultGrid;
    TMSFMXGrid1->setObjectName(QStringLiteral("TMSFMXGrid1"));
    TMSFMXGrid1->horizontalHeader()->setDefaultSectionSize(80);
    layout->addWidget(TMSFMXGrid1);
    addtab(multiple, QStringLiteral("Multiple outliers"));
    resize(430, 377);
}

void ToutlierForm::execute()
{
    TcolumnsP taken;
    if (!getcolumns(taken))
        return;
    QString error;
    // column points into the selection held by taken, so it is usable only while that selection
    // lives.
    const Tcolumn *column = outliercolumn(*taken, error);
    if (!column) {
        platform::showError(error);
        return;
    }
    // Both compute steps look up row names through the columns member, so it must be set before
    // they run. Moving taken hands over the selection itself, and column still points into it.
    columns = std::move(taken);
    computeone(*column);
    computemultiple(*column);
    show();
}

void ToutlierForm::copyButtonClick()
{
    if (QClipboard *clipboard = QGuiApplication::clipboard())
        clipboard->setText(htmltotext(TMSFMXHTMLText1->markup()));
}

QString ToutlierForm::rowname(const Tcolumn &column, int position) const
{
    // position counts from 1 within the column, while the index counts from 0 at the first row of
    // the selection. With the selection starting at row 3 and the column at row 5, position 1
    // gives index 5 - 3 + 1 - 1 = 2.
    return columns->rownames.value(column.firstrow - columns->firstrow + position - 1);
}

void ToutlierForm::computeone(const Tcolumn &column)
{
    TMSFMXHTMLText1->setmarkup(singleoutliermarkup(grubbstest(column.vec), dixontest(column.vec),
                                                   [&](int position) { return rowname(column, position); }));
}

void ToutlierForm::computemultiple(const Tcolumn &column)
{
    const std::vector<EsdStep> steps = esdtest(column.vec);
    platform::ResultGrid &grid = *TMSFMXGrid1;
    grid.beginupdate();
    // Row 0 holds the headers, so step r sits in grid row r and in steps[r - 1].
    grid.setsize(5, static_cast<int>(steps.size()) + 1);
    const char *const headers[] = {"Row", "Value", "R", "Rcrit", "Outlier"};
    for (int c = 0; c < 5; ++c)
        grid.setcell(c, 0, QString::fromLatin1(headers[c]));
    for (int r = 1; r <= static_cast<int>(steps.size()); ++r) {
        const EsdStep &step = steps[size_t(r - 1)];
        grid.setcell(0, r, rowname(column, step.suspect.position));
        grid.setcell(1, r, numfmt::floattostr(step.suspect.value));
        grid.setcell(2, r, numfmt::gen(step.r, 4, 2));
        grid.setcell(3, r, numfmt::gen(step.rcrit, 4, 2));
        grid.setcell(4, r, step.outlier ? QStringLiteral("Yes") : QStringLiteral("No"));
        // The colour follows this step's own comparison, while the Outlier column also counts
        // later steps. A row can therefore say Yes and stay white, when its R is below Rcrit but a
        // later step exceeds.
        for (int c = 0; c < 5; ++c)
            grid.setbackground(c, r, step.exceeds ? colors::AttributeBackground : colors::White);
    }
    grid.endupdate();
}
