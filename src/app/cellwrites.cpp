#include "app/cellwrites.h"

#include "app/maindata.h"

void CellWrites::apply(TmainData &data) const
{
    GridModel &g = data.MainGrid;
    g.beginUpdate();
    for (const Cell &c : cells_)
        g.setCell(c.col, c.row, c.text);
    g.endUpdate();
    data.dirtyflag = true;
    data.undosave(true);
}
