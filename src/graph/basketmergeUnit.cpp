#include "graph/basketmergeUnit.h"

#include "graph/basketUnit.h"
#include "graph/graphviewport.h"

#include <algorithm>

TbasketmergeForm::TbasketmergeForm(QWidget *owner) : TgraphWindow(owner, 392, 360)
{
    setObjectName(QStringLiteral("basketmergeForm"));
    setWindowTitle(QStringLiteral("Merged basket graphics"));
}

void TbasketmergeForm::execute(int index)
{
    freegraph();
    indx = index;
    columnsplot();
    show();
}

void TbasketmergeForm::columnsplot()
{
    // The view is not rebuilt when the colour scheme changes: the basket's
    // objects keep their own colours.
    if (beginplot())
        grc->plotcallback = nullptr;
    const TbasketList &graphs = basketForm->basket;
    if (indx >= 0 && indx < static_cast<int>(graphs.size())) {
        const grcontext &shown = *graphs[indx];
        grappend(grc, shown.grobjects);
        grc->xscalestart = shown.xscalestart;
        grc->yscalestart = shown.yscalestart;
        grc->ellipselevel = shown.ellipselevel;
        grc->symbolsize = shown.symbolsize;
        grc->xscaleend = shown.xscaleend;
        grc->yscaleend = shown.yscaleend;
        grc->penwidth = shown.penwidth;
        // The viewport is in the units of the graph's axes.
        grc->logx = shown.logx;
        grc->logy = shown.logy;
    } else if (indx < 0) {
        for (const auto &g : graphs)
            grappend(grc, g->grobjects);
        // An axis is logarithmic when it is in every graph merged.
        const auto every = [&](bool grcontext::*axis) {
            return !graphs.empty() && std::all_of(graphs.begin(), graphs.end(), [axis](const auto &g) { return (*g).*axis; });
        };
        grc->logx = every(&grcontext::logx);
        grc->logy = every(&grcontext::logy);
    }
    grsetscale(grc);
    if (indx == -1)
        grautoscale(grc, true, true);
    endplot();
}
