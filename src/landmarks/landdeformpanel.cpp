#include "landmarks/landdeformpanel.h"

#include "graph/graphUnit.h"
#include "platform/formparts.h"
#include "table/maindata.h"

#include <QCheckBox>
#include <QLabel>
#include <QSpinBox>

namespace landdeformpanel {

QCheckBox *deformcheck(const char *name, const QString &caption, bool on)
{
    auto *c = named(new QCheckBox(caption), name);
    c->setChecked(on);
    return c;
}

} // namespace landdeformpanel

Tdeformpanel::Tdeformpanel(QWidget *dialog, const char *name, Tprocedure redraw, int width, int height)
    : TgraphPanel(dialog, width, height), redraw_(std::move(redraw))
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
    for (QCheckBox *c : {vectorCheck, splineCheck, jacobiCheck, linkCheck})
        connect(c, &QCheckBox::toggled, this, [this] { redraw_(); });
    connect(gridlinesSpin, &QSpinBox::valueChanged, this, [this] { redraw_(); });
}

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

void Tdeformpanel::newresult()
{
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
    if (o.grid && !factored) {
        factorspline(shape.mx, shape.my, shape.n, factor);
        factored = true;
    }
    plotdeformation2d(grc, shape, factor, o, mainForm->landmarkpolygons, first, rect);
    grautoscale(grc, true, true);
    endplot();
    first = false;
}
