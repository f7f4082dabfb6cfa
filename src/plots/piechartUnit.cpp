#include "plots/piechartUnit.h"

#include "graph/graphUnit.h"
#include "platform/modal.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QSignalBlocker>
#include <QToolButton>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr int MaxPies = 5;
constexpr double PieSpacing = 400, Radius = 100, TitleHeight = 165, LabelRadius = 120, LeaderStart = 105,
                 ExplodeOffset = 15, HoleRadius = 50;
using std::numbers::pi;

} // namespace

std::vector<Tpieslice> pieslices(const TarrayD &v)
{
    double total = 0;
    for (size_t k = 1; k < v.size(); ++k)
        if (!ismissing(v[k]))
            total += v[k];
    std::vector<Tpieslice> slices;
    if (!(total > 0))
        return slices;
    double a = 90;
    for (size_t k = 1; k < v.size(); ++k) {
        if (ismissing(v[k]))
            continue;
        const double sweep = v[k] * 360 / total;
        double t = (a - sweep / 2) * pi / 180;
        if (t < 0)
            t += 2 * pi;
        if (t > 2 * pi)
            t -= 2 * pi;
        slices.push_back({static_cast<int>(k), a - sweep, a, t});
        a -= sweep;
    }
    return slices;
}

bool pielabelonright(double t) { return t < pi / 2 || t > 3 * pi / 2; }

int piesperrow(int n, double width, double height, double reach, double top)
{
    int best = n;
    double largest = 0;
    for (int rows = 1; rows <= n; ++rows) {
        const int perrow = (n + rows - 1) / rows;
        const double w = (perrow - 1) * PieSpacing + 2 * reach, h = (rows - 1) * PieSpacing + top + reach;
        const double scale = std::min(width / w, height / h);
        if (scale > largest * (1 + 1e-9)) {
            largest = scale;
            best = perrow;
        }
    }
    return best;
}

TpiechartForm::TpiechartForm(QWidget *owner) : TplotForm(owner, 385, 405)
{
    setObjectName(QStringLiteral("piechartForm"));
    setWindowTitle(QStringLiteral("Pie chart"));
    rowlabelsCheck = addcheck("rowlabelsCheck", QStringLiteral("Row labels"));
    doughCheck = addcheck("doughCheck", QStringLiteral("Doughnut"));
    explodeCheck = addcheck("explodeCheck", QStringLiteral("Explode all"));
    Label1 = addlabel("Label1", QStringLiteral("Explode one"));
    explodeCombo = addcombo("explodeCombo", {});
    legendCheck = addcheck("legendCheck", QStringLiteral("Legend"), true);
    // No button row: the buttons stand below the options, and the paint box
    // has the window's whole height.
    for (QToolButton *button : {graphsetButton, copyButton, printButton, closeButton})
        addoption(button);
    Panel1->hide();
    Panel2->setFixedWidth(181);
    resize(566, 405);
}

QString TpiechartForm::checkselection() const
{
    if (columns->numcolumns > MaxPies)
        return QStringLiteral("Max 5 columns");
    for (const Tcolumn &column : columns->columnlist)
        for (int k = 1; k <= column.nall; ++k)
            if (!ismissing(column.vec[k]) && column.vec[k] < 0)
                return QStringLiteral("Negative values in column %1: a pie chart shows values of 0 or more only")
                    .arg(column.name);
    return {};
}

// A second run keeps the graph and what the settings window set in it;
// refused data take the graph with them, so that nothing re-plots without
// data.
void TpiechartForm::execute()
{
    if (!takedatacolumns()) {
        restart();
        return;
    }
    const QString refused = checkselection();
    if (!refused.isEmpty()) {
        platform::showError(refused);
        restart();
        return;
    }
    {
        const QSignalBlocker quiet(explodeCombo);
        explodeCombo->clear();
        explodeCombo->addItem(QStringLiteral("None"));
        for (int r = 0; r < columns->numrows; ++r)
            explodeCombo->addItem(columns->rownames.value(r));
        explodeCombo->setCurrentIndex(0);
    }
    showplot();
}

void TpiechartForm::columnsplot()
{
    if (beginplot()) {
        grc->axes = false;
        grc->frame = false;
    }
    grsetscale(grc);
    const int n = columns->numcolumns;
    // Row r has colour r - 1 in every pie and in the legend.
    const TarrayCol colours = seriescolors(columns->numrows);
    grc->legend = legendCheck->isChecked();
    if (grc->legend) {
        grc->legendstringlist = columns->rownames.mid(0, columns->numrows);
        grc->legendcolors.assign(columns->numrows + 1, 0);
        for (int r = 1; r <= columns->numrows; ++r)
            grc->legendcolors[r] = colours[r - 1];
    }
    // The pies stay round and fill the paint box as far as its shape allows:
    // side by side, or in rows where that makes them larger, shown with their
    // labels and titles at one scale for x and y (the labels' texts reach
    // into the margins).
    const bool exploded = explodeCheck->isChecked() || explodeCombo->currentIndex() > 0;
    const double reach = (rowlabelsCheck->isChecked() ? LabelRadius : Radius) + (exploded ? ExplodeOffset : 0);
    const double top = n > 1 ? std::max(reach, TitleHeight) : reach;
    const int perrow = piesperrow(n, grc->width, grc->height, reach, top);
    for (int i = 1; i <= n; ++i) {
        const Tcolumn &column = columns->columnlist[i - 1];
        const double cx = ((i - 1) % perrow) * PieSpacing, cy = -((i - 1) / perrow) * PieSpacing;
        if (n > 1)
            addtextcenter(grc, cx, cy + TitleHeight, 1, colors::Black, column.name, true);
        plotpie(column, cx, cy, colours);
    }
    const int rows = (n + perrow - 1) / perrow;
    grfitviewport(grc, -reach, (perrow - 1) * PieSpacing + reach, -(rows - 1) * PieSpacing - reach, top);
    endplot();
}

// The arrangement of the pies follows the paint box's shape.
void TpiechartForm::resizeEvent(QResizeEvent *event)
{
    TplotForm::resizeEvent(event);
    replot();
}

void TpiechartForm::plotpie(const Tcolumn &column, double cx, double cy, const TarrayCol &colours)
{
    const std::vector<Tpieslice> slices = pieslices(column.vec);
    // A column that starts below the selection's first row: its values keep
    // their own rows.
    const int first = column.firstrow - columns->firstrow;
    for (const Tpieslice &s : slices) {
        const int row = first + s.row;
        const bool exploded = explodeCheck->isChecked() || explodeCombo->currentIndex() == row;
        const double dx = exploded ? ExplodeOffset * std::cos(s.t) : 0;
        const double dy = cy + (exploded ? ExplodeOffset * std::sin(s.t) : 0);
        addsector(grc, s.a1, s.a2, Radius, cx + dx, dy, 1, colours[row - 1], TStrokeDash::Solid, false, false);
        if (!rowlabelsCheck->isChecked())
            continue;
        const QString name = columns->rownames.value(row - 1);
        const double px = cx + dx + LabelRadius * std::cos(s.t), py = dy + LabelRadius * std::sin(s.t);
        if (pielabelonright(s.t))
            addtext(grc, px, py, 1, colors::Black, QLatin1Char(' ') + name, true);
        else
            addtextright(grc, px, py, 1, colors::Black, name + QStringLiteral("  "), true);
        addline(grc, cx + dx + LeaderStart * std::cos(s.t), dy + LeaderStart * std::sin(s.t), px, py, 1, colors::Black,
                TStrokeDash::Solid, -1);
    }
    // The hole stays at the centre when the sectors move out.
    if (doughCheck->isChecked() && !slices.empty())
        addbubble(grc, cx, cy, HoleRadius, colors::Black, colors::White, false, 0);
}

