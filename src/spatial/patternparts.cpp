/*
 * Supplies the point-pattern windows with checked points and ready-made window pieces. Points pass
 * from the selection through the pair checks to a test of their extent, and takepatternrectangle
 * adds the rectangle's area as a further condition. Refusals found here are also shown here, so a
 * caller only has to stop on false. The other functions build controls, report progress from a
 * task and write number columns into a grid.
 */
#include "spatial/patternparts.h"

#include "analysis/graphpanel.h"
#include "numlib/rounding.h"
#include "numlib/runningrange.h"
#include "platform/backgroundtask.h"
#include "platform/formparts.h"
#include "platform/modal.h"
#include "platform/numberformat.h"
#include "platform/resultnumber.h"
#include "platform/resultgrid.h"
#include "plots/busybar.h"
#include "table/selection.h"

#include <QComboBox>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// The ranges of the points' x and of their y.
std::pair<RunningRange, RunningRange> placeranges(const ColumnPairs &points)
{
    RunningRange x, y;
    for (int k = 1; k <= points.n; ++k) {
        x.add(points.x[k]);
        y.add(points.y[k]);
    }
    return {x, y};
}

} // namespace

// points is already overwritten when the extent test refuses, so a caller that must keep its old
// points passes a local; columns is set only on success.
bool takepatternpoints(ColumnPairs &points, TcolumnsP *columns)
{
    TcolumnsP taken;
    if (!getcolumns(taken))
        return false;
    QString message;
    if (!takecolumnpairs(*taken, points, message)) {
        platform::showError(message);
        return false;
    }
    // Points at one place, within the rounding of their coordinates, span
    // no area and give no distances, densities or directions.
    const auto [x, y] = placeranges(points);
    const auto within = [](const RunningRange &r) {
        return r.hi - r.lo <= valuerounding(std::max(std::fabs(r.lo), std::fabs(r.hi)));
    };
    // Both axes must be flat to refuse: points on a vertical line have no x range but still have
    // distances and directions.
    if (within(x) && within(y)) {
        platform::showError(QStringLiteral("Zero area: the %1 points lie at one place").arg(points.n));
        return false;
    }
    if (columns)
        *columns = std::move(taken);
    return true;
}

bool takepatternrectangle(ColumnPairs &points, PatternRectangle &rectangle)
{
    ColumnPairs taken;
    if (!takepatternpoints(taken))
        return false;
    const PatternRectangle r = patternrectangle(taken.x, taken.y, taken.n);
    // Written as a negation so that a NaN area is refused as well as 0.
    if (!(r.A > 0)) {
        platform::showError(QStringLiteral("Zero area"));
        return false;
    }
    points = std::move(taken);
    rectangle = r;
    return true;
}

QProgressBar *patternprogressbar(QWidget *buttonRow, platform::BackgroundTask &task, QWidget *computeButton)
{
    QProgressBar *bar = addbusybar(buttonRow, "TMSFMXProgressBar1", 100);
    task.setprogressbar(bar);
    task.lock({computeButton});
    return bar;
}

grcontextP begindistanceplot(TgraphPanel *panel, Tprocedure replot)
{
    if (panel->beginplot(std::move(replot))) {
        grcontextP g = panel->graph();
        g->axes = true;
        g->xlabels = false;
        g->xlabeltext = QStringLiteral("Distance");
    }
    return panel->graph();
}

std::function<bool(int done)> patternprogress(int total)
{
    return [total](int done) {
        // Multiplied before the integer division, which would otherwise give 0 until the end: 250
        // of 999 reports 25. total must not be 0.
        platform::BackgroundTask::progress(done * 100 / total);
        return !platform::BackgroundTask::cancelled();
    };
}

QComboBox *patterncombo(const char *name, std::initializer_list<const char *> items, int chosen)
{
    auto *combo = named(new QComboBox, name);
    for (const char *item : items)
        combo->addItem(QString::fromUtf8(item));
    // Set before the caller can connect to the combo, so the initial choice triggers nothing.
    combo->setCurrentIndex(chosen);
    return combo;
}

QToolButton *patterncomputebutton(TgraphPanel *panel)
{
    QToolButton *button = panel->addoption(named(new QToolButton, "computeButton"));
    button->setText(QStringLiteral("Compute"));
    return button;
}

QWidget *patterngridpage(const char *pagename, platform::ResultGrid *&grid)
{
    auto *page = named(new QWidget, pagename);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    // Handed back through grid for filling, while the layout makes page its parent and so its
    // owner.
    grid = named(new platform::ResultGrid, "TMSFMXGrid1");
    layout->addWidget(grid);
    return page;
}

std::pair<double, double> placespreads(const ColumnPairs &points)
{
    const auto [x, y] = placeranges(points);
    const double xspread = x.empty() ? 0 : x.hi - x.lo, yspread = y.empty() ? 0 : y.hi - y.lo;
    // A flat axis borrows the other's range: x all 5 with y from 0 to 10 gives 10 for both. Points
    // at one place, or none, give 0 for both.
    return {xspread > 0 ? xspread : yspread, yspread > 0 ? yspread : xspread};
}

void fillpatterncolumns(platform::ResultGrid *grid, const QStringList &headers,
                        const std::vector<const TarrayD *> &columns, int rows, int precision,
                        const std::vector<double> &spreads)
{
    const int cols = int(columns.size());
    grid->beginupdate();
    grid->setsize(cols, rows + 1);
    for (int c = 0; c < cols; ++c) {
        grid->setcell(c, 0, headers.value(c));
        const TarrayD &column = *columns[c];
        const double spread = size_t(c) < spreads.size() ? spreads[size_t(c)] : numfmt::unknownspread;
        // The copy drops element 0, so texts counts from 0 and grid row k takes texts[k - 1]. Each
        // column must hold at least rows + 1 elements.
        const QStringList texts = numfmt::spreadtexts(std::vector<double>(column.begin() + 1, column.begin() + rows + 1),
                                                      spread, precision);
        for (int k = 1; k <= rows; ++k)
            grid->setcell(c, k, texts[k - 1]);
    }
    grid->endupdate();
}
