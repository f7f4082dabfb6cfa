/*
 * Turns the panel's controls into plot options and draws the deformation with state kept per
 * result. newresult discards that state, the next draw captures the grid's rectangle, and the
 * first draw that wants the grid has the spline factor made. A factor made in the background ends
 * in redraw_, which comes back to draw through the dialog.
 */
#include "landmarks/landdeformpanel.h"

#include "graph/graphUnit.h"
#include "platform/formparts.h"
#include "table/maindata.h"

#include <QCheckBox>
#include <QLabel>
#include <QProgressBar>
#include <QSpinBox>
#include <QToolButton>

namespace landdeformpanel {

QCheckBox *deformcheck(const char *name, const QString &caption, bool on)
{
    auto *c = named(new QCheckBox(caption), name);
    c->setChecked(on);
    return c;
}

} // namespace landdeformpanel

// The progress bar is looked up once, here, so the dialog must already have a child named
// AniIndicator1; findChild gives null otherwise.
Tdeformpanel::Tdeformpanel(QWidget *dialog, const char *name, Tprocedure redraw, int width, int height)
    : TgraphPanel(dialog, width, height), redraw_(std::move(redraw)),
      splinetask_(dialog, dialog->findChild<QProgressBar *>(QStringLiteral("AniIndicator1")))
{
    using landdeformpanel::deformcheck;
    setObjectName(QLatin1String(name));
    PaintBox1->setObjectName(QStringLiteral("PaintBox2"));
    graphsetButton->setObjectName(QStringLiteral("graphsetButton2"));
    vectorCheck = addoption(deformcheck("vectorCheck", QStringLiteral("Vectors"), true));
    splineCheck = addoption(deformcheck("splineCheck", QStringLiteral("Grid (relative warp)"), true));
    jacobiCheck = addoption(deformcheck("jacobiCheck", QStringLiteral("Expansion factors"), false));
    linkCheck = addoption(deformcheck("linkCheck", QStringLiteral("Links"), true));
    addoption(new QLabel(QStringLiteral("Grid lines")));
    gridlinesSpin = addoption(named(new QSpinBox, "gridlinesSpin"));
    gridlinesSpin->setRange(4, 50);
    gridlinesSpin->setValue(20);
    // The expansion factors and the grid lines belong to the grid.
    connect(splineCheck, &QCheckBox::toggled, this, [this](bool on) {
        jacobiCheck->setEnabled(on);
        gridlinesSpin->setEnabled(on);
    });
    // Connected after the starting values are set: redraw_ must not run while the dialog's own
    // pointer to this panel is still unassigned.
    for (QCheckBox *c : {vectorCheck, splineCheck, jacobiCheck, linkCheck})
        connect(c, &QCheckBox::toggled, this, [this] { redraw_(); });
    connect(gridlinesSpin, &QSpinBox::valueChanged, this, [this] { redraw_(); });
}

// The vectors' width and colour have no control here and keep the struct's defaults unless the
// caller changes them. A ticked but greyed "Expansion factors" still reads as true, which is
// harmless since the plot looks at it only when drawing the grid.
Deformoptions2d Tdeformpanel::options() const
{
    Deformoptions2d o;
    o.vectors = vectorCheck->isChecked();
    o.grid = splineCheck->isChecked();
    o.expansion = jacobiCheck->isChecked();
    o.links = linkCheck->isChecked();
    o.gridlines = gridlinesSpin->value();
    return o;
}

// rect is left as it is, because the next draw overwrites it while first is set.
void Tdeformpanel::newresult()
{
    splinetask_.stop(); // the factor of the former reference
    factor = TpsFactor();
    factored = false;
    first = true;
}

void Tdeformpanel::draw(const Landshape2d &shape, const Deformoptions2d &o)
{
    if (beginplot(redraw_)) {
        graph()->axes = false;
        graph()->frame = false;
        graph()->colorscheme = 0;
    }
    grcontextP grc = graph();
    grsetscale(grc);
    // With the grid switched off nothing is factorised; factored stays false and the first drawing
    // with the grid catches up.
    if (o.grid && !factored)
        factorreference(shape);
    plotdeformation2d(grc, shape, factor, o, mainForm->landmarkpolygons, first, rect);
    // Scales again now that the grid and vectors are in, since they can reach beyond the dots and
    // links.
    grautoscale(grc, true, true);
    endplot();
    first = false;
}

// Up to a few hundred landmarks the factor takes milliseconds and is made at
// once; beyond, on the task, whose end draws again with the grid.
void Tdeformpanel::factorreference(const Landshape2d &shape)
{
    constexpr int AtOnce = 300;
    if (shape.n <= AtOnce) {
        factorspline(shape.mx, shape.my, shape.n, factor);
        // Means that the attempt was made, not that it succeeded: plotdeformation2d checks solved
        // itself.
        factored = true;
        return;
    }
    // The coordinates are copied because shape belongs to a drawing that is over before the task
    // ends. The work fills a factor of its own, and the member is replaced only in the end
    // handler.
    splinetask_.start(
        [mx = shape.mx, my = shape.my, n = shape.n] {
            TpsFactor f;
            factorspline(mx, my, n, f);
            return f;
        },
        [this](TpsFactor f) {
            factor = std::move(f);
            factored = true;
            redraw_();
        });
}
