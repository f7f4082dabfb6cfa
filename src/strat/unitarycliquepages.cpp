// The clique views of the Unitary Associations window: the graph of
// cliques, the longest path, the dead ends and unmerged cliques, the
// contradictions with their details window, and the virtual edges.
#include "analysis/graphpanel.h"
#include "graph/graphviewport.h"
#include "platform/formparts.h"
#include "platform/numberformat.h"
#include "platform/resultgrid.h"
#include "platform/resultgridsource.h"
#include "strat/uacontdetailUnit.h"
#include "strat/unitaryUnit.h"
#include "strat/unitarypages.h"
#include "strat/unitaryviews.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

using platform::ResultGrid;

using namespace unitarypages;

namespace unitarycliquepages {

// One row per clique, the clique number and its label, at least one row.
void cliquelist(ResultGrid &grid, const std::vector<int> &cliques, const std::vector<levelT> &BGE)
{
    grid.beginupdate();
    grid.setsize(2, 0);
    grid.setsize(2, std::max<int>(static_cast<int>(cliques.size()), 1));
    grid.setcolwidth(0, 40);
    grid.setcolwidth(1, 185);
    for (size_t r = 0; r < cliques.size(); ++r) {
        grid.setcell(0, static_cast<int>(r), inttext(cliques[r]));
        grid.setcell(1, static_cast<int>(r), BGE[size_t(cliques[r]) - 1].levelabel);
    }
    grid.endupdate();
}

std::vector<int> flaggedcliques(const std::vector<levelT> &BGE, bool levelT::*flag)
{
    std::vector<int> cliques;
    for (size_t i = 0; i < BGE.size(); ++i)
        if (BGE[i].*flag)
            cliques.push_back(static_cast<int>(i) + 1);
    return cliques;
}

} // namespace unitarycliquepages

using namespace unitarycliquepages;

void TunitaryForm::buildCliqueViews()
{
    cliquePanel = circlegraphpage(cliquesgraphPages->widget(0), 1,
                                  {{&hardCheck, "hardCheck", "Hard superpositions", true},
                                   {&noncontraCheck, "noncontraCheck", "Simple superpositions", true},
                                   {&contraCheck, "contraCheck", "Contradictory superpos.", true},
                                   {&cycleCheck, "cycleCheck", "Cycles", false}},
                                  QStringLiteral("Show cliques"), maxcliqCombo, "maxcliqCombo",
                                  &TunitaryForm::graphcliqplot);

    longestGrid = gridpage(cliquesgraphPages->widget(1), "longestGrid");
    cherryGrid = gridpage(cliquesgraphPages->widget(2), "cherryGrid");
    unmergedGrid = gridpage(cliquesgraphPages->widget(3), "unmergedGrid");
    contrasGrid = gridpage(cliquesPages->widget(1), "contrasGrid");
    connect(contrasGrid, &ResultGrid::anchorclicked, this, &TunitaryForm::contrasGridCellAnchorClick);
    virtualedgesGrid = gridpage(taxaPages->widget(4), "virtualedgesGrid");
    virtualedgesGrid->setsize(2, 2);
}

// Cliques on a circle, each arc from its dashed half at the older clique:
// hard superpositions black, simple ones blue, contradictory ones red, and
// arcs on a cycle green over them.
void TunitaryForm::graphcliqplot()
{
    const int M = static_cast<int>(run_.BGE.size());
    if (M == 0)
        return;
    if (cliquePanel->beginplot([this] { refreshview(&TunitaryForm::graphcliqplot); }))
        cliquePanel->graph()->axes = false;
    grcontextP grc = cliquePanel->graph();
    uasetviewport(grc, -1.2, 1.2);
    CliqueGraphOptions options;
    options.hard = hardCheck->isChecked();
    options.simple = noncontraCheck->isChecked();
    options.contradictory = contraCheck->isChecked();
    options.cycles = cycleCheck->isChecked();
    options.show = std::max(maxcliqCombo->currentIndex(), 0);
    const UaDrawing d = cliquegraph(run_.BGF, M, options);
    uaaddtexts(grc, d.texts, 1, 0xFF000000u);
    uaaddlines(grc, d.lines, 0);
    uasetviewport(grc, -1.2, 1.2);
    cliquePanel->endplot();
}

// The youngest clique of the path in the first row.
void TunitaryForm::longestfillgrid()
{
    if (run_.BGE.empty())
        return;
    cliquelist(*longestGrid, std::vector<int>(run_.pathmax.rbegin(), run_.pathmax.rend()), run_.BGE);
}

void TunitaryForm::fillcherrygrid() { cliquelist(*cherryGrid, flaggedcliques(run_.BGE, &levelT::cherry), run_.BGE); }

void TunitaryForm::fillunmergedgrid()
{
    cliquelist(*unmergedGrid, flaggedcliques(run_.BGE, &levelT::notmerged), run_.BGE);
}

// The most balanced contradictions first; the "Details" link of row r
// opens the r-th of that order. The rows are made as the grid reads them,
// from the run's list, which the grid keeps.
void TunitaryForm::fillcontrasgrid()
{
    sortcontradictions(run_.contralist);
    auto shown = std::make_shared<ShownContradictions>();
    shown->list = std::move(run_.contralist);
    run_.contralist.clear();
    shown->BGD = run_.BGD;
    shown->cliques = run_.BGE;
    shown->N = run_.N;
    contrasShown = shown;
    const QStringList headers = {QStringLiteral("Clique i"), QStringLiteral("Clique j"), QStringLiteral("i below j"),
                                 QStringLiteral("j below i"), QStringLiteral("Ratio"),    QStringLiteral("Details")};
    platform::setcellsource(*contrasGrid, 6, static_cast<int>(shown->list.size()) + 1,
                            [shown, headers](int c, int r) -> QString {
                                if (r == 0)
                                    return headers.value(c);
                                const contraT &k = shown->list[size_t(r) - 1];
                                switch (c) {
                                case 0:
                                    return cliquecaption(k.cliq1, k.levelabel1);
                                case 1:
                                    return cliquecaption(k.cliq2, k.levelabel2);
                                case 2:
                                    return inttext(k.ibelowj);
                                case 3:
                                    return inttext(k.jbelowi);
                                case 4:
                                    return numfmt::gen(k.ratio, 4, 2);
                                default:
                                    return platform::linktext(inttext(r), QStringLiteral("Click"));
                                }
                            });
    contrasGrid->setcolwidth(0, 96);
    contrasGrid->setcolwidth(1, 96);
}

void TunitaryForm::contrasGridCellAnchorClick(int, int, const QString &AAnchor)
{
    bool ok = false;
    const int r = AAnchor.toInt(&ok);
    if (running() || !ok || !contrasShown || r < 1 || r > static_cast<int>(contrasShown->list.size()))
        return;
    const ShownContradictions &shown = *contrasShown;
    contraT c = shown.list[size_t(r) - 1];
    c.arcs = contradictionarcs(shown.BGD, shown.cliques[size_t(c.cliq1) - 1], shown.cliques[size_t(c.cliq2) - 1],
                               shown.N);
    findorcreateform<TuacontdetailForm>(this)->execute(c, arr->colnames);
}

// The header and the rows of this run only; one empty row when there is
// no virtual edge.
void TunitaryForm::fillvirtualedges()
{
    const std::vector<VirtualEdge> edges = virtualedges(run_.BGDOrig, run_.revers, numspecies);
    virtualedgesGrid->beginupdate();
    virtualedgesGrid->setsize(3, 0);
    virtualedgesGrid->setsize(3, std::max<int>(static_cast<int>(edges.size()), 1) + 1);
    virtualedgesGrid->setcell(0, 0, QStringLiteral("Taxon 1"));
    virtualedgesGrid->setcell(1, 0, QStringLiteral("Taxon 2"));
    virtualedgesGrid->setcell(2, 0, QStringLiteral("Frequency"));
    int r = 0;
    for (const VirtualEdge &e : edges) {
        ++r;
        virtualedgesGrid->setcell(0, r, arr->colnames.value(e.i - 1));
        virtualedgesGrid->setcell(1, r, arr->colnames.value(e.l - 1));
        virtualedgesGrid->setcell(2, r, inttext(e.frequency));
    }
    virtualedgesGrid->endupdate();
}
