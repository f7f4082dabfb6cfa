#pragma once
// The window frame of a dialog that shows one graph: the graph's paint box
// (PaintBox1) left of an options panel (Panel2, 148 pixels wide unless the
// dialog asks for another width) above a
// button row (Panel1, 40 pixels high) with Close, Copy, Graph settings,
// Print and, when the dialog has a help page, Help; all of it inside Layout1,
// the part that Print prints (the frame of TviewForm). A closed window is
// destroyed, and with it the graph and the graph's settings window.
//
// A dialog derives from this frame, adds its option controls with addoption
// and implements columnsplot, which rebuilds the whole graph between
// beginplot and endplot. beginplot makes the graph the first time (the
// result is then true, so the dialog can set its one-time options) and
// registers columnsplot as the graph's re-plot callback.

#include "graph/graphview.h"
#include "platform/viewform.h"

#include <QString>

class QToolButton;

// Puts the result that page shows on the clipboard: a graph as its bitmap,
// a result grid as gridtotext, a result text as htmltotext of its markup, a
// 3D view as its snapshot (the page itself or the first of them inside it). Every dialog's Copy of
// a tab or view comes here.
void copyresultpage(QWidget *page);

class TgraphWindow : public TviewForm {
    Q_OBJECT
public:
    // bitmapWidth x bitmapHeight: the graph's first size; helpPage: the
    // manual page of the Help button ("histogram.html"), or empty for none;
    // panelWidth: the width of the options panel.
    TgraphWindow(QWidget *owner, int bitmapWidth, int bitmapHeight, const QString &helpPage = {},
                 int panelWidth = 148);
    ~TgraphWindow() override;

    // Rebuilds the graph from the dialog's data and options.
    virtual void columnsplot() = 0;

    // Puts the graph on the clipboard; a dialog with a result table on a
    // second tab copies the table instead while that tab is shown.
    void copyButtonClick() override;
    void graphsetButtonClick();
    void helpButtonClick();

    TgraphView *PaintBox1 = nullptr;
    QToolButton *graphsetButton = nullptr;
    QToolButton *helpButton = nullptr; // only with a help page

protected:
    // The graph; none before the first plot.
    grcontextP &grc;
    QImage &bitmap;

    bool beginplot();
    void endplot() { PaintBox1->endplot(); }
    // Frees the graph and its settings window, so that the next plot starts
    // with a new graph (a dialog run again on new data).
    void freegraph() { PaintBox1->freegraph(); }

private:
    QString helpPage_;
};
