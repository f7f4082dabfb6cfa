#pragma once
// The "Deformations" panel of the 2D landmark dialogs: the deformation plot
// (landdeform.h) in PaintBox2 with graphsetButton2, beside "Vectors", "Grid
// (relative warp)", "Expansion factors", "Links" and "Grid lines"; the
// dialog appends its own controls (component, score) below them. The panel
// keeps what belongs to one result: the spline factor of its reference
// shape, made at the first grid drawing, and the grid's rectangle, captured
// at the first drawing after newresult. A large reference (its system takes
// seconds) is factorised on a background task of the dialog's window: the
// plot shows without the grid until the factor is there, then redraws.

#include "analysis/graphpanel.h"
#include "landmarks/landdeform.h"
#include "platform/backgroundtask.h"

class QCheckBox;
class QSpinBox;

class Tdeformpanel : public TgraphPanel {
    Q_OBJECT
public:
    // name: the panel's object name; redraw: the dialog's drawing, run on
    // every option change and as the graph's re-plot.
    Tdeformpanel(QWidget *dialog, const char *name, Tprocedure redraw, int width = 381, int height = 346);

    // The options as the controls stand ("Expansion factors" and "Grid
    // lines" are greyed out without the grid).
    Deformoptions2d options() const;
    // The next drawing is the first of a new result.
    void newresult();
    bool firstdrawing() const { return first; }
    // The whole plot of shape (its reference the result's) with the table's links.
    void draw(const Landshape2d &shape, const Deformoptions2d &o);
    const Gridrectangle &rectangle() const { return rect; }

    QCheckBox *vectorCheck = nullptr, *splineCheck = nullptr, *jacobiCheck = nullptr, *linkCheck = nullptr;
    QSpinBox *gridlinesSpin = nullptr;

private:
    void factorreference(const Landshape2d &shape);

    Tprocedure redraw_;
    platform::BackgroundTask splinetask_;
    TpsFactor factor;
    bool factored = false;
    bool first = false;
    Gridrectangle rect;
};
