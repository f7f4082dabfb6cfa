/*
 * Runs the kernel density dialog, from the selected columns to a map and a table. execute takes
 * the points and derives what depends on them alone: row attributes, a proposed radius, the window
 * and the hull. Compute then evaluates the grid in the background task from copies of the
 * settings, and its completion step stores the grid and refreshes both views. The flag computed
 * guards drawing, so the display options redraw the stored grid without evaluating it again.
 */
#include "spatial/kerneldens2dUnit.h"

#include "spatial/patternparts.h"

#include "analysis/graphpanel.h"
#include "graph/graphcontours.h"
#include "graph/graphgroups.h"
#include "graph/graphlabels.h"
#include "graph/graphmatrix.h"
#include "graph/graphpoints.h"
#include "graph/graphviewport.h"
#include "numlib/geometry.h"
#include "platform/formparts.h"
#include "platform/modal.h"
#include "platform/numberformat.h"
#include "platform/resultgrid.h"
#include "platform/resultgridsource.h"
#include "platform/resultnumber.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QToolButton>

#include <algorithm>

namespace kerneldens2dform {

QSpinBox *gridsizebox(const char *name)
{
    // The lower limit keeps the grid above the two rows and columns kerneldensity needs; the upper
    // one allows a million nodes.
    auto *box = named(new QSpinBox, name);
    box->setRange(10, 1000);
    box->setValue(100);
    return box;
}

} // namespace kerneldens2dform

using namespace kerneldens2dform;

Tkerneldens2dForm::Tkerneldens2dForm(QWidget *owner) : TtestForm(owner, QStringLiteral("kerneldens2d.html"))
{
    setObjectName(QStringLiteral("kerneldens2dForm"));
    setWindowTitle(QStringLiteral("Kernel density map"));

    TabItemPlot = named(new TgraphPanel(this, 360, 380), "TabItemPlot");
    TabItemPlot->addoption(new QLabel(QStringLiteral("Kernel function")));
    // The item order must match the DensityKernel enumerators, because Compute casts the chosen
    // index straight to that type.
    functionCombo =
        TabItemPlot->addoption(patterncombo("functionCombo", {"Gaussian", "Paraboloid", "Triangular", "Uniform"}, 0));
    TabItemPlot->addoption(new QLabel(QStringLiteral("Rows:")));
    rowNumberBox = TabItemPlot->addoption(gridsizebox("rowNumberBox"));
    TabItemPlot->addoption(new QLabel(QStringLiteral("Columns:")));
    columnNumberBox = TabItemPlot->addoption(gridsizebox("columnNumberBox"));
    TabItemPlot->addoption(new QLabel(QStringLiteral("Radius:")));
    radiusEdit = TabItemPlot->addoption(named(new QLineEdit, "radiusEdit"));
    computeButton = patterncomputebutton(TabItemPlot);
    // Only these display options redraw at once; a new kernel, grid size or radius takes effect at
    // the next Compute.
    const auto check = [this](const char *name, const char *caption) {
        QCheckBox *box = TabItemPlot->addoption(named(new QCheckBox(QString::fromUtf8(caption)), name));
        connect(box, &QCheckBox::toggled, this, &Tkerneldens2dForm::columnsplot);
        return box;
    };
    dataCheck = check("dataCheck", "Data points");
    labelsCheck = check("labelsCheck", "Labels");
    convexhullCheck = check("convexhullCheck", "Convex hulls");
    contourCheck = check("contourCheck", "Contours");
    cropCheck = check("cropCheck", "Crop to points");
    addtab(TabItemPlot, QStringLiteral("Plot"));

    addtab(patterngridpage("TabItemNumbers", TMSFMXGrid1), QStringLiteral("Numbers"));

    TMSFMXProgressBar1 = patternprogressbar(Panel1, task, computeButton);
    connect(computeButton, &QToolButton::clicked, this, &Tkerneldens2dForm::computeButtonClick);
    resize(620, 520);
}

// Reads points.n and points.rows, so points must already hold the new selection. The arrays groups
// and colours count from 1 like the points, while names counts from 0: point k has names[k - 1].
void Tkerneldens2dForm::takerowattributes(const Tcolumns &columns)
{
    const int firstrow = columns.columnlist[0].firstrow;
    names.clear();
    groups.assign(points.n + 1, 0);
    colours.assign(points.n + 1, 0);
    groupcount = columns.group1nums.empty() ? 0 : columns.numgroups1;
    for (int k = 1; k <= points.n; ++k) {
        // points.rows counts from the first row of the first column, which may start below the
        // selection. If that column starts at row 5, the selection at row 3 and the point has
        // rows[k] = 2, this gives 5 + 2 - 1 - 3 + 1 = 4.
        const int row = firstrow + points.rows[k] - 1 - columns.firstrow + 1; // within the selection, from 1
        names << columns.rownames.value(row - 1);
        // Rows beyond the end of the array keep group 0, set by assign above.
        if (groupcount > 0 && row < int(columns.group1nums.size()))
            groups[k] = columns.group1nums[row];
        if (row < int(columns.rowcolors.size()))
            colours[k] = columns.rowcolors[row];
    }
}

// Prepares the points, the proposed radius, the window and the hull; the
// grid waits for Compute.
void Tkerneldens2dForm::execute()
{
    // Cleared first, so that a grid from earlier points is not redrawn together with the new ones.
    computed = false;
    if (task.busy())
        return;
    ColumnPairs taken;
    TcolumnsP columns;
    if (!takepatternpoints(taken, &columns))
        return;
    points = std::move(taken);
    takerowattributes(*columns);
    // Element 0 is unused and must stay out of the range. The proposed radius is a twentieth of
    // the x extent: x from 0 to 50 proposes 2.5. When all x are equal it proposes 0, which Compute
    // refuses until the user enters a positive radius.
    const auto [xlo, xhi] = std::minmax_element(points.x.begin() + 1, points.x.end());
    radiusEdit->setText(numfmt::gen((*xhi - *xlo) / 20, 4));
    window = boundgridding(points.x, points.y, points.n);
    convexhull(points.x, points.y, convexx, convexy);
    show();
}

void Tkerneldens2dForm::computeButtonClick()
{
    if (task.busy() || points.n < 2)
        return;
    const int M = rowNumberBox->value(), N = columnNumberBox->value();
    double radius = 0;
    // The second test is negated so that NaN is refused along with zero and negative values.
    if (!numfmt::parse(radiusEdit->text(), radius) || !(radius > 0)) {
        platform::showError(QStringLiteral("Invalid value for radius"));
        return;
    }
    const auto kernel = DensityKernel(functionCombo->currentIndex());
    // The task works on these copies, not on the form's members, which the window's thread may
    // change meanwhile.
    const ColumnPairs p = points;
    const GridWindow w = window;
    computed = false;
    task.start(
        [p, w, M, N, radius, kernel] {
            TarrayDD computedgrid;
            kerneldensity(p.x, p.y, p.n, w, M, N, radius, kernel, computedgrid, patternprogress(M));
            return computedgrid;
        },
        [this](TarrayDD computedgrid) {
            grid = std::move(computedgrid);
            // Must be set before columnsplot, which returns without drawing while it is false.
            computed = true;
            columnsplot();
            filltable();
        });
}

void Tkerneldens2dForm::columnsplot()
{
    // The check boxes can call this at any time, including during a run or before the first grid
    // exists.
    if (task.busy() || !computed)
        return;
    if (TabItemPlot->beginplot([this] { columnsplot(); }))
        TabItemPlot->graph()->axes = true;
    grcontextP grc = TabItemPlot->graph();
    grsetscale(grc);
    grc->xlabels = false;
    const int M = grid.rows() - 1, N = grid.cols() - 1;
    // The range comes from the whole grid, before cropping, so the colour scale stays the same
    // when cropping is switched on or off.
    double lowest = grid[1][1], highest = grid[1][1];
    for (int i = 1; i <= M; ++i)
        for (int j = 1; j <= N; ++j) {
            lowest = std::min(lowest, grid[i][j]);
            highest = std::max(highest, grid[i][j]);
        }
    // Cropping marks cells in a copy; grid itself stays complete for the contours, the table and a
    // later redraw without cropping. A cell is judged by the position cellx and celly give, not by
    // its node.
    TarrayDD shown = grid;
    if (cropCheck->isChecked())
        for (int i = 1; i <= M; ++i)
            for (int j = 1; j <= N; ++j)
                if (!insideconvex(window.cellx(j, N), window.celly(i, M), convexx, convexy))
                    shown[i][j] = missingcode;
    // The contours get the uncropped grid and the hull separately, so no missing cells enter their
    // values.
    if (contourCheck->isChecked())
        plotcontours(grc, grid, window.minx, window.miny, window.maxx, window.maxy, cropCheck->isChecked(), convexx,
                     convexy, 10, missingcode, missingcode, grc->colorscheme == 0 ? 0xFF000000u : 0xFF0000FFu);
    addmatrix(grc, shown, window.minx, window.miny, window.maxx, window.maxy, 0, 0, true);
    grc->colorscale = true;
    grc->colorscalemin = lowest;
    grc->colorscalemax = highest;
    if (dataCheck->isChecked())
        plotxydots(grc, points.x, points.y, grc->colorscheme == 1 ? 0xFFFF0000u : 0xFF000000u, false);
    plotrowlabels(grc, points.x, points.y, grc->colorscheme == 0 ? 0xFF000000u : 0xFFFF0000u, names,
                  labelsCheck->isChecked(), false);
    if (convexhullCheck->isChecked() && groupcount > 0)
        plotconvexhulls(grc, points.x, points.y, groups, groupcount, colours, false);
    // A map keeps its aspect, whatever the shape of the window.
    grfitviewport(grc, window.minx, window.maxx, window.miny, window.maxy);
    TabItemPlot->endplot();
}

// Row i - 1 of the table is row i of the map, the top row first; the texts
// are made as the table is read (a grid may hold a million nodes).
void Tkerneldens2dForm::filltable()
{
    // The lambda holds its own grid values, so the table does not depend on the member when a
    // later run replaces it. Table cells count from 0 and the grid from 1: cell (0, 0) shows
    // values[1][1]. Cropping does not affect the table.
    platform::setcellsource(*TMSFMXGrid1, grid.cols() - 1, grid.rows() - 1,
                            [values = grid](int c, int r) { return numfmt::figure(values[r + 1][c + 1]); });
}
