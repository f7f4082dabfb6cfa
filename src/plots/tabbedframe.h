#pragma once
// A plot dialog whose graph shares its window with a table of the plotted
// numbers: the tab control TabControl1 holds the graph with its options
// panel on the first tab and the read-only grid TMSFMXGrid on the second
// ("Numbers"). Copy puts the graph on the clipboard, or the grid as text
// (gridtotext) while the second tab is shown.

#include "platform/cellstore.h"
#include "platform/resultgrid.h"
#include "plots/plotframe.h"

class QTabWidget;

class TtabbedplotForm : public TplotForm {
    Q_OBJECT
public:
    // graphTab: the caption of the graph's tab ("Graph", "Histogram").
    TtabbedplotForm(QWidget *owner, int bitmapWidth, int bitmapHeight, const QString &graphTab,
                    const QString &helpPage = {});

    void copyButtonClick() override;

    QTabWidget *TabControl1 = nullptr;
    QWidget *TabItem1 = nullptr; // the graph and its options
    QWidget *TabItem2 = nullptr; // "Numbers"
    platform::ResultGrid *TMSFMXGrid = nullptr;

protected:
    // Shows cells in the grid, row 0 and column 0 included.
    void shownumbers(const CellStore &cells);
};
