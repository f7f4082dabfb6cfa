/*
 * Shows one contradiction between two cliques as a graph and as a table. execute() stores the
 * record and the names, then sets the two captions, draws the graph and fills the table. Both
 * option boxes lead back to graphplot(), which works from the stored record, so a toggle needs
 * nothing passed in again. The table takes no account of the options and is filled once for each
 * execute().
 */
#include "strat/uacontdetailUnit.h"

#include "analysis/graphpanel.h"
#include "graph/graphviewport.h"
#include "platform/formparts.h"
#include "platform/resultgrid.h"
#include "strat/unitaryviews.h"

#include <QCheckBox>
#include <QLabel>
#include <QTabWidget>
#include <QToolButton>

TuacontdetailForm::TuacontdetailForm(QWidget *owner) : TtestForm(owner, QStringLiteral("unitary.html"))
{
    setObjectName(QStringLiteral("uacontdetailForm"));
    setWindowTitle(QStringLiteral("Contradiction details"));
    helpButton->hide();
    printButton->hide();
    graphPanel = new TgraphPanel(this, 381, 345);
    codeCheck = graphPanel->addoption(named(new QCheckBox(QStringLiteral("Use taxon labels")), "codeCheck"));
    reproCheck = graphPanel->addoption(named(new QCheckBox(QStringLiteral("Reproducibilities")), "reproCheck"));
    overclique = graphPanel->addoption(named(new QLabel, "overclique"));
    underclique = graphPanel->addoption(named(new QLabel, "underclique"));
    for (QLabel *label : {overclique, underclique})
        label->setWordWrap(true);
    addtab(graphPanel, QStringLiteral("Graph"));
    contGrid = named(new platform::ResultGrid, "contGrid");
    contGrid->setsize(4, 1);
    for (int c = 0; c < 4; ++c)
        contGrid->setcolwidth(c, 120);
    addtab(contGrid, QStringLiteral("Table"));
    connect(codeCheck, &QCheckBox::toggled, this, &TuacontdetailForm::graphplot);
    connect(reproCheck, &QCheckBox::toggled, this, &TuacontdetailForm::graphplot);
}

void TuacontdetailForm::execute(const contraT &contra2, const QStringList &colnames2)
{
    contra = contra2;
    colnames = colnames2;
    underclique->setText(cliquecaption(contra.cliq1, contra.levelabel1));
    overclique->setText(cliquecaption(contra.cliq2, contra.levelabel2));
    graphplot();
    fillgrid();
    show();
}

void TuacontdetailForm::graphplot()
{
    // The boxes are connected in the constructor, so a toggle can arrive before execute() has
    // stored anything; a cliq1 of 0 counts as nothing to draw.
    if (contra.cliq1 == 0)
        return;
    if (graphPanel->beginplot([this] { graphplot(); }))
        graphPanel->graph()->axes = false;
    grcontextP grc = graphPanel->graph();
    grsetscale(grc);
    const ContradictionDrawing d =
        contradictiongraph(contra, colnames, codeCheck->isChecked(), reproCheck->isChecked());
    uaaddtexts(grc, d.bottom, 1, 0xFF000000u);
    uaaddtexts(grc, d.top, 1, 0xFF000000u);
    uaaddlines(grc, d.lines, 0);
    uaaddtexts(grc, d.reproducibilities, 2, 0xFFFF0000u);
    uasetviewport(grc, -0.2, 1.2);
    graphPanel->endplot();
}

void TuacontdetailForm::fillgrid()
{
    const std::vector<QStringList> rows = contradictiontable(contra, colnames);
    contGrid->beginupdate();
    // No heading row is added here: entry r of the result goes to grid row r. value(c) gives an
    // empty text where an entry has fewer than four fields, so a short one still fills its row.
    contGrid->setsize(4, static_cast<int>(rows.size()));
    for (size_t r = 0; r < rows.size(); ++r)
        for (int c = 0; c < 4; ++c)
            contGrid->setcell(c, static_cast<int>(r), rows[r].value(c));
    contGrid->endupdate();
}
