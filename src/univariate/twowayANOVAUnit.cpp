/*
 * Runs the two-way ANOVA window: execute copies the selected block into data, twoanova computes
 * the chosen design from it and fills the text and the post-hoc grid, and columnsplot draws the
 * cell means. Since data stays in the window, a change in either combo box recomputes from it
 * without reading the table again. twoanova leaves the means that columnsplot uses, so it has to
 * succeed before the first plot. The post-hoc grid is hidden for nested designs and otherwise
 * holds a square matrix of levels or a list of cell pairs.
 */
#include "univariate/twowayANOVAUnit.h"

#include "analysis/graphpanel.h"
#include "platform/colors.h"
#include "platform/modal.h"
#include "platform/numberformat.h"
#include "platform/resultgrid.h"
#include "platform/resultview.h"
#include "table/selection.h"
#include "univariate/pairwise.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QTabWidget>

TtwowayANOVAForm::TtwowayANOVAForm(QWidget *owner) : TtestForm(owner, QStringLiteral("twowayanova.html"))
{
    setObjectName(QStringLiteral("twowayANOVAForm"));
    setWindowTitle(QStringLiteral("Two-way ANOVA"));
    anovaCombo = new QComboBox;
    anovaCombo->setObjectName(QStringLiteral("anovaCombo"));
    // The order is that of TwowayDesign: twoanova casts the index to the enum, and fillposthoc
    // takes index 2 and above as nested.
    anovaCombo->addItems({QStringLiteral("Fixed effects"), QStringLiteral("Random effects"),
                          QStringLiteral("Nested fixed"), QStringLiteral("Nested random")});
    static_cast<QHBoxLayout *>(Panel1->layout())->addWidget(anovaCombo);

    anova_HTMLText = new platform::ResultText;
    anova_HTMLText->setObjectName(QStringLiteral("anova_HTMLText"));
    addtab(anova_HTMLText, QStringLiteral("Two-way ANOVA"), "TabItemANOVA");

    graph = cellmeanspanel(this, [this] { columnsplot(); });
    addtab(graph.panel, QStringLiteral("Graph of means"));

    posthocCombo = new QComboBox;
    posthocCombo->setObjectName(QStringLiteral("posthocCombo"));
    // fillposthoc decodes the index, so the order matters: 0 and 1 are factor A, 2 and 3 factor B,
    // odd ones show Q, and 4 is the interactions.
    posthocCombo->addItems({QStringLiteral("Factor A, p values"), QStringLiteral("Factor A, Q values"),
                            QStringLiteral("Factor B, p values"), QStringLiteral("Factor B, Q values"),
                            QStringLiteral("Interactions")});
    posthocPage = pairgridpage("TMSFMXGrid2", posthocCombo, TMSFMXGrid2);
    addtab(posthocPage, QStringLiteral("Tukey's post-hoc"), "TabItemPosthoc");

    // Connected after the items are in, because adding the first item to an empty combo box
    // changes its index and would run twoanova before there is data.
    connect(anovaCombo, &QComboBox::currentIndexChanged, this, [this] { twoanova(); });
    connect(posthocCombo, &QComboBox::currentIndexChanged, this, [this] { twoanova(); });
    resize(541, 409);
}

void TtwowayANOVAForm::execute()
{
    TmyarrayP arr;
    if (!getarray(arr, false))
        return;
    if (arr->numrows < 4 || arr->numcolumns != 1 || arr->numgroups != 2) {
        platform::showError(QStringLiteral("Must have at least 4 rows and exactly 3 columns (two group columns, one data)"));
        return;
    }
    const int N = arr->numrows;
    // Entry 0 is padding: twowayanova takes N as the size less one and reads rows 1..N.
    data.x.assign(size_t(N + 1), 0);
    for (int t = 1; t <= N; ++t)
        data.x[size_t(t)] = arr->arr[t][1];
    data.a = arr->group1nums;
    data.b = arr->group2nums;
    data.anames = arr->group1names;
    data.bnames = arr->group2names;
    data.aname = arr->group1name;
    data.bname = arr->group2name;
    valuename = arr->colnames.value(0);
    if (!twoanova())
        return;
    columnsplot();
    show();
}

bool TtwowayANOVAForm::twoanova()
{
    const TwowayAnova t = twowayanova(data, TwowayDesign(anovaCombo->currentIndex()));
    if (!t.ok) {
        platform::showError(t.error);
        return false;
    }
    if (t.emptycell)
        platform::showError(QStringLiteral("One or more groups is empty, perhaps try nested ANOVA"));
    anova_HTMLText->setmarkup(t.markup);
    // The B names come from the result, not from data, because a nested design has its own shorter
    // list of subgroup names.
    means = {t.r, t.c, t.meang, data.anames, t.bnames, valuename};
    fillposthoc(t);
    return true;
}

void TtwowayANOVAForm::columnsplot()
{
    graph.plot(means, [this] { columnsplot(); });
}

void TtwowayANOVAForm::fillposthoc(const TwowayAnova &t)
{
    const bool nesteddesign = anovaCombo->currentIndex() >= 2;
    TMSFMXGrid2->setVisible(!nesteddesign);
    posthocCombo->setVisible(!nesteddesign);
    if (nesteddesign)
        return;
    TMSFMXGrid2->beginupdate();
    // An empty cell ends the computation before the mean squares exist, so there is nothing to
    // compare and the grid is emptied.
    if (t.emptycell)
        TMSFMXGrid2->setsize(0, 0);
    else if (posthocCombo->currentIndex() == 4)
        fillcells(t);
    else
        filllevels(t, posthocCombo->currentIndex() >= 2, posthocCombo->currentIndex() % 2 == 1);
    TMSFMXGrid2->endupdate();
}

void TtwowayANOVAForm::filllevels(const TwowayAnova &t, bool factorB, bool showQ)
{
    TarrayDD Q, p;
    twowayleveltukey(t, factorB, Q, p);
    // Row 0 of the matrices is unused, hence the minus one. Names past level k belong to levels
    // without any value and are cut off.
    const int k = Q.rows() - 1;
    setpairgrid(*TMSFMXGrid2, factorB ? t.bnames.mid(0, k) : data.anames.mid(0, k));
    for (int i = 1; i <= k; ++i) {
        TMSFMXGrid2->setbackground(i, i, colors::White);
        for (int j = 1; j <= k; ++j)
            if (i != j) {
                TMSFMXGrid2->setp(i, j, p[i][j], 4);
                if (showQ)
                    TMSFMXGrid2->setcell(i, j, numfmt::gen(Q[i][j], 4, 2));
            }
    }
}

void TtwowayANOVAForm::fillcells(const TwowayAnova &t)
{
    const std::vector<CellComparison> cells = twowaycelltukey(t);
    TMSFMXGrid2->setsize(0, 0);
    // One row more than there are pairs, for the headings: a 2 x 2 design has 4 pairs and takes 5
    // rows.
    TMSFMXGrid2->setsize(4, int(cells.size()) + 1);
    TMSFMXGrid2->setcell(2, 0, QStringLiteral("Q"));
    TMSFMXGrid2->setcell(3, 0, QStringLiteral("p"));
    const auto cellname = [&](int i, int j) {
        return data.anames.value(i - 1) + QStringLiteral("-") + t.bnames.value(j - 1);
    };
    int row = 1;
    for (const CellComparison &c : cells) {
        TMSFMXGrid2->setcell(0, row, cellname(c.cells.i, c.cells.j));
        TMSFMXGrid2->setcell(1, row, cellname(c.cells.k, c.cells.l));
        TMSFMXGrid2->setcell(2, row, numfmt::gen(c.Q, 4, 2));
        TMSFMXGrid2->setp(3, row, c.p, 4);
        ++row;
    }
}
