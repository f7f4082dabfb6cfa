/*
 * Builds the plot and grid pages of a component view and empties them again; makepages must run
 * before clearpages, which uses its panels and grids unchecked.
 */
#include "landmarks/shapeviewpages.h"

#include "analysis/graphpanel.h"
#include "platform/formparts.h"
#include "platform/resultgrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QSignalBlocker>

void Tshapeviewpages::makepages(QWidget *dialog, int width, int height)
{
    scatterPanel = ordplot::graphtab(dialog, "TabItemScatter", "PaintBox1", "graphsetButton", width, height);
    TMSFMXGrid1 = named(new platform::ResultGrid, "TMSFMXGrid1");
    TMSFMXGrid2 = named(new platform::ResultGrid, "TMSFMXGrid2");
    screePanel = ordplot::graphtab(dialog, "TabItemScree", "PaintBox3", "graphsetButton3", width, height);
    brstickCheck = screePanel->addoption(named(new QCheckBox(QStringLiteral("Broken stick")), "brstickCheck"));
}

void Tshapeviewpages::clearpages()
{
    for (QComboBox *c : {pc1Combo, pc2Combo}) {
        // Clearing a combo box signals an index change, which would reach connected handlers while
        // the pages are only half emptied.
        const QSignalBlocker blocker(c);
        c->clear();
    }
    TMSFMXGrid1->setsize(0, 0);
    TMSFMXGrid2->setsize(0, 0);
    scatterPanel->clearplot();
    screePanel->clearplot();
}
