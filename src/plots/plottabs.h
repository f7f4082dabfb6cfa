#pragma once
// The plot dialogs that also list the numbers they plot: the graph with its
// options panel on one tab, a read-only table of the numbers on a second
// ("Numbers"). Copy takes the table as text (TAB between cells, CR LF after
// each row, the header row included) while its tab is shown, else the graph.

#include "platform/cellstore.h"
#include "plots/plotframe.h"

class QTabWidget;
class QTableView;
class CellStoreModel;

// The component names and captions of the two tabs and the table.
struct PlotTabNames {
    const char *graphTab;        // "TabItem1"
    QString graphCaption;        // "Histogram"
    const char *numbersTab;      // "TabItem2"
    const char *grid;            // "TMSFMXGrid1"
};

class TnumbersPlotForm : public TplotForm {
    Q_OBJECT
public:
    TnumbersPlotForm(QWidget *owner, int bitmapWidth, int bitmapHeight, const QString &helpPage,
                     const PlotTabNames &names);

    void copyButtonClick() override;

    QTabWidget *TabControl1 = nullptr;
    QWidget *graphTab = nullptr;
    QWidget *numbersTab = nullptr;
    QTableView *numbersGrid = nullptr;

protected:
    // Moves "Graph settings" from the button row to the end of the options.
    void settingsintopanel();
    // Shows the table; with headerrow its row 0 is the header line.
    void shownumbers(CellStore cells, bool headerrow);
    const CellStore &numbers() const;

private:
    CellStoreModel *model_ = nullptr;
};
