#pragma once
// The window frame of a dialog that shows one graph: the graph's paint box
// (PaintBox1) left of an options panel (Panel2, 148 pixels wide) above a
// button row (Panel1, 40 pixels high) with Close, Copy, Graph settings,
// Print and, when the dialog has a help page, Help; all of it inside Layout1,
// the part that Print prints. A closed window is destroyed, and with it the
// graph and the graph's settings window.
//
// A dialog derives from this frame, adds its option controls with addoption
// and implements columnsplot, which rebuilds the whole graph between
// beginplot and endplot. beginplot makes the graph the first time (the
// result is then true, so the dialog can set its one-time options) and
// registers columnsplot as the graph's re-plot callback.

#include "graph/graphview.h"
#include "platform/forms.h"

#include <QString>

class QToolButton;
class QVBoxLayout;

class TgraphWindow : public Tform {
    Q_OBJECT
public:
    // bitmapWidth x bitmapHeight: the graph's first size; helpPage: the
    // manual page of the Help button ("histogram.html"), or empty for none.
    TgraphWindow(QWidget *owner, int bitmapWidth, int bitmapHeight, const QString &helpPage = {});
    ~TgraphWindow() override;

    // Rebuilds the graph from the dialog's data and options.
    virtual void columnsplot() = 0;

    void closeButtonClick();
    // Puts the graph on the clipboard; a dialog with a result table on a
    // second tab copies the table instead while that tab is shown.
    virtual void copyButtonClick();
    void printButtonClick();
    void graphsetButtonClick();
    void helpButtonClick();

    QWidget *Layout1 = nullptr;
    TgraphView *PaintBox1 = nullptr;
    QWidget *Panel1 = nullptr;
    QWidget *Panel2 = nullptr;
    QToolButton *closeButton = nullptr;
    QToolButton *copyButton = nullptr;
    QToolButton *graphsetButton = nullptr;
    QToolButton *printButton = nullptr;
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

    // Appends an option control to Panel2, below the ones added before.
    template <class W> W *addoption(W *control)
    {
        addoptionwidget(control);
        return control;
    }

private:
    void addoptionwidget(QWidget *control);

    QVBoxLayout *options_ = nullptr;
    QString helpPage_;
};
