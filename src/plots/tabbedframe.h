#pragma once
// A plot dialog whose graph shares its window with result tabs: the tab
// control TabControl1 holds the graph with its options panel on the first
// tab (TabItem1; TabItemPlot when captioned "Plot") and after it any number of result tabs, each a result grid,
// a result text or a page holding them. The plot dialogs with a table of the
// plotted numbers add the tab "Numbers" (TabItem2, the grid TMSFMXGrid).
// Copy puts on the clipboard what the showing tab shows (copyresultpage).

#include "platform/cellstore.h"
#include "platform/resultgrid.h"
#include "plots/plotframe.h"

class QTabWidget;

class TtabbedplotForm : public TplotForm {
    Q_OBJECT
public:
    // graphTab: the caption of the graph's tab ("Graph", "Histogram");
    // panelWidth: the width of the options panel.
    TtabbedplotForm(QWidget *owner, int bitmapWidth, int bitmapHeight, const QString &graphTab,
                    const QString &helpPage = {}, int panelWidth = 148);

    void copyButtonClick() override;

    QTabWidget *TabControl1 = nullptr;
    QWidget *TabItem1 = nullptr;                  // the graph and its options
    QWidget *TabItem2 = nullptr;                  // "Numbers", when added
    platform::ResultGrid *TMSFMXGrid = nullptr;   // its grid

protected:
    // A result tab after the others showing page, the tab named name.
    QWidget *addresulttab(const QString &caption, const char *name, QWidget *page);
    // A result tab showing a new W (a result grid or text) named name.
    template <class W> W *addresult(const QString &caption, const char *tabName, const char *name)
    {
        auto *w = new W;
        w->setObjectName(QLatin1String(name));
        addresulttab(caption, tabName, w);
        return w;
    }
    // The tab "Numbers" with its grid TMSFMXGrid.
    void addnumberstab();
    // Shows cells in the "Numbers" grid, row 0 and column 0 included.
    void shownumbers(const CellStore &cells);
};
