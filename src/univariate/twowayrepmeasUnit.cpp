/*
 * Runs a two-way repeated-measures ANOVA on the selected table data and shows it as a table tab
 * and a graph tab. execute() checks the selection's shape, copies it into the calculation's input
 * record and, on success, keeps the cell means in means. columnsplot() draws from means alone, so
 * redrawing does not recompute the ANOVA.
 */
#include "univariate/twowayrepmeasUnit.h"

#include "analysis/graphpanel.h"
#include "platform/modal.h"
#include "platform/resultview.h"
#include "table/selection.h"
#include "univariate/twowayrepmeas.h"

TtwowayrepmeasForm::TtwowayrepmeasForm(QWidget *owner) : TtestForm(owner, QStringLiteral("twowayrepmeas.html"))
{
    setObjectName(QStringLiteral("twowayrepmeasForm"));
    setWindowTitle(QStringLiteral("Two-way repeated measures ANOVA"));
    anova_HTMLText = new platform::ResultText;
    anova_HTMLText->setObjectName(QStringLiteral("anova_HTMLText"));
    addtab(anova_HTMLText, QStringLiteral("Two-way ANOVA"), "TabItemANOVA");
    graph = cellmeanspanel(this, [this] { columnsplot(); });
    addtab(graph.panel, QStringLiteral("Graph of means"));
    resize(541, 409);
}

void TtwowayrepmeasForm::execute()
{
    TmyarrayP arr;
    if (!getarray(arr, false))
        return;
    // Only a coarse check: the smallest complete design has 2 x 2 levels and 2 subjects, so 8
    // rows, and twowayrepmeas refuses anything incomplete through t.error.
    if (arr->numrows < 4 || arr->numcolumns != 1 || arr->numgroups != 3) {
        platform::showError(
            QStringLiteral("Must have at least 4 rows and exactly 4 columns (three group columns, one data)"));
        return;
    }
    TwowayRepmeasData d;
    d.x.assign(size_t(arr->numrows + 1), 0);
    for (int t = 1; t <= arr->numrows; ++t)
        d.x[size_t(t)] = arr->arr[t][1];
    d.a = arr->group1nums;
    d.b = arr->group2nums;
    d.s = arr->group3nums;
    d.na = arr->numgroups1;
    d.nb = arr->numgroups2;
    d.ns = arr->numgroups3;
    const TwowayRepmeas t = twowayrepmeas(d);
    if (!t.ok) {
        platform::showError(t.error);
        return;
    }
    anova_HTMLText->setmarkup(t.markup);
    // Must be set before columnsplot(), which reads it.
    means = {d.na, d.nb, t.meang, arr->group1names, arr->group2names, arr->colnames.value(0)};
    columnsplot();
    show();
}

void TtwowayrepmeasForm::columnsplot() { graph.plot(means, [this] { columnsplot(); }); }
