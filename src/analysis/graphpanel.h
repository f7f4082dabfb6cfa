#pragma once
// The graph of a test dialog with its own column of options: the paint box
// PaintBox1 (it owns bitmap and graph, ignores resizes before the first plot
// or at size 0, and frees graph and settings window with itself) beside an
// option column whose foot is the "Graph settings" button graphsetButton.
// The panel is a dialog's view or one of its tabs.
//
// The dialog draws between beginplot and endplot:
//     if (panel->beginplot([this] { columnsplot(); }))
//         ... one-time settings of a new graph ...
//     ... options, grsetscale, add and plot routines, grautoscale ...
//     panel->endplot();

#include "graph/graphview.h"

#include <functional>

class QScrollArea;
class QToolButton;
class QVBoxLayout;

class TgraphPanel : public QWidget {
    Q_OBJECT
public:
    // dialog: the window that owns the graph's settings window; the bitmap
    // starts at bitmapWidth x bitmapHeight; optionWidth: the width of the
    // option column.
    explicit TgraphPanel(QWidget *dialog, int bitmapWidth = 381, int bitmapHeight = 346, int optionWidth = 148);

    // Appends an option control above the "Graph settings" button.
    template <class W> W *addoption(W *control)
    {
        addoptionwidget(control);
        return control;
    }
    void addoptionwidget(QWidget *control);

    // Puts the paint box in a scroll box (ScrollBox1): the picture then has
    // the size rule(visible size of the scroll box), recomputed when the
    // scroll box is resized and by applypicture, shown at the zoom factor.
    // relayout, when given, runs after each resize of the scroll box, for a
    // picture whose layout depends on its size in pixels.
    void scrollable(std::function<QSize(QSize visible)> rule, std::function<void()> relayout = {});
    void applypicture();
    // The picture's size by the rule, for a graph that endplot then draws
    // anew (see TgraphView::sizepicture); nothing without a scroll box.
    void sizepicture();
    void setzoom(double zoom);

    // true when the graph is new (see the header comment).
    bool beginplot(Tprocedure replot) { return PaintBox1->beginplot(dialog_, std::move(replot)); }
    void endplot() { PaintBox1->endplot(); }
    grcontextP graph() const { return PaintBox1->grc; }
    // Frees the graph and blanks the picture: the panel shows no result.
    void clearplot();

    TgraphView *PaintBox1 = nullptr;
    QWidget *optionPanel = nullptr;
    QToolButton *graphsetButton = nullptr;
    QScrollArea *ScrollBox1 = nullptr; // only when scrollable

private:
    bool eventFilter(QObject *watched, QEvent *event) override;

    QWidget *dialog_;
    std::function<QSize(QSize)> picturerule_;
    std::function<void()> relayout_;
    double zoom_ = 1;
    QVBoxLayout *options_ = nullptr;
};
