#pragma once
// The frame every plot dialog builds on: the graph window (paint box, options
// panel, Close, Copy, Graph settings, Print and Help buttons) together with
// the dialog's own copy of the selected data, kept for its whole life so that
// every option change re-plots without asking the main window again.
//
// A plot dialog derives from TplotForm, adds its options in its constructor
// (addcheck, addcombo: each change re-plots) and implements
//   execute():     restart(); take the data (takecolumns, takearray, ...);
//                  check it (platform::showError with the dialog's message,
//                  then return: the window stays hidden); prepare the
//                  options; showplot().
//   columnsplot(): beginplot() (true the first time: one-time settings);
//                  the graph's per-plot options; grsetscale; the add and
//                  plot routines; grautoscale; endplot().

#include "graph/graphwindow.h"
#include "numlib/descriptive.h"
#include "numlib/records.h"

class QCheckBox;
class QComboBox;
class QLabel;

class TplotForm : public TgraphWindow {
    Q_OBJECT
public:
    using TgraphWindow::TgraphWindow;

    // The entry of the dialog's Plot menu command.
    virtual void execute() = 0;

protected:
    // Start of execute: the graph of an earlier run, with its settings
    // window, and the data taken then are freed.
    void restart();
    // The selection from the main window; false when it was refused (the main
    // window has said why).
    bool takecolumns();
    // takecolumns, refusing a selection of group columns only with "No data
    // selected".
    bool takedatacolumns();
    bool takearray(bool acceptempty);
    // Several columns as they are, or one column split into one column per
    // group of its group column (getcolumnsorgroups); "String" columns are
    // left out.
    bool takecolumnsorgroups();
    // Plots and shows the window; data that span more than any axis holds
    // are refused with spanrefusal's message, the window staying hidden.
    void showplot();
    // What an option change does: a re-plot, once there is a graph.
    void replot();

    // One colour per series, from the graph's discrete colour scheme.
    TarrayCol seriescolors(int n) const;
    // One colour per column of columns, and with more than one column a
    // legend of the column names in those colours.
    TarrayCol columnlegend();

    // Option controls in Panel2 that re-plot when changed.
    QCheckBox *addcheck(const char *name, const QString &caption, bool checked = false);
    QComboBox *addcombo(const char *name, const QStringList &items, int index = 0);
    QLabel *addlabel(const char *name, const QString &caption);
    // A caption above a value label named name, empty until the dialog fills it.
    QLabel *addvaluelabel(const char *name, const QString &caption);

    TcolumnsP columns;
    TmyarrayP arr;
};

// "Negative counts in 1 row (r2): a <what> shows counts of 0 or more only"
// for the rows of a holding a negative value; empty when none does.
QString negativecounts(const Tmyarray &a, const char *what);
// The same for the names of rows that hold negative counts (empty for none).
QString negativecountrows(const QStringList &rows, const char *what);

// "Values too far apart to plot" when the present values of the columns and
// of the array (either may be none) span more than the largest double (-1e308
// to 1e308), which no axis or colour scale can hold; else empty. Every plot
// dialog's showplot refuses such data.
QString spanrefusal(const Tcolumns *columns, const Tmyarray *array = nullptr);

// The values of a column at the rows of the selection (1 to numrows), so
// that they line up with the row names, symbols, colours and groups and with
// the other columns: a column whose first cells are empty starts further
// down; rows outside its span are missing.
TarrayD valuesbyrow(const Tcolumns &columns, const Tcolumn &column);
