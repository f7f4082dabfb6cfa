#include "graph/basketmergeUnit.h"

#include "graph/basketUnit.h"
#include "graph/graphviewport.h"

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
    } else if (indx < 0) {
        for (const auto &g : graphs)
            grappend(grc, g->grobjects);
    }
    grsetscale(grc);
    if (indx == -1)
        grautoscale(grc, true, true);
    endplot();
}
