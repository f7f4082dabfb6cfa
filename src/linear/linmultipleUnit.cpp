/*
 * Runs a multiple regression on the user's selected columns and shows it as marked-up text and as
 * a grid of coefficients. execute takes the selection through regressionrows and
 * multipleregression, stopping with a message at the first error, and then hands the result to
 * showresults. The constructor builds both tabs beforehand, so showresults can refill them without
 * creating widgets. The selection is held in a local until the last check has passed and only then
 * replaces arr.
 */
#include "linear/linmultipleUnit.h"

#include "platform/modal.h"
#include "platform/resultnumber.h"
#include "platform/resultgrid.h"
#include "platform/resultview.h"
#include "table/selection.h"

#include <QHeaderView>
#include <QTabWidget>

TlinmultipleForm::TlinmultipleForm(QWidget *owner) : TtestForm(owner, QStringLiteral("linearmod-1dep.html"))
{
    setObjectName(QStringLiteral("linmultipleForm"));
    setWindowTitle(QStringLiteral("Multiple linear regression (1 dependent, n independent)"));
    stat_HTMLText = new platform::ResultText;
    stat_HTMLText->setObjectName(QStringLiteral("stat_HTMLText"));
    TabItemStats = addtab(stat_HTMLText, QStringLiteral("Statistics"), "TabItemStats");
    TMSFMXGrid1 = new platform::ResultGrid;
    TMSFMXGrid1->setObjectName(QStringLiteral("TMSFMXGrid1"));
    TMSFMXGrid1->horizontalHeader()->setDefaultSectionSize(85);
    TabItemNumbers = addtab(TMSFMXGrid1, QStringLiteral("Numbers"), "TabItemNumbers");
    resize(541, 409);
}

// Rows whose dependent is missing are left out, missing independents take
// their column's mean. A refused selection or a failed fit leaves the window
// as it was.
void TlinmultipleForm::execute()
{
    TmyarrayP fresh;
    if (!getarray(fresh, false))
        return;
    const int p = fresh->numcolumns - 1;
    RegressionRows rows = regressionrows(fresh->arr, fresh->numrows, p, fresh->colnames);
    if (!rows.error.isEmpty()) {
        platform::showError(rows.error);
        return;
    }
    // The constant and p slopes use p + 1 rows, and one more leaves df2 at 1: three independents
    // need 5 rows. Rows left out for a missing dependent do not count.
    if (rows.n < p + 2) {
        platform::showError(QStringLiteral("Need more rows than columns"));
        return;
    }
    MultipleRegression r = multipleregression(rows.data, rows.n, p);
    if (!r.error.isEmpty()) {
        platform::showError(r.error);
        return;
    }
    // multipleregression sees the cleaned rows alone, so the two counts are carried over here for
    // display.
    r.leftout = rows.leftout;
    r.filled = rows.filled;
    // The fit no longer needs rows.data, so it can be moved. numrows must follow it, since rows
    // may have been left out. After the next move fresh is empty, which is why the names are read
    // from arr.
    fresh->arr = std::move(rows.data);
    fresh->numrows = rows.n;
    arr = std::move(fresh);
    showresults(r, arr->colnames);
    TabControl1->setCurrentWidget(TabItemStats);
    show();
}

void TlinmultipleForm::showresults(const MultipleRegression &r, const QStringList &names)
{
    const QString ind = QStringLiteral("<ind x=\"140\">");
    QString s = QStringLiteral("<b>Dependent variable:</b>") + ind + names.value(0) + QStringLiteral("<br>");
    s += QStringLiteral("<b><i>N</i>:</b>") + ind + QString::number(r.n) + QStringLiteral("<br>");
    s += QStringLiteral("<b>Rows left out:</b>") + ind + QString::number(r.leftout) +
         QStringLiteral(" (dependent missing)<br>");
    s += QStringLiteral("<b>Cells filled:</b>") + ind + QString::number(r.filled) +
         QStringLiteral(" (column means)<br>");
    s += QStringLiteral("<b>Multiple <i>R</i>:</b>") + ind + numfmt::result(r.multipleR) + QStringLiteral("<br>");
    s += QStringLiteral("<b>Multiple <i>R</i><sup>2</sup>:</b>") + ind + numfmt::result(r.R2) + QStringLiteral("<br>");
    s += QStringLiteral("<b>Multiple <i>R</i><sup>2</sup> adj.:</b>") + ind + numfmt::result(r.adjustedR2) +
         QStringLiteral("<br><br>");
    s += QStringLiteral("<b>ANOVA</b><br>");
    s += QStringLiteral("<b><i>F</i></b>:") + ind + numfmt::result(r.F) + QStringLiteral("<br>");
    s += QStringLiteral("<b>df1, df2</b>:") + ind + QStringLiteral("%1, %2").arg(r.df1).arg(r.df2) +
         QStringLiteral("<br>");
    s += QStringLiteral("<b><i>p</i></b>:") + ind + numfmt::result(r.pF) + QStringLiteral("<br>");
    stat_HTMLText->setmarkup(s);

    platform::ResultGrid &g = *TMSFMXGrid1;
    g.beginupdate();
    g.setsize(0, 0);
    // Six columns are the row label and five results; the rows are the headings, the constant and
    // the p independents.
    g.setsize(6, r.p + 2);
    const char *const headings[] = {"Coeff.", "Std.err.", "t", "p", "R^2"};
    for (int c = 1; c <= 5; ++c)
        g.setcell(c, 0, QLatin1String(headings[c - 1]));
    for (int j = 1; j <= r.p + 1; ++j) {
        // names counts from 0 with the dependent first, so grid row 2 takes names 1, the first
        // independent.
        g.setcell(0, j, j == 1 ? QStringLiteral("Constant") : names.value(j - 1));
        g.setcell(1, j, j == 1 ? numfmt::spreadresult(r.coef[j], numfmt::estimatespread(r.yspread, r.se[j])) : numfmt::result(r.coef[j]));
        g.setcell(2, j, numfmt::result(r.se[j]));
        g.setcell(3, j, numfmt::result(r.t[j]));
        g.setcell(4, j, numfmt::result(r.pt[j]));
        // The constant is no data column, so it has no correlation with the dependent to show.
        if (j > 1)
            g.setcell(5, j, numfmt::result(r.r2[j]));
    }
    g.endupdate();
}
