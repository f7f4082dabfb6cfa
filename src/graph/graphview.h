#pragma once
// The paint box of a dialog's graph. It owns the bitmap the graph is drawn
// into and the graph itself (grc), and frees the graph, with its settings
// window, when it is destroyed. Painting only copies the bitmap; a resize
// lays the graph out again for the new size without rebuilding its display
// list. The test driver exports the graph through ExportableGraph.
//
// A dialog builds its graph between beginplot and endplot:
//     if (PaintBox1->beginplot(this, [this] { columnsplot(); }))
//         ... one-time settings of a new graph ...
//     ... options, grsetscale, add and plot routines, grautoscale ...
//     PaintBox1->endplot();

#include "graph/graphrecord.h"
#include "platform/graphexport.h"

#include <QImage>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

// A graph built and drawn away from its view, on its window's background
// task, for graphs of millions of objects that the GUI thread could not
// build or draw without holding up a close. It holds the settings of the
// view's graph and a bitmap of the view's size, nothing of the window.
class GraphDrawing {
public:
    GraphDrawing() = default;
    ~GraphDrawing() { grfree(grc_); }
    GraphDrawing(const GraphDrawing &) = delete;
    GraphDrawing &operator=(const GraphDrawing &) = delete;

    // On the task: frees the view's former objects, lets add put the
    // graph's objects into the graph given (whose viewport it sets), and
    // draws the graph into the bitmap. A cancelled task leaves it
    // unfinished, not to be shown. The objects fill the first half of the
    // task's progress bar (add reports up to 50), the drawing the rest.
    void make(const std::function<void(grcontextP)> &add);

private:
    friend class TgraphView;
    QImage bitmap_;
    grcontextP grc_ = nullptr;
    std::vector<grobject> former_;
};

class TgraphView : public QWidget, public platform::ExportableGraph {
    Q_OBJECT
public:
    // The bitmap starts at width x height, which is also the size the view
    // asks of its layout.
    TgraphView(int width, int height, QWidget *parent = nullptr);
    ~TgraphView() override;

    // Starts a plot. The first time (or after freegraph) a new graph is made
    // with its settings window owned by owner, axes on and replot as its
    // re-plot callback, and the result is true; otherwise the graph is
    // cleared (its settings stay) and the result is false.
    bool beginplot(QWidget *owner, Tprocedure replot);
    // Draws the graph into the bitmap and repaints; with drawwhenshown, the
    // view draws it when it is next painted, exported or copied instead.
    void endplot();
    // A window opens, and recomputes, without waiting for the drawing of
    // graphs nobody sees (its window not yet open, or on a tab out of
    // sight), and draws a graph once at the size it is shown at, however
    // often it is plotted and resized before. The bitmap is out of date
    // until then.
    void setdrawwhenshown(bool on) { drawwhenshown_ = on; }
    // Frees the graph and its settings window; the next plot starts anew.
    void freegraph();
    // A plot made on a background task, in place of the objects added
    // between beginplot and endplot: after beginplot, detach hands the
    // graph's settings, and its objects to be freed, to a drawing that the
    // task makes; attach, back on the GUI thread, shows the drawing and keeps
    // its objects. From the first detach on, a new size of the view re-plots
    // (the graph's re-plot callback, which makes the next drawing) instead of
    // drawing on the GUI thread.
    std::shared_ptr<GraphDrawing> detach();
    void attach(GraphDrawing &drawing);
    // The bitmap takes the view's size and the graph is drawn again; nothing
    // happens without a graph, at a zero width or height, or when the bitmap
    // has that size already (the last endplot drew it so).
    void layoutgraph();
    // A picture of its own size, independent of the view's (in a scroll
    // box): the bitmap takes size and the view shows it scaled by zoom.
    void setpicture(QSize size, double zoom);
    // The same for a graph about to be drawn anew (by endplot): the bitmap
    // takes size and is left for that drawing, so a large picture is drawn
    // once, not first at its old size and then at its new one.
    void sizepicture(QSize size, double zoom);
    double zoom() const { return zoom_; }

    // Puts the bitmap on the clipboard.
    void copygraph();
    // Loads the graph's settings into its settings window and shows it.
    void showsettings();
    bool exportGraph(const QString &fileName) override;
    // The graph's axes as drawn, drawing it first when it waits to be shown.
    std::vector<platform::DrawnAxis> drawnAxes() override;

    QSize sizeHint() const override { return hint_; }

    QImage bitmap;
    grcontextP grc = nullptr;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void draw();
    void drawifstale();

    QSize hint_;
    QSize picture_; // invalid: the bitmap follows the view's size
    double zoom_ = 1;
    bool drawwhenshown_ = false, stale_ = false, drawnaway_ = false;
};
